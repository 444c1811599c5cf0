#pragma once
// CUpdatePanHouData: the modeless window in which the administrator changes one bar of the
// server's period data. The instrument comes by a drop or the keyboard entry; "修改" builds the bar
// from the edits and hands it to the owner, the data maintenance window, which asks for
// confirmation and sends it to the server; "清除" empties the bar's edits. The owner keeps a
// pointer to the window in its slot; the window empties the slot and deletes itself when it is
// destroyed.

#include <cstdint>
#include <span>
#include <string>

#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/CStockRecord.h"
#include "marketdata/DayRecord.h"

namespace dialogs {

inline constexpr int kBarEditorTemplate = 30862;

namespace bar_editor {
inline constexpr int kInstrument = 10036;
inline constexpr int kDate = 10132;
inline constexpr int kOpen = 1158;
inline constexpr int kHigh = 1159;
inline constexpr int kLow = 1160;
inline constexpr int kClose = 1161;
inline constexpr int kVolume = 1162;
inline constexpr int kAmount = 1163;
inline constexpr int kModify = 1017;
inline constexpr int kClear = 1016;
}  // namespace bar_editor

// Period codes of the bar editor: 121 1-minute to 126 120-minute bars, 127 weekly, 128 monthly,
// 129 daily bars.
inline constexpr int kFirstBarPeriod = 121;
inline constexpr int kLastBarPeriod = 129;
// The title part of a period code, "" for an unknown code.
std::string BarPeriodTitle(int period);

// What the bar editor hands a changed bar to: the data maintenance window that sends it to the
// server (its bar upload, with one bar). 1 when the bars were sent.
class CServerBarOwner {
 public:
  virtual ~CServerBarOwner() = default;
  virtual QWidget* OwnerWindow() = 0;
  virtual int UploadBars(int period, const foundation::StockCode& code, std::span<const marketdata::DayRecord> bars) = 0;
};

class CUpdatePanHouData : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // Creates the window over the owner's window and shows it; the owner's slot gets it.
  CUpdatePanHouData(CServerBarOwner* owner, CUpdatePanHouData** slot, int period);
  ~CUpdatePanHouData() override;

  int Period() const { return m_period; }
  const foundation::CStockRecord& Instrument() const { return m_instrument; }
  // A dropped instrument named by its code; an unknown code changes nothing.
  void TakeInstrument(const foundation::StockCode& code);
  // The bar of the edits; false (a message names the field) when a value is not a number or does
  // not fit its field.
  bool BuildBar(marketdata::DayRecord& bar);
  void OnModify();
  void OnClear();

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  bool PreTranslateMessage(const controls::KeyMessage& message) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  CServerBarOwner* m_owner;
  int m_period;
  foundation::CStockRecord m_instrument;
};

}  // namespace dialogs
