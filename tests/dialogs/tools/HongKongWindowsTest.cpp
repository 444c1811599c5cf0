// The Hong Kong windows and their controls: the flat-header report list, the check tree, the
// broker window's request and answer reading, and the option report's views, kinds and
// underlyings, driven as their owners and the user drive them.

#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollBar>
#include <cstring>
#include <filesystem>
#include <set>
#include <random>

#include "dialogs/tools/DlgBrokerList.h"
#include "dialogs/tools/ReportListControls.h"
#include "dialogs/tools/RuxQZReportDlg.h"
#include "marketdata/BrokerTable.h"
#include "marketdata/DataFolders.h"
#include "marketdata/HKOptionChains.h"
#include "foundation/OutsideRecords.h"
#include "platform/AtomicFile.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/RuntimeClass.h"
#include "settings/CurrentStock.h"
#include "frame/RegisteredMessages.h"
#include "tests/settings/CodeTables.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace dialogs;
using platform::MessageBoxAnswer;
using platform::MessageBoxRecorder;

// --- The report list, its header and the check tree ---

// A list of three columns, sized so that every row is in view.
class ReportList : public testing::Test {
 protected:
  void SetUp() override {
    list.resize(400, 300);
    for (int column = 0; column < 3; ++column) list.InsertColumn(column, "列" + std::to_string(column), 80);
  }

  // The pixels of the list's rows area.
  QImage Picture() {
    list.show();
    return list.viewport()->grab().toImage();
  }

  CHeaderReportListCtrl list;
};

TEST_F(ReportList, NumbersAreWrittenWithTheirDecimalsAndOnlyIntoCellsThatExist) {
  ASSERT_EQ(list.InsertItem(0, "a"), 0);
  const struct {
    float value;
    int decimals;
    const char* shown;
  } cases[] = {{12.4F, 0, "12"}, {12.4F, 2, "12.40"}, {-0.5F, 1, "-0.5"}, {1234.567F, 2, "1234.57"}};
  for (const auto& c : cases) {
    EXPECT_EQ(list.SetItemFloat(0, 1, c.value, c.decimals), 1);
    EXPECT_EQ(list.GetItemText(0, 1), c.shown) << c.value << " with " << c.decimals;
  }
  for (const auto& [row, column] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 3}}) {
    EXPECT_EQ(list.SetItemText(row, column, "x"), 0) << row << "," << column;
  }
  EXPECT_EQ(list.InsertItem(-1, "b"), -1);
  EXPECT_EQ(list.GetItemCount(), 1);
}

TEST_F(ReportList, EachRowKeepsOneStyleRecordPerColumnOfItsTimeUntilAllRowsGo) {
  ASSERT_EQ(list.InsertItem(0, "old"), 0);
  list.InsertColumn(3, "新", 60);
  ASSERT_EQ(list.InsertItem(1, "new"), 1);
  ASSERT_NE(list.RowStyles(0), nullptr);
  EXPECT_EQ(list.RowStyles(0)->size(), 3u);
  EXPECT_EQ(list.RowStyles(1)->size(), 4u);
  EXPECT_EQ(list.CellStyle(0, 3), nullptr) << "the old row has no record of the new column";
  const ReportCellStyle& first = *list.CellStyle(1, 0);
  EXPECT_EQ(first.enabled, 1);
  EXPECT_EQ(first.image, -1);
  EXPECT_EQ(first.bold, 0);
  EXPECT_EQ(first.text, list.Colours().windowText);
  EXPECT_EQ(first.background, list.Colours().window);
  // The old row paints the new column's cell in the window colours.
  list.CellStyle(0, 0)->background = QColor(200, 10, 10);
  const QImage picture = Picture();
  QRect newCell;
  ASSERT_EQ(list.GetCellRect(0, 3, 0, newCell), 1);
  EXPECT_EQ(picture.pixelColor(newCell.center()), list.Colours().window);
  QRect firstCell;
  ASSERT_EQ(list.GetCellRect(0, 0, 0, firstCell), 1);
  EXPECT_EQ(picture.pixelColor(firstCell.left() + 1, firstCell.top() + 1), QColor(200, 10, 10));
  list.DeleteAllItems();
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(list.RowStyles(0), nullptr);
}

TEST_F(ReportList, CellRectanglesEndAtTheNextColumnAndRefuseCellsThatDoNotExist) {
  ASSERT_EQ(list.InsertItem(0, "a"), 0);
  QRect first;
  QRect second;
  ASSERT_EQ(list.GetCellRect(0, 0, 0, first), 1);
  ASSERT_EQ(list.GetCellRect(0, 1, 0, second), 1);
  EXPECT_EQ(first.right() + 1, second.left());
  EXPECT_EQ(first.width(), 80);
  QRect none;
  EXPECT_EQ(list.GetCellRect(1, 0, 0, none), 0);
  EXPECT_EQ(list.GetCellRect(0, 3, 0, none), 0);
  EXPECT_EQ(list.GetColumnCount(), 3);
}

TEST_F(ReportList, EverySecondRowHasTheDottedLineUnderIt) {
  for (int row = 0; row < 6; ++row) ASSERT_EQ(list.InsertItem(row, "r" + std::to_string(row)), row);
  const QImage picture = Picture();
  for (int row = 0; row < 6; ++row) {
    QRect cell;
    ASSERT_EQ(list.GetCellRect(row, 2, 0, cell), 1);
    int dots = 0;
    for (int x = 0; x < picture.width(); ++x) {
      dots += picture.pixelColor(x, cell.bottom() - 1) == CHeaderReportListCtrl::DottedLineColour() ? 1 : 0;
    }
    EXPECT_EQ(dots > 0, row % 2 == 1) << "row " << row << ": " << dots;
    if (row % 2 == 1) EXPECT_LT(dots, picture.width()) << "a dotted, not a solid line";
  }
}

TEST_F(ReportList, AListWithoutRowsSaysSoAndOneRowTakesTheTextAway) {
  const auto marked = [this](const QImage& picture) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) count += picture.pixelColor(x, y) != list.Colours().window ? 1 : 0;
    }
    return count;
  };
  EXPECT_GT(marked(Picture()), 0) << "the empty list's text";
  ASSERT_EQ(list.InsertItem(0, ""), 0);
  EXPECT_EQ(marked(Picture()), 0) << "one empty row and nothing else";
}

TEST_F(ReportList, ASidewaysScrollTellsTheOwner) {
  struct Owner : platform::Window {
    platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
      if (message == kMsgNotify) {
        const auto* notice = reinterpret_cast<const NotifyHeader*>(lParam);
        codes.push_back(notice->code);
        ids.push_back(static_cast<int>(wParam));
        return 0;
      }
      return platform::Window::OnMessage(message, wParam, lParam);
    }
    std::vector<std::uint32_t> codes;
    std::vector<int> ids;
  } owner;
  auto* scrolled = new CHeaderReportListCtrl(&owner);
  scrolled->resize(100, 100);
  for (int column = 0; column < 6; ++column) scrolled->InsertColumn(column, "c", 80);
  scrolled->InsertItem(0, "a");
  owner.resize(100, 100);
  owner.show();
  scrolled->horizontalScrollBar()->setValue(60);
  ASSERT_FALSE(owner.codes.empty());
  EXPECT_EQ(owner.codes.back(), kNotifyScrolledSideways);
  const std::size_t before = owner.codes.size();
  scrolled->verticalScrollBar()->setValue(scrolled->verticalScrollBar()->maximum());
  EXPECT_EQ(owner.codes.size(), before) << "only sideways scrolls are told";
}

TEST(FlatHeader, DrawsItsPartsOnlyWhereTheyFitAndCannotBeResizedWhileLocked) {
  CHeaderReportListCtrl list;
  EXPECT_NE(platform::CreateObjectByName("CRuxHeaderCtrl"), nullptr) << "the header is made by its class name";
  list.resize(400, 200);
  list.InsertColumn(0, "有图", 40);
  list.InsertColumn(1, "零号图", 40);
  list.InsertColumn(2, "宽位图", 20);
  list.InsertColumn(3, "窄位图", 60);
  CRuxHeaderCtrl& header = *list.Header();
  QPixmap wide(30, 8);
  wide.fill(Qt::red);
  QPixmap narrow(10, 8);
  narrow.fill(Qt::green);
  header.SetImageList({narrow, wide});
  EXPECT_EQ(header.ImageSize(), QSize(10, 8));
  header.SetItemImage(0, 1);
  header.SetItemImage(1, 0);
  header.SetItemBitmap(2, wide);
  header.SetItemBitmap(3, narrow);
  list.show();
  (void)header.grab();
  // Image 1 (30 wide) in an item of 40 less the spacing: drawn, cut to the item.
  EXPECT_FALSE(header.LastPlacement(0).image.isEmpty());
  EXPECT_LE(header.LastPlacement(0).image.width(), 38);
  EXPECT_TRUE(header.LastPlacement(1).image.isEmpty()) << "image index 0 shows nothing";
  EXPECT_TRUE(header.LastPlacement(2).bitmap.isEmpty()) << "a bitmap wider than its item is not drawn";
  EXPECT_FALSE(header.LastPlacement(3).bitmap.isEmpty());
  EXPECT_EQ(header.LastPlacement(3).bitmap.right(), header.sectionViewportPosition(3) + 59);
  EXPECT_TRUE(header.Locked());
  EXPECT_FALSE(header.DrawsDividers());
  EXPECT_EQ(header.sectionResizeMode(0), QHeaderView::Fixed);
  header.SetLocked(false);
  EXPECT_TRUE(header.DrawsDividers());
  EXPECT_EQ(header.sectionResizeMode(0), QHeaderView::Interactive);
}

class CheckTree : public testing::Test {
 protected:
  void SetUp() override {
    tree.resize(300, 300);
    root = new QTreeWidgetItem(&tree, {"全部"});
    child = new QTreeWidgetItem(root, {"港股"});
    grandchild = new QTreeWidgetItem(child, {"主板"});
    other = new QTreeWidgetItem(&tree, {"其他"});
    for (QTreeWidgetItem* item : {root, child, grandchild, other}) tree.SetCheckTree(item, false, false);
    tree.expandAll();
    tree.show();
  }

  void Press(QEvent::Type type, QPoint at) {
    QMouseEvent event(type, at, tree.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &event);
  }
  void Click(QTreeWidgetItem* item) {
    const QPoint box = tree.CheckBoxRect(item).center();
    Press(QEvent::MouseButtonPress, box);
    Press(QEvent::MouseButtonRelease, box);
  }
  std::vector<bool> States() const {
    return {COptionMarketTree::IsChecked(root), COptionMarketTree::IsChecked(child),
            COptionMarketTree::IsChecked(grandchild), COptionMarketTree::IsChecked(other)};
  }

  COptionMarketTree tree;
  QTreeWidgetItem* root = nullptr;
  QTreeWidgetItem* child = nullptr;
  QTreeWidgetItem* grandchild = nullptr;
  QTreeWidgetItem* other = nullptr;
};

TEST_F(CheckTree, AClickOnAParentsBoxChecksEveryNodeBelowAndSpaceClearsThemAgain) {
  ASSERT_FALSE(tree.CheckBoxRect(root).isEmpty());
  Click(root);
  EXPECT_EQ(States(), (std::vector<bool>{true, true, true, false})) << "one click toggles once";
  EXPECT_EQ(tree.currentItem(), root);
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  QApplication::sendEvent(&tree, &space);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, false, false}));
  Click(child);
  EXPECT_EQ(States(), (std::vector<bool>{false, true, true, false}));
  // A click beside the box only selects.
  const QRect row = tree.visualItemRect(other);
  Press(QEvent::MouseButtonPress, QPoint(row.right() - 5, row.center().y()));
  Press(QEvent::MouseButtonRelease, QPoint(row.right() - 5, row.center().y()));
  EXPECT_FALSE(COptionMarketTree::IsChecked(other));
  tree.SetCheckTree(root, true, false);
  EXPECT_EQ(States(), (std::vector<bool>{true, true, true, false}));
  tree.SetCheckTree(root, false, true);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, false, false}));
}

// --- The broker window ---

std::string Seat4(std::string_view seat) {
  std::string text(seat.substr(0, 4));
  text.resize(4, '\0');
  return text;
}

// An answer of entries (seat, items (code, side, level, orders)), with the request's tag and key.
struct AnswerItem {
  foundation::StockCode code;
  int side;
  int level;
  int orders;
};
std::vector<std::byte> Answer(std::uint8_t tag, std::uint32_t key,
                              const std::vector<std::pair<std::string, std::vector<AnswerItem>>>& entries) {
  platform::ByteWriter writer;
  writer.WriteU16LE(kBrokerSeatRequestType);
  writer.WriteU8(tag);
  writer.WriteU8(0);
  writer.WriteU32LE(key);
  writer.WriteZeros(8);
  writer.WriteI32LE(static_cast<std::int32_t>(entries.size()));
  for (const auto& [seat, items] : entries) {
    writer.WriteBytes(std::string_view(Seat4(seat)));
    writer.WriteI32LE(static_cast<std::int32_t>(items.size()));
    for (const AnswerItem& item : items) {
      writer.WriteBytes(item.code.ToBytes());
      writer.WriteU8(static_cast<std::uint8_t>(item.side));
      writer.WriteI8(static_cast<std::int8_t>(item.level));
      writer.WriteI8(static_cast<std::int8_t>(item.orders));
      writer.WriteU8(0);
    }
  }
  return {writer.Bytes().begin(), writer.Bytes().end()};
}

const foundation::StockCode kLand(0x2101, "00011");
const foundation::StockCode kTelecom(0x2101, "00023");
const foundation::StockCode kEnergy(0x2101, "00087");

std::vector<std::string> Codes(const std::vector<BrokerQueueItem>& items) {
  std::vector<std::string> codes;
  for (const BrokerQueueItem& item : items) {
    std::string code = item.code.GetCodeText();
    code.erase(code.find_last_not_of(' ') + 1);
    codes.push_back(code + (item.buy ? "+" : "-"));
  }
  return codes;
}

TEST(BrokerRequest, NamesOneSeatOrEverySeatWithTheTagAndTheKey) {
  const std::vector<std::byte> one = BuildBrokerSeatRequest(7, 0x01020304, {"1001"});
  ASSERT_EQ(one.size(), 24u);
  EXPECT_EQ(std::to_integer<int>(one[0]) | std::to_integer<int>(one[1]) << 8, 0x0805);
  EXPECT_EQ(std::to_integer<int>(one[2]), 7);
  EXPECT_EQ(std::to_integer<int>(one[4]), 4);
  EXPECT_EQ(std::to_integer<int>(one[7]), 1);
  EXPECT_EQ(std::to_integer<int>(one[16]), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(one.data()) + 20, 4), "1001");
  const std::vector<std::byte> all = BuildBrokerSeatRequest(8, 1, {"1001", "1002", "AB"});
  ASSERT_EQ(all.size(), 32u);
  EXPECT_EQ(std::to_integer<int>(all[16]), 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(all.data()) + 28, 4), std::string("AB\0\0", 4));
}

TEST(BrokerAnswer, ListsTheItemsOfTheSeatOrOfEverySeatWhereverTheyStand) {
  const std::vector<std::byte> answer =
      Answer(1, 1,
             {{"2011", {{kTelecom, 1, 2, 3}}},
              {"1001", {{kLand, 1, 1, 2}, {foundation::StockCode(), 0, 1, 1}, {kEnergy, 0, 3, 1}}},
              {"1002", {{kEnergy, 1, 4, 5}}}});
  EXPECT_EQ(Codes(ReadBrokerSeatAnswer(answer, "1001", false)), (std::vector<std::string>{"00011+", "00087-"}))
      << "an entry of another seat first, an item without a code left out";
  EXPECT_EQ(Codes(ReadBrokerSeatAnswer(answer, "1001", true)),
            (std::vector<std::string>{"00023+", "00011+", "00087-", "00087+"}));
  const std::vector<BrokerQueueItem> items = ReadBrokerSeatAnswer(answer, "1002", false);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].level, 4);
  EXPECT_EQ(items[0].orders, 5);
  EXPECT_TRUE(ReadBrokerSeatAnswer(answer, "9999", false).empty());
}

TEST(BrokerAnswer, ShortLyingOrRandomAnswersAreReadOnlyWithinTheirBytes) {
  const std::vector<std::byte> answer =
      Answer(1, 1, {{"1001", {{kLand, 1, 1, 2}, {kEnergy, 0, 3, 1}}}, {"1001", {{kTelecom, 1, 1, 1}}}});
  for (std::size_t length = 0; length <= answer.size(); ++length) {
    const auto items = ReadBrokerSeatAnswer(std::span(answer).first(length), "1001", false);
    // Only whole entries are listed.
    const std::size_t expected = length < 20 + 8 + 24 ? 0 : length < answer.size() ? 2 : 3;
    EXPECT_EQ(items.size(), expected) << length;
  }
  // Counts beyond the bytes: an entry count of a million, an item count of two billion, a negative one.
  std::vector<std::byte> lying = answer;
  lying[16] = std::byte{0x40};
  lying[17] = std::byte{0x42};
  lying[18] = std::byte{0x0F};
  EXPECT_EQ(ReadBrokerSeatAnswer(lying, "1001", false).size(), 3u);
  for (const std::int32_t count : {0x7FFFFFFF, -1, 4}) {
    std::vector<std::byte> items = answer;
    std::memcpy(items.data() + 24, &count, 4);
    EXPECT_TRUE(ReadBrokerSeatAnswer(items, "1001", false).empty()) << count;
  }
  std::mt19937 random(99);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::byte> bytes(random() % 200);
    for (std::byte& b : bytes) b = static_cast<std::byte>(random());
    for (const bool all : {false, true}) (void)ReadBrokerSeatAnswer(bytes, "1001", all);
  }
}

class BrokerWindow : public testing::Test {
 protected:
  void SetUp() override {
    WriteBrokers("[BROKER]\r\nNUM=2\r\n[DETAIL]\r\nNC0=港岛证券\r\nNE0=Harbour Isle Securities\r\nCS0=1001\r\nCE0=1003\r\n"
                 "NC1=维港资本\r\nNE1=Victoria Harbour Capital\r\nCS1=2011\r\nCE1=2011\r\n");
    settingstest::ResetTables();
    ASSERT_EQ(settingstest::Build(settingstest::Market("香港", 0x2100, settingstest::NamedEntries(0x2100, 1),
                                                        {settingstest::Instrument(0x2101, "00011", "港岛置业"),
                                                         settingstest::Instrument(0x2101, "00023", "维港电讯"),
                                                         settingstest::Instrument(0x2101, "00087", "九龙能源")})),
              1);
  }
  void TearDown() override {
    marketdata::ReleaseBrokerTable(true);
    settingstest::ResetTables();
  }

  static void WriteBrokers(const std::string& text) {
    testsupport::WriteFile("Setting/broker.ini", platform::Utf8ToGbk(text));
    platform::ClearProfileCache();
    marketdata::ReleaseBrokerTable(true);
  }

  // The answer delivered as the page frame forwards it.
  static platform::LResult Deliver(CDlgBrokerList& window, const std::vector<std::byte>& answer) {
    CommEvent event;
    event.state = comm_event::kAnswerComplete;
    event.answer = answer.data();
    event.totalLength = static_cast<std::int32_t>(answer.size());
    event.receivedLength = event.totalLength;
    return platform::SendMessage(window.Handle(), frame::CommDataMessage(), comm_message::kEvent,
                                 reinterpret_cast<platform::LParam>(&event));
  }

  static std::vector<std::string> Rows(const controls::CListCtrl* list) {
    std::vector<std::string> rows;
    for (int row = 0; row < list->GetItemCount(); ++row) {
      rows.push_back(list->GetItemText(row, 0) + ":" + list->GetItemText(row, 1) + ":" + list->GetItemText(row, 2) +
                     ":" + list->GetItemText(row, 3));
    }
    return rows;
  }

  static std::vector<std::string> Seats(const CDlgBrokerList& window) {
    std::vector<std::string> seats;
    if (const auto* list = qobject_cast<const QListWidget*>(window.GetDlgItem(broker_list::kSeatList))) {
      for (int row = 0; row < list->count(); ++row) {
        seats.push_back(list->item(row)->text().toStdString() + (row == list->currentRow() ? "*" : ""));
      }
    }
    return seats;
  }

  std::uint32_t Key(const CDlgBrokerList& window) const { return static_cast<std::uint32_t>(window.Handle()); }
};

TEST_F(BrokerWindow, ATypedSeatIsAskedForAndItsAnswerFillsBothQueues) {
  CDlgBrokerList window(nullptr);
  window.show();
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  window.SetDlgItemText(broker_list::kSeatEdit, "1002");
  window.LookUp();
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(window.GetDlgItemText(broker_list::kChineseName), "港岛证券");
  EXPECT_EQ(window.GetDlgItemText(broker_list::kEnglishName), "Harbour Isle Securities");
  // The broker file's empty list of further seats gives the broker one empty seat after its range.
  EXPECT_EQ(Seats(window), (std::vector<std::string>{"All", "1001", "1002*", "1003", ""}));
  ASSERT_EQ(window.LastRequest().size(), 24u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(window.LastRequest().data()) + 20, 4), "1002");
  const std::uint8_t tag = window.RequestTag();
  EXPECT_EQ(Deliver(window, Answer(tag, Key(window),
                                   {{"1001", {{kTelecom, 1, 1, 1}}}, {"1002", {{kLand, 1, 2, 3}, {kEnergy, 0, 1, 4}}}})),
            1);
  EXPECT_EQ(Rows(window.BuyList()), (std::vector<std::string>{"00011:港岛置业:2:3"}));
  EXPECT_EQ(Rows(window.SellList()), (std::vector<std::string>{"00087:九龙能源:1:4"}));
  // "All" asks for every seat of the broker and lists every entry of the answer.
  window.ChooseSeat(0);
  EXPECT_TRUE(window.AllSeats());
  ASSERT_EQ(window.LastRequest().size(), 36u);
  EXPECT_EQ(std::to_integer<int>(window.LastRequest()[16]), 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(window.LastRequest().data()) + 28, 4), "1003");
  EXPECT_TRUE(Rows(window.BuyList()).empty()) << "the lists clear while the answer is awaited";
  Deliver(window, Answer(window.RequestTag(), Key(window),
                         {{"1001", {{kTelecom, 1, 1, 1}}}, {"1002", {{kLand, 1, 2, 3}}}, {"1003", {}}}));
  EXPECT_EQ(Rows(window.BuyList()), (std::vector<std::string>{"00023:维港电讯:1:1", "00011:港岛置业:2:3"}));
  // A seat of the list clears "All" again.
  window.ChooseSeat(3);
  EXPECT_FALSE(window.AllSeats());
  EXPECT_EQ(window.Seat(), "1003");
}

TEST_F(BrokerWindow, AnswersThatAreNotForTheLastRequestOrArriveWhileHiddenAreNotTaken) {
  CDlgBrokerList window(nullptr);
  window.show();
  ASSERT_EQ(window.SelectSeat("1001", true), 1);
  const std::uint8_t first = window.RequestTag();
  ASSERT_EQ(window.SelectSeat("2011", true), 1);
  EXPECT_EQ(window.GetDlgItemText(broker_list::kChineseName), "维港资本");
  // The late answer to the first seat's request.
  EXPECT_EQ(Deliver(window, Answer(first, Key(window), {{"2011", {{kLand, 1, 1, 1}}}})), 1);
  EXPECT_TRUE(Rows(window.BuyList()).empty());
  // Another window's key.
  Deliver(window, Answer(window.RequestTag(), Key(window) + 1, {{"2011", {{kLand, 1, 1, 1}}}}));
  EXPECT_TRUE(Rows(window.BuyList()).empty());
  // The queue answer of a chart is taken and ignored; other answers are not the window's.
  std::vector<std::byte> queue = Answer(window.RequestTag(), Key(window), {});
  queue[0] = std::byte{0x05};
  queue[1] = std::byte{0x0A};
  EXPECT_EQ(Deliver(window, queue), 1);
  queue[1] = std::byte{0x0B};
  EXPECT_EQ(Deliver(window, queue), 0);
  window.hide();
  EXPECT_EQ(Deliver(window, Answer(window.RequestTag(), Key(window), {{"2011", {{kLand, 1, 1, 1}}}})), 0);
  EXPECT_TRUE(Rows(window.BuyList()).empty());
  window.show();
  Deliver(window, Answer(window.RequestTag(), Key(window), {{"2011", {{kLand, 1, 1, 1}}}}));
  EXPECT_EQ(Rows(window.BuyList()), (std::vector<std::string>{"00011:港岛置业:1:1"}));
}

TEST_F(BrokerWindow, ASeatNoBrokerHasIsToldAndChangesNothing) {
  CDlgBrokerList window(nullptr);
  window.show();
  ASSERT_EQ(window.SelectSeat("1001", false), 1);
  Deliver(window, Answer(window.RequestTag(), Key(window), {{"1001", {{kLand, 0, 1, 1}}}}));
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  window.SetDlgItemText(broker_list::kSeatEdit, "9999");
  window.LookUp();
  ASSERT_EQ(boxes.Texts(), (std::vector<std::string>{kUnknownSeatText}));
  EXPECT_EQ(boxes.Requests()[0].title, "提示");
  EXPECT_EQ(Rows(window.SellList()), (std::vector<std::string>{"00011:港岛置业:1:1"}));
  EXPECT_EQ(window.SelectSeat("8888", false), 0);
  EXPECT_EQ(boxes.Texts().size(), 1u) << "the broker table's seat is not told";
}

TEST_F(BrokerWindow, OversizedAndOddBrokerFilesGiveBoundedRequests) {
  WriteBrokers("[BROKER]\r\nNUM=3\r\n[DETAIL]\r\nNC0=大行\r\nCS0=1\r\nCE0=10000\r\n"
               "NC1=怪行\r\nCO1=AB,12x,,9\r\nNC2=小行\r\nCS2=7001\r\nCE2=7002\r\nCO2=" +
               std::string(300, '7') + "\r\n");
  CDlgBrokerList window(nullptr);
  window.show();
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  EXPECT_EQ(window.SelectSeat("0001", true), 0) << "a broker of 10,000 seats is not read";
  ASSERT_EQ(window.SelectSeat("AB", true), 1);
  window.ChooseSeat(0);
  ASSERT_NE(window.Broker(), nullptr);
  EXPECT_EQ(window.LastRequest().size(), 20 + 4 * window.Broker()->seats.size());
  Deliver(window, Answer(window.RequestTag(), Key(window), {{"12x", {{kLand, 1, 1, 1}}}}));
  EXPECT_EQ(Rows(window.BuyList()).size(), 1u);
  ASSERT_EQ(window.SelectSeat("7777", true), 1);
  EXPECT_EQ(window.Seat(), "7777");
}

// --- The option report ---

class OptionReport : public testing::Test {
 protected:
  void SetUp() override {
    settingstest::ResetTables();
    std::vector<marketdata::CodeTableInstrument> stockOptions;
    for (int n = 0; n < 22; ++n) {
      char code[8];
      std::snprintf(code, sizeof code, "S%02d", n);
      stockOptions.push_back(settingstest::Instrument(0x2201, code, std::string("股票期权") + code));
    }
    ASSERT_EQ(settingstest::Build(settingstest::Market("股票期权", 0x2200, settingstest::NamedEntries(0x2200, 1), stockOptions)), 1);
    ASSERT_EQ(settingstest::Build(settingstest::Market("指数期权", 0x2300, settingstest::NamedEntries(0x2300, 1),
                                                        {settingstest::Instrument(0x2301, "IHK01", "港股指数期权"),
                                                         settingstest::Instrument(0x2301, "IHK02", "小型指数期权")})),
              1);
    ASSERT_EQ(settingstest::Build(settingstest::Market("上海", 0x1100, settingstest::NamedEntries(0x1100, 1),
                                                        {settingstest::Instrument(0x1101, "600000", "浦发银行")})),
              1);
  }
  void TearDown() override { settingstest::ResetTables(); }

  static std::vector<std::string> ComboItems(const controls::CTemplateWnd& window, int id) {
    std::vector<std::string> items;
    if (const auto* combo = qobject_cast<const QComboBox*>(window.GetDlgItem(id))) {
      for (int i = 0; i < combo->count(); ++i) {
        items.push_back(combo->itemText(i).toStdString() + (i == combo->currentIndex() ? "*" : ""));
      }
    }
    return items;
  }
  static std::vector<std::string> Captions(const CHeaderReportListCtrl& report) {
    std::vector<std::string> captions;
    for (int column = 0; column < report.columnCount(); ++column) {
      captions.push_back(report.headerItem()->text(column).toStdString());
    }
    return captions;
  }
  static std::vector<int> Widths(const CHeaderReportListCtrl& report) {
    std::vector<int> widths;
    for (int column = 0; column < report.columnCount(); ++column) widths.push_back(report.columnWidth(column));
    return widths;
  }

  CRuxQZReportDlg* slot = nullptr;
};

TEST_F(OptionReport, StartsOnTheIndexOptionsAndSwitchingTwiceComesBack) {
  auto* window = new CRuxQZReportDlg(controls::COrvBaseDialog::OwnerSlot(&slot));
  slot = window;
  window->show();
  const std::vector<std::string> indexItems = {"IHK01 港股指数期权*", "IHK02 小型指数期权"};
  EXPECT_EQ(ComboItems(*window, option_report::kUnderlying), indexItems);
  EXPECT_EQ(window->StockUnderlyings().size(), kMaxStockOptionUnderlyings) << "the first 20 stock options";
  EXPECT_EQ(ComboItems(*window, option_report::kView).size(), 6u);
  EXPECT_EQ(window->GetDlgItemText(option_report::kKind), "指数期权");
  window->DispatchMessage(platform::kMsgCommand, option_report::kKind, 0);
  EXPECT_TRUE(window->ShowsStockOptions());
  EXPECT_EQ(window->GetDlgItemText(option_report::kKind), "股票期权");
  EXPECT_EQ(window->GetDlgItemText(option_report::kBuild), "股票期权报价");
  EXPECT_EQ(ComboItems(*window, option_report::kUnderlying).size(), 20u);
  EXPECT_EQ(ComboItems(*window, option_report::kUnderlying).front(), "S00 股票期权S00*");
  window->DispatchMessage(platform::kMsgCommand, option_report::kKind, 0);
  EXPECT_FALSE(window->ShowsStockOptions());
  EXPECT_EQ(window->GetDlgItemText(option_report::kKind), "指数期权");
  EXPECT_EQ(window->GetDlgItemText(option_report::kBuild), "指数期权报价");
  EXPECT_EQ(ComboItems(*window, option_report::kUnderlying), indexItems);
  // Closing empties the slot.
  window->DispatchMessage(platform::kMsgCommand, controls::kIdCancel, 0);
  EXPECT_EQ(slot, nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(OptionReport, EveryViewHasItsCaptionsAndWidthsAndNoSeriesMeansNoRows) {
  CRuxQZReportDlg window{controls::COrvBaseDialog::OwnerSlot()};
  ASSERT_NE(window.Report(), nullptr);
  const CHeaderReportListCtrl& report = *window.Report();
  EXPECT_EQ(Captions(report), (std::vector<std::string>{"成交", "最新", "(张数)", "买入价", "(张数)", "卖出价", "(张数)",
                                                        "行使价", "买入价", "(张数)", "卖出价", "(张数)", "最新", "(张数)",
                                                        "成交"}));
  EXPECT_EQ(report.GetItemCount(), 0);
  const struct {
    int view;
    const char* first;
    const char* second;
    std::vector<std::pair<int, int>> widths;  // changed columns
  } views[] = {{1, "开盘价", "最高价", {}},          {2, "前收盘价", "最新 1", {{0, 70}, {14, 70}}},
               {3, "前未平仓合约", "前成交", {{0, 100}, {14, 100}}}, {4, "Gamma", "对冲值", {{2, 60}, {12, 60}}},
               {5, "%时间值", "时间值", {{0, 60}, {14, 60}}},        {0, "成交", "最新", {}}};
  for (const auto& v : views) {
    auto* combo = qobject_cast<QComboBox*>(window.GetDlgItem(option_report::kView));
    combo->setCurrentIndex(v.view);
    window.DispatchMessage(platform::kMsgCommand, option_report::kBuild, 0);
    const std::vector<std::string> captions = Captions(report);
    ASSERT_EQ(captions.size(), 15u);
    EXPECT_EQ(captions[0], v.first) << v.view;
    EXPECT_EQ(captions[14], v.first) << v.view;
    EXPECT_EQ(captions[1], v.second) << v.view;
    EXPECT_EQ(captions[13], v.view == 0 ? "(张数)" : v.second) << v.view;
    std::vector<int> expected(15, 50);
    for (const auto& [column, width] : v.widths) expected[static_cast<std::size_t>(column)] = width;
    EXPECT_EQ(Widths(report), expected) << v.view;
  }
}

OptionQuoteRecord Quote(std::int32_t key, char kind, float strike, float bid, float ask, float bidCount, float last) {
  platform::ByteWriter writer;
  writer.WriteI32LE(key);
  writer.WriteZeros(10);
  writer.WriteU8(static_cast<std::uint8_t>(kind));
  writer.WriteF32LE(strike);
  writer.WriteZeros(83 - 19);
  OptionQuoteRecord quote = OptionQuoteRecord::FromBytes(writer.Bytes());
  const auto put = [&quote](std::size_t offset, float value) { std::memcpy(quote.bytes.data() + offset, &value, 4); };
  put(39, last);
  put(43, bid);
  put(47, ask);
  put(51, bidCount);
  return quote;
}

TEST_F(OptionReport, AChainFillsOneRowPerStrikeWithCallsLeftAndPutsRightWithinItsQuotes) {
  CRuxQZReportDlg window{controls::COrvBaseDialog::OwnerSlot()};
  window.SetChain({Quote(100, 'C', 12.5F, 1.2F, 1.3F, 30, 1.25F), Quote(100, 'P', 12.5F, 0.4F, 0.5F, 12, 0.45F),
                   Quote(200, 'C', 15.0F, 0.6F, 0.7F, 8, 0.65F)},
                  {{0, 0, 2}, {0, 1, 40}, {0, -3, 1}, {0, 2, 1}});
  EXPECT_EQ(ComboItems(window, option_report::kSeries).size(), 4u);
  const CHeaderReportListCtrl& report = *window.Report();
  ASSERT_EQ(report.GetItemCount(), 2);
  EXPECT_EQ(report.GetItemText(0, kStrikeColumn), "12.50");
  EXPECT_EQ(report.GetItemText(0, 3), "1.20");
  EXPECT_EQ(report.GetItemText(0, 4), "30");
  EXPECT_EQ(report.GetItemText(0, 5), "1.30");
  EXPECT_EQ(report.GetItemText(0, 1), "1.25");
  // The put's fields stand under the same captions right of the strike.
  EXPECT_EQ(report.GetItemText(0, 8), "0.40");
  EXPECT_EQ(report.GetItemText(0, 9), "12");
  EXPECT_EQ(report.GetItemText(0, 10), "0.50");
  EXPECT_EQ(report.GetItemText(0, 12), "0.45");
  EXPECT_EQ(report.GetItemText(1, kStrikeColumn), "15.00");
  EXPECT_EQ(report.GetItemText(1, 8), "") << "no put at this strike";
  // A strike too wide for the column's 50 pixels widens it so that it shows whole; the others keep theirs.
  window.SetChain({Quote(100, 'C', 12345.5F, 1.2F, 1.3F, 30, 1.25F)}, {{0, 0, 0}});
  ASSERT_EQ(report.GetItemCount(), 1);
  const QFontMetrics metrics(report.font());
  EXPECT_GT(report.columnWidth(kStrikeColumn), metrics.horizontalAdvance(QStringLiteral("12345.50")));
  EXPECT_EQ(report.columnWidth(3), 50);
  window.SetChain({Quote(100, 'C', 12.5F, 1.2F, 1.3F, 30, 1.25F), Quote(100, 'P', 12.5F, 0.4F, 0.5F, 12, 0.45F),
                   Quote(200, 'C', 15.0F, 0.6F, 0.7F, 8, 0.65F)},
                  {{0, 0, 2}, {0, 1, 40}, {0, -3, 1}, {0, 2, 1}});
  // A series that reaches past the quotes' end lists what is there; a backwards or negative one nothing.
  auto* series = qobject_cast<QComboBox*>(window.GetDlgItem(option_report::kSeries));
  const std::pair<int, int> rows[] = {{1, 2}, {2, 0}, {3, 0}};
  for (const auto& [index, count] : rows) {
    series->setCurrentIndex(index);
    window.DispatchMessage(platform::kMsgCommand, option_report::kBuild, 0);
    EXPECT_EQ(report.GetItemCount(), count) << "series " << index;
  }
}

// In every view a put's figure stands under the caption its call's figure has: a call and a put
// with the same fields fill mirror cells of equal captions.
TEST_F(OptionReport, EveryViewShowsThePutsFiguresUnderTheCallsCaptions) {
  CRuxQZReportDlg window{controls::COrvBaseDialog::OwnerSlot()};
  const CHeaderReportListCtrl& report = *window.Report();
  auto* view = qobject_cast<QComboBox*>(window.GetDlgItem(option_report::kView));
  ASSERT_NE(view, nullptr);
  for (int v = 0; v < static_cast<int>(OptionViewNames().size()); ++v) {
    SCOPED_TRACE("view " + std::to_string(v));
    view->setCurrentIndex(v);
    window.SetChain({Quote(100, 'C', 12.5F, 1.2F, 1.3F, 30, 1.25F), Quote(100, 'P', 12.5F, 1.2F, 1.3F, 30, 1.25F)},
                    {{0, 0, 1}});
    ASSERT_EQ(report.GetItemCount(), 1);
    const std::vector<std::string> captions = OptionViewCaptions(v);
    std::multiset<std::pair<std::string, std::string>> calls;
    std::multiset<std::pair<std::string, std::string>> puts;
    for (int column = 0; column < kOptionColumns; ++column) {
      const std::string text = report.GetItemText(0, column);
      if (column == kStrikeColumn || text.empty()) continue;
      (column < kStrikeColumn ? calls : puts).insert({captions[static_cast<std::size_t>(column)], text});
    }
    EXPECT_FALSE(calls.empty());
    EXPECT_EQ(calls, puts);
  }
}

// A chain of `strikes` rows (a call and a put each) in one series named by the month.
marketdata::OptionChain SampleChain(int strikes, std::int32_t month) {
  marketdata::OptionChain chain;
  for (int n = 0; n < strikes; ++n) {
    for (const char kind : {'C', 'P'}) {
      const OptionQuoteRecord quote = Quote(100 + n, kind, 10.0F + static_cast<float>(n), 1.0F + static_cast<float>(n), 2.0F,
                                            static_cast<float>(5 + n), 1.5F);
      chain.quotes.insert(chain.quotes.end(), quote.bytes.begin(), quote.bytes.end());
    }
  }
  chain.series.push_back({month, 0, strikes * 2 - 1});
  return chain;
}

TEST_F(OptionReport, TheChosenUnderlyingsChainComesFromTheLocalFileAndFollowsTheChoice) {
  const std::string path = marketdata::datafolders::FolderOfKind(marketdata::datafolders::kSettingFolder) +
                           marketdata::kOptionChainFile;
  // Another underlying's chain stands before IHK01's; IHK02 has none.
  const std::vector<std::byte> file = marketdata::EncodeOptionChains(
      {{foundation::StockCode(0x2201, "S03"), SampleChain(2, 202702)}, {foundation::StockCode(0x2301, "IHK01"), SampleChain(3, 202701)}});
  ASSERT_TRUE(platform::WriteFileAtomically(path, std::span<const std::byte>(file)));
  {
    CRuxQZReportDlg window{controls::COrvBaseDialog::OwnerSlot()};
    const CHeaderReportListCtrl& report = *window.Report();
    EXPECT_EQ(ComboItems(window, option_report::kSeries), (std::vector<std::string>{"2027年01月*"}));
    ASSERT_EQ(report.GetItemCount(), 3) << "one row per strike";
    EXPECT_EQ(report.GetItemText(2, kStrikeColumn), "12.00");
    EXPECT_EQ(report.GetItemText(2, 3), "3.00") << "the call's bid";
    EXPECT_EQ(report.GetItemText(2, 8), "3.00") << "the put's bid";
    EXPECT_EQ(report.GetItemText(2, 9), "7") << "the put's contracts";
    // IHK02 has no chain: the columns stay without rows.
    auto* underlying = qobject_cast<QComboBox*>(window.GetDlgItem(option_report::kUnderlying));
    underlying->setCurrentIndex(1);
    EXPECT_EQ(report.GetItemCount(), 0);
    EXPECT_TRUE(ComboItems(window, option_report::kSeries).empty());
    // The stock options: S00 first (no chain), then S03 chosen by dropping it.
    window.DispatchMessage(platform::kMsgCommand, option_report::kKind, 0);
    EXPECT_EQ(report.GetItemCount(), 0);
    window.DropInstrument(settingstest::Record(0x2201, "S03")->Code());
    EXPECT_EQ(report.GetItemCount(), 2);
    EXPECT_EQ(ComboItems(window, option_report::kSeries), (std::vector<std::string>{"2027年02月*"}));
  }
  std::filesystem::remove(path);
}

TEST(OptionChainFile, ShortLyingOrRandomFilesGiveNoChainOrOnlyWholeRecords) {
  const foundation::StockCode wanted(0x2301, "IHK01");
  const std::vector<std::byte> file =
      marketdata::EncodeOptionChains({{foundation::StockCode(0x2201, "S03"), SampleChain(2, 1)}, {wanted, SampleChain(3, 2)}});
  marketdata::OptionChain chain;
  ASSERT_TRUE(marketdata::FindOptionChain(file, wanted, chain));
  EXPECT_EQ(chain.QuoteCount(), 6u);
  ASSERT_EQ(chain.series.size(), 1u);
  EXPECT_EQ(chain.series[0][2], 5);
  // Every prefix short of the whole chain finds nothing.
  for (std::size_t n = 0; n < file.size(); ++n) {
    marketdata::OptionChain cut;
    EXPECT_FALSE(marketdata::FindOptionChain(std::span<const std::byte>(file).first(n), wanted, cut)) << n;
  }
  // Counts beyond the bytes, negative counts and a wrong tag.
  struct Lie {
    const char* what;
    std::size_t at;
    std::int32_t value;
  };
  for (const Lie& lie : {Lie{"tag", 0, 0x12345678}, Lie{"series count", 16, 0x7FFFFFFF}, Lie{"quote count", 20, 0x10000000},
                         Lie{"negative quotes", 20, -1}, Lie{"chains", 4, 0x7FFFFFFF}}) {
    std::vector<std::byte> bent = file;
    std::memcpy(bent.data() + lie.at, &lie.value, 4);
    marketdata::OptionChain none;
    EXPECT_FALSE(marketdata::FindOptionChain(bent, wanted, none) && none.QuoteCount() > 6) << lie.what;
    EXPECT_EQ(none.quotes.size() % marketdata::kOptionQuoteBytes, 0u) << lie.what;
  }
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::byte> noise(static_cast<std::size_t>(random() % 400));
    for (std::byte& b : noise) b = static_cast<std::byte>(random());
    if (noise.size() >= 4) std::memcpy(noise.data(), &marketdata::kOptionChainTag, 4);
    marketdata::OptionChain any;
    if (marketdata::FindOptionChain(noise, wanted, any)) {
      EXPECT_EQ(any.quotes.size() % marketdata::kOptionQuoteBytes, 0u);
      EXPECT_LE(any.quotes.size(), noise.size());
    }
  }
}

TEST_F(OptionReport, UnderlyingsAreAddedOnceKeptToTwentyAndOnlyHongKongCodesAreTaken) {
  CRuxQZReportDlg window{controls::COrvBaseDialog::OwnerSlot()};
  window.DispatchMessage(platform::kMsgCommand, option_report::kKind, 0);
  foundation::CStockRecord* twentyFirst = settingstest::Record(0x2201, "S21");
  ASSERT_NE(twentyFirst, nullptr);
  window.DropInstrument(twentyFirst->Code());
  window.DropInstrument(twentyFirst->Code());
  const auto& list = window.StockUnderlyings();
  EXPECT_EQ(std::count(list.begin(), list.end(), twentyFirst), 1);
  EXPECT_EQ(list.size(), kMaxStockOptionUnderlyings) << "the oldest went";
  EXPECT_EQ(list.front(), settingstest::Record(0x2201, "S01"));
  EXPECT_EQ(window.DroppedCode(), twentyFirst->Code());
  const std::vector<std::string> items = ComboItems(window, option_report::kUnderlying);
  EXPECT_EQ(items.size(), 21u) << "the box keeps its entries";
  EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const std::string& item) { return item.ends_with("*"); }), 1);
  // An index option dropped while the stock options show is added to its own list and shown.
  window.DropInstrument(settingstest::Record(0x2301, "IHK02")->Code());
  EXPECT_EQ(window.IndexUnderlyings().size(), 2u);
  EXPECT_EQ(ComboItems(window, option_report::kUnderlying).back(), "IHK02 小型指数期权*");
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  const foundation::StockCode shanghai(0x1101, "600000");
  window.DropInstrument(shanghai);
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kNotHongKongText}));
  EXPECT_EQ(window.DroppedCode(), settingstest::Record(0x2301, "IHK02")->Code()) << "the refused code is not kept";
  // A drop as the chart windows send it.
  settings::ViewRequestBlock block{};
  block.code = settingstest::Record(0x2201, "S05")->Code();
  platform::SendMessage(window.Handle(), frame::CompileDragDataMessage(), 0, reinterpret_cast<platform::LParam>(&block));
  EXPECT_EQ(window.DroppedCode(), block.code);
}

}  // namespace
