#pragma once
// CDlgFuturesSetting ("费率设置"): edits the futures fee table in place: chooses a variety, adds and
// deletes varieties, and on 确定 stores the edits into the current variety (or a new one of the
// name typed) and the two percentages of the table. An edit that holds no plain number is named
// in a message and keeps the dialog open, the table untouched. Run modally by the calculator.

#include <string>

#include "controls/dialogs/OrvBaseDialog.h"

namespace dialogs {

class FuturesFeeTable;

inline constexpr int kFuturesSettingTemplate = 10188;

namespace futures_setting {
inline constexpr int kVariety = 10042;  // combo box with an edit
inline constexpr int kAdd = 3;
inline constexpr int kDelete = 4;
inline constexpr int kMargin = 10036;
inline constexpr int kFee = 10037;
inline constexpr int kFeePerMille = 10307;
inline constexpr int kFeePerLot = 10324;
inline constexpr int kLotUnit = 10038;
inline constexpr int kT0Fee = 10041;  // hidden, with its two kinds
inline constexpr int kT0FeePerMille = 10308;
inline constexpr int kT0FeePerLot = 10325;
inline constexpr int kMinProfit = 10039;
inline constexpr int kMaxLoss = 10040;
}  // namespace futures_setting

class CDlgFuturesSetting : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // `current`: the index of the variety shown first, -1 for none.
  CDlgFuturesSetting(FuturesFeeTable& table, int current, QWidget* parent = nullptr);

  int Current() const { return m_current; }

  // The buttons and the combo box's choice, as the user reaches them.
  void OnAdd();
  void OnDelete();
  void OnVarietyChosen(int index);

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void OnOK() override;

 private:
  void FillVarieties();
  void ShowItem(int index);
  // The name typed into the combo box, blanks trimmed.
  std::string TypedName() const;
  // The combo box's text as a variety name; false (and the user told) when a key cannot hold it.
  bool AcceptableName(const std::string& name);

  FuturesFeeTable& m_table;
  int m_current = -1;
};

}  // namespace dialogs
