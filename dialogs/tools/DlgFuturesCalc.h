#pragma once
// CDlgFuturesCalc ("期货计算器"): the margins, fee, net profit and its rate, and the break-even,
// minimum-profit and maximum-stop close prices of one futures trade, from its open and close
// prices, its lots and a variety of the fee table. The dialog owns the table: read from
// "FuturesCalc.ini" when the dialog is made, written back when it goes. All arithmetic is in
// 32-bit floats, as the values are kept.

#include <array>
#include <string>

#include "controls/dialogs/OrvBaseDialog.h"
#include "dialogs/tools/FuturesFeeTable.h"

namespace dialogs {

inline constexpr int kFuturesCalcTemplate = 10186;

namespace futures_calc {
inline constexpr int kVariety = 10340;  // drop-down list of the varieties
inline constexpr int kLong = 10307;
inline constexpr int kShort = 10324;
inline constexpr int kModify = 10323;
inline constexpr int kClear = 5;
// The eighteen values in their order, each with its control.
enum Value : int {
  kOpenPrice, kClosePrice, kLots,                       // edits, yuan per ton and lots
  kOpenMargin, kCloseMargin, kFee, kOpenAmount, kCloseAmount, kNetProfit,  // yuan
  kRate,                                                // percent
  kBreakEven, kMinProfitPrice, kMaxStopPrice,           // yuan per ton
  kSumMargin, kSumFee, kSumLots, kAverageOpen, kAverageBreakEven,  // hidden, always 0
  kValueCount
};
inline constexpr std::array<int, kValueCount> kValueIds = {10342, 10343, 10344, 10325, 10326, 10327,
                                                           10328, 10329, 10330, 10331, 10332, 10333,
                                                           10334, 10335, 10336, 10337, 10338, 10339};
}  // namespace futures_calc

// One trade and what it gives.
struct FuturesTrade {
  float openPrice = 0.0F;   // yuan per ton
  float closePrice = 0.0F;  // yuan per ton
  float lots = 0.0F;
};
struct FuturesResult {
  float openAmount = 0.0F;
  float closeAmount = 0.0F;
  float openMargin = 0.0F;
  float closeMargin = 0.0F;
  float fee = 0.0F;  // both sides
  float netProfit = 0.0F;
  float rate = 0.0F;  // net profit in percent of both margins and the fee; 0 when they are 0
  // Close prices per ton; 0 without lots or tons.
  float breakEven = 0.0F;
  float minProfitPrice = 0.0F;
  float maxStopPrice = 0.0F;
};
// `direction` 0 long, otherwise short. The break-even price moves by the fee per ton (the fee
// over lots × tons per lot), so that closing there leaves the trade even.
FuturesResult CalculateFutures(const FuturesTrade& trade, const FuturesFeeItem& item, float minProfit, float maxLoss,
                               int direction);

class CDlgFuturesCalc : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // `feeFile`: the fee table's file, the settings folder's when empty.
  explicit CDlgFuturesCalc(QWidget* parent = nullptr, std::string feeFile = {});
  ~CDlgFuturesCalc() override;

  FuturesFeeTable& Table() { return m_table; }
  float Value(futures_calc::Value index) const { return m_values[static_cast<std::size_t>(index)]; }
  // Writes the table to its file now; false when it could not be written.
  bool SaveTable() const { return m_table.Save(); }

  // The buttons and the combo box's choice, as the user reaches them.
  void OnCalculate();
  void OnClear();
  void OnModify();
  void OnVarietyChosen();

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnCommand(std::uint32_t id) override;
  // "计算(&S)" is the dialog's OK button: it calculates and the dialog stays.
  void OnOK() override;

 private:
  void FillVarieties();
  // Calculates from the values as last read; false (and "计算失败") without a variety.
  bool Calculate();
  // The index of the variety the combo box shows, or -1.
  int ChosenVariety() const;

  std::array<float, futures_calc::kValueCount> m_values{};
  FuturesFeeTable m_table;
};

}  // namespace dialogs
