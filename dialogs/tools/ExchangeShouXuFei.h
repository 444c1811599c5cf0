#pragma once
// CExchangeShouXuFei: the fee settings of an instrument. The code combo box lists the trading-code
// list; choosing a code shows its fee record in seven edits, and OK stores the edits as that
// code's fee record (the record's other fields kept) and leaves the dialog open for the next code.

#include <optional>
#include <string>

#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/CStockRecord.h"

class QComboBox;

namespace dialogs {

inline constexpr int kExchangeFeeTemplate = 30923;

namespace exchange_fee {
inline constexpr int kCode = 10052;
inline constexpr int kOpenFixed = 10036;
inline constexpr int kCloseFixed = 10037;
inline constexpr int kOpenRate = 10038;
inline constexpr int kCloseRate = 10039;
inline constexpr int kMultiplier = 10040;
inline constexpr int kBuyMargin = 10041;
inline constexpr int kSellMargin = 10042;
}  // namespace exchange_fee

// The decimals a fee field shows with, trailing zeros dropped.
std::string FormatDecimalText(double value, int decimals);

class CExchangeShouXuFei : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // `stock`: the instrument shown first (none: the combo's first choice is the user's).
  explicit CExchangeShouXuFei(std::optional<foundation::CStockRecord> stock = std::nullopt, QWidget* parent = nullptr);

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  // Shows the fee record of a code; an empty code takes the combo's current item.
  void ShowCode(const std::string& code);
  QComboBox* CodeCombo() const;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool PreTranslateMessage(const controls::KeyMessage& message) override;

 private:
  std::optional<foundation::CStockRecord> m_stock;
};

}  // namespace dialogs
