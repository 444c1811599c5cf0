// The K-line forecast: the date numbers and steps of every period, the nearest bar, and the dialog
// over a series of its own: the new bar after a Friday, the linked fields, apply only when
// changed, and stepping back and forth without a second copy of a bar.

#include <gtest/gtest.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>

#include "charts/kline/CKLineData.h"
#include "dialogs/tools/FutureDlg.h"

namespace {

using namespace dialogs;
namespace fu = future;

class TestPage : public charts::KLinePage {
 public:
  explicit TestPage(int period) : m_period(period) {}
  int PeriodType() const override { return m_period; }
  std::uint32_t DataSourceFlags() const override { return 0; }
  void TakeBars(charts::CKLineData&, std::span<const marketdata::DayRecord>) override {}
  void InvalidatePage() override {}

 private:
  int m_period;
};

marketdata::DayRecord Bar(std::uint32_t date, std::int32_t open, std::int32_t high, std::int32_t low, std::int32_t close,
                          std::uint32_t volume, std::int32_t amount) {
  marketdata::DayRecord bar;
  bar.date = date;
  bar.open = open;
  bar.high = high;
  bar.low = low;
  bar.close = close;
  bar.volume = volume;
  bar.amount = amount;
  return bar;
}

TEST(ForecastDates, NumbersTextsAndNextBarsOfEveryPeriod) {
  charts::CalendarStep friday{2024, 6, 0, 14, 11, 25};
  EXPECT_EQ(PeriodDateNumber(2, friday), 3406141125LL);
  EXPECT_EQ(PeriodDateNumber(6, friday), 20240614);
  EXPECT_EQ(PeriodDateNumber(0, friday), 0);
  EXPECT_EQ(FormatPeriodDate(6, 20240614), "2024年6月14日");
  EXPECT_EQ(FormatPeriodDate(2, 3406141125LL), "2024/6/14 11:25");
  EXPECT_EQ(FormatPeriodDate(10, 20240614), "");

  const struct {
    int period;
    std::int64_t from;
    std::int64_t next;
  } steps[] = {
      {6, 20240614, 20240617},           // a Friday's next day is Monday
      {6, 20240613, 20240614},           // Thursday to Friday
      {9, 20231231, 20240101},           // into the next year
      {6, 20240228, 20240229},           // a leap day
      {7, 20240607, 20240614},           // a week
      {8, 20240131, 20240231},           // a month, the day kept
      {8, 20241215, 20250115},
      {2, 3406141125LL, 3406141300LL},   // 5 minutes: the morning's last bar to the afternoon
      {2, 3406141500LL, 3406170935LL},   // the day's last bar to Monday's first
      {2, 3406141330LL, 3406141335LL},
      {1, 3406141459LL, 3406170931LL},
      {5, 3406141030LL, 3406141300LL},
      {4, 3406131430LL, 3406131500LL},
      {0, 20240614, 0},
  };
  for (const auto& s : steps) EXPECT_EQ(NextPeriodDate(s.period, s.from), s.next) << s.period << " " << s.from;
}

class Forecast : public testing::Test {
 protected:
  void SetUp() override {
    data.Init(&page, 0, &code);
    const marketdata::DayRecord bars[] = {Bar(20240612, 9, 9, 9, 9, 800, 4000), Bar(20240613, 9, 10, 8, 10, 1000, 5000),
                                          Bar(20240614, 10, 11, 9, 10, 1000, 5000)};
    for (const auto& bar : bars) ASSERT_TRUE(data.AppendBar(bar));
  }
  void Open(CFutureDlg& dialog) {
    ASSERT_TRUE(dialog.Create(kFutureTemplate));
    ASSERT_TRUE(dialog.AddSeries("浦发银行/PFYH : 600000", &data));
    ASSERT_FALSE(dialog.AddSeries("浦发银行", &data));  // an entry begins with it already
    qobject_cast<QComboBox*>(dialog.GetDlgItem(fu::kSeries))->setCurrentIndex(0);
    dialog.ChooseSeries();
  }
  static void Click(CFutureDlg& dialog, int id) { qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id))->click(); }

  TestPage page{6};
  foundation::StockCode code{0x1101, "600000"};
  charts::CKLineData data;
};

TEST_F(Forecast, FindsTheNearestBar) {
  const struct {
    std::int64_t date;
    int index;
  } cases[] = {{20240613, 1}, {20240101, 0}, {20240630, 2}, {20240612, 0}, {20240614, 2}};
  for (const auto& c : cases) EXPECT_EQ(CFutureDlg::FindNearestBar(&data, c.date), c.index) << c.date;
  charts::CKLineData orphan;
  EXPECT_EQ(CFutureDlg::FindNearestBar(&orphan, 20240613), -1);
  EXPECT_EQ(CFutureDlg::FindNearestBar(nullptr, 20240613), -1);
}

TEST_F(Forecast, TheNextDayAfterAFridayIsAFlatMondayBar) {
  CFutureDlg dialog(nullptr);
  Open(dialog);
  EXPECT_EQ(dialog.GetDlgItemText(fu::kDate), "2024年6月14日");
  EXPECT_EQ(dialog.GetDlgItemText(fu::kClose), " 10.00");
  EXPECT_EQ(dialog.GetDlgItemText(fu::kHighPercent), "+10.00");
  EXPECT_EQ(dialog.GetDlgItemText(fu::kAmount), "500");
  EXPECT_EQ(dialog.GetDlgItemText(fu::kAmountUnit), "万");
  EXPECT_FALSE(dialog.IsDirty());

  Click(dialog, fu::kNext);
  ASSERT_EQ(data.Count(), 4);
  const marketdata::DayRecord& monday = data.Bars().back();
  EXPECT_EQ(monday.date, 20240617u);
  EXPECT_EQ(monday.open, 10);
  EXPECT_EQ(monday.high, 10);
  EXPECT_EQ(monday.low, 10);
  EXPECT_EQ(monday.close, 10);
  EXPECT_EQ(dialog.GetDlgItemText(fu::kDate), "2024年6月17日");
  for (const int id : {fu::kOpenPercent, fu::kClosePercent, fu::kHighPercent, fu::kLowPercent, fu::kVolumePercent,
                       fu::kAmountPercent}) {
    EXPECT_EQ(dialog.GetDlgItemText(id), "0.00") << id;
  }
  EXPECT_EQ(dialog.PushCount(), 1);
}

TEST_F(Forecast, LinkedFieldsApplyOnlyWhenChanged) {
  CFutureDlg dialog(nullptr);
  Open(dialog);
  Click(dialog, fu::kNext);
  dialog.SetDlgItemText(fu::kClosePercent, "+10");
  EXPECT_EQ(dialog.GetDlgItemText(fu::kClose), " 11.00");
  dialog.SetDlgItemText(fu::kHigh, "12");
  EXPECT_EQ(dialog.GetDlgItemText(fu::kHighPercent), "+20.00");
  dialog.SetDlgItemText(fu::kLowPercent, "-10");
  EXPECT_EQ(dialog.GetDlgItemText(fu::kLow), " 9.00");
  dialog.SetDlgItemText(fu::kVolume, "1500");
  EXPECT_EQ(dialog.GetDlgItemText(fu::kVolumePercent), "+50.00");
  dialog.SetDlgItemText(fu::kAmountPercent, "+100");
  EXPECT_EQ(dialog.GetDlgItemText(fu::kAmount), "1000");
  // A spin steps the shown percentage by 0.1 with its decimals, and the value follows.
  dialog.Spin(fu::kFirstSpin + 4, -1);
  EXPECT_EQ(dialog.GetDlgItemText(fu::kVolumePercent), "49.90");
  EXPECT_EQ(dialog.GetDlgItemText(fu::kVolume), "1499");

  const int pushes = dialog.PushCount();
  Click(dialog, fu::kApply);
  EXPECT_EQ(dialog.PushCount(), pushes + 1);
  Click(dialog, fu::kApply);
  EXPECT_EQ(dialog.PushCount(), pushes + 1);  // nothing changed since
  ASSERT_EQ(data.Count(), 4);                 // the Monday bar replaced, not a second one
  const marketdata::DayRecord& monday = data.Bars().back();
  EXPECT_EQ(monday.close, 11);
  EXPECT_EQ(monday.high, 12);
  EXPECT_EQ(monday.low, 9);
  EXPECT_EQ(monday.volume, 1499u);
  EXPECT_EQ(monday.amount, 10000);
}

TEST_F(Forecast, SteppingBackThenForwardAddsNoCopy) {
  const std::int32_t realClose = data.Bars()[1].close;
  CFutureDlg dialog(nullptr);
  Open(dialog);
  Click(dialog, fu::kNext);
  ASSERT_EQ(data.Count(), 4);
  Click(dialog, fu::kPrevious);
  EXPECT_EQ(dialog.GetDlgItemText(fu::kDate), "2024年6月14日");
  Click(dialog, fu::kPrevious);
  EXPECT_EQ(dialog.GetDlgItemText(fu::kDate), "2024年6月13日");
  // A change to a stored bar is put where the bar stands.
  dialog.SetDlgItemText(fu::kClose, "8");
  Click(dialog, fu::kApply);
  ASSERT_EQ(data.Count(), 4);
  EXPECT_EQ(data.Bars()[1].close, 8);
  Click(dialog, fu::kNext);
  EXPECT_EQ(dialog.GetDlgItemText(fu::kDate), "2024年6月14日");
  Click(dialog, fu::kNext);
  EXPECT_EQ(dialog.GetDlgItemText(fu::kDate), "2024年6月17日");
  EXPECT_EQ(data.Count(), 4);  // the fault appended the shown bar again at every step
  Click(dialog, fu::kNext);
  EXPECT_EQ(dialog.GetDlgItemText(fu::kDate), "2024年6月18日");
  EXPECT_EQ(data.Count(), 5);
  // 取消 left the invented bars in the chart and the changed bar overwritten: it puts the real
  // bars back.
  Click(dialog, controls::kIdCancel);
  EXPECT_EQ(data.Count(), 3);
  EXPECT_EQ(data.Bars()[1].close, realClose);
}

TEST_F(Forecast, AnEmptySeriesStartsFromAnEmptyBarOfToday) {
  charts::CKLineData empty;
  empty.Init(&page, 1, &code);
  CFutureDlg dialog(nullptr);
  ASSERT_TRUE(dialog.Create(kFutureTemplate));
  dialog.AddSeries("600000", &empty);
  qobject_cast<QComboBox*>(dialog.GetDlgItem(fu::kSeries))->setCurrentIndex(0);
  dialog.ChooseSeries();
  ASSERT_EQ(empty.Count(), 1);
  const QDate today = QDate::currentDate();
  EXPECT_EQ(empty.Bars()[0].date, static_cast<std::uint32_t>(today.year() * 10000 + today.month() * 100 + today.day()));
  EXPECT_EQ(empty.Bars()[0].close, 0);
  // Percentages of nothing leave the value alone.
  dialog.SetDlgItemText(fu::kClosePercent, "+5");
  EXPECT_EQ(dialog.GetDlgItemText(fu::kClose), dialog.GetDlgItemText(fu::kOpen));
}

}  // namespace
