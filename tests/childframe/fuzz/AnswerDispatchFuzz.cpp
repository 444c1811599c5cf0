// Answers from the network through the page frame's dispatch: unpacking compressed answers,
// splitting combined ones, routing by type and forwarding to a view whose chart objects look their
// records up in the answer, and to a listed window. Whatever the bytes hold, nothing may read past
// them nor allocate what a stated size asks beyond its bound. The first byte chooses whether the
// answer comes from a connection or from the local data provider.

#include <QtCore/QEventLoop>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "charts/model/AnswerHelpers.h"
#include "charts/model/CZQBase.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/CommDataWindows.h"
#include "childframe/RequestSender.h"
#include "platform/ByteReader.h"
#include "platform/ProgramFolder.h"
#include "views/CZQBaseView.h"

namespace {

constexpr std::int32_t kLocalHandle = 0x7F00A001;

// An object that takes what is its own and looks its instrument up in every answer.
class CLookingObject : public charts::CZQBase {
 public:
  void OnCommData(const CommEvent* event, views::CZQView* view) override {
    if (event == nullptr || event->answer == nullptr || event->totalLength <= 0) return;
    const charts::AnswerBytes answer(event->answer, static_cast<std::size_t>(event->totalLength));
    if (AcceptsAnswer(event)) ++m_taken;
    const foundation::StockCode code(0x1101, "600000");
    charts::FindInAnswer(answer, code);
    charts::FindInLongAnswer(answer, code);
    // Records that state their own size in a 16-bit field after the code.
    const charts::RecordSizer sizer = [](charts::AnswerBytes record) -> std::size_t {
      platform::ByteReader reader(record);
      std::uint16_t size = 0;
      if (!reader.Seek(8) || !reader.ReadU16LE(size)) return 0;
      return size;
    };
    std::vector<charts::AnswerBytes> matches;
    charts::AnswerBytes found;
    charts::CollectInAnswer(answer, code, sizer, nullptr, &matches);
    charts::FindRecordByCode(answer, code, sizer, &found);
  }

 private:
  int m_taken = 0;
};

// A listed window that reads the whole answer it is sent.
class CReadingWindow : public platform::Window {
 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam,
                              platform::LParam lParam) override {
    const auto* event = reinterpret_cast<const CommEvent*>(lParam);
    if (event != nullptr && event->answer != nullptr && event->totalLength > 0) {
      volatile std::uint8_t sum = 0;
      for (std::int32_t i = 0; i < event->totalLength; ++i) {
        sum = sum + std::to_integer<std::uint8_t>(event->answer[i]);
      }
    }
    return platform::Window::OnMessage(message, wParam, lParam);
  }
};

QApplication* MakeApplication() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "answer_dispatch_fuzz";
  static char* argv[] = {name, nullptr};
  return new QApplication(argc, argv);
}

struct Setup {
  Setup() {
    platform::SetProgramFolder(folder.path().toStdString() + "/");
    frame = new childframe::CZQChildFrame;
    view = new views::CZQBaseView(frame);
    frame->AddView(view);
    frame->SetActiveView(view);
    for (CLookingObject& object : objects) {
      object.SetView(view);
      view->AddObject(&object);
    }
    listed = new CReadingWindow;
    childframe::AddCommDataWindow(listed);
    childframe::SetLocalProviderHandle(kLocalHandle);
    childframe::InstallLocalAnswerStore([](std::span<const std::byte> answer, std::uint32_t) {
      return answer.empty() ? 0 : 1;
    });
  }

  // The application comes first: every window needs it.
  QApplication* application = MakeApplication();
  QTemporaryDir folder;
  childframe::CZQChildFrame* frame = nullptr;
  views::CZQBaseView* view = nullptr;
  CLookingObject objects[2];
  CReadingWindow* listed = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup* setup = new Setup;
  if (size < 1) return 0;
  // The answer in a buffer of its own size, so that a read past its end is caught.
  std::vector<std::byte> answer(size - 1);
  for (std::size_t i = 1; i < size; ++i) answer[i - 1] = static_cast<std::byte>(data[i]);
  CommEvent event;
  event.handle = (data[0] & 1) != 0 ? kLocalHandle : 0;
  event.code = comm_event::kAnswer;
  event.state = comm_event::kAnswerComplete;
  event.totalLength = static_cast<std::int32_t>(answer.size());
  event.receivedLength = event.totalLength;
  event.answer = answer.empty() ? nullptr : answer.data();
  setup->frame->DispatchAnswer(&event);
  // A large inflate runs on the frame's worker; its answer is routed from the event loop.
  while (setup->frame->WaitingAnswerCount() != 0) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return 0;
}
