// The test trading peer: one published window that answers the terminal's chart-line order records
// the way a trading client would, with fixed texts and quantities.
//   211 (query)       → a 211 answer to the asking dialog: "资金 100000.00", "可用 80000.00",
//                        "持仓 8 手", 5 lots that can be closed long and 3 short;
//   315 (order line)  → a 208 notice to the asking tool: event 1, state 4, "已撤单";
//   304, 316          → taken, nothing answered.
// Answers go out after the record's own call has returned, since the terminal waits for that call.
// Each record received is written to standard output as "record <kind> <size>".

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <unistd.h>

#include "dialogs/tools/OrderLineRecords.h"
#include "foundation/WindowRecords.h"
#include "platform/ByteReader.h"
#include "platform/Window.h"

namespace {

using namespace dialogs;

class TradePeerWindow : public platform::Window {
 public:
  TradePeerWindow() {
    setWindowTitle(QString::fromUtf8("画线交易测试客户端"));
    resize(240, 60);
  }

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message == platform::RegisterMessage(foundation::kShareMessageName)) return 1;
    if (message != foundation::kMsgCopyData) return platform::Window::OnMessage(message, wParam, lParam);
    const auto* record = reinterpret_cast<const foundation::CopyDataRecord*>(lParam);
    if (record == nullptr || record->data == nullptr) return 0;
    std::printf("record %u %u\n", record->dataKind, record->size);
    std::fflush(stdout);
    const std::vector<std::byte> bytes(record->data, record->data + record->size);
    const std::uint64_t process = std::uint64_t{record->senderProcess} << 32;
    if (record->dataKind == record_kind::kCodeQuery) {
      const std::optional<TradeCodeQuery> query = ParseTradeCodeQuery(bytes);
      if (!query) return 0;
      const std::vector<std::byte> answer = BuildTradeCodeAnswer(bytes, "资金 100000.00", "持仓 8 手", "可用 80000.00", 5, 3);
      Later(process | query->window, record_kind::kCodeQuery, answer);
      return 1;
    }
    if (record->dataKind == record_kind::kOrderLineRecord && bytes.size() >= kOrderLineRecordSize) {
      std::uint32_t tool = 0;
      platform::ByteReader(std::span(bytes).subspan(289, 4)).ReadU32LE(tool);
      std::array<std::byte, kOrderBlockSize> block{};
      const std::vector<std::byte> notice =
          BuildTradeOrderNotice(std::span(bytes).subspan(4, kPlanHeadSize), 4, 0, 1, "已撤单", block);
      Later(process | tool, record_kind::kOrderNotice, notice);
      return 1;
    }
    return 1;
  }

 private:
  void Later(foundation::ProcessWindowId target, std::uint32_t kind, std::vector<std::byte> record) {
    QTimer::singleShot(50, this, [this, target, kind, record = std::move(record)] {
      foundation::SendWindowRecord(target, kind, record, Handle());
    });
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  TradePeerWindow window;
  foundation::CWindowRecordPublisher publisher(&window, "TradePeer");
  if (!publisher.IsListening()) return 1;
  window.show();
  std::printf("tradepeer %d\n", static_cast<int>(::getpid()));
  std::fflush(stdout);
  return application.exec();
}
