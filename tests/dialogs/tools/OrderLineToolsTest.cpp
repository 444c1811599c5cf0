// Chart-line orders: the record layouts exchanged with the trading client, the order-line entry and
// its files, the order serial numbers, the order dialog and the order tool with the client's notices.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <unistd.h>

#include <random>

#include "charts/studies/CDrawLTrade.h"
#include "controls/NumericEdit.h"
#include "dialogs/tools/DrawLineForXiaDan.h"
#include "dialogs/tools/DrawLineForXiaDanTools.h"
#include "dialogs/tools/OrderLineRecords.h"
#include "foundation/PackedDate.h"
#include "frame/TradingClients.h"
#include "platform/ByteReader.h"
#include "platform/MessageBox.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace dialogs;

std::int32_t I32At(std::span<const std::byte> bytes, std::size_t at) {
  std::int32_t value = 0;
  platform::ByteReader(bytes.subspan(at, 4)).ReadI32LE(value);
  return value;
}

std::string TextAt(std::span<const std::byte> bytes, std::size_t at, std::size_t width) {
  return platform::GbkFieldToUtf8(bytes.subspan(at, width));
}

OrderLineEntry MakeEntry(std::int32_t serial, bool placed, std::string_view code = "600000") {
  OrderLineEntry entry;
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x1101, code));
  stock.SetName("浦发银行");
  entry.SetStockRecord(stock);
  entry.NumberSlots();
  entry.SetPlanI32(plan_at::kKind, kPlanOpen);
  entry.SetPlanI32(plan_at::kSerial, serial);
  entry.SetPrice(10.5f);
  entry.SetPlaced(placed);
  return entry;
}

std::string FileBytes(const std::vector<OrderLineEntry>& entries) {
  std::string bytes;
  for (const OrderLineEntry& e : entries) bytes.append(reinterpret_cast<const char*>(e.Bytes().data()), e.Bytes().size());
  return bytes;
}

class OrderLines : public testing::Test {
 protected:
  void SetUp() override {
    m_folder = testsupport::ProgramFolder() + "DrawLineExchange/";
    CDrawLineForXiaDanTools::SetOrderLineFolder(m_folder);
  }
  void TearDown() override {
    CDrawLineForXiaDanTools::SetOrderLineFolder("");
    frame::InstallTradeClientSettingsReader({});
    frame::InstallTradeClientWindowFinder({});
  }
  // A client named in the profile whose window is in this process (so in-process notices pass
  // the sender check), or in another process.
  static void NameClient(std::uint32_t process = static_cast<std::uint32_t>(::getpid())) {
    frame::InstallTradeClientSettingsReader([]() -> std::optional<frame::TradeClientRecord> {
      return frame::TradeClientRecord{"trader", "", 1, 0};
    });
    frame::InstallTradeClientWindowFinder([process](std::string_view) {
      return (foundation::ProcessWindowId{process} << 32) | 7;
    });
  }
  std::string Path(const std::string& code = "600000") const { return m_folder + code + ".exchange"; }
  std::string m_folder;
};

TEST_F(OrderLines, RecordsKeepTheirSizesAndFieldOffsets) {
  OrderLineEntry entry = MakeEntry(42, true);
  entry.SetPlanI32(plan_at::kFlags, 0x40000);
  std::array<std::byte, kOrderBlockSize> block{};
  block.front() = std::byte{0x5A};
  block.back() = std::byte{0xA5};
  entry.CopyIn(entry_at::kOrderBlock, block);

  const std::vector<std::byte> line = BuildTradeOrderLineRecord(entry, 0x1234, "账户A");
  ASSERT_EQ(line.size(), 2074u);
  EXPECT_EQ(I32At(line, 0), 2);
  EXPECT_EQ(I32At(line, 4), kPlanOpen);
  EXPECT_EQ(I32At(line, 8), 42);
  EXPECT_EQ(I32At(line, 4 + 141), 0x40000);
  EXPECT_EQ(I32At(line, 289), 0x1234);
  EXPECT_EQ(TextAt(line, 469, 1056), "账户A");
  EXPECT_EQ(I32At(line, 1525), 1);
  EXPECT_EQ(line[1529], std::byte{0x5A});
  EXPECT_EQ(line[1529 + 543], std::byte{0xA5});
  EXPECT_EQ(line[2073], std::byte{0});

  const std::vector<std::byte> blockRecord = BuildTradeOrderBlockRecord(entry, 0x1234, "账户A");
  ASSERT_EQ(blockRecord.size(), 588u);
  EXPECT_EQ(I32At(blockRecord, 0), 0x1234);
  EXPECT_EQ(I32At(blockRecord, 4), 42);
  EXPECT_EQ(TextAt(blockRecord, 8, 32), "账户A");
  EXPECT_EQ(I32At(blockRecord, 40), 1);
  EXPECT_EQ(blockRecord[44], std::byte{0x5A});
  EXPECT_EQ(blockRecord[44 + 543], std::byte{0xA5});

  const std::vector<std::byte> query = BuildTradeCodeQuery(77, 1, "600000ABCDEFG");
  ASSERT_EQ(query.size(), 22u);
  EXPECT_EQ(I32At(query, 0), 77);
  EXPECT_EQ(I32At(query, 4), 1);
  EXPECT_EQ(I32At(query, 8), 0);
  EXPECT_EQ(TextAt(query, 12, 10), "600000ABCD");

  const std::vector<std::byte> answer = BuildTradeCodeAnswer(query, "一", "二", "三", 5, 8);
  ASSERT_EQ(answer.size(), 162u);
  const std::optional<TradeCodeAnswer> parsed = ParseTradeCodeAnswer(answer);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->first, "一");
  EXPECT_EQ(parsed->second, "二");
  EXPECT_EQ(parsed->third, "三");
  EXPECT_EQ(parsed->longQuantity, 5);
  EXPECT_EQ(parsed->shortQuantity, 8);
  EXPECT_EQ(I32At(answer, 154), 5);
  EXPECT_EQ(I32At(answer, 158), 8);

  const std::vector<std::byte> name = BuildTradeCodeNameRecord("600000", "浦发银行");
  ASSERT_EQ(name.size(), 28u);
  EXPECT_EQ(TextAt(name, 0, 7), "600000");
  EXPECT_EQ(TextAt(name, 7, 21), "浦发银行");
  const std::vector<std::byte> user = BuildTradeUserRecord("张三");
  ASSERT_EQ(user.size(), 68u);
  EXPECT_EQ(I32At(user, 0), 0);
  EXPECT_EQ(TextAt(user, 4, 64), "张三");
  const std::vector<std::byte> codeFile = BuildTradeCodeFileRecord(9, 259, "/p/Exchange/JySetting/JiaoYiCodeList.ini");
  ASSERT_EQ(codeFile.size(), 293u);
  EXPECT_EQ(static_cast<int>(codeFile[0]) | (static_cast<int>(codeFile[1]) << 8), 3848);
  EXPECT_EQ(I32At(codeFile, 4), 9);
  EXPECT_EQ(static_cast<int>(codeFile[20]) | (static_cast<int>(codeFile[21]) << 8), 259);
  EXPECT_EQ(I32At(codeFile, 24), 40);
  EXPECT_EQ(TextAt(codeFile, 28, 256), "/p/Exchange/JySetting/JiaoYiCodeList.ini");
  EXPECT_EQ(BuildTradeCodeFileUpdate("/p/x.dat").size(), 8u);
}

TEST_F(OrderLines, NoticesAreReadFrom1110BytesAndDesignateTheirListElement) {
  OrderLineEntry entry = MakeEntry(3, true);
  std::vector<std::byte> notice = BuildTradeOrderNotice(entry.PlanHead(), 4, 6, 2, "已成交", entry.OrderBlock());
  ASSERT_EQ(notice.size(), 1110u);
  const std::optional<TradeOrderNotice> read = ParseTradeOrderNotice(notice);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->serial, 3);
  EXPECT_EQ(read->state, 4);
  EXPECT_EQ(read->slot, 6);
  EXPECT_EQ(read->event, 2);
  EXPECT_EQ(read->text, "已成交");
  EXPECT_FALSE(ParseTradeOrderNotice(std::span(notice).first(1109)));

  struct Case {
    std::int32_t kind, flags;
    std::optional<PlanList> list;
  };
  const Case cases[] = {
      {201, 0, PlanList::A},       {201, 0x40000, PlanList::C}, {201, 0x80000, PlanList::A},
      {202, 0, PlanList::B},       {202, 0x80000, PlanList::D}, {202, 0x40000, PlanList::B},
      {203, 0, PlanList::C},       {204, 0x40000, PlanList::D}, {205, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NoticeList(c.kind, c.flags), c.list) << c.kind << " " << c.flags;
    TradeOrderNotice n;
    n.kind = c.kind;
    n.flags = c.flags;
    n.slot = 6;
    const std::optional<std::size_t> at = NoticeElement(entry, n);
    if (c.list) {
      EXPECT_EQ(at, OrderLineEntry::ElementOffset(*c.list, 6));
    } else {
      EXPECT_FALSE(at);
    }
  }
  TradeOrderNotice outside;
  outside.kind = 201;
  outside.slot = 15;
  EXPECT_FALSE(NoticeElement(entry, outside));
}

// Every prefix and random bytes: readers stay inside what they were given.
TEST_F(OrderLines, ReadersOfTruncatedAndRandomRecordsStayWithinTheirBytes) {
  OrderLineEntry entry = MakeEntry(3, true);
  const std::vector<std::byte> notice = BuildTradeOrderNotice(entry.PlanHead(), 1, 0, 1, "x", entry.OrderBlock());
  const std::vector<std::byte> answer = BuildTradeCodeAnswer(BuildTradeCodeQuery(1, 0, "600000"), "a", "b", "c", 1, 2);
  for (std::size_t n = 0; n <= notice.size(); ++n) {
    const std::vector<std::byte> copy(notice.begin(), notice.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_EQ(ParseTradeOrderNotice(copy).has_value(), n >= 1110) << n;
  }
  for (std::size_t n = 0; n <= answer.size(); ++n) {
    const std::vector<std::byte> copy(answer.begin(), answer.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_EQ(ParseTradeCodeAnswer(copy).has_value(), n >= 162) << n;
    EXPECT_EQ(ParseTradeCodeQuery(copy).has_value(), n >= 22) << n;
  }
  std::mt19937 random(20240101);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::byte> bytes(random() % 1300);
    for (std::byte& b : bytes) b = static_cast<std::byte>(random());
    (void)ParseTradeOrderNotice(bytes);
    (void)ParseTradeCodeAnswer(bytes);
    (void)OrderLineEntry::FromBytes(bytes);
    testsupport::WriteFile("DrawLineExchange/600000.exchange", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    (void)ReadValidOrderLines(m_folder, "600000");
    (void)RemoveOrderLineEntries(m_folder, "600000", 1);
  }
}

TEST_F(OrderLines, RemovingKeepsOnlyValidEntriesOfOtherSerialsAndDeletesAnEmptiedFile) {
  // The only placed entry: the file goes.
  ASSERT_TRUE(AppendOrderLineEntry(m_folder, MakeEntry(1, true)));
  ASSERT_TRUE(testsupport::FileExists(Path()));
  EXPECT_TRUE(RemoveOrderLineEntries(m_folder, "600000", 1));
  EXPECT_FALSE(testsupport::FileExists(Path()));

  // An unplaced entry is never restored and is dropped at the next removal; an entry created on
  // another day has expired.
  OrderLineEntry old = MakeEntry(4, true);
  old.SetCreatedTime(QDateTime::currentSecsSinceEpoch() - 3 * 86400);
  OrderLineEntry today = MakeEntry(5, true);
  today.SetCreatedTime(QDateTime::currentSecsSinceEpoch());
  testsupport::WriteFile("DrawLineExchange/600000.exchange",
                   FileBytes({MakeEntry(2, false), MakeEntry(3, true), old, today, MakeEntry(6, true)}));
  const std::vector<OrderLineEntry> restored = ReadValidOrderLines(m_folder, "600000");
  ASSERT_EQ(restored.size(), 3u);
  EXPECT_EQ(restored[0].Serial(), 3);
  EXPECT_EQ(restored[1].Serial(), 5);
  EXPECT_EQ(restored[2].Serial(), 6);
  EXPECT_TRUE(RemoveOrderLineEntries(m_folder, "600000", 6));
  EXPECT_EQ(testsupport::ReadFile(Path()), FileBytes({MakeEntry(3, true), today}));

  // Two restores in a row leave the file byte for byte as it was.
  const std::string before = testsupport::ReadFile(Path());
  EXPECT_EQ(ReadValidOrderLines(m_folder, "600000").size(), 2u);
  EXPECT_EQ(ReadValidOrderLines(m_folder, "600000").size(), 2u);
  EXPECT_EQ(testsupport::ReadFile(Path()), before);

  // A file with a stray byte: a removal leaves it, a restore sets it aside whole as its damaged
  // copy, and so does the next save, which then starts the file with its own entry.
  const std::string damaged = before + "x";
  testsupport::WriteFile("DrawLineExchange/600000.exchange", damaged);
  EXPECT_FALSE(RemoveOrderLineEntries(m_folder, "600000", 3));
  EXPECT_EQ(testsupport::ReadFile(Path()), damaged);
  EXPECT_TRUE(ReadValidOrderLines(m_folder, "600000").empty());
  EXPECT_FALSE(testsupport::FileExists(Path()));
  EXPECT_EQ(testsupport::ReadFile(Path() + ".damaged"), damaged);
  testsupport::WriteFile("DrawLineExchange/600000.exchange", damaged + "y");
  EXPECT_TRUE(AppendOrderLineEntry(m_folder, MakeEntry(9, true)));
  EXPECT_EQ(testsupport::ReadFile(Path()), FileBytes({MakeEntry(9, true)}));
  EXPECT_EQ(testsupport::ReadFile(Path() + ".damaged"), damaged + "y");

  // Codes that are no plain file name reach no file.
  EXPECT_EQ(OrderLineFilePath(m_folder, "../x"), "");
  EXPECT_EQ(OrderLineFilePath(m_folder, ""), "");
}

TEST_F(OrderLines, SerialNumbersRiseByOnePerOrderAcrossRuns) {
  const std::int32_t first = NextOrderSerial();
  EXPECT_EQ(NextOrderSerial(), first + 1);
  EXPECT_EQ(NextOrderSerial(), first + 2);
}

// The dialog, created modeless so that its confirmation can be driven directly.
class TestOrderDialog : public CDrawLineForXiaDan {
 public:
  using CDrawLineForXiaDan::CDrawLineForXiaDan;
  using CDrawLineForXiaDan::OnOK;
  void Check(int id, bool on) {
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id))) button->setChecked(on);
  }
  void Type(int id, const std::string& text) {
    if (auto* numeric = qobject_cast<controls::CNumericEdit*>(GetDlgItem(id))) {
      numeric->SetWindowText(QString::fromStdString(text));
    } else if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id))) {
      edit->setText(QString::fromStdString(text));
    } else if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id))) {
      combo->setEditText(QString::fromStdString(text));
    }
  }
};

TEST_F(OrderLines, TheOpenDialogFillsThePlanAndEndsWithTheSubmissionsFailure) {
  struct Case {
    const char* name;
    int preset;
    bool checkShort;
    const char* deadline;
    const char* condition;
    std::int32_t direction;
    std::int64_t deadlineValue;
    float conditionValue;
  };
  const std::int64_t nineThirty = foundation::ParseTimeOfDay("9:30");
  const QDateTime at = QDateTime::fromSecsSinceEpoch(nineThirty);
  ASSERT_EQ(at.date(), QDate::currentDate());
  ASSERT_EQ(at.time(), QTime(9, 30, 0));
  const Case cases[] = {
      {"deadline 9:30", 1, true, "9:30", "12", 1, nineThirty, 12.0f},
      {"deadline without colon", 1, true, "930", "3", 1, 0, 3.0f},
      {"negative condition price", 1, true, "", "-2", 1, 0, 0.0f},
      {"short radio beats a preset long", 0, true, "", "1", 1, 0, 1.0f},
  };
  for (const Case& c : cases) {
    OrderLineEntry entry = MakeEntry(0, false);
    entry.SetPlanI32(plan_at::kKind, kPlanOpen);
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
    TestOrderDialog dialog(nullptr, kOrderOpenTemplate);
    dialog.SetEntry(&entry);
    dialog.SetDirection(c.preset);
    ASSERT_TRUE(dialog.Create(kOrderOpenTemplate, nullptr)) << c.name;
    dialog.Check(order_dialog::kLong, !c.checkShort);
    dialog.Check(order_dialog::kShort, c.checkShort);
    dialog.Check(order_dialog::kUseCondition1, true);
    dialog.Type(order_dialog::kCondition1, c.condition);
    dialog.Check(order_dialog::kUseDeadline, true);
    dialog.Type(order_dialog::kDeadline, c.deadline);
    dialog.Type(order_dialog::kPrice, "10");
    dialog.Type(order_dialog::kQuantity, "3");
    dialog.OnOK();
    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{kOpenOrderFailed}) << c.name;
    EXPECT_TRUE(dialog.isVisible() || !dialog.IsDestroyed()) << c.name;
    EXPECT_EQ(entry.Direction(), c.direction) << c.name;
    EXPECT_EQ(entry.PlanI32(plan_at::kDeadline), c.deadlineValue) << c.name;
    EXPECT_FLOAT_EQ(entry.PlanF32(plan_at::kCondition1), c.conditionValue) << c.name;
    EXPECT_FLOAT_EQ(entry.Price(), 10.0f) << c.name;
    EXPECT_EQ(entry.ElementQuantity(PlanList::A, 0), 3) << c.name;
    EXPECT_EQ(entry.I32(OrderLineEntry::ElementOffset(PlanList::A, 0)) & 0x410000, 0x410000) << c.name;
    EXPECT_GT(entry.Serial(), 0) << c.name;
    EXPECT_EQ(entry.TradingSymbol(), "1101.600000") << c.name;
    dialog.DestroyWindow();
  }
}

TEST_F(OrderLines, TheCloseDialogShowsTheClientsQuantityOfTheChosenDirection) {
  OrderLineEntry entry = MakeEntry(0, false);
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  TestOrderDialog dialog(nullptr, kOrderCloseTemplate);
  dialog.SetEntry(&entry);
  dialog.SetDirection(0);
  ASSERT_TRUE(dialog.Create(kOrderCloseTemplate, nullptr));
  // Without an answer the box is empty and nothing can be closed.
  dialog.OnOK();
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kNothingToClose});

  const std::vector<std::byte> answer = BuildTradeCodeAnswer(BuildTradeCodeQuery(dialog.Handle(), 0, "600000"),
                                                             "资金 1000", "持仓 7", "可用 3", 154, 158);
  foundation::CopyDataRecord record{record_kind::kCodeQuery, static_cast<std::uint32_t>(answer.size()), answer.data(), 0};
  EXPECT_EQ(platform::SendMessage(dialog.Handle(), foundation::kMsgCopyData, 0, reinterpret_cast<platform::LParam>(&record)), 1);
  EXPECT_EQ(dialog.GetDlgItemText(order_dialog::kInfo1), "资金 1000");
  EXPECT_EQ(dialog.GetDlgItemText(order_dialog::kInfo2), "可用 3");
  EXPECT_EQ(dialog.GetDlgItemText(order_dialog::kInfo3), "持仓 7");
  EXPECT_EQ(dialog.GetDlgItemText(order_dialog::kCloseQuantity), "154");
  dialog.Check(order_dialog::kShort, true);
  platform::SendMessage(dialog.Handle(), platform::kMsgCommand, order_dialog::kShort, 0);
  EXPECT_EQ(dialog.GetDlgItemText(order_dialog::kCloseQuantity), "158");
  dialog.OnOK();
  EXPECT_EQ(boxes.Texts().back(), kCloseOrderFailed);
  EXPECT_EQ(entry.PlanI32(plan_at::kFlags) & kPlanFlagClose, kPlanFlagClose);
  EXPECT_EQ(entry.Direction(), 1);
  dialog.DestroyWindow();
}

// A tool over a line study without figure: deleting the line only destroys the tool.
struct ToolFixture {
  ToolFixture() : study(QRect(), nullptr) {
    tool = new CDrawLineForXiaDanTools(nullptr, &slot);
    tool->SetStudy(&study);
  }
  ~ToolFixture() {
    if (slot != nullptr) slot->Destroy();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  platform::LResult Send(std::int32_t serial, std::int8_t state, std::int32_t event, std::string_view text,
                         std::size_t size = kOrderNoticeMinSize, std::uint32_t process = static_cast<std::uint32_t>(::getpid())) {
    OrderLineEntry head = tool->Entry();
    head.SetPlanI32(plan_at::kSerial, serial);
    std::array<std::byte, kOrderBlockSize> block{};
    block[0] = std::byte{0x77};
    std::vector<std::byte> notice = BuildTradeOrderNotice(head.PlanHead(), state, 0, event, text, block);
    notice.resize(size);
    foundation::CopyDataRecord record{record_kind::kOrderNotice, static_cast<std::uint32_t>(notice.size()), notice.data(), process};
    return platform::SendMessage(tool->Handle(), foundation::kMsgCopyData, 0, reinterpret_cast<platform::LParam>(&record));
  }
  void WaitForClose() {
    for (int i = 0; i < 60 && slot != nullptr; ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      QThread::msleep(25);
    }
  }
  views::CChartOrderPanel* slot = nullptr;
  charts::studies::CDrawLTrade study;
  CDrawLineForXiaDanTools* tool = nullptr;
};

TEST_F(OrderLines, TheToolTakesNoticesOfItsSerialFromItsClientOnly) {
  NameClient();
  ToolFixture f;
  f.slot = f.tool;
  OrderLineEntry entry = MakeEntry(11, false);
  f.tool->Notify(2, entry.Bytes().data());
  EXPECT_TRUE(CDrawLineForXiaDanTools::Tools().count(f.tool));
  // Another serial, a short notice, another process: ignored.
  EXPECT_EQ(f.Send(12, 0, 2, "已报"), 0);
  EXPECT_EQ(f.Send(11, 0, 2, "已报", 1109), 0);
  EXPECT_EQ(f.Send(11, 0, 2, "已报", kOrderNoticeMinSize, 1), 0);
  EXPECT_FALSE(testsupport::FileExists(Path()));
  // Event 2: the block is kept, the status updated and the entry saved once.
  EXPECT_EQ(f.Send(11, 0, 2, "已报", 1110), 1);
  EXPECT_TRUE(f.tool->IsSaved());
  EXPECT_EQ(f.tool->Entry().OrderBlock()[0], std::byte{0x77});
  EXPECT_EQ(f.tool->Notify(0, nullptr), "在 10.50 价 开多 0 手（已报）");
  EXPECT_EQ(f.tool->GetDlgItemText(order_tool::kOpenLong), "撤单");
  EXPECT_EQ(f.tool->GetDlgItemText(order_tool::kOpenShort), "删除");
  const std::string once = testsupport::ReadFile(Path());
  ASSERT_EQ(once.size(), kOrderLineEntrySize);
  EXPECT_EQ(f.Send(11, 0, 2, "部成"), 1);
  EXPECT_EQ(testsupport::ReadFile(Path()), once);
  const std::vector<OrderLineEntry> stored = ReadValidOrderLines(m_folder, "600000");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].CreatedTime(), 0) << "never set: a placed line is restored on later days too";
  // Event 3: the entry goes from the file and the line a second later.
  EXPECT_EQ(f.Send(11, 0, 3, ""), 1);
  EXPECT_FALSE(testsupport::FileExists(Path()));
  EXPECT_TRUE(f.tool->IsClosing());
  f.WaitForClose();
  EXPECT_EQ(f.slot, nullptr);
}

TEST_F(OrderLines, EventTwoWithStateOneRemovesTheLineUnsaved) {
  NameClient();
  ToolFixture f;
  f.slot = f.tool;
  f.tool->Notify(2, MakeEntry(21, false).Bytes().data());
  EXPECT_EQ(f.Send(21, 1, 2, "废单"), 1);
  EXPECT_FALSE(f.tool->IsSaved());
  EXPECT_TRUE(f.tool->IsClosing());
  EXPECT_FALSE(testsupport::FileExists(Path()));
  f.WaitForClose();
  EXPECT_EQ(f.slot, nullptr);
}

TEST_F(OrderLines, NotifyTwoWithoutDataOnlyCompactsTheTool) {
  ToolFixture f;
  f.slot = f.tool;
  const int wide = f.tool->width();
  const QWidget* last = f.tool->GetDlgItem(order_tool::kOpenShort);
  ASSERT_NE(last, nullptr);
  f.tool->Notify(2, nullptr);
  EXPECT_EQ(f.tool->width(), last->geometry().right() + 1 + 4);
  EXPECT_LT(f.tool->width(), wide);
  EXPECT_FALSE(f.tool->Entry().IsPlaced());
  EXPECT_EQ(f.tool->Notify(0, nullptr), "");
  EXPECT_EQ(f.tool->GetDlgItemText(order_tool::kOpenLong), "撤单");
}

TEST_F(OrderLines, ClosingTheToolClosesItsOpenDialogFirst) {
  ToolFixture f;
  f.slot = f.tool;
  bool dialogSeen = false;
  QTimer::singleShot(200, [&] {
    dialogSeen = f.tool->OpenDialog() != nullptr;
    f.tool->Destroy();
  });
  f.tool->PressButton(order_tool::kOpenLong);
  EXPECT_TRUE(dialogSeen);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(f.slot, nullptr);
}

}  // namespace
