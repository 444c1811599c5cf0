// Chart-line orders as a user reaches them: 分析 → 画线工具 → 画线交易 on 600000's daily K-line page
// draws an order line with its tool; the tool's buttons open the order dialog with the trading
// client's texts and quantities (the test trading peer stands in for a client), an opening order
// ends in the submission's refusal; a placed order line of the order-line file comes back with
// its status and "撤单"/"删除", and 撤单 through the client removes line and entry after a second.

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <cstring>
#include <string>

#include "foundation/CStockRecord.h"
#include "platform/ByteWriter.h"
#include "platform/Profile.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::ControlText;
using e2e::Point;
using e2e::TerminalTest;
using e2e::Where;
using e2e::Words;

constexpr std::size_t kEntryBytes = 17516;

// The trading peer, a program of this user with a published window.
class TradePeer {
 public:
  bool Start() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains("QT_QPA_PLATFORM")) environment.insert("QT_QPA_PLATFORM", "offscreen");
    m_process.setProcessEnvironment(environment);
    m_process.start(QString::fromStdString(std::string(TERMINAL_BIN_DIR) + "/tradepeer"), {});
    if (!m_process.waitForStarted(e2e::kWaitMs)) return false;
    while (m_process.waitForReadyRead(e2e::kWaitMs)) {
      if (m_process.readAll().contains("tradepeer ")) return true;
    }
    return false;
  }
  ~TradePeer() {
    m_process.kill();
    m_process.waitForFinished(5000);
  }

 private:
  QProcess m_process;
};

// Names the peer as the trading client in the terminal's profile.
void NameThePeer(const std::string& folder) {
  const std::string profile = folder + "Setting/FennoStar.ini";
  platform::WriteProfileString(profile, "交易客户端", "程序名", "tradepeer");
  platform::WriteProfileString(profile, "交易客户端", "类型", "1");
}

// A placed order line of 600000 at the anchors, as the order tool stores it.
std::string PlacedEntry(foundation::CStockRecord& stock, std::int32_t serial, double time, double value,
                        const std::string& status) {
  std::vector<std::byte> entry(kEntryBytes);
  platform::ByteWriter writer{std::span(entry)};
  stock.WriteRaw(writer);
  writer.Seek(52);
  writer.WriteF32LE(static_cast<float>(value / 1000));
  writer.WriteI32LE(201);
  writer.WriteI32LE(serial);
  writer.Seek(16944);
  // The tool keeps a level's two ends on two different bars.
  writer.WriteF64LE(time);
  writer.WriteF64LE(value);
  writer.WriteF64LE(time + 2);
  writer.WriteF64LE(value);
  writer.Seek(17000);
  writer.WriteI32LE(1);
  writer.WriteGbkText(status, 511);
  return std::string(reinterpret_cast<const char*>(entry.data()), entry.size());
}

TEST_F(TerminalTest, OrderLineToolOrderDialogsAndRestoredLines) {
  TradePeer peer;
  ASSERT_TRUE(peer.Start());
  NameThePeer(folder);
  std::string time, value;
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
    ASSERT_EQ(terminal.Ask("orderlines"), "orderlines 0");
    ASSERT_TRUE(terminal.Do("menu 分析>画线工具>画线交易"));
    const std::optional<Point> at = Where(terminal, "bar 20", true);
    ASSERT_TRUE(at.has_value());
    ASSERT_TRUE(terminal.Do("drag " + at->Text() + " " + std::to_string(at->x + 4) + " " + std::to_string(at->y)));
    EXPECT_EQ(terminal.Ask("studies"), "studies 1 30102");
    const std::vector<std::string> line = Words(terminal.Ask("await orderlines =;", "orderlines "));
    ASSERT_GE(line.size(), 6u);
    time = line[3];
    value = line[4];
    EXPECT_EQ(line[5], "0");

    // 开多: the open dialog with the client's three texts; 下单 is refused.
    ASSERT_TRUE(ClickAt(terminal, "left", "control 10070"));
    const std::string open = terminal.Ask("await dialog 画线交易开仓 =资金", "dialog ");
    EXPECT_EQ(ControlText(open, 10045), "资金 100000.00") << open;
    EXPECT_EQ(ControlText(open, 10046), "可用 80000.00") << open;
    EXPECT_EQ(ControlText(open, 10047), "持仓 8 手") << open;
    EXPECT_EQ(ControlText(open, 10040), "1") << open;
    ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
    EXPECT_EQ(terminal.WaitForLine("box ").value_or(""), "box 提交开仓数据到交易失败");
    ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
    terminal.Ask("await window 画线交易开仓 !1", "window ");

    // 平多: the close dialog shows the long quantity the client can close.
    ASSERT_TRUE(ClickAt(terminal, "left", "control 10066"));
    const std::string close = terminal.Ask("await dialog 画线交易平仓 =10048:5", "dialog ");
    EXPECT_EQ(ControlText(close, 10048), "5") << close;
    ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
    EXPECT_EQ(terminal.WaitForLine("box ").value_or(""), "box 提交平仓数据到交易失败");
    ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
    Quit(terminal);
  }
  // An unplaced line is not kept.
  EXPECT_FALSE(testsupport::FileExists(folder + "DrawLineExchange/600000.exchange"));

  e2e::FolderData data;
  foundation::CStockRecord* stock = nullptr;
  for (foundation::CStockRecord* s : data.Instruments()) {
    if (s->GetCodeText() == "600000") stock = s;
  }
  ASSERT_NE(stock, nullptr);
  testsupport::WriteFile("DrawLineExchange/600000.exchange",
                         PlacedEntry(*stock, 7, std::stod(time), std::stod(value), "在 10.00 价 开多 1 手（已报）"));
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  // The page kept from the first run may show the daily K-line as soon as the code is chosen.
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  if (e2e::PageKind(terminal.Ask("page")).rfind("105 6 600000", 0) != 0) ASSERT_TRUE(terminal.Do("key F5"));
  ASSERT_EQ(e2e::PageKind(terminal.Ask("page")).rfind("105 6 600000", 0), 0u);
  const std::string restored = terminal.Ask("await orderlines =;", "orderlines ");
  EXPECT_NE(restored.find(" 1 在 10.00 价 开多 1 手（已报）"), std::string::npos) << restored;
  // The restored line is the active one: its compact tool shows 撤单 and 删除.
  ASSERT_TRUE(Where(terminal, "control 10070", true).has_value());
  EXPECT_FALSE(Where(terminal, "control 10066").has_value());
  // 撤单: the client's notice (event 1, state 4) removes entry and line a second later.
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10070"));
  EXPECT_EQ(terminal.Ask("await orderlines !;", "orderlines "), "orderlines 0");
  EXPECT_EQ(terminal.Ask("studies"), "studies 0");
  EXPECT_FALSE(testsupport::FileExists(folder + "DrawLineExchange/600000.exchange"));
  Quit(terminal);
}

// The instrument's own indicator template (kept for 600000 with automatic switching) rebuilds the
// chart's panes when 600000 opens: the placed order line of the file comes back over the new ones.
TEST_F(TerminalTest, APlacedOrderLineComesBackUnderTheInstrumentsOwnTemplate) {
  platform::WriteProfileString(folder + "Setting/AdvanceFile.cfg", "技术-Tab公式分组", "浦发专用",
                               "KLINE,MA;VOL;KDJ;|65539,4353,600000");
  e2e::FolderData data;
  foundation::CStockRecord* stock = nullptr;
  for (foundation::CStockRecord* s : data.Instruments()) {
    if (s->GetCodeText() == "600000") stock = s;
  }
  ASSERT_NE(stock, nullptr);
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600001"));
  terminal.Ask("await indicatortabs =指标", "indicatortabs ");
  ASSERT_TRUE(ClickAt(terminal, "left", "stripbutton 模板"));
  // The file is written while the chart shows another instrument, as the order tool leaves it.
  testsupport::WriteFile("DrawLineExchange/600000.exchange",
                         PlacedEntry(*stock, 7, 20241203, 14008, "在 14.01 价 开多 1 手（已报）"));
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  EXPECT_EQ(terminal.Ask("await indicatortabs =浦发专用*", "indicatortabs "), "indicatortabs 指标|模板 浦发专用*|另存模板...");
  EXPECT_EQ(terminal.Ask("kline"), "kline 600000 2552 KLINE,VOL,KDJ 0");
  EXPECT_EQ(terminal.Ask("await orderlines =;", "orderlines "), "orderlines 1 ; 20241203 14008 1 在 14.01 价 开多 1 手（已报）");
  EXPECT_TRUE(Where(terminal, "control 10070", true).has_value());
  Quit(terminal);
  // Restored and closed again, the file is as it was.
  EXPECT_EQ(testsupport::ReadFile(folder + "DrawLineExchange/600000.exchange"),
            PlacedEntry(*stock, 7, 20241203, 14008, "在 14.01 价 开多 1 手（已报）"));
}

}  // namespace
