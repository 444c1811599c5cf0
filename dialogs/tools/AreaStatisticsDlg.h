#pragma once
// CAreaStatisticsDlg: "区间统计" of an interval the user marked on a chart. The tick form (template
// 21039) asks the quote server for the instrument's ticks of the day and shows those between the
// interval's two times of day: prices, volumes, active buying and selling split into big and small
// orders by a threshold of lots, a pie chart of the split and the list of big orders. The bar form
// (template 10220) sums up the chart's bars between two indices and carries the dates on to
// "阶段排序". Every paint recomputes from the kept copies; Enter and Esc never close the dialog.

#include <QtWidgets/QDateEdit>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"
#include "dialogs/tools/AreaStatistics.h"
#include "foundation/CStockRecord.h"
#include "marketdata/DayRecord.h"
#include "platform/LiveTokens.h"

namespace dialogs {

inline constexpr int kAreaTickTemplate = 21039;
inline constexpr int kAreaBarTemplate = 10220;
inline constexpr std::uint32_t kOptionBigOrderThreshold = 26177;
inline constexpr int kDefaultBigOrderThreshold = 500;

namespace area_ids {
inline constexpr int kFirstText = 21040;   // 21040-21057: the statistics texts
inline constexpr int kLegend = 21058;
inline constexpr int kPie = 21059;
inline constexpr int kTurnover = 21049;    // the bar form's turnover
inline constexpr int kChange = 10422;      // "修改"
inline constexpr int kTabs = 10421;
inline constexpr int kThreshold = 10423;
inline constexpr int kBigOrders = 10424;
inline constexpr int kStartPicker = 10355;
inline constexpr int kEndPicker = 10356;
inline constexpr int kStartText = 10357;
inline constexpr int kEndText = 10358;
inline constexpr int kBarCount = 10359;
inline constexpr int kPhaseSort = 10070;
}  // namespace area_ids

// The interval handed over by the page: dates (yyyymmdd or packed minute times), times of day
// (hhmm) and the bar indices (the end one past the last bar).
struct AreaInterval {
  std::int32_t startDate = -1;
  std::int32_t endDate = -1;
  std::int32_t startTime = -1;
  std::int32_t endTime = -1;
  std::int32_t first = 0;
  std::int32_t end = 0;
};

class CAreaStatisticsDlg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // The tick form of an instrument (null: none). With an owner slot it shows itself modeless.
  CAreaStatisticsDlg(const foundation::CStockRecord* stock, OwnerSlot owner, QWidget* parent);
  // The bar form over a copy of the bars; mode 0 no date pickers, 1 yyyymmdd bar dates, 2 packed
  // minute times.
  CAreaStatisticsDlg(const foundation::CStockRecord* stock, std::span<const marketdata::DayRecord> bars, int mode,
                     QWidget* parent);
  ~CAreaStatisticsDlg() override;

  void SetInterval(const AreaInterval& interval);
  int TemplateId() const { return m_templateId; }
  int Threshold() const { return m_threshold; }
  std::uint32_t Key() const { return m_token.Token(); }
  const std::vector<area::TickRecord>& Ticks() const { return m_ticks; }
  const std::vector<area::BigOrderEntry>& BigOrders() const { return m_bigOrders; }
  int StartDate() const { return m_startDate; }
  int EndDate() const { return m_endDate; }
  // Takes an answer of the quote server; true when it replaced the ticks.
  bool TakeAnswer(std::span<const std::byte> answer);
  // Recomputes and fills the texts, as a paint does; false when nothing of its own is shown.
  bool Recompute();
  // The pie shares of the last computation.
  const std::array<int, 5>& Shares() const { return m_shares; }
  // Threshold change ("修改").
  void OnChangeThreshold();
  // The picker changes (modes 1 and 2).
  void OnStartPickerChanged();
  void OnEndPickerChanged();
  // The day the tick form's texts show (yyyymmdd).
  int TickDay() const { return m_tickDay; }

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool PreTranslateMessage(const controls::KeyMessage& message) override;
  bool OnCommand(std::uint32_t id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SendTickRequest();
  bool RecomputeTicks();
  bool RecomputeBars();
  void FillBigOrderList();
  void PaintLegend(QPainter& painter, const QRect& legend);
  void PaintPie(QPainter& painter, const QRect& area);
  void OpenPhaseSort();
  void SetText(int id, const std::string& text);
  int PriceUnit() const;
  int PriceDecimals() const;
  int LotSize() const;
  std::function<int(int)> MinuteMapping() const;

  int m_templateId = kAreaTickTemplate;
  std::unique_ptr<foundation::CStockRecord> m_stock;
  int m_threshold = kDefaultBigOrderThreshold;
  std::vector<area::TickRecord> m_ticks;
  int m_tradingMinutes = 0;
  int m_openingTime = 0;  // hhmm
  int m_closingTime = 0;
  int m_tickDay = 0;
  int m_startTime = 0;
  int m_endTime = 0;
  AreaInterval m_interval;
  std::vector<area::BigOrderEntry> m_bigOrders;
  bool m_refill = true;
  std::array<int, 5> m_shares{};
  // Bar form.
  std::vector<marketdata::DayRecord> m_bars;
  int m_mode = 0;
  int m_startDate = 0;
  int m_endDate = 0;
  bool m_pickersSet = false;
  QDateEdit m_startPicker;
  QDateEdit m_endPicker;
  platform::ScopedLiveToken<CAreaStatisticsDlg> m_token{this};
};

// The turnover capital of an instrument (GetFinanceValue), 0 without a finance record.
double AreaCapitalOf(const foundation::CStockRecord& stock);

}  // namespace dialogs
