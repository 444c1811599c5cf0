// The tables filled from the test quote server (pictures of each under table-pictures/), and every
// answer they read cut at every length: reads stay within the bytes received.

#include "charts/tables/CDrawRIndexInfo.h"
#include "charts/tables/CDrawRStockQuote.h"
#include "charts/tables/CDrawRStockTitle.h"
#include "charts/tables/CDrawRTickDetail.h"
#include "tests/charts/tables/TableFixture.h"

namespace {

using namespace tabletest;

class TableAnswersTest : public TableFixture {
 protected:
  static int FilledCells(const charts::CDrawRTable& table) {
    int n = 0;
    for (int cell = 0; cell < table.CellCount(); ++cell) {
      std::string text;
      table.GetCellText(cell, text);
      if (!text.empty() && text != " －" && text != " ") ++n;
    }
    return n;
  }
};

TEST_F(TableAnswersTest, TablesFilledFromTheQuoteServer) {
  const foundation::CStockRecord share = Record(kShare);
  const foundation::CStockRecord index = Record(kIndex);
  ASSERT_FALSE(share.GetName().empty());

  charts::CDrawRStockTitle title(QRect(4, 4, 260, 26));
  title.SetupTable(nullptr);
  title.SetTableStock({share}, nullptr);
  Serve(title, RealTimeRequest(title));
  EXPECT_EQ(title.TakenCount(), 1);
  Paint(title, "stock-title.png");

  charts::CDrawRStockQuote quote(QRect(4, 4, 260, 560), 1);
  quote.SetupTable(nullptr);
  quote.SetTableStock({share}, nullptr);
  Serve(quote, RealTimeRequest(quote));
  EXPECT_GE(FilledCells(quote), 20);
  EXPECT_NE(Cell(quote, 0, 11), "") << "the last price";
  Paint(quote, "stock-quote.png");

  charts::CDrawRIndexInfo info(QRect(4, 4, 360, 260));
  info.SetupTable(nullptr);
  info.SetTableStock({index}, nullptr);
  Serve(info, RealTimeRequest(info));
  EXPECT_GE(FilledCells(info), 12);
  EXPECT_NE(Cell(info, 0, 0), "") << "the index's last";
  Paint(info, "index-info.png");

  charts::CDrawRTickDetail ticks(QRect(4, 4, 260, 400));
  ticks.SetupTable(nullptr, 1);
  ticks.SetTableStock({share}, nullptr);
  Serve(ticks, Request(0x0601, ticks.RequestKey(), kShare, -8, CodeBody(kShare)));
  ASSERT_GT(ticks.FilledRows(), ticks.RowsPerGroup());
  // The newest row stays clear of the last row, which may be cut off.
  EXPECT_EQ(ticks.ScrollPos().y(), ticks.FilledRows() - ticks.RowsPerGroup() + 1);
  ticks.Show(true);
  Paint(ticks, "tick-detail.png");
}

TEST_F(TableAnswersTest, AnswersCutAtEveryLengthAreReadWithinBounds) {
  const foundation::CStockRecord share = Record(kShare);
  const foundation::CStockRecord index = Record(kIndex);
  charts::CDrawRStockTitle title(QRect(0, 0, 200, 24));
  title.SetupTable(nullptr);
  title.SetTableStock({share}, nullptr);
  charts::CDrawRStockQuote quote(QRect(0, 0, 200, 500), 1);
  quote.SetupTable(nullptr);
  quote.SetTableStock({share}, nullptr);
  charts::CDrawRStockQuote fund(QRect(0, 0, 200, 500), 4);
  fund.SetupTable(nullptr);
  fund.SetTableStock({share}, nullptr);
  charts::CDrawRIndexInfo info(QRect(0, 0, 200, 260));
  info.SetupTable(nullptr);
  info.SetTableStock({index}, nullptr);
  charts::CDrawRTickDetail ticks(QRect(0, 0, 200, 300));
  ticks.SetupTable(nullptr, 1);
  ticks.SetTableStock({share}, nullptr);
  ticks.SetDisplayByte(2);
  charts::CDrawRTickDetail members(QRect(0, 0, 200, 300));
  members.SetupTable(nullptr, 5);
  members.SetTableStock({index}, nullptr);

  std::vector<std::string> answers;
  for (const std::string& request :
       {RealTimeRequest(quote), RealTimeRequest(info), Request(0x0601, ticks.RequestKey(), kShare, -8, CodeBody(kShare)),
        Request(0x0305, ticks.RequestKey(), kShare, -8, CodeBody(kShare))}) {
    for (std::string& answer : Ask(request)) answers.push_back(std::move(answer));
  }
  ASSERT_GE(answers.size(), 4u);
  // Answers whose fields the server does not send here, shaped by hand.
  std::string history = Answer(0x0304, quote.RequestKey(), kShare, std::string(140, '\x11'));
  std::string push = Answer(0x0A01, 0, foundation::StockCode(), CodeBody(kShare) + std::string(24 + 112, '\x22'));
  PutI32(push, 16, 3);
  std::string perStock = Answer(0x0A06, 0, foundation::StockCode(), CodeBody(kShare) + std::string(4 + 24 * 3, '\x01'));
  PutI32(perStock, 16, 1);
  PutI32(perStock, 28, 3);
  std::string fundBlock = Answer(0x0307, fund.RequestKey(), kShare, std::string(charts::kFundBlockBytes, '\x05'));
  std::string members0201 = Answer(0x0201, members.RequestKey(), kIndex, CodeBody(kIndex) + std::string(24 + 80, '\x03'));
  PutI32(members0201, 16, 40);
  std::string historyTicks = Answer(0x0604, ticks.RequestKey(), kShare, Trade(1, 0, 1000, 500, 990, 1000, 1));
  PutI32(historyTicks, 16, 9);
  for (std::string* extra : {&history, &push, &perStock, &fundBlock, &members0201, &historyTicks}) {
    answers.push_back(*extra);
  }

  std::vector<charts::CDrawRTable*> tables = {&title, &quote, &fund, &info, &ticks, &members};
  for (const std::string& whole : answers) {
    for (std::size_t length = 0; length <= whole.size(); ++length) {
      // Each prefix in its own allocation, so that a read past it is caught.
      std::vector<char> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
      CommEvent event = Event(std::string());
      event.answer = reinterpret_cast<const std::byte*>(cut.data());
      event.totalLength = static_cast<std::int32_t>(length);
      event.receivedLength = event.totalLength;
      for (charts::CDrawRTable* table : tables) table->OnCommData(&event, nullptr);
      for (charts::CDrawRTable* table : {static_cast<charts::CDrawRTable*>(&ticks), static_cast<charts::CDrawRTable*>(&quote)}) {
        table->AddStyle(charts::table_style::kHistoryDay);
        table->OnCommData(&event, nullptr);
        table->RemoveStyle(charts::table_style::kHistoryDay);
      }
    }
  }
  // An answer still arriving is not read at all.
  const std::string& first = answers.front();
  CommEvent partial = Event(first);
  partial.receivedLength = partial.totalLength - 1;
  charts::CDrawRStockQuote fresh(QRect(0, 0, 200, 500), 1);
  fresh.SetupTable(nullptr);
  fresh.SetTableStock({share}, nullptr);
  fresh.OnCommData(&partial, nullptr);
  EXPECT_EQ(FilledCells(fresh), 0);
}

}  // namespace
