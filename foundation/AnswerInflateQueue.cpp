#include "foundation/AnswerInflateQueue.h"

#include <deque>
#include <mutex>
#include <vector>

#include "foundation/AnswerUnpack.h"
#include "foundation/RunLog.h"
#include "platform/Threads.h"

namespace foundation {
namespace {

// One answer in the queue.
struct InflateJob {
  CommEvent event;               // a copy whose answer points into `bytes` (or `inflated`)
  std::vector<std::byte> bytes;  // the copy of the answer as received
  std::vector<std::byte> inflated;
  std::size_t cost = 0;          // what it counts against the bound of bytes
  bool compressed = false;       // waits for a worker
  bool refused = false;
  bool done = false;             // under Core::mutex
};

std::span<const std::byte> EventBytes(const CommEvent& event) {
  if (event.answer == nullptr || event.totalLength <= 0) return {};
  return {event.answer, static_cast<std::size_t>(event.totalLength)};
}

}  // namespace

struct AnswerInflateQueue::Core {
  Deliver deliver;
  // The owner's thread only.
  std::deque<std::shared_ptr<InflateJob>> waiting;
  std::size_t waitingCost = 0;
  std::size_t inflates = 0;
  std::size_t dropped = 0;
  bool draining = false;
  bool alive = true;
  std::mutex mutex;

  void Hand(const InflateJob& job) {
    if (job.refused) return;
    CommEvent event = job.event;
    if (job.compressed) {
      event.answer = job.inflated.data();
      event.totalLength = static_cast<std::int32_t>(job.inflated.size());
      event.receivedLength = event.totalLength;
    }
    deliver(event, job.compressed);
  }

  // Hands on the waiting answers from the front while they are ready. A receiver that lets events
  // run comes back here and returns at once: the outer call goes on in order.
  void Drain() {
    if (draining) return;
    draining = true;
    while (alive && !waiting.empty()) {
      const std::shared_ptr<InflateJob> job = waiting.front();
      {
        std::lock_guard lock(mutex);
        if (!job->done) break;
      }
      waiting.pop_front();
      waitingCost -= job->cost;
      if (job->compressed) --inflates;
      Hand(*job);
    }
    draining = false;
  }
};

AnswerInflateQueue::AnswerInflateQueue(Deliver deliver) : m_core(std::make_shared<Core>()) {
  m_core->deliver = std::move(deliver);
}

AnswerInflateQueue::~AnswerInflateQueue() {
  // A worker still inflating finds the queue gone and drops its answer.
  m_core->alive = false;
  m_core->waiting.clear();
}

void AnswerInflateQueue::Take(const CommEvent& event) {
  Core& core = *m_core;
  const std::span<const std::byte> answer = EventBytes(event);
  std::size_t stated = 0;
  const UnpackResult head = ReadCompressedHead(answer, stated);
  if (head == UnpackResult::kRefused) return;
  const bool large = head == UnpackResult::kInflated && stated > kInlineInflateBytes;
  if (core.waiting.empty() && !large) {
    if (head == UnpackResult::kPassed) {
      core.deliver(event, false);
      return;
    }
    std::vector<std::byte> inflated;
    if (!InflateExactly(CompressedStream(answer), stated, inflated)) return;
    CommEvent unpacked = event;
    unpacked.answer = inflated.data();
    unpacked.totalLength = static_cast<std::int32_t>(inflated.size());
    unpacked.receivedLength = unpacked.totalLength;
    core.deliver(unpacked, true);
    return;
  }
  const std::size_t cost = answer.size() + (large ? stated : 0);
  if ((large && core.inflates >= kMaxInflatesInFlight) || cost > kMaxBytesInFlight - core.waitingCost) {
    if (core.dropped++ == 0 || core.dropped % 100 == 0) {
      WriteRunLog("压缩应答过多或过大，已丢弃 " + std::to_string(core.dropped) + " 个应答");
    }
    return;
  }
  auto job = std::make_shared<InflateJob>();
  job->bytes.assign(answer.begin(), answer.end());
  job->event = event;
  job->event.statusText = nullptr;
  job->event.errorText = nullptr;
  job->event.loginAnswer = nullptr;
  job->event.answer = job->bytes.data();
  job->event.totalLength = static_cast<std::int32_t>(job->bytes.size());
  job->event.receivedLength = job->event.totalLength;
  job->cost = cost;
  job->compressed = head == UnpackResult::kInflated;
  core.waiting.push_back(job);
  core.waitingCost += cost;
  if (!large) {
    // Behind another answer, one that needs little inflating is ready at once.
    if (job->compressed && !InflateExactly(CompressedStream(job->bytes), stated, job->inflated)) job->refused = true;
    std::lock_guard lock(core.mutex);
    job->done = true;
    return;
  }
  ++core.inflates;
  const std::weak_ptr<Core> weak = m_core;
  const bool started = platform::StartDetachedThread([weak, job, stated] {
    std::vector<std::byte> inflated;
    const bool ok = InflateExactly(CompressedStream(job->bytes), stated, inflated);
    const std::shared_ptr<Core> core = weak.lock();
    if (!core) return;
    {
      std::lock_guard lock(core->mutex);
      job->inflated = std::move(inflated);
      job->refused = !ok;
      job->done = true;
    }
    platform::PostToUiThread([weak] {
      if (const std::shared_ptr<Core> alive = weak.lock()) alive->Drain();
    });
  });
  if (!started) {
    {
      std::lock_guard lock(core.mutex);
      job->refused = true;
      job->done = true;
    }
    core.Drain();
  }
}

std::size_t AnswerInflateQueue::WaitingCount() const { return m_core->waiting.size(); }
std::size_t AnswerInflateQueue::DroppedCount() const { return m_core->dropped; }

}  // namespace foundation
