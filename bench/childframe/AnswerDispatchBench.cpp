// The answer fan-out of a page frame: 1,000 code-list answers (0x0A01) of 100 rows each
// dispatched to a view with 50 chart objects, each of which checks that the answer is current
// and its own and looks its instrument up among the rows. One iteration is the whole 1,000.
// Goal: the fan-out of one answer to 50 objects stays well under a millisecond (the whole
// iteration under 1 s), so that a burst of answers never stalls the user-interface thread.

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/WidgetBenchMain.h"
#include "charts/model/AnswerHelpers.h"
#include "charts/model/CZQBase.h"
#include "childframe/CZQChildFrame.h"
#include "platform/ByteWriter.h"
#include "platform/ProgramFolder.h"
#include "views/CZQBaseView.h"

namespace {

constexpr int kAnswers = 1000;
constexpr int kRows = 100;
constexpr int kObjects = 50;
constexpr std::size_t kRowBytes = 64;

foundation::StockCode CodeOf(int i) {
  char text[8];
  std::snprintf(text, sizeof text, "%06d", 600000 + i);
  return foundation::StockCode(0x1101, text);
}

// A code-list answer: the head with the row count at 16 (32-bit), then rows that begin with
// their code.
std::string CodeListAnswer(int first) {
  platform::ByteWriter w;
  w.WriteU16LE(0x0A01);
  w.WriteZeros(14);
  w.WriteU32LE(kRows);
  for (int i = 0; i < kRows; ++i) {
    foundation::WriteStockCode(w, CodeOf(first + i));
    w.WriteZeros(kRowBytes - foundation::StockCode::kSize);
  }
  return w.ToString();
}

class CRowObject : public charts::CZQBase {
 public:
  // Each object's instrument is among the rows of every answer.
  explicit CRowObject(int index) : m_code(CodeOf(index * 2 + 1)) {}
  void OnCommData(const CommEvent* event, views::CZQView* view) override {
    if (event == nullptr || event->answer == nullptr || event->totalLength <= 0) return;
    const charts::AnswerBytes answer(event->answer, static_cast<std::size_t>(event->totalLength));
    if (!charts::IsAnswerType(answer, 0) || !charts::IsCurrentAnswer(answer)) return;
    charts::AnswerBytes row;
    if (charts::FindRecordByCode(answer, m_code, [](charts::AnswerBytes) { return kRowBytes; },
                                 &row) >= 0) {
      ++found;
    }
  }
  int found = 0;

 private:
  foundation::StockCode m_code;
};

void BM_DispatchCodeListAnswers(benchmark::State& state) {
  QTemporaryDir folder;
  platform::SetProgramFolder(folder.path().toStdString() + "/");
  auto* frame = new childframe::CZQChildFrame;
  auto* view = new views::CZQBaseView(frame);
  frame->AddView(view);
  frame->SetActiveView(view);
  std::vector<std::unique_ptr<CRowObject>> objects;
  for (int i = 0; i < kObjects; ++i) {
    objects.push_back(std::make_unique<CRowObject>(i));
    objects.back()->SetView(view);
    view->AddObject(objects.back().get());
  }
  std::vector<std::string> answers;
  for (int i = 0; i < kAnswers; ++i) answers.push_back(CodeListAnswer(i % 2));
  for (auto _ : state) {
    for (const std::string& bytes : answers) {
      CommEvent event;
      event.code = comm_event::kAnswer;
      event.state = comm_event::kAnswerComplete;
      event.totalLength = static_cast<std::int32_t>(bytes.size());
      event.receivedLength = event.totalLength;
      event.answer = reinterpret_cast<const std::byte*>(bytes.data());
      frame->DispatchAnswer(&event);
    }
  }
  state.SetItemsProcessed(state.iterations() * kAnswers);
  state.counters["found_per_answer"] =
      static_cast<double>(objects.front()->found) / static_cast<double>(state.iterations() * kAnswers);
  objects.clear();
  delete frame;
}
BENCHMARK(BM_DispatchCodeListAnswers)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
