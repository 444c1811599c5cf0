#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

#include <memory>
#include <string>
#include <vector>

#include "charts/rightpanel/CDrawRStockName.h"
#include "controls/dialogs/DialogTip.h"
#include "pages/CViewRight.h"
#include "pages/rightpanels/AlarmPanels.h"
#include "pages/rightpanels/CTabRight.h"
#include "pages/rightpanels/CWndPieChart.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"
#include "platform/FilePicker.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/PopupMenu.h"
#include "frame/RegisteredMessages.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace pages::rightpanels;
using childframe::AlarmPanelRecord;

AlarmPanelRecord Row(const char* code, const char* name, const std::string& condition, const std::string& price,
                     int rising = 0, int update = 0) {
  AlarmPanelRecord record;
  record.stock.SetCode(foundation::StockCode(0x1101, code));
  record.stock.SetName(name);
  record.condition = condition;
  record.time = "10:00:00";
  record.price = price;
  record.rising = rising;
  record.update = update;
  return record;
}

class AlarmPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAlarmPanelClasses();
    m_parent.resize(260, 420);
    m_parent.show();
  }

  // A panel of the kind over the whole parent.
  std::unique_ptr<CWndAlarmList> MakePanel(int kind) {
    auto panel = std::make_unique<CWndAlarmList>(kind);
    EXPECT_TRUE(panel->CreatePanel(&m_parent, kind));
    panel->setGeometry(m_parent.rect());
    return panel;
  }

  static void AddRows(CWndAlarmList& panel, int count) {
    for (int i = 0; i < count; ++i) {
      const AlarmPanelRecord record = Row("600000", "浦发银行", "条件" + std::to_string(i), std::to_string(i));
      panel.AddRecord(0, &record);
    }
  }

  platform::Window m_parent;
};

TEST(StockMovementTest, TextFollowsTheFirstKindBitAndItsFormat) {
  struct Case {
    std::uint32_t flags;
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0x3, 1.25F, "大幅放量:1.250"},          // the lowest kind bit wins
      {0x1, 0.0F, "大幅放量"},                 // no value, no colon
      {0x8000, 0.0F, "早盘攻击"},
      {0x8000, 2.5F, "早盘攻击:2.500"},
      {0x2000, 7.0F, ""},                      // a bit without a kind
      {0x4000, 7.0F, ""},
      {0x40000, 7.0F, ""},                     // above the last kind
      {0x0, 7.0F, ""},
      {0x6000 | 0x20000, 1.0F, "尾盘攻击:1.000"},  // kind-less bits are passed over
      {0x10, 1200.0F, "大单买入:1200 手"},
      {0x4, 1500.0F, "巨额卖出:1500 万"},
      {0x40, 99.6F, "大单成交:100 手"},
      {0x1000, -0.5F, "火箭发射:-0.500"},
  };
  for (const Case& c : cases) {
    StockMovement movement;
    movement.flags = c.flags;
    movement.value = c.value;
    EXPECT_EQ(movement.GetText(), c.text) << std::hex << c.flags << " " << c.value;
  }
}

TEST(StockMovementTest, RecordIsReadWhole) {
  platform::ByteWriter writer;
  foundation::WriteStockCode(writer, foundation::StockCode(0x1101, "600000"));
  writer.WriteU32LE(0x10);
  writer.WriteI32LE(36000);
  writer.WriteI32LE(10250);
  writer.WriteF32LE(1200.0F);
  const std::vector<std::byte> bytes(writer.Bytes().begin(), writer.Bytes().end());
  ASSERT_EQ(bytes.size(), StockMovement::kBytes);
  StockMovement movement;
  ASSERT_TRUE(movement.Read(bytes));
  EXPECT_EQ(movement.code.GetCodeText(), "600000");
  EXPECT_EQ(movement.time, 36000);
  EXPECT_EQ(movement.price, 10250);
  EXPECT_EQ(movement.GetText(), "大单买入:1200 手");
  // Every shorter prefix is refused and leaves the movement as it was.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    StockMovement kept;
    kept.flags = 0x8000;
    EXPECT_FALSE(kept.Read(std::span<const std::byte>(bytes).first(size))) << size;
    EXPECT_EQ(kept.flags, 0x8000u) << size;
    EXPECT_EQ(kept.GetText(), "早盘攻击") << size;
  }
}

TEST(StockMovementTest, MenuKindsRunFromBitZeroToTheFirstBitWithoutAKind) {
  ASSERT_EQ(MovementKindCount(), 13);
  EXPECT_STREQ(MovementKindText(0), "大幅放量");
  EXPECT_STREQ(MovementKindText(12), "火箭发射");
  EXPECT_EQ(MovementKindText(13), nullptr);
  EXPECT_EQ(MovementKindText(-1), nullptr);
}

TEST(AlarmListFollowTest, FollowsOnlyWithoutSelectionOrInTheLastHalfPage) {
  struct Case {
    int rows, selected, page;
    bool follows;
  };
  const Case cases[] = {
      {0, -1, 20, true},  {100, -1, 20, true}, {100, 0, 20, false}, {100, 89, 20, false},
      {100, 90, 20, true}, {100, 95, 20, true}, {100, 99, 20, true},         {5, 0, 20, true},
      {100, 99, 0, true},  {100, 98, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FollowsNewRows(c.rows, c.selected, c.page), c.follows) << c.rows << " " << c.selected << " " << c.page;
  }
}

TEST_F(AlarmPanelsTest, PanelsOfEachKindHaveTheirColumns) {
  struct Case {
    int kind;
    const char* third;
    int conditionWidth;
    int thirdWidth;
  };
  for (const Case& c : {Case{kAlarmPanel, "现价/盈亏", 110, 85}, Case{kSelectPanel, "现价/盈亏", 110, 85},
                        Case{kMovementPanel, "现价", 125, 60}}) {
    std::unique_ptr<CWndAlarmList> panel = MakePanel(c.kind);
    controls::CListCtrl* list = panel->List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(controls::ControlId(list), 1001);
    ASSERT_EQ(list->GetColumnCount(), 3);
    EXPECT_EQ(list->headerItem()->text(0).toStdString(), "品种");
    EXPECT_EQ(list->headerItem()->text(1).toStdString(), "条件");
    EXPECT_EQ(list->headerItem()->text(2).toStdString(), c.third);
    EXPECT_EQ(list->GetColumnWidth(0), 58);
    EXPECT_EQ(list->GetColumnWidth(1), c.conditionWidth);
    EXPECT_EQ(list->GetColumnWidth(2), c.thirdWidth);
    EXPECT_EQ(panel->GetGrid(), nullptr);
    EXPECT_EQ(list->geometry(), panel->rect()) << "the list fills the panel";
    // A narrow panel: the price and condition columns give way, the price keeps its caption's width.
    panel->setGeometry(0, 0, 200, 300);
    EXPECT_EQ(list->GetColumnWidth(0), 58);
    EXPECT_LE(list->GetColumnWidth(2), c.thirdWidth);
    EXPECT_GE(list->GetColumnWidth(2), std::min(c.thirdWidth, QFontMetrics(list->header()->font()).horizontalAdvance(QString::fromUtf8(c.third))));
    EXPECT_LE(list->GetColumnWidth(1), c.conditionWidth);
    EXPECT_LE(list->GetColumnWidth(0) + list->GetColumnWidth(1) + list->GetColumnWidth(2), list->viewport()->width());
  }
}

// Fault pinned: in the panel beside a chart the condition column cut its texts with "…", the
// numbers among them. Every name, condition and price now shows whole, in a smaller font where the
// texts need it, at the panel's widths, with or without the scroll bar.
TEST_F(AlarmPanelsTest, EveryRowShowsItsTextsWholeAtThePanelsWidth) {
  // The longest texts of each value form, and of names and prices.
  const std::vector<AlarmPanelRecord> rows{
      Row("600000", "浦发银行", "大幅放量:12.345", "12.894", 1),
      Row("600036", "招商银行", "巨额成交:123456 万", "1234.567"),
      Row("600004", "国债0101", "大单买入:12000 手", "105.923", 1),
      Row("600008", "浦发Ｂ股", "巨额买入:98765 万", "28.398"),
      Row("600009", "中信Ｂ股", "封涨停板:1.250", "32.180")};
  struct Case {
    int width;
    int rows;
  };
  for (const Case& c : {Case{198, 5}, Case{198, 60}, Case{210, 5}, Case{260, 60}, Case{300, 5}}) {
    std::unique_ptr<CWndAlarmList> panel = MakePanel(kMovementPanel);
    panel->setGeometry(0, 0, c.width, 420);
    for (int n = 0; n < c.rows; ++n) panel->AddRecord(0, &rows[static_cast<std::size_t>(n) % rows.size()]);
    QCoreApplication::processEvents();
    controls::CListCtrl* list = panel->List();
    const auto* view = static_cast<const QAbstractItemView*>(list);
    int total = 0;
    for (int column = 0; column < 3; ++column) {
      EXPECT_LE(view->sizeHintForColumn(column), list->GetColumnWidth(column))
          << "width " << c.width << ", rows " << c.rows << ", column " << column;
      EXPECT_LE(list->header()->sectionSizeHint(column), list->GetColumnWidth(column))
          << "width " << c.width << ", column " << column << "'s caption";
      total += list->GetColumnWidth(column);
    }
    EXPECT_LE(total, list->viewport()->width()) << "width " << c.width << ", rows " << c.rows;
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << "width " << c.width << ", rows " << c.rows;
    EXPECT_GE(QFontInfo(list->font()).pixelSize(), 9) << c.width;
    if (c.width >= 260) {
      EXPECT_EQ(list->font(), list->header()->font());
      EXPECT_GE(list->GetColumnWidth(1), 125) << "a wide panel keeps the condition column's own width";
    }
  }
  // The list grows its font back in a wider panel and keeps every text.
  std::unique_ptr<CWndAlarmList> panel = MakePanel(kMovementPanel);
  const int configured = QFontInfo(panel->List()->font()).pixelSize();
  panel->setGeometry(0, 0, 198, 420);
  for (const AlarmPanelRecord& row : rows) panel->AddRecord(0, &row);
  panel->setGeometry(0, 0, 400, 420);
  EXPECT_EQ(QFontInfo(panel->List()->font()).pixelSize(), configured);
  EXPECT_EQ(panel->List()->GetItemText(1, 1), "巨额成交:123456 万");
}

// Fault pinned: the new row beyond the limit emptied the whole list. Now only the oldest row goes.
TEST_F(AlarmPanelsTest, TheRowBeyondTheLimitDropsOnlyTheOldestRow) {
  std::unique_ptr<CWndAlarmList> panel = MakePanel(kAlarmPanel);
  AddRows(*panel, kMaxAlarmRows);
  ASSERT_EQ(panel->RowCount(), kMaxAlarmRows);
  AddRows(*panel, 1);
  EXPECT_EQ(panel->RowCount(), kMaxAlarmRows);
  EXPECT_EQ(panel->List()->GetItemText(0, 1), "条件1") << "the first row went";
  EXPECT_EQ(panel->List()->GetItemText(kMaxAlarmRows - 1, 1), "条件0") << "the new row is last";
  EXPECT_EQ(panel->RowRecord(0)->condition, "条件1");
  EXPECT_EQ(panel->RowRecord(kMaxAlarmRows - 1)->condition, "条件0");
  AddRows(*panel, 30);
  EXPECT_EQ(panel->RowCount(), kMaxAlarmRows);
  // Item data and records stay together.
  for (int row : {0, 500, kMaxAlarmRows - 1}) {
    EXPECT_EQ(panel->List()->GetItemData(row), reinterpret_cast<std::intptr_t>(panel->RowRecord(row))) << row;
  }
}

TEST_F(AlarmPanelsTest, ARowShowsTheTrimmedNameConditionAndPriceInItsColour) {
  std::unique_ptr<CWndAlarmList> panel = MakePanel(kMovementPanel);
  const AlarmPanelRecord rising = Row("600000", " 浦发银行 ", "大单买入:1200 手", "10.250", 1);
  const AlarmPanelRecord falling = Row("600004", "白云机场", "巨额卖出:1500 万", "9.800", 0);
  panel->AddRecord(0, &rising);
  panel->AddRecord(0, &falling);
  ASSERT_EQ(panel->RowCount(), 2);
  EXPECT_EQ(panel->List()->GetItemText(0, 0), "浦发银行");
  EXPECT_EQ(panel->List()->GetItemText(0, 1), "大单买入:1200 手");
  EXPECT_EQ(panel->List()->GetItemText(0, 2), "10.250");
  EXPECT_EQ(panel->OnCustomDraw(0), QColor(255, 0, 0));
  EXPECT_EQ(panel->OnCustomDraw(1), QColor(84, 252, 252));
  EXPECT_EQ(panel->OnCustomDraw(2), QColor(255, 255, 255)) << "no record";
  EXPECT_EQ(panel->List()->topLevelItem(0)->foreground(2).color(), QColor(255, 0, 0));
  EXPECT_EQ(panel->List()->topLevelItem(1)->foreground(0).color(), QColor(84, 252, 252));
  panel->AddRecord(0, nullptr);
  EXPECT_EQ(panel->RowCount(), 2) << "a null record adds nothing";
}

TEST_F(AlarmPanelsTest, AnUpdateChangesThePriceOfTheStocksLastRowOnly) {
  std::unique_ptr<CWndAlarmList> panel = MakePanel(kAlarmPanel);
  for (const AlarmPanelRecord& record : {Row("600000", "浦发银行", "A", "1.000"), Row("600004", "白云机场", "B", "2.000"),
                                         Row("600000", "浦发银行", "C", "3.000")}) {
    panel->AddRecord(0, &record);
  }
  const AlarmPanelRecord update = Row("600000", "浦发银行", "ignored", "4.500", 0, 1);
  panel->AddRecord(0, &update);
  ASSERT_EQ(panel->RowCount(), 3);
  EXPECT_EQ(panel->List()->GetItemText(0, 2), "1.000");
  EXPECT_EQ(panel->List()->GetItemText(2, 2), "4.500");
  EXPECT_EQ(panel->List()->GetItemText(2, 1), "C") << "only the third column changes";
  EXPECT_EQ(panel->RowRecord(2)->price, "4.500");
  EXPECT_EQ(panel->FindRow(foundation::StockCode(0x1101, "600000")), 2);
  EXPECT_EQ(panel->FindRow(foundation::StockCode(0x1201, "600000")), -1) << "the market type counts";
  // A stock without a row: nothing changes.
  const AlarmPanelRecord stray = Row("600999", "无行", "x", "9.999", 0, 1);
  panel->AddRecord(0, &stray);
  EXPECT_EQ(panel->RowCount(), 3);
  for (int row = 0; row < 3; ++row) EXPECT_NE(panel->List()->GetItemText(row, 2), "9.999");
}

TEST_F(AlarmPanelsTest, NewRowsAreFollowedOnlyFromTheLastHalfPage) {
  std::unique_ptr<CWndAlarmList> panel = MakePanel(kAlarmPanel);
  AddRows(*panel, 100);
  QCoreApplication::processEvents();
  const int page = panel->RowsPerPage();
  ASSERT_GT(page, 2);
  ASSERT_LT(page, 100);
  QScrollBar* bar = panel->List()->verticalScrollBar();

  // The selection on the first row: the new row is added without scrolling.
  panel->List()->scrollToTop();
  panel->List()->SetItemState(0, controls::lvis::kSelected | controls::lvis::kFocused,
                              controls::lvis::kSelected | controls::lvis::kFocused);
  AddRows(*panel, 1);
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(panel->List()->GetSelectionMark(), 0);

  // The selection five rows from the end: the list follows the new row.
  const int near = panel->RowCount() - 5;
  panel->List()->clearSelection();
  panel->List()->SetItemState(near, controls::lvis::kSelected, controls::lvis::kSelected);
  AddRows(*panel, 1);
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_EQ(panel->List()->GetSelectionMark(), panel->RowCount() - 1);
}

TEST_F(AlarmPanelsTest, ExportWritesOneLinePerRowToTheNameWithTxtAppended) {
  const std::string folder = testsupport::ProgramFolder() + "alarm-export/";
  QDir(QString::fromStdString(folder)).removeRecursively();
  QDir().mkpath(QString::fromStdString(folder));
  std::unique_ptr<CWndAlarmList> panel = MakePanel(kMovementPanel);
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  int asked = 0;
  std::string chosen;
  platform::SetFilePickAnswerer([&](const platform::FilePickRequest& request) {
    ++asked;
    EXPECT_FALSE(request.open);
    return chosen.empty() ? platform::FilePickReply{} : platform::FilePickReply{true, {chosen}};
  });

  // No rows: no dialog.
  EXPECT_EQ(panel->ExportRows(), "");
  EXPECT_EQ(asked, 0);

  const AlarmPanelRecord first = Row("600000", "浦发银行", "大单买入:1200 手", "10.250", 1);
  const AlarmPanelRecord second = Row("600004", "白云机场", "早盘攻击", "9.800");
  panel->AddRecord(0, &first);
  panel->AddRecord(0, &second);

  // Cancelled: nothing written, nothing said.
  EXPECT_EQ(panel->ExportRows(), "");
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(QDir(QString::fromStdString(folder)).isEmpty());
  EXPECT_TRUE(boxes.Requests().empty());

  chosen = folder + "rows.txt";
  panel->OnMenuCommand(kExportRowsCommand);
  const std::string written = folder + "rows.txt.txt";
  ASSERT_TRUE(QFile::exists(QString::fromStdString(written)));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(chosen)));
  std::string bytes;
  ASSERT_EQ(platform::ReadWholeFile(written, bytes), platform::FileReadResult::kOk);
  const std::string text = platform::GbkToUtf8(bytes);
  EXPECT_EQ(text, "600000\t浦发银行\t大单买入:1200 手\t10.250\r\n600004\t白云机场\t早盘攻击\t9.800\r\n");
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].text, "成功导出到：" + written);

  // A file that cannot be created (its folder is a file): no message.
  QFile blocker(QString::fromStdString(folder + "blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  chosen = folder + "blocker/rows";
  EXPECT_EQ(panel->ExportRows(), "");
  EXPECT_EQ(boxes.Requests().size(), 1u);
  platform::SetFilePickAnswerer({});
}

TEST_F(AlarmPanelsTest, DispatchReachesEveryPanelOfItsKindWhileItLives) {
  std::unique_ptr<CWndAlarmList> alarm = MakePanel(kAlarmPanel);
  std::unique_ptr<CWndAlarmList> select = MakePanel(kSelectPanel);
  std::unique_ptr<CWndAlarmList> moveA = MakePanel(kMovementPanel);
  std::unique_ptr<CWndAlarmList> moveB = MakePanel(kMovementPanel);
  EXPECT_EQ(AlarmPanelsOfKind(kMovementPanel).size(), 2u);
  const AlarmPanelRecord record = Row("600000", "浦发银行", "大幅放量:1.250", "10.000");
  EXPECT_EQ(DispatchMovementRecord(0, &record), 0);
  EXPECT_EQ(moveA->RowCount(), 1);
  EXPECT_EQ(moveB->RowCount(), 1);
  EXPECT_EQ(alarm->RowCount(), 0);
  EXPECT_EQ(select->RowCount(), 0);
  DispatchAlarmRecord(kAlarmRecordOperation, &record);
  DispatchSelectRecord(kSelectRecordOperation, &record);
  DispatchSelectRecord(kSelectRecordOperation, &record);
  EXPECT_EQ(alarm->RowCount(), 1);
  EXPECT_EQ(select->RowCount(), 2);
  moveB.reset();
  EXPECT_EQ(AlarmPanelsOfKind(kMovementPanel).size(), 1u);
  DispatchMovementRecord(0, &record);
  EXPECT_EQ(moveA->RowCount(), 2);
  DispatchMovementRecord(0, nullptr);
  EXPECT_EQ(moveA->RowCount(), 2);
}

TEST_F(AlarmPanelsTest, TheContextMenuClearsAndFiltersThroughTheOwner) {
  std::unique_ptr<CWndAlarmList> panel = MakePanel(kMovementPanel);
  AddRows(*panel, 3);
  std::vector<std::string> items;
  std::vector<bool> checked;
  std::string pick;
  platform::PopupMenuAnswerer before = platform::SetPopupMenuAnswerer([&](const QMenu& menu, QPoint) -> std::uint32_t {
    items.clear();
    checked.clear();
    std::uint32_t chosen = 0;
    for (QAction* action : menu.actions()) {
      items.push_back(action->isSeparator() ? "-" : action->text().toStdString());
      checked.push_back(action->isChecked());
      if (action->text().toStdString() == pick) chosen = platform::CommandIdOf(action);
    }
    return chosen;
  });

  // Without an owner: the two items only.
  panel->ShowContextMenu(QPoint());
  EXPECT_EQ(items, (std::vector<std::string>{"数据导出", "清空列表"}));

  // The owner announces itself with "ORV Comm Data" carrying its own number.
  charts::CDrawRStockName owner(kMovementPanel);
  platform::SendMessage(panel->Handle(), frame::CommDataMessage(), 7, reinterpret_cast<platform::LParam>(&owner));
  EXPECT_EQ(panel->FilterOwner(), nullptr) << "another wParam sets nothing";
  platform::SendMessage(panel->Handle(), frame::CommDataMessage(), static_cast<platform::WParam>(frame::CommDataMessage()),
                        reinterpret_cast<platform::LParam>(&owner));
  ASSERT_EQ(panel->FilterOwner(), &owner);
  owner.SetKindMask(0xFFFFFFFFu & ~0x2u);
  panel->ShowContextMenu(QPoint());
  ASSERT_EQ(items.size(), 3u + 13u);
  EXPECT_EQ(items[2], "-");
  EXPECT_EQ(items[3], "大幅放量");
  EXPECT_EQ(items.back(), "火箭发射");
  EXPECT_TRUE(checked[3]);
  EXPECT_FALSE(checked[4]) << "巨额买入 is not in the mask";

  // A kind toggles its bit, empties the list and gives the owner the new mask.
  pick = "大单买入";
  panel->ShowContextMenu(QPoint());
  EXPECT_EQ(owner.KindMask(), 0xFFFFFFFFu & ~0x2u & ~0x10u);
  EXPECT_EQ(panel->RowCount(), 0);
  pick = "巨额买入";
  panel->ShowContextMenu(QPoint());
  EXPECT_EQ(owner.KindMask(), 0xFFFFFFFFu & ~0x10u);

  AddRows(*panel, 2);
  pick = "清空列表";
  panel->ShowContextMenu(QPoint());
  EXPECT_EQ(panel->RowCount(), 0);

  // An alarm panel never shows the kinds.
  std::unique_ptr<CWndAlarmList> alarm = MakePanel(kAlarmPanel);
  platform::SendMessage(alarm->Handle(), frame::CommDataMessage(), static_cast<platform::WParam>(frame::CommDataMessage()),
                        reinterpret_cast<platform::LParam>(&owner));
  pick.clear();
  alarm->ShowContextMenu(QPoint());
  EXPECT_EQ(items.size(), 2u);
  platform::SetPopupMenuAnswerer(std::move(before));
}

TEST_F(AlarmPanelsTest, AnOwnerThatWentIsNoLongerAsked) {
  std::unique_ptr<CWndAlarmList> panel = MakePanel(kMovementPanel);
  auto owner = std::make_unique<charts::CDrawRStockName>(kMovementPanel);
  platform::SendMessage(panel->Handle(), frame::CommDataMessage(), static_cast<platform::WParam>(frame::CommDataMessage()),
                        reinterpret_cast<platform::LParam>(owner.get()));
  ASSERT_NE(panel->FilterOwner(), nullptr);
  owner.reset();
  EXPECT_EQ(panel->FilterOwner(), nullptr);
  AddRows(*panel, 1);
  panel->OnMenuCommand(kFirstMovementKindCommand + 4);
  EXPECT_EQ(panel->RowCount(), 1) << "no owner: nothing toggled, nothing cleared";
}

TEST_F(AlarmPanelsTest, TheStripMakesTheListsAndThePageThePieChartByClassName) {
  pages::CViewRight page;
  CTabRight strip;
  for (int kind : {kAlarmPanel, kSelectPanel, kMovementPanel}) {
    CDefRightBase* panel = strip.CreatePanelTab(&page, kind, -1);
    ASSERT_NE(panel, nullptr) << kind;
    EXPECT_STREQ(panel->ClassName(), "CWndAlarmList");
    EXPECT_EQ(panel->PanelId(), kind);
    EXPECT_EQ(page.FindWindow(kind), panel);
  }
  EXPECT_EQ(strip.TabIds(), (std::vector<int>{kAlarmPanel, kSelectPanel, kMovementPanel}));
  platform::Window* pie = page.GetChildWindow(40035, nullptr);
  ASSERT_NE(pie, nullptr);
  auto* panel = dynamic_cast<CWndPieChart*>(pie);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetGrid(), nullptr);
  EXPECT_EQ(panel->Grid(), nullptr);
  EXPECT_EQ(page.GetChildWindow(40035, nullptr), pie);
}

}  // namespace
