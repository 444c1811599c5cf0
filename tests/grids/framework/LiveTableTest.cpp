// A live quote list: its request packets, its answers (sorted pages, list answers, data lists,
// pushes), sorting and paging, and the sector-list commands.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>

#include <algorithm>
#include <iterator>

#include "grids/framework/TableAnswers.h"
#include "grids/framework/TableCommands.h"
#include "grids/framework/TableRequests.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/RealTimeRows.h"
#include "platform/Gbk.h"
#include "tests/grids/framework/LiveTableFixture.h"

namespace livetest {
namespace {

using grids::CZQGridTable;

// The sorted-page request of the table sorted by the field (the sort column is the field's).
std::string SortedRequest(LiveTable& table, int fieldId, bool ascending) {
  table.SetSortColumn(table.GetColumnOfField(fieldId), ascending);
  return AsString(table.MakeDataRequest(childframe::AdvanceRequestTag(0), -1, nullptr, nullptr));
}

// ---- Requests ----

TEST_F(LiveTableFixture, SortedPageOfAMarketByAFieldHasTheExactBytes) {
  auto list = List(m_stocks.size());
  LiveTable& table = MakeTable(list, 30);
  ASSERT_NE(table.GetPageEntry(0), nullptr);
  ASSERT_EQ(table.GetPageEntry(0)->last - table.GetPageEntry(0)->first + 1, std::min<int>(30, static_cast<int>(m_stocks.size())));
  const std::int8_t tag = childframe::AdvanceRequestTag(0);
  const std::string request = SortedRequest(table, 10057, false);
  ASSERT_EQ(request.size(), 44U);  // the head and 3 units
  std::string expected(44, '\0');
  PutI16(expected, 0, 0x0203);
  expected[2] = static_cast<char>(tag);
  PutI32(expected, 4, static_cast<std::int32_t>(table.GetIdentity()));
  PutI16(expected, 16, 3);
  PutI16(expected, 18, 6);
  PutI16(expected, 20, 0x1101);
  PutI16(expected, 22, 0);  // the first row
  PutI16(expected, 24, static_cast<std::int16_t>(table.GetPageEntry(0)->last - table.GetPageEntry(0)->first + 1));
  expected[26] = 1;  // descending
  PutI32(expected, 28, 10057);
  EXPECT_EQ(request, expected);
  // The key is a live token of the table, never its address.
  EXPECT_EQ(CZQGridTable::FromIdentity(table.GetIdentity()), &table);
  EXPECT_NE(static_cast<std::uintptr_t>(table.GetIdentity()), reinterpret_cast<std::uintptr_t>(&table) & 0xFFFFFFFFU);
}

TEST_F(LiveTableFixture, SortingByPriceEarningsSendsEarningsTimesThousandAsFloats) {
  auto list = List(6);
  LiveTable& table = MakeTable(list, 10);
  table.fields.push_back(10124);
  grids::CTableInitParam param;
  table.InitTable(&param);
  const std::string withFloats = SortedRequest(table, 10124, true);
  const int n = 6;
  ASSERT_EQ(I16(withFloats, 16), 3 + (4 * n + 4 + 7) / 8);
  ASSERT_EQ(withFloats.size(), 20U + 8U * static_cast<std::size_t>(I16(withFloats, 16)));
  EXPECT_EQ(I16(withFloats, 32), n);
  for (int i = 0; i < n; ++i) {
    const foundation::CStockRecord* stock = list[static_cast<std::size_t>(i + 1)];
    const marketdata::FinanceRecord* finance = marketdata::FindFinanceRecord(&stock->Code());
    double eps = finance != nullptr ? marketdata::GetFinanceFloat(finance, 11195) : 0.0;
    if (eps == -2147483648.0) eps = 0.0;
    float sent = 0.0F;
    std::memcpy(&sent, withFloats.data() + 36 + 4 * i, 4);
    EXPECT_FLOAT_EQ(sent, static_cast<float>(eps * 1000.0)) << i;
  }
  // By the opening price: no floats, the three units only.
  table.fields.push_back(10048);
  table.InitTable(&param);
  EXPECT_EQ(SortedRequest(table, 10048, true).size(), 44U);
}

TEST_F(LiveTableFixture, ASectorByNameIsSentWholeAndItsFloatsFollowTheName) {
  auto list = List(3);
  LiveTable& table = MakeTable(list, 10, 0x400);
  const std::string request = SortedRequest(table, 10057, true);
  ASSERT_GE(request.size(), 20U + 20U + 32U);
  EXPECT_EQ(static_cast<std::uint8_t>(request[3]), 4U);
  EXPECT_EQ(I16(request, 20), 0x0400);
  EXPECT_EQ(request.substr(40, 8), platform::Utf8ToGbk("我的板块"));
  // Sorted by 换手率, the floats come after the 32 name bytes.
  table.fields.push_back(10122);
  grids::CTableInitParam param;
  table.InitTable(&param);
  const std::string floats = SortedRequest(table, 10122, true);
  EXPECT_EQ(floats.substr(40, 8), platform::Utf8ToGbk("我的板块"));
  EXPECT_GE(floats.size(), 20U + 52U + 4U * 3U);
}

TEST_F(LiveTableFixture, AListOfOneConnectionKindGivesOneRequestAndEmptyLists) {
  auto list = List(5);
  LiveTable& table = MakeTable(list, 10, 0x300, false);
  childframe::RequestList requests;
  childframe::StockItemList rows;
  const std::string request = AsString(table.MakeDataRequest(childframe::AdvanceRequestTag(0), -1, &rows, &requests));
  EXPECT_TRUE(requests.empty());
  ASSERT_GE(request.size(), 20U);
  EXPECT_EQ(I16(request, 0), 0x0E05);
  EXPECT_EQ(static_cast<std::uint32_t>(I32(request, 4)), table.GetIdentity());
  EXPECT_EQ(I16(request, 18), 6 | 8);
  const int m = static_cast<int>(rows.size());
  EXPECT_EQ(m, 5);
  EXPECT_EQ(request.size(), 8U * static_cast<std::size_t>(m) + 36U);
  EXPECT_EQ(I16(request, 16), m + 1);
}

TEST_F(LiveTableFixture, StockListRequestListsTheCodes) {
  const std::vector<const foundation::CStockRecord*> one{m_stocks[0]};
  const std::string single = AsString(grids::BuildStockListRequest(one, 5, 77));
  ASSERT_EQ(single.size(), 28U);
  EXPECT_EQ(I16(single, 0), 0x0201);
  EXPECT_EQ(single[2], 5);
  EXPECT_EQ(I32(single, 4), 77);
  EXPECT_EQ(single.substr(8, 8), CodeBytes(m_stocks[0]->Code()));
  EXPECT_EQ(single.substr(20, 8), CodeBytes(m_stocks[0]->Code()));
  const std::vector<const foundation::CStockRecord*> two{m_stocks[0], nullptr};
  const std::string pair = AsString(grids::BuildStockListRequest(two, 5, 77));
  EXPECT_EQ(pair.size(), 36U);
  EXPECT_EQ(pair.substr(8, 8), std::string(8, '\0'));
  EXPECT_EQ(pair.substr(28, 8), std::string(8, '\0'));
  EXPECT_TRUE(grids::BuildStockListRequest({}, 5, 77).empty());
}

// ---- Answers ----

TEST_F(LiveTableFixture, ASortedPageOfAnotherTotalResizesTheTableAndShowsPageOne) {
  auto list = List(3);  // the table knows 3 rows, the market has more
  LiveTable& table = MakeTable(list, 4);
  table.SetSortColumn(table.GetColumnOfField(10057), false);
  const childframe::RequestBuffer request = table.MakeDataRequest(childframe::AdvanceRequestTag(0), -1, nullptr, nullptr);
  ASSERT_FALSE(request.empty());
  const std::vector<std::string> answers = Serve(request);
  ASSERT_EQ(answers.size(), 1U);
  const int total = I16(answers[0], 18);
  ASSERT_EQ(total, static_cast<int>(m_stocks.size()));
  EXPECT_EQ(table.GetStockRowCount(), total + 1);
  EXPECT_EQ(table.GetTotalRows(), total + 1);
  EXPECT_EQ(table.GetCurrentPageIndex(), 0);
  // The page's rows came from the answer, in the server's order, with list-answer cell flags.
  // The page asked for the 3 rows it had: they came from the answer, in the server's order.
  EXPECT_EQ(table.fills, 3);
  EXPECT_EQ(table.filled[1].flags, 0x18);
  EXPECT_NE(table.GetStockAt(3), nullptr);
  EXPECT_EQ(table.GetStockAt(4), nullptr);
  // The instruments of the rows on screen, which the sorted requests name as the codes the server
  // pushes, are the answer's, in its order.
  const childframe::StockItemList shown = table.ShownRowStocks();
  ASSERT_EQ(shown.size(), 3U);
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], table.GetStockAt(static_cast<int>(i) + 1)) << i;
  // A page the server sorted is asked for again after five seconds: its timer runs until it fires.
  const platform::TimerId refresh = table.GetSortedRefreshTimer();
  EXPECT_EQ(refresh, table.GetIdentity() + 2);
  EXPECT_TRUE(table.HasTimer(refresh));
  table.OnTimer(refresh);
  EXPECT_EQ(table.GetSortedRefreshTimer(), 0U);
  EXPECT_FALSE(table.HasTimer(refresh));
}

TEST_F(LiveTableFixture, DataListsOfAnyKeyAreTakenSortedPagesOnlyWithTheTablesKey) {
  auto list = List(4);
  LiveTable& table = MakeTable(list, 6);
  // A sorted page with another table's key.
  table.SetSortColumn(table.GetColumnOfField(10057), false);
  childframe::RequestBuffer request = table.MakeDataRequest(childframe::AdvanceRequestTag(0), -1, nullptr, nullptr);
  std::vector<foundation::StockCode> watch;
  std::vector<std::string> answers = m_server.Answer(std::span<const std::byte>(request), watch);
  ASSERT_EQ(answers.size(), 1U);
  PutI32(answers[0], 4, static_cast<std::int32_t>(table.GetIdentity() + 1));
  table.OnCommData(Event(answers[0]));
  EXPECT_EQ(table.fills, 0);
  // A data list (0x0A01) of the codes, with any key, fills the visible rows with its prices.
  table.SetSortColumn(-1, true);
  std::vector<foundation::StockCode> codes;
  for (std::size_t i = 1; i < list.size(); ++i) codes.push_back(list[i]->Code());
  const std::string dataList = m_server.DataList(codes, 3);
  ASSERT_GT(dataList.size(), 20U);
  table.OnCommData(Event(dataList));
  ASSERT_EQ(table.fills, 4);
  EXPECT_EQ(table.filled[1].flags, 0x3C);
  EXPECT_EQ(table.filled[1].price, I32(dataList, 20 + 44));
  EXPECT_EQ(table.GetDataListTimer(), table.GetIdentity());
}

TEST_F(LiveTableFixture, PushesWriteOnlyTheValuesTheirSignsAllow) {
  auto list = List(2);
  LiveTable& table = MakeTable(list, 4);
  table.fields = {10047, 10058, 10128, 10129, 10130, 10131, 10132, 10135, 10204, 10205, 10138};
  grids::CTableInitParam param;
  table.InitTable(&param);
  param.mask = grids::init_mask::kRows;
  table.InitTable(&param);
  const foundation::StockCode code = list[1]->Code();
  // 'e' with a = -3: "-3" in 卖出箭头, nothing in 买入箭头.
  std::string e = Head(0x0509, 0);
  PutI16(e, 16, 'e');
  PutI32(e, 32, 1);
  std::string record = CodeBytes(code) + std::string(10, '\0');
  PutI16(record, 8, -3);
  PutI16(record, 12, 4);
  e += record;
  table.OnCommData(Event(e));
  int foundRow = -1;
  EXPECT_NE(table.FindVisibleRowOfStock(code, &foundRow), nullptr);
  EXPECT_EQ(foundRow, 1);
  EXPECT_GE(table.GetColumnOfField(10130), 0);
  EXPECT_EQ((table.written[{1, 10130}]), "-3");
  EXPECT_EQ(table.written.count({1, 10128}), 0U);
  EXPECT_EQ((table.written[{1, 10132}]), "4");
  EXPECT_EQ(table.written.count({1, 10135}), 0U);
  // 'j' of twelve zeros writes nothing; one value writes "%.3f".
  table.written.clear();
  std::string j = Head(0x0509, 0);
  PutI16(j, 16, 'j');
  PutI32(j, 32, 1);
  j += CodeBytes(code) + std::string(48, '\0');
  table.OnCommData(Event(j));
  EXPECT_TRUE(table.written.empty());
  const float value = 1.25F;
  std::memcpy(j.data() + 36 + 8 + 4, &value, 4);
  table.OnCommData(Event(j));
  EXPECT_EQ((table.written[{1, 10205}]), "1.250");
  EXPECT_EQ(table.written.size(), 1U);
}

TEST_F(LiveTableFixture, AnswersAreReadOnlyWithinTheBytesReceived) {
  auto list = List(3);
  LiveTable& table = MakeTable(list, 4);
  // A data list whose count claims more records than arrived, and one whose common length
  // rule would give no room for a record.
  std::vector<foundation::StockCode> codes{list[1]->Code(), list[2]->Code()};
  std::string dataList = m_server.DataList(codes, 1);
  PutI32(dataList, 16, 1000);
  table.OnCommData(Event(dataList));
  EXPECT_EQ(table.fills, 2);
  std::string tiny = Head(0x0A01, 0, 4) + std::string(4 * 16, '\x01');
  table.OnCommData(Event(tiny));
  EXPECT_EQ(table.fills, 2);
  EXPECT_EQ(grids::DataListRecordLength(20 + 4 * 16, 4), 0U);
  EXPECT_EQ(grids::DataListRecordLength(20 + 2 * 144, 2), 144U);
  // A push whose count is larger than its records: only the whole records are read.
  std::string push = Head(0x0509, 0);
  PutI16(push, 16, 'l');
  PutI32(push, 32, 50);
  push += CodeBytes(list[1]->Code()) + std::string(36, '\0') + CodeBytes(list[2]->Code()) + "\x01\x02";
  table.OnCommData(Event(push));
  // An incomplete answer is not read.
  CommEvent partial = Event(dataList);
  partial.receivedLength = partial.totalLength - 1;
  table.OnCommData(partial);
  EXPECT_EQ(table.fills, 2);
}

TEST_F(LiveTableFixture, PreviousCloseFollowsTheRecordOnlyWithTheOptionBit) {
  foundation::CStockRecord stock;
  stock.SetPreviousClose(1000);
  std::string record(32, '\0');
  PutI32(record, 24, 1234);
  grids::SetAnswerOptionWord(0);
  grids::UpdatePrevCloseFromRecord(Bytes(record), &stock);
  EXPECT_EQ(stock.PreviousClose(), 1000);
  grids::SetAnswerOptionWord(grids::kAnswerOptionPrevClose);
  grids::UpdatePrevCloseFromRecord(Bytes(record), &stock);
  EXPECT_EQ(stock.PreviousClose(), 1234);
  PutI32(record, 24, 0);
  grids::UpdatePrevCloseFromRecord(Bytes(record), &stock);
  EXPECT_EQ(stock.PreviousClose(), 1234);
  grids::UpdatePrevCloseFromRecord(Bytes(record).first(20), &stock);
  grids::SetAnswerOptionWord(0);
}

TEST_F(LiveTableFixture, TheListRequestOfTheRowsOnScreenIsAnsweredByTheStore) {
  auto list = List(5);
  LiveTable& table = MakeTable(list, 10);
  childframe::StockItemList rows;
  const childframe::RequestBuffer request = table.MakeDataRequest(childframe::AdvanceRequestTag(0), -1, &rows, nullptr);
  ASSERT_FALSE(request.empty());
  EXPECT_EQ(I16(AsString(request), 0), 0x0E05);
  EXPECT_EQ(rows.size(), 5U);
  const std::vector<std::string> answers = Serve(request);
  ASSERT_EQ(answers.size(), 1U);
  EXPECT_EQ(I16(answers[0], 0), 0x0E05);
  EXPECT_EQ(I16(answers[0], 16), 5);
  EXPECT_EQ(table.fills, 5);
  // Each filler is told how many now-data bytes the answer holds: with none it fills no cell.
  for (const auto& [row, fill] : table.filled) {
    EXPECT_EQ(fill.bytes, marketdata::GetRealTimeTypeSize(fill.stock->Code())) << row;
  }
}

// ---- Sorting and paging ----

TEST_F(LiveTableFixture, ClientSortedFieldsSendNoSortedPage) {
  for (const int fieldId : {10058, 11195}) {
    auto list = List(6);
    LiveTable& table = MakeTable(list, 10);
    table.fields.push_back(11195);
    grids::CTableInitParam param;
    table.InitTable(&param);
    table.SetSortColumn(table.GetColumnOfField(fieldId), false);
    ASSERT_TRUE(table.IsLocalSortField());
    const std::string request = AsString(table.MakeDataRequest(childframe::AdvanceRequestTag(0), -1, nullptr, nullptr));
    EXPECT_EQ(I16(request, 0), 0x0E05) << fieldId;
    EXPECT_EQ(table.GetSortColumn(), table.GetColumnOfField(fieldId));
    EXPECT_EQ(table.GetSortedRefreshTimer(), 0U) << "no sorted page to ask for again";
    if (fieldId == 10058) {
      // Descending by code: the stock rows turned round.
      EXPECT_GT(table.GetStockAt(1)->GetCodeText(), table.GetStockAt(2)->GetCodeText());
    }
    TearDown();
    SetUp();
  }
}

TEST_F(LiveTableFixture, TheTimerTurnsPagesRoundTheList) {
  auto list = List(m_stocks.size());
  LiveTable& table = MakeTable(list, 3);
  ASSERT_GT(table.GetPageCount(), 2);
  ASSERT_EQ(table.SetAutoPageTurn(3), 1);
  EXPECT_TRUE(table.HasTimer(grids::kTimerAutoPageTurn));
  table.OnTimer(grids::kTimerAutoPageTurn);
  EXPECT_EQ(table.GetCurrentPageIndex(), 1);
  table.OnVScroll(grids::sb::kBottom, 0, nullptr);  // to the last page
  ASSERT_EQ(table.GetCurrentPageIndex(), table.GetPageCount() - 1);
  table.OnTimer(grids::kTimerAutoPageTurn);
  EXPECT_EQ(table.GetCurrentPageIndex(), 0);
  table.SetAutoPageTurn(2);
  table.OnTimer(grids::kTimerAutoPageTurn);
  EXPECT_EQ(table.GetCurrentPageIndex(), table.GetPageCount() - 1);
  // A hidden table stops at the next tick.
  m_parent->hide();
  table.OnTimer(grids::kTimerAutoPageTurn);
  EXPECT_EQ(table.GetAutoPageTurn(), -1);
  EXPECT_FALSE(table.HasTimer(grids::kTimerAutoPageTurn));
}

TEST_F(LiveTableFixture, ThePageTurningIntervalComesFromTheOption) {
  settings::CSysOptionItem* option = settings::GetSysConfig()->GetOptionItem(grids::kOptionAutoPageTurn);
  ASSERT_NE(option, nullptr);
  const struct {
    const char* text;
    int ms;
    const char* after;
  } cases[] = {{"2.5", 2500, "2.5"}, {"0.5", 500, "0.5"}, {"0", 1000, "1"}, {"", 1000, "1"}, {"-4", 1000, "1"},
               {"0.001", 100, "0.001"}};
  for (const auto& c : cases) {
    option->value = c.text;
    EXPECT_EQ(CZQGridTable::AutoPageTurnInterval(), c.ms) << c.text;
    EXPECT_EQ(option->value, c.after) << c.text;
  }
}

TEST_F(LiveTableFixture, TheMinusKeyAndTheFrameCommandsTurnPages) {
  auto list = List(m_stocks.size());
  LiveTable& table = MakeTable(list, 4);
  QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
  QCoreApplication::sendEvent(&table, &minus);
  EXPECT_EQ(table.GetAutoPageTurn(), 3);
  QCoreApplication::sendEvent(&table, &minus);
  EXPECT_EQ(table.GetAutoPageTurn(), -1);
  const struct {
    std::uint32_t command;
    int mode;
  } cases[] = {{30028, 0}, {30029, 1}, {30031, 2}, {30032, 3}, {30027, -1}};
  for (const auto& c : cases) {
    EXPECT_TRUE(grids::RunTableFrameCommand(table, c.command));
    EXPECT_EQ(table.GetAutoPageTurn(), c.mode) << c.command;
    EXPECT_EQ(table.HasTimer(grids::kTimerAutoPageTurn), c.mode != -1) << c.command;
  }
  EXPECT_EQ(grids::FindPageTable(m_parent.get()), &table);
  EXPECT_FALSE(grids::RunTableFrameCommand(table, 30030));
}

TEST_F(LiveTableFixture, DestroyingATableStopsItsTimers) {
  auto list = List(m_stocks.size());
  LiveTable& table = MakeTable(list, 4);
  table.SetAutoPageTurn(3);
  table.DestroyWindow();
  EXPECT_EQ(table.GetAutoPageTurn(), -1);
  EXPECT_FALSE(table.HasTimer(grids::kTimerAutoPageTurn));
}

// ---- Sector lists ----

TEST_F(LiveTableFixture, MovingARowLandsBeforeTheTargetDownAndAtItUp) {
  auto list = List(6);
  const struct {
    int from;
    int to;
    int landed;
  } cases[] = {{2, 5, 4}, {5, 2, 2}};
  for (const auto& c : cases) {
    LiveTable& table = MakeTable(list, 10, 0x100, false);
    const foundation::CStockRecord* moved = table.GetStockAt(c.from);
    ASSERT_TRUE(table.MoveStockRow(c.from, c.to));
    EXPECT_EQ(table.GetStockAt(c.landed), moved) << c.from << "->" << c.to;
    EXPECT_EQ(table.GetRowStock(c.landed), moved);
    EXPECT_FALSE(table.MoveStockRow(c.to, c.to));
    EXPECT_FALSE(table.MoveStockRow(0, 3));  // the title entry
    EXPECT_FALSE(table.MoveStockRow(1, 99));
    table.DestroyWindow();
    delete m_table;
    m_table = nullptr;
  }
}

// The members of the sector as the sector file holds them.
std::vector<std::string> Members(const std::string& name) {
  std::vector<foundation::CStockRecord*> records;
  settings::GetSysConfig()->ReadBlockMembers(&records, name, 0);
  std::vector<std::string> codes;
  for (const foundation::CStockRecord* record : records) codes.push_back(record->GetCodeText());
  return codes;
}

TEST_F(LiveTableFixture, DeletingSelectedRowsRewritesTheSectorInRowOrder) {
  for (const bool paged : {false, true}) {
    auto list = List(6);
    LiveTable& table = MakeTable(list, paged ? 3 : 10, 0x300, paged);
    table.SetGridStyle(table.GetGridStyle() | grids::grid_style::kSelection);
    const std::string name = "我的板块";
    // Rows 2 and 3 (the second and third stocks) are selected.
    table.SetSelectedRange(2, table.GetFixedColumnCount(), 3, table.GetColumnCount() - 1);
    table.DeleteSelectedRows(&name);
    std::vector<std::string> expected;
    for (const std::size_t i : {1U, 4U, 5U, 6U}) expected.push_back(list[i]->GetCodeText());
    EXPECT_EQ(Members(name), expected) << (paged ? "paged" : "rows");
    table.DestroyWindow();
    delete m_table;
    m_table = nullptr;
  }
}

TEST_F(LiveTableFixture, ExportingWritesOneLineAStockAndAnEmptyListAnEmptyFile) {
  const std::string path = testsupport::ProgramFolder() + "list.txt";
  auto empty = List(0);
  LiveTable& none = MakeTable(empty, 4, 0x100, false);
  EXPECT_EQ(none.WriteStockList(path), 0);
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.exists());
  EXPECT_EQ(file.size(), 0);
  none.DestroyWindow();
  delete m_table;
  m_table = nullptr;
  auto list = List(2);
  LiveTable& table = MakeTable(list, 4, 0x100, false);
  EXPECT_EQ(table.WriteStockList(path), 2);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::string text = file.readAll().toStdString();
  const std::string expected = "4353 " + list[1]->GetCodeText() + " " + platform::Utf8ToGbk(list[1]->GetName()) + "\n" +
                               "4353 " + list[2]->GetCodeText() + " " + platform::Utf8ToGbk(list[2]->GetName()) + "\n";
  EXPECT_EQ(text, expected);
  // Below a file no folder can be made: nothing is written.
  EXPECT_EQ(table.WriteStockList(path + "/list.txt"), -1);
}

TEST_F(LiveTableFixture, RemovingTheCurrentStockRewritesTheListedSector) {
  auto list = List(4);
  LiveTable& table = MakeTable(list, 10, 0x300, false);
  EXPECT_EQ(table.RemoveCurrentStock(true, list[2]), 1);
  std::vector<std::string> expected{list[1]->GetCodeText(), list[3]->GetCodeText(), list[4]->GetCodeText()};
  EXPECT_EQ(Members("我的板块"), expected);
  EXPECT_EQ(table.GetStockRowCount(), 4);
  EXPECT_EQ(table.RemoveCurrentStock(false, nullptr), 0);  // no focus stock
}

TEST_F(LiveTableFixture, ARefreshRequestAsksForDataOrScrollsTheRows) {
  auto list = List(3);
  LiveTable& table = MakeTable(list, 4);
  // Without a page frame the request is built but nothing is sent; the message answers 0.
  EXPECT_EQ(table.DispatchMessage(grids::kMsgTableRefresh, 0, 0), 0);
  EXPECT_EQ(table.DispatchMessage(grids::kMsgTableRefresh, 1, 0), 0);
}

TEST_F(LiveTableFixture, ServerSortedColumnsOfAnUnknownMarketAreNotSortable) {
  auto list = List(3);
  LiveTable& table = MakeTable(list, 4);
  const int price = table.GetColumnOfField(10049);
  EXPECT_TRUE(table.CanSortByColumn(0, price));
  settings::CodeRecord record = table.GetCurrentMarket();
  record.code.marketType = 0x3101;  // no known market class
  table.SetCurrentMarket(record);
  EXPECT_FALSE(table.CanSortByColumn(0, price));
  record.flags = 0;  // no request kind
  table.SetCurrentMarket(record);
  EXPECT_TRUE(table.CanSortByColumn(0, price));
  // Without a sort Esc's clear does nothing.
  EXPECT_FALSE(table.ClearSort());
}

// "行情报价, 有行情更新时高亮显示": changed quote cells are drawn in the change hint's style.
constexpr std::uint32_t kChangeHintOption = 0x4000000;

// The colour most of a data cell's pixels in the shown table have, among the rise, fall and level
// colours and the change hint's text colour: "rise", "fall", "level", "hint" or "none".
std::string ShownCellColour(CZQGridTable& table, int row, int col) {
  grids::GridRect rect;
  if (!table.GetCellRect(row, col, rect)) return "none";
  const QImage image = table.grab().toImage();
  settings::CSysConfig& config = *settings::GetSysConfig();
  const struct {
    const char* name;
    QRgb rgb;
  } colours[] = {{"rise", settings::ToQColor(config.Color(9).colour).rgb()},
                 {"fall", settings::ToQColor(config.Color(10).colour).rgb()},
                 {"level", settings::ToQColor(config.Color(11).colour).rgb()},
                 {"hint", settings::ToQColor(config.GetDynamicTipStyle().text->colour).rgb()}};
  int counts[4] = {};
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      if (!image.valid(x, y)) continue;
      const QRgb pixel = image.pixel(x, y) | 0xFF000000U;
      for (int i = 0; i < 4; ++i) counts[i] += (colours[i].rgb | 0xFF000000U) == pixel ? 1 : 0;
    }
  }
  const int* most = std::max_element(std::begin(counts), std::end(counts));
  return *most == 0 ? "none" : colours[most - counts].name;
}

// The colour a cell's text asks for by its first character.
std::string MarkColour(const std::string& text) {
  if (text.empty()) return "none";
  return text[0] == '+' ? "rise" : text[0] == '-' ? "fall" : "level";
}

// The start page's list: the store fills the rows, then the server's data lists refill them with
// every changed cell drawn at once. Each price is shown in the colour its direction mark asks for
// (the mark itself is not drawn); with "有行情更新时高亮显示" a changed price shows the change hint
// until the data-list redraw tick, then its own colour again.
TEST_F(LiveTableFixture, EachPriceShowsTheColourOfItsMarkAfterTheStoreAndTheServersDataLists) {
  std::vector<foundation::CStockRecord*> indices;
  marketdata::GetStocksOfType(0x1100, indices);
  ASSERT_GE(indices.size(), 3U);
  std::vector<const foundation::CStockRecord*> list{nullptr, indices[0], indices[1], indices[2]};
  for (std::size_t i = 0; i < 4; ++i) list.push_back(m_stocks[i]);
  LiveTable& table = MakeTable(list, 8);
  table.realFillers = true;
  table.grab();
  const int price = table.GetColumnOfField(10049);
  ASSERT_GE(price, 0);
  const int first = table.GetFixedRowCount();
  const int last = first + static_cast<int>(list.size()) - 2;
  const auto expectMarksShown = [&](const char* when) {
    for (int row = first; row <= last; ++row) {
      const std::string text = table.GetItemText(row, price);
      EXPECT_EQ(ShownCellColour(table, row, price), MarkColour(text)) << when << ", row " << row << " " << text;
    }
  };

  Serve(table.MakeDataRequest(childframe::AdvanceRequestTag(0), -1, nullptr, nullptr));
  for (int row = first; row <= last; ++row) ASSERT_NE(table.GetItemText(row, price), settings::GetEmptyValueText()) << row;
  int falling = 0;
  for (int row = first; row <= last; ++row) falling += table.GetItemText(row, price).starts_with('-') ? 1 : 0;
  EXPECT_GT(falling, 0);
  expectMarksShown("from the store");

  std::vector<foundation::StockCode> codes;
  for (std::size_t i = 1; i < list.size(); ++i) codes.push_back(list[i]->Code());
  settings::CSysConfig& config = *settings::GetSysConfig();
  for (const bool hint : {false, true}) {
    if (hint) config.SetFlags(kChangeHintOption, 0);
    for (std::int32_t sequence = 1; sequence <= 3; ++sequence) {
      SCOPED_TRACE(testing::Message() << "hint " << hint << ", data list " << sequence);
      std::vector<std::string> before;
      for (int row = first; row <= last; ++row) before.push_back(table.GetItemText(row, price));
      table.OnCommData(Event(m_server.DataList(codes, sequence + (hint ? 10 : 0))));
      int changed = 0;
      for (int row = first; row <= last; ++row) {
        const std::string text = table.GetItemText(row, price);
        const bool moved = text != before[static_cast<std::size_t>(row - first)];
        changed += moved ? 1 : 0;
        EXPECT_EQ(ShownCellColour(table, row, price), hint && moved ? "hint" : MarkColour(text)) << "row " << row << " " << text;
      }
      EXPECT_GT(changed, 0) << "the shares' prices move";
      // The redraw tick after a data list.
      table.OnTimer(table.GetIdentity());
      expectMarksShown("after the redraw tick");
    }
  }
  config.ClearFlags(kChangeHintOption, 0);
}

TEST_F(LiveTableFixture, TheTestServerPushesDataListsAndEverySubKind) {
  std::vector<foundation::StockCode> codes{m_stocks[0]->Code(), m_stocks[1]->Code()};
  const std::vector<std::string> pushes = m_server.Pushes(codes, 2);
  ASSERT_EQ(pushes.size(), 7U);
  EXPECT_EQ(I16(pushes[6], 0), 0x0A0B) << "the stocks' Level-2 records last";
  EXPECT_EQ(I32(pushes[6], 16), 2);
  EXPECT_EQ(I16(pushes[0], 0), 0x0A01);
  EXPECT_EQ(I32(pushes[0], 16), 2);
  const std::size_t lengths[] = {20, 18, 56, 56, 44};
  const char kinds[] = {'d', 'e', 'j', 'k', 'l'};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(I16(pushes[i + 1], 0), 0x0509);
    EXPECT_EQ(I16(pushes[i + 1], 16), kinds[i]);
    EXPECT_EQ(pushes[i + 1].size(), 36U + 2U * lengths[i]);
  }
  // The prices move from one data list to the next.
  EXPECT_NE(I32(m_server.DataList(codes, 1), 20 + 44), I32(m_server.DataList(codes, 2), 20 + 44));
}

}  // namespace
}  // namespace livetest
