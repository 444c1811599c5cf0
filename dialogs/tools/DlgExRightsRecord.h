#pragma once
// CDlgExRightsRecord ("除权数据"): one ex-rights event typed by the user: its day and, per ten
// shares, the bonus shares, the rights shares, the rights price and the cash dividend. The caller
// copies an event in before running it and takes it back after OK; the dialog keeps the amounts
// per share and leaves the share factor and cash adjustment to the caller. A day after today is
// refused. Beside it, the arithmetic and texts of events that the ex-rights editor shares.

#include <QtWidgets/QDateEdit>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/OrvEdit.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "marketdata/ExRightsData.h"

namespace dialogs {

inline constexpr int kExRightsRecordTemplate = 195;

namespace ex_rights_record {
inline constexpr int kDatePicker = 10084;
inline constexpr int kBonus = 1211;        // 送股 per ten shares
inline constexpr int kRights = 1212;       // 配股 per ten shares
inline constexpr int kRightsPrice = 1213;  // 配股价
inline constexpr int kDividend = 1216;     // 红利 per ten shares
inline constexpr int kGuess = 3;           // "猜测除权", hidden
}  // namespace ex_rights_record

// Dialog modes.
inline constexpr int kRecordNew = 1;
inline constexpr int kRecordChange = 2;  // the day is the event's own and cannot be changed

inline constexpr char kFutureDayRefused[] = "对不起，您不能选择还没有到来的时间！请选择有效的时间...";
inline constexpr char kFutureDayTitle[] = "警告：";

// The share factor (1 + bonus + rights, 1 when that is 0) and the cash adjustment (rights ×
// rights price − dividend) of an event from its amounts per share.
void UpdateExRightsFactors(marketdata::ExRightsItem& item);
// What the editor shows of an event: the day "%04d/%02d/%02d"; an amount "%.3f" without its
// redundant zeros, empty for 0.
std::string ExRightsDayText(std::int32_t date);
std::string ExRightsAmountText(float value);

class CDlgExRightsRecord : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  CDlgExRightsRecord(QWidget* parent, int mode);
  ~CDlgExRightsRecord() override;

  // The event shown when the dialog opens and, after OK, the one typed (per share; the day 0 when
  // all four amounts are 0).
  marketdata::ExRightsItem& Record() { return m_record; }
  int Mode() const { return m_mode; }
  QDateEdit& DatePicker() { return m_picker; }

  // "确定": a day after today is refused (the picker takes the focus when the user answers Yes),
  // any other day ends the dialog with the event.
  void OnConfirm();

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  // Reads the controls into the event and ends the dialog with OK.
  void OnOK() override;

 private:
  int m_mode;
  marketdata::ExRightsItem m_record;
  QDateEdit m_picker;
  controls::COrvEdit m_dividend;
  controls::COrvEdit m_bonus;
  controls::COrvEdit m_rightsPrice;
  controls::COrvEdit m_rights;
};

}  // namespace dialogs
