#pragma once
// CFutureDlg ("未来预测："), the K-line forecast of a chart page: the user picks one of the page's
// K-line series, steps with 下一天 to a new bar after the last one (a flat copy of the previous
// close), types prices, volume and amount as values or as percentages against the previous bar,
// and puts the bar into the series with 应用 or 确定; every indicator of the page is recalculated
// over it. The bars live only in the series' shown bars: nothing reaches a file, and the page's
// next reload of its bars takes them away again.

#include <QtWidgets/QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "charts/kline/TechBars.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "marketdata/DayRecord.h"

class QToolButton;

namespace charts {
class CKLineData;
}  // namespace charts

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace views {
class CZQBaseView;
}  // namespace views

namespace dialogs {

inline constexpr int kFutureTemplate = 11425;
inline constexpr std::uint32_t kCommandKLineForecast = 30071;

namespace future {
inline constexpr int kSeries = 11448;
inline constexpr int kDate = 11450;
inline constexpr int kPrevious = 11428;
inline constexpr int kNext = 11429;
inline constexpr int kOpen = 11430;
inline constexpr int kClose = 11431;
inline constexpr int kHigh = 11432;
inline constexpr int kLow = 11433;
inline constexpr int kVolume = 11434;
inline constexpr int kAmount = 11435;
inline constexpr int kAmountUnit = 11447;
inline constexpr int kOpenPercent = 11449;
inline constexpr int kClosePercent = 11436;
inline constexpr int kHighPercent = 11437;
inline constexpr int kLowPercent = 11438;
inline constexpr int kVolumePercent = 11439;
inline constexpr int kAmountPercent = 1003;
inline constexpr int kFirstSpin = 11441;  // 11441 to 11446 step the six percentages in this order
inline constexpr int kApply = 11427;
}  // namespace future

// The date number of a bar of the period at a time: minute periods 1-5 (year − 1990) × 100000000
// + month × 1000000 + day × 10000 + hour × 100 + minute; periods 6-9 year × 10000 + month × 100 +
// day; 0 for any other period.
std::int64_t PeriodDateNumber(int period, const charts::CalendarStep& time);
// The time a date number of the period stands for (weekday not set).
charts::CalendarStep PeriodDateTime(int period, std::int64_t number);
// "2024年6月14日" for periods 6-9, "2024/6/14 9:35" for periods 1-5; empty for others.
std::string FormatPeriodDate(int period, std::int64_t number);
// The date number of the next bar: one day (6, 9; a Saturday moves on to Monday), seven days (7),
// one month with the day kept (8), one bar of the trading day (1-5); 0 for any other period.
std::int64_t NextPeriodDate(int period, std::int64_t number);

// A small pair of arrows beside a percentage field; each press hands +1 or -1 to the dialog.
class CForecastSpin : public QWidget {
 public:
  explicit CForecastSpin(QWidget* parent = nullptr);
  void SetStepHandler(std::function<void(int delta)> handler) { m_handler = std::move(handler); }
  void Press(int delta);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::function<void(int)> m_handler;
  QToolButton* m_up;
  QToolButton* m_down;
};

class CFutureDlg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  CFutureDlg(views::CZQBaseView* view, QWidget* parent = nullptr);
  ~CFutureDlg() override;

  // The index of the bar whose date lies closest to the number (the first exact one; the first of
  // equal distances); -1 when the series has no owning page or no bars.
  static int FindNearestBar(const charts::CKLineData* data, std::int64_t date);
  // Puts the bar into the series (the bar of the same date is replaced, else the bar is appended)
  // and has the owning page recalculate and repaint; false when the series has no room.
  static bool PushBar(charts::CKLineData* data, const marketdata::DayRecord& bar, views::CZQBaseView* view);

  charts::CKLineData* Series() const { return m_data; }
  const marketdata::DayRecord& Current() const { return m_current; }
  const marketdata::DayRecord& Previous() const { return m_previous; }
  bool IsDirty() const { return m_dirty != 0; }
  // The page's period (0 without a series).
  int Period() const;
  // The pushes done so far (for the user's eye: the series shows them).
  int PushCount() const { return m_pushes; }

  // Lists a series under its text unless an entry begins with that text; the list stays sorted.
  bool AddSeries(const std::string& text, charts::CKLineData* data);
  void ChooseSeries();
  void StepBack();
  void StepForward();
  void Apply();
  void Spin(int spinId, int delta);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  // 取消 puts back the bars every series held before the dialog's first push into it.
  void OnCancel() override;
  bool OnCommand(std::uint32_t id) override;
  void DoDataExchange(controls::CDataExchange& exchange) override;

 private:
  void ShowBar();
  void OnFieldChanged(int id);
  std::string PartnerText(int id, const std::string& text) const;
  std::string PriceText(std::int32_t price) const;
  std::string PercentText(double value, double reference) const;
  std::string AmountText(double amount) const;
  double AmountFactor() const;
  bool IsWholeAmountMarket() const;
  void Push(const marketdata::DayRecord& bar);
  void SetPreviousEnabled(bool enabled);

  views::CZQBaseView* m_view;
  charts::CKLineData* m_data = nullptr;
  int m_dirty = 0;
  std::int64_t m_currentDate = -1;
  int m_echoId = -1;
  bool m_filling = false;
  int m_pushes = 0;
  marketdata::DayRecord m_current;
  marketdata::DayRecord m_previous;
  CForecastSpin m_spins[6];
  // The real bars of each series the dialog pushed into, as they were before its first push.
  std::vector<std::pair<charts::CKLineData*, std::vector<marketdata::DayRecord>>> m_realBars;
};

// 30071 K线预测 for the active page view of the frame.
bool RunKLineForecast(childframe::CZQChildFrame& frame, std::uint32_t command);

}  // namespace dialogs
