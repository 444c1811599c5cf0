// The floating profit calculator's book as the user keeps it: lots recorded through the dialog's
// fields and buttons, the averages, realised profit and available cash that follow, the refusals,
// the capital added, the live prices of an answer, and the history file written and read back,
// whole and damaged.

#include <gtest/gtest.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dialogs/tools/CalcExchange.h"
#include "dialogs/tools/FloatProfitBook.h"
#include "dialogs/tools/FloatProfitCalcDlg.h"
#include "foundation/CStockRecord.h"
#include "frame/AppProfile.h"
#include "marketdata/TradingSessions.h"
#include "platform/Archive.h"
#include "platform/ByteWriter.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace dialogs;
using platform::MessageBoxAnswer;
using platform::MessageBoxRecorder;
namespace fp = float_profit;

foundation::CStockRecord Stock(foundation::MarketType type, const char* code, const char* name) {
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(type, code));
  stock.SetName(name);
  return stock;
}

class FloatProfitCalculator : public testing::Test {
 protected:
  void SetUp() override {
    platform::WriteProfileString(frame::AppProfilePath(), kFloatProfitCaption, kFloatProfitRateKey, "10");
    ASSERT_TRUE(dialog.Create(kFloatProfitTemplate, nullptr));
  }
  // The instrument as the keyboard entry hands it in: its code becomes the current one.
  void Choose(const foundation::CStockRecord& stock) {
    dialog.SetCurrentCode(stock.Code());
    dialog.AddStockChoice(&stock);
  }
  // The lot typed in and recorded on a side; what RecordTrade answered.
  bool Lot(bool buy, bool add, const char* price, const char* quantity) {
    CheckButton(dialog, fp::kBuy, buy);
    CheckButton(dialog, fp::kSell, !buy);
    dialog.SetDlgItemText(fp::kPrice, price);
    dialog.SetDlgItemText(fp::kQuantity, quantity);
    return dialog.RecordTrade(add, false);
  }
  std::string Cell(int row, int column) { return dialog.TradeList().GetItemText(row, column); }

  foundation::CStockRecord pufa = Stock(0x1101, "600000", "浦发银行");
  foundation::CStockRecord wanke = Stock(0x1201, "000002", "万科Ａ");
  CFloatProfitCalcDlg dialog{nullptr};
};

TEST_F(FloatProfitCalculator, AveragesAndNetQuantitiesFollowTheLotsOfEachSide) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  Choose(pufa);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "浮动盈亏计算器 [ 600000 浦发银行 ] ");
  const struct {
    bool buy, add;
    const char *price, *quantity;
    const char *averageBuy, *netBuy, *averageSell, *netSell;
  } steps[] = {
      {true, true, "10.00", "100", "10.00", "100", "0.00", "0"},
      {true, true, "12.00", "100", "11.00", "200", "0.00", "0"},
      {true, false, "12.00", "100", "10.00", "100", "0.00", "0"},
      {false, true, "11.00", "60", "10.00", "100", "11.00", "60"},
      {false, false, "11.00", "20", "10.00", "100", "11.00", "40"},
  };
  for (const auto& step : steps) {
    ASSERT_TRUE(Lot(step.buy, step.add, step.price, step.quantity)) << step.price;
    ASSERT_EQ(dialog.TradeList().GetItemCount(), 1);
    EXPECT_EQ(Cell(0, 2), step.averageBuy) << step.price << " " << step.quantity;
    EXPECT_EQ(Cell(0, 3), step.netBuy);
    EXPECT_EQ(Cell(0, 4), step.averageSell);
    EXPECT_EQ(Cell(0, 5), step.netSell);
  }
  EXPECT_EQ(Cell(0, 0), "600000");
  EXPECT_EQ(Cell(0, 1), "浦发银行");
  EXPECT_TRUE(boxes.Texts().empty());
  const CFloatProfitTrade& trade = dialog.Trades().front();
  EXPECT_EQ(trade.buyAdded.size(), 2u);
  EXPECT_EQ(trade.buyWithdrawn, (std::vector<TradeLot>{{12.0F, 100}}));
  EXPECT_EQ(trade.sellWithdrawn, (std::vector<TradeLot>{{11.0F, 20}}));
}

TEST_F(FloatProfitCalculator, RealisedProfitAndCashAfterTheFeeAndANewRate) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  dialog.SetDlgItemText(fp::kAmount, "100000");
  dialog.OnAddCapital();
  Choose(pufa);
  ASSERT_TRUE(Lot(true, true, "10.00", "100"));
  ASSERT_TRUE(Lot(false, true, "11.00", "100"));
  EXPECT_EQ(Cell(0, 7), "79.00");
  EXPECT_DOUBLE_EQ(dialog.Cash(), 100079.0);
  EXPECT_EQ(dialog.GetDlgItemText(fp::kCash), "100079.00");
  EXPECT_EQ(dialog.GetDlgItemText(fp::kRate), "千分之10.0");
  // The arithmetic on its own, at another rate: (11 - 10) x 100 - 100 x 11 x 0.002 - 100 x 10 x 0.002.
  CFloatProfitTrade trade = dialog.Trades().front();
  EXPECT_FLOAT_EQ(RealizedProfit(trade, 2.0F), 95.8F);
  EXPECT_NEAR(AvailableCash(1000.0, {trade}, 2.0F), 1095.8, 1e-3);
  EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(FloatProfitCalculator, RefusesWhatTheBookCannotTakeAndLeavesItUnchanged) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  // No instrument chosen, then no price, then no quantity.
  EXPECT_FALSE(Lot(true, true, "10", "100"));
  Choose(pufa);
  EXPECT_FALSE(Lot(true, true, "0", "100"));
  EXPECT_FALSE(Lot(true, true, "10", "0"));
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kChooseInstrument, kEnterPrice, kEnterQuantity}));
  // A buy-side withdrawal without a trade does nothing, silently; a sale without one is named.
  EXPECT_FALSE(Lot(true, false, "10", "100"));
  EXPECT_EQ(boxes.Texts().size(), 3u);
  EXPECT_FALSE(Lot(false, true, "10", "100"));
  EXPECT_EQ(boxes.Texts().back(), kNoTradeData);
  EXPECT_TRUE(dialog.Trades().empty());
  // Selling beyond what was bought is refused; a sell-side withdrawal has no quantity test.
  ASSERT_TRUE(Lot(true, true, "10", "100"));
  ASSERT_TRUE(Lot(false, true, "11", "60"));
  EXPECT_FALSE(Lot(false, true, "11", "41"));
  EXPECT_EQ(boxes.Texts().back(), kNotEnoughBought);
  EXPECT_EQ(dialog.Trades().front().netSell, 60);
  // A withdrawal that brings a side below 0 removes the trade.
  EXPECT_TRUE(Lot(false, false, "11", "500"));
  EXPECT_TRUE(dialog.Trades().empty());
  EXPECT_EQ(dialog.TradeList().GetItemCount(), 0);
}

TEST_F(FloatProfitCalculator, OnlyAWithdrawalRemovesATradeAndTwoMarketsShareACode) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  const foundation::CStockRecord sameCode = Stock(0x1201, "600000", "同码证券");
  Choose(pufa);
  ASSERT_TRUE(Lot(true, true, "10", "100"));
  Choose(sameCode);
  ASSERT_TRUE(Lot(true, true, "12", "100"));
  ASSERT_EQ(dialog.Trades().size(), 1u);
  EXPECT_EQ(dialog.Trades().front().netBuy, 200);
  Choose(wanke);
  ASSERT_TRUE(Lot(true, true, "20", "300"));
  ASSERT_EQ(dialog.TradeList().GetItemCount(), 2);
  // Withdrawing every bought lot empties both sides: the trade goes, the list is filled again.
  ASSERT_TRUE(Lot(true, false, "20", "300"));
  ASSERT_EQ(dialog.Trades().size(), 1u);
  EXPECT_EQ(dialog.TradeList().GetItemCount(), 1);
  EXPECT_EQ(Cell(0, 0), "600000");
  EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(FloatProfitCalculator, TheCapitalTakesAnAmountOfAtMostNineCharacters) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  dialog.SetDlgItemText(fp::kAmount, "1234567890");
  dialog.OnAddCapital();
  EXPECT_EQ(dialog.Capital(), 0.0);
  EXPECT_EQ(boxes.Texts().size(), 1u);
  dialog.SetDlgItemText(fp::kAmount, "123456789");
  dialog.OnAddCapital();
  EXPECT_EQ(dialog.Capital(), 123456789.0);
  EXPECT_EQ(dialog.Cash(), 123456789.0);
  EXPECT_EQ(dialog.GetDlgItemText(fp::kCapital), "123456789.00");
  dialog.SetDlgItemText(fp::kAmount, "abc");
  dialog.OnAddCapital();
  EXPECT_EQ(dialog.Capital(), 123456789.0);
}

// An answer of real-time rows of the codes with the prices (0x0201, tag 0x67).
std::vector<std::byte> RowsAnswer(const std::vector<std::pair<foundation::StockCode, std::int32_t>>& rows,
                                  std::uint8_t tag = kFloatProfitTag) {
  std::vector<std::byte> answer(20);
  platform::ByteWriter head{std::span<std::byte>(answer)};
  head.WriteU16LE(0x0201);
  head.WriteU8(tag);
  head.Seek(16);
  head.WriteU16LE(static_cast<std::uint16_t>(rows.size()));
  for (const auto& [code, price] : rows) {
    std::vector<std::byte> row(32 + 112);
    platform::ByteWriter writer{std::span<std::byte>(row)};
    foundation::WriteStockCode(writer, code);
    writer.Seek(44);
    writer.WriteI32LE(price);
    answer.insert(answer.end(), row.begin(), row.end());
  }
  return answer;
}

TEST(FloatProfitQuotes, TheLivePriceGivesTheFloatingProfitInTheMarketsPriceUnit) {
  CFloatProfitTrade trade;
  trade.averageBuy = 10.0F;
  trade.netBuy = 300;
  trade.netSell = 100;
  EXPECT_FLOAT_EQ(FloatingProfit(trade, 10500, 1000), 100.0F);
  EXPECT_FLOAT_EQ(FloatingProfit(trade, 1050, 100), 100.0F) << "a market priced in hundredths";

  // The answer's row reaches every trade of the six code characters, whatever the market.
  const foundation::StockCode shanghai(0x1101, "600000");
  trade.code = shanghai;
  trade.codeText = "600000";
  CFloatProfitTrade other = trade;
  other.code = foundation::StockCode(0x1101, "600004");
  std::vector<CFloatProfitTrade> trades{trade, other};
  std::vector<std::size_t> changed;
  ASSERT_TRUE(ApplyQuoteAnswer(RowsAnswer({{foundation::StockCode(0x1201, "600000"), 10500}}), trades, &changed));
  EXPECT_EQ(changed, std::vector<std::size_t>{0});
  EXPECT_FLOAT_EQ(trades[0].floating, FloatingProfit(trade, 10500, marketdata::GetPriceUnit(0x1201)));
  EXPECT_EQ(trades[1].floating, 0.0F);
  EXPECT_EQ(TotalsText(trades), "0.00/" + TradeRowTexts(trades[0])[8]);

  // Another tag or type, or no rows, is not the calculator's answer.
  EXPECT_FALSE(ApplyQuoteAnswer(RowsAnswer({{shanghai, 1}}, 0x66), trades));
  EXPECT_FALSE(ApplyQuoteAnswer(RowsAnswer({}), trades));
  const std::vector<std::byte> request = BuildQuoteRequest(std::vector<foundation::StockCode>{shanghai, shanghai});
  ASSERT_EQ(request.size(), 36u);
  EXPECT_EQ(request[2], std::byte{0x67});
  EXPECT_EQ(request[16], std::byte{2});
  EXPECT_TRUE(BuildQuoteRequest({}).empty());
}

TEST(FloatProfitQuotes, CutAndRandomAnswersStayWithinTheirBytes) {
  const foundation::StockCode code(0x1101, "600000");
  CFloatProfitTrade trade;
  trade.code = code;
  std::vector<CFloatProfitTrade> trades{trade};
  const std::vector<std::byte> whole = RowsAnswer({{code, 10500}, {code, 10600}});
  for (std::size_t size = 0; size < whole.size(); ++size) {
    std::vector<std::byte> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    ApplyQuoteAnswer(cut, trades);
  }
  std::mt19937 random(110);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::byte> bytes(random() % 400);
    for (std::byte& b : bytes) b = static_cast<std::byte>(random());
    if (bytes.size() > 3) {
      bytes[0] = std::byte{0x01};
      bytes[1] = std::byte{0x02};
      bytes[2] = std::byte{0x67};
    }
    ApplyQuoteAnswer(bytes, trades);
  }
  SUCCEED();
}

// --- History files ---

class FloatProfitFiles : public FloatProfitCalculator {
 protected:
  std::string PathOf(const std::string& name) { return testsupport::ProgramFolder() + name; }
};

TEST_F(FloatProfitFiles, ABookSavedAndOpenedGivesTheSameRowsAndTheSameBytes) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  dialog.SetDlgItemText(fp::kAmount, "50000");
  dialog.OnAddCapital();
  foundation::CStockRecord third = Stock(0x1101, "600004", "白云机场");
  for (const foundation::CStockRecord* stock : {&pufa, &wanke, &third}) {
    Choose(*stock);
    ASSERT_TRUE(Lot(true, true, "10.5", "300"));
    ASSERT_TRUE(Lot(true, false, "10.5", "100"));
    ASSERT_TRUE(Lot(false, true, "11.25", "100"));
    ASSERT_TRUE(Lot(false, false, "11.25", "50"));
  }
  ASSERT_EQ(dialog.Trades().size(), 3u);
  const std::string first = PathOf("book.ykh");
  ASSERT_TRUE(dialog.SaveBook(first));
  std::vector<std::vector<std::string>> rows;
  for (int row = 0; row < 3; ++row) {
    rows.emplace_back();
    for (int column = 0; column < 9; ++column) rows.back().push_back(Cell(row, column));
  }
  const std::string saved = testsupport::ReadFile(first);
  // Its layout: capital, cash, rate and count, then the code characters before the market type,
  // and a lot quantity first.
  ASSERT_GT(saved.size(), 30u);
  double capital = 0;
  std::memcpy(&capital, saved.data(), 8);
  EXPECT_EQ(capital, 50000.0);
  EXPECT_EQ(saved.substr(20, 4), std::string("\x03\0\0\0", 4));
  EXPECT_EQ(saved.substr(24, 8), std::string("600000\x01\x11", 8));

  dialog.OnClear();
  EXPECT_EQ(dialog.TradeList().GetItemCount(), 0);
  CFloatProfitCalcDlg reader(nullptr);
  ASSERT_TRUE(reader.Create(kFloatProfitTemplate, nullptr));
  ASSERT_TRUE(reader.OpenBook(first));
  EXPECT_EQ(reader.Capital(), 50000.0);
  ASSERT_EQ(reader.TradeList().GetItemCount(), 3);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 9; ++column) EXPECT_EQ(reader.TradeList().GetItemText(row, column), rows[row][column]);
  }
  EXPECT_EQ(reader.Trades().size(), 3u);
  const std::string second = PathOf("again.ykh");
  ASSERT_TRUE(reader.SaveBook(second));
  EXPECT_EQ(testsupport::ReadFile(second), saved);
  EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(FloatProfitFiles, ADamagedFileIsNamedAndLeavesAnEmptyBook) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  Choose(pufa);
  ASSERT_TRUE(Lot(true, true, "10", "100"));
  ASSERT_TRUE(Lot(false, true, "11", "50"));
  const std::string path = PathOf("whole.ykh");
  ASSERT_TRUE(dialog.SaveBook(path));
  const std::string whole = testsupport::ReadFile(path);
  const std::string damaged = PathOf("damaged.ykh");
  for (std::size_t size = 0; size < whole.size(); ++size) {
    testsupport::WriteFile("damaged.ykh", whole.substr(0, size));
    CFloatProfitCalcDlg reader(nullptr);
    ASSERT_TRUE(reader.Create(kFloatProfitTemplate, nullptr));
    EXPECT_FALSE(reader.OpenBook(damaged)) << size;
    EXPECT_TRUE(reader.Trades().empty());
    EXPECT_EQ(reader.TradeList().GetItemCount(), 0);
    EXPECT_EQ(boxes.Texts().back(), kBookNotRead);
  }
  // A count far beyond the bytes, and random bytes, are refused without reading on.
  std::string huge = whole;
  huge[20] = '\xff';
  huge[21] = '\xff';
  huge[22] = '\xff';
  huge[23] = '\x7f';
  std::mt19937 random(7);
  std::vector<std::string> inputs{huge};
  for (int round = 0; round < 100; ++round) {
    std::string bytes(random() % 200, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    inputs.push_back(bytes);
  }
  for (const std::string& input : inputs) {
    platform::Archive archive(input);
    FloatProfitBook book;
    book.trades.resize(1);
    if (!SerializeBook(archive, book)) EXPECT_EQ(book.trades.size(), 1u) << "a failed read leaves the book";
  }
  // A missing file is named as well.
  EXPECT_FALSE(dialog.OpenBook(PathOf("missing.ykh")));
  EXPECT_TRUE(dialog.Trades().empty());
  EXPECT_EQ(boxes.Texts().back(), kBookNotRead);
}

TEST_F(FloatProfitCalculator, TheRateIsReadFromTheProfileAndWrittenWhenTheDialogGoes) {
  platform::WriteProfileString(frame::AppProfilePath(), kFloatProfitCaption, kFloatProfitRateKey, "");
  {
    CFloatProfitCalcDlg fresh(nullptr);
    ASSERT_TRUE(fresh.Create(kFloatProfitTemplate, nullptr));
    EXPECT_EQ(fresh.Rate(), 10.0F);
    EXPECT_EQ(fresh.GetDlgItemText(fp::kRate), "千分之10.0");
    platform::ClearProfileCache();
    EXPECT_EQ(platform::ReadProfileString(frame::AppProfilePath(), kFloatProfitCaption, kFloatProfitRateKey, "-"), "10");
    fresh.DestroyWindow();
  }
  platform::ClearProfileCache();
  EXPECT_EQ(platform::ReadProfileString(frame::AppProfilePath(), kFloatProfitCaption, kFloatProfitRateKey, "-"),
            "10.000000");
}

}  // namespace
