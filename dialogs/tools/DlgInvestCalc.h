#pragma once
// CDlgInvestCalc ("股市计算器"): a small modeless window for a stock trade. From the shares, the
// buying and selling prices, a total fee rate in per mille and a minimum fee it shows the
// break-even price, the money put in and taken out, the total fee and the profit; a second group
// gives the ex-rights reference price. The fee rate and the minimum fee are kept in the
// application profile (section "UserData"): read when the window is made, written when it closes.
// An instrument comes in typed (the keyboard entry opens from the code edit), chosen in the
// keyboard entry, sent as "Compile Drag Data" or dropped on the window. All arithmetic is in 32-bit
// floats, as the values are kept.

#include <string>
#include <string_view>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"

namespace dialogs {

inline constexpr int kInvestCalcTemplate = 10090;

namespace invest_calc {
inline constexpr int kCode = 10230;
inline constexpr int kShares = 10231;
inline constexpr int kRate = 10232;  // combo box with an edit, per mille
inline constexpr int kMinFee = 10243;
inline constexpr int kBuyPrice = 10233;
inline constexpr int kSellPrice = 10234;
inline constexpr int kBonusShares = 10237;
inline constexpr int kDividend = 10238;
inline constexpr int kBasePrice = 10241;
inline constexpr int kRightsShares = 10239;
inline constexpr int kRightsPrice = 10240;
// Read-only results.
inline constexpr int kBreakEven = 10235;
inline constexpr int kInvested = 10236;
inline constexpr int kReturned = 10043;
inline constexpr int kTotalFee = 10044;
inline constexpr int kProfit = 10045;
inline constexpr int kProfitRate = 10046;
inline constexpr int kExRightsPrice = 10242;
// Buttons.
inline constexpr int kReset = 10301;
inline constexpr int kDesktopCalculator = 10322;
}  // namespace invest_calc

inline constexpr std::string_view kUserDataSection = "UserData";
inline constexpr std::string_view kFeeRateKey = "PoundAge";
inline constexpr std::string_view kMinFeeKey = "MinPound";

// One trade; the rate in per mille.
struct StockTrade {
  int shares = 0;
  float ratePerMille = 0.0F;
  float minFee = 0.0F;
  float buyPrice = 0.0F;
  float sellPrice = 0.0F;
};
// The results as the window shows them.
struct StockResult {
  float breakEven = 0.0F;  // 0 without shares or when the fees take the whole price (rate of 1000 ‰ or more)
  float invested = 0.0F;
  float returned = 0.0F;
  float totalFee = 0.0F;
  float profit = 0.0F;
  std::string rateText;  // "%.2f%%", "0.000" when less than one yuan was invested
};
// The fee of one side at a price: the rate's share of the turnover, at least the minimum fee.
float SideFee(int shares, float price, float rate, float minFee);
StockResult CalculateStock(const StockTrade& trade);

struct ExRights {
  float basePrice = 0.0F;
  float dividend = 0.0F;      // per share
  float bonusShares = 0.0F;   // per share
  float rightsShares = 0.0F;  // per share
  float rightsPrice = 0.0F;
};
// "%.3f" of the ex-rights price; "0.000" when it rounds below a thousandth or cannot be had.
std::string ExRightsPriceText(const ExRights& input);

// The usual desktop calculators, in the order they are looked for on the path.
const std::vector<std::string>& DesktopCalculators();
// Starts the first of the programs found on the path, without arguments; its path, or empty when
// none is there or it would not start.
std::string StartDesktopCalculator(const std::vector<std::string>& programs);

class CDlgInvestCalc : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // Creates the window (modeless, centred on its parent, not yet shown) and reads the profile.
  explicit CDlgInvestCalc(QWidget* parent);

  // Shows the window centred on `over` (the main window) and brings it to the top.
  void ShowCentred(QWidget* over);
  // What a result edit shows.
  std::string ResultText(int id) const { return GetDlgItemText(id); }

  // The buttons, as the user reaches them.
  void OnCalculate();
  void OnReset();
  void OnDesktopCalculator();
  // The instrument that the code edit takes (keyboard entry, "Compile Drag Data", a drop).
  void TakeInstrument(std::string_view code);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnCommand(std::uint32_t id) override;
  bool PreTranslateMessage(const controls::KeyMessage& message) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // "计算(&C)" is the window's OK button: it calculates and the window stays.
  void OnOK() override;
  // "关闭", Esc and the close box: the profile is written, then the window goes.
  void OnCancel() override;

 private:
  void Calculate();
  void SaveProfile();
  // The id of the window's own control that holds the widget (an edit inside a combo box counts as
  // the combo box), or 0.
  int OwnControlId(const QWidget* widget) const;

  std::string m_code;
  int m_shares = 0;
  std::string m_rate = "5.5";
  float m_minFee = 0.0F;
  float m_buyPrice = 0.0F;
  float m_sellPrice = 0.0F;
  float m_bonusShares = 0.0F;
  float m_dividend = 0.0F;
  float m_basePrice = 0.0F;
  float m_rightsShares = 0.0F;
  float m_rightsPrice = 0.0F;
};

}  // namespace dialogs
