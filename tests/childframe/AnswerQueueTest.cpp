// Unwrapping answers within an inflate budget, and the queue that keeps answers in arrival order
// while large ones are inflated on its worker.

#include "childframe/AnswerQueue.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/ByteWriter.h"
#include "tests/childframe/RoadTestSupport.h"
#include "tests/platform/EventPump.h"

namespace {

using childframe::AnswerQueue;
using childframe::InflateBudget;
using roadtest::Packet;

// A compressed answer of `plain` that states `stated` bytes (its true size by default).
std::string Compressed(const std::string& plain, std::size_t stated = 0) {
  uLongf length = compressBound(static_cast<uLong>(plain.size()));
  std::string stream(length, '\0');
  compress2(reinterpret_cast<Bytef*>(stream.data()), &length,
            reinterpret_cast<const Bytef*>(plain.data()), static_cast<uLong>(plain.size()), 9);
  stream.resize(length);
  platform::ByteWriter w;
  w.WriteU16LE(foundation::kCompressedAnswerType);
  w.WriteZeros(2);
  w.WriteI32LE(static_cast<std::int32_t>(stream.size()));
  w.WriteI32LE(static_cast<std::int32_t>(stated != 0 ? stated : plain.size()));
  w.WriteBytes(stream);
  w.WriteU8(0);
  return w.ToString();
}

// The parts as text, each marked "*" when it came as a part of a combined answer.
std::vector<std::string> Parts(const childframe::UnwrappedAnswer& answer) {
  std::vector<std::string> out;
  for (const childframe::UnwrappedPart& part : answer.parts) {
    out.push_back((part.combinedPart ? "*" : "") + roadtest::Text(part.bytes));
  }
  return out;
}

TEST(UnwrapAnswer, InflatesWithinTheBudgetAndSplitsCombinedAnswers) {
  const std::string small = Packet(0x0201, 0, 1, 0, "small");
  const std::string large = Packet(0x0202, 0, 2, 0, std::string(100000, 'L'));
  const std::string other = Packet(0x0203, 0, 3);
  const std::string liar = Compressed(small, small.size() - 1);  // gives one byte more
  struct Case {
    const char* name;
    std::string answer;
    std::size_t budget;
    InflateBudget mode;
    bool result;
    std::vector<std::string> parts;
  } cases[] = {
      {"plain", small, 0, InflateBudget::kStopWhenOver, true, {small}},
      {"compressed within the budget", Compressed(large), 100020, InflateBudget::kStopWhenOver,
       true, {large}},
      {"compressed past the budget stops", Compressed(large), 100019,
       InflateBudget::kStopWhenOver, false, {}},
      {"compressed past the budget is refused", Compressed(large), 100019,
       InflateBudget::kRefuseWhenOver, true, {}},
      {"a stream that gives more than it states", liar, 1000, InflateBudget::kRefuseWhenOver,
       true, {}},
      {"combined parts in order, the one past the budget refused",
       roadtest::Combined({small, Compressed(large), other}), 1000,
       InflateBudget::kRefuseWhenOver, true, {"*" + small, "*" + other}},
      {"the budget counts every level together",
       roadtest::Combined({Compressed(small), Compressed(large)}), 100020,
       InflateBudget::kStopWhenOver, false, {"*" + small}},
      {"a compressed combined answer", Compressed(roadtest::Combined({small, other})), 1000,
       InflateBudget::kStopWhenOver, true, {"*" + small, "*" + other}},
      {"not an answer type", Packet(0x0050), 0, InflateBudget::kStopWhenOver, true, {}},
  };
  for (const Case& row : cases) {
    childframe::UnwrappedAnswer out;
    EXPECT_EQ(childframe::UnwrapAnswer(roadtest::Bytes(row.answer), 0, row.budget, row.mode, out),
              row.result)
        << row.name;
    if (row.result || !row.parts.empty()) EXPECT_EQ(Parts(out), row.parts) << row.name;
  }
}

// A queue whose routing keeps the answers' bytes.
struct RecordingQueue {
  std::vector<std::string> routed;
  AnswerQueue queue{[this](const CommEvent& event, std::span<const std::byte> answer) {
    EXPECT_EQ(event.answer, answer.data());
    EXPECT_EQ(static_cast<std::size_t>(event.totalLength), answer.size());
    routed.push_back(roadtest::Text(answer));
  }};
  void Take(const std::string& answer) {
    const CommEvent event = roadtest::AnswerEvent(answer);
    queue.Take(event, 0);
  }
};

TEST(AnswerQueue, LargeInflatesWaitOnTheWorkerAndLaterAnswersWaitBehindThem) {
  RecordingQueue q;
  const std::string first = Packet(0x0201, 0, 1);
  const std::string large = Packet(0x0202, 0, 2, 0, std::string(2 << 20, 'L'));
  const std::string behind = Packet(0x0203, 0, 3);
  const std::string smallCompressed = Packet(0x0204, 0, 4, 0, "tiny");
  q.Take(first);
  EXPECT_EQ(q.routed, std::vector<std::string>{first}) << "routed at once";
  q.Take(Compressed(large));
  q.Take(behind);
  q.Take(Compressed(smallCompressed));
  EXPECT_EQ(q.routed.size(), 1u) << "nothing overtakes the large one";
  EXPECT_EQ(q.queue.WaitingCount(), 3u);
  ASSERT_TRUE(testpump::PumpUntil([&] { return q.queue.WaitingCount() == 0; }, 10000));
  EXPECT_EQ(q.routed, (std::vector<std::string>{first, large, behind, smallCompressed}));
  q.Take(behind);
  EXPECT_EQ(q.routed.size(), 5u) << "with nothing waiting, routed at once again";
}

TEST(AnswerQueue, WaitingAnswersAreBoundedByWhatTheyStateAndDestructionDropsThem) {
  auto q = std::make_unique<RecordingQueue>();
  // Each lie states the largest size: only so many fit the bound.
  const std::string plain(foundation::kMaxInflatedAnswer + 1, '\0');
  const std::string liar = Compressed(plain, foundation::kMaxInflatedAnswer);
  const std::size_t cost = liar.size() + foundation::kMaxInflatedAnswer;
  const std::size_t fitting = AnswerQueue::kMaxWaitingBytes / cost;
  for (std::size_t i = 0; i < fitting + 2; ++i) q->Take(liar);
  EXPECT_EQ(q->queue.WaitingCount(), fitting);
  EXPECT_EQ(q->queue.DroppedCount(), 2u);
  q->Take(Packet(0x0201));
  // The queue goes while its worker inflates: no answer is routed after that.
  q.reset();
  testpump::PumpFor(50);
}

}  // namespace
