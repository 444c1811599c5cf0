#pragma once
// CGridHisBuySellOrder: the bid/ask detail of one instrument for one day ("买卖盘明细", page kind
// 104): one row per quote snapshot of the day, each showing the trade of that moment and the five
// best ask and bid levels in four-line cells. The day is the market's current day at first; the
// table's menu moves it a calendar day back or forward (never past the market's day) or to a date
// chosen in CDlgHisBuySellSetDate. On the current day the instrument's live quotes add snapshots.
// Made by class name by the detail table window. User-interface thread only.

#include <QtWidgets/QDateEdit>

#include <string>
#include <utility>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/PackedDate.h"
#include "grids/reports/CGridTrendDetail.h"
#include "grids/reports/DetailHistory.h"

namespace grids {

inline constexpr const char* kBidAskDetailName = "[买卖盘明细]";
// The day commands of the table's menu.
inline constexpr std::uint32_t kCommandPreviousDay = 26234;  // 前一日
inline constexpr std::uint32_t kCommandNextDay = 26235;      // 后一日
inline constexpr std::uint32_t kCommandChooseDay = 26217;    // 选择日期

// The date dialog ("选择日期"): one date picker, 1978 to 2038.
inline constexpr int kSetDateTemplate = 10109;
inline constexpr int kSetDatePicker = 10268;

class CDlgHisBuySellSetDate : public controls::COrvBaseDialog {
  Q_OBJECT

 public:
  explicit CDlgHisBuySellSetDate(QWidget* parent = nullptr);
  ~CDlgHisBuySellSetDate() override;

  foundation::CalendarTime m_date = 0;
  QDateEdit& Picker() { return m_picker; }

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;

 private:
  QDateEdit m_picker;
};

class CGridHisBuySellOrder : public CGridTrendDetail {
  Q_OBJECT

 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  CGridHisBuySellOrder();
  ~CGridHisBuySellOrder() override;

  int CreateTable(const QRect& rect, QWidget* parent, int id);
  void SetCurrentMarket(const settings::CodeRecord& record) override;
  void SetColumnSet(std::string_view name) override;
  // Asks for the chosen day unless the last request already asked for it and its rows are here.
  void RequestData(int first, int count, int mode, int spare) override;
  childframe::RequestBuffer MakeDataRequest(std::int8_t tag, int pageMode, childframe::StockItemList* stockList,
                                            childframe::RequestList* requests) override;
  void OnCommData(const CommEvent& event) override;
  void OnRButtonUp(std::uint32_t flags, QPoint point) override;
  void OnLButtonDblClk(std::uint32_t flags, QPoint point) override;
  // Title rows as every grid draws them; every other cell, the first column's too, through the
  // four-line text painter.
  int DrawCell(charts::CChartDC& dc, const PaintArgs& args) override;
  int DrawTextCell(charts::CChartDC& dc, const PaintArgs& args, const CGridItem& item,
                   const CellHighlightStyle* highlight) override;

  int RecordCount() const override { return static_cast<int>(m_snapshots.size()); }
  int FillRow(int row, int position, int unit, int decimals, std::int32_t reference) override;
  void SortRecords(int fieldId) override;
  void FreeRecords() override;

  // The day commands; false for any other command.
  bool OnWindowCommand(std::uint32_t id);
  // The day items of the table's menu (command 0: a separator), in their order.
  std::vector<std::pair<std::uint32_t, std::string>> DayMenuItems() const;
  // Runs the date dialog on the time; the chosen time, or 0 when it was cancelled. Tests replace it.
  virtual foundation::CalendarTime RunDateDialog(foundation::CalendarTime time);

  // ---- What the answers do (also reached by the tests) ----
  void TakeSnapshots(std::span<const std::byte> answer);
  // A live quote record: true when it added a snapshot.
  bool TakeLiveQuote(std::span<const std::byte> record);

  std::int32_t ChosenDate() const { return m_chosen; }
  // The market's current date (0 without a market table).
  std::int32_t MarketDate() const;
  const std::vector<detail::BidAskSnapshot>& Snapshots() const { return m_snapshots; }
  const std::vector<std::byte>& SavedRequest() const { return m_saved; }
  // The caption of the page's title bar for the chosen day.
  std::string DayCaption() const;

 private:
  void ShowDayTitle();

  std::vector<detail::BidAskSnapshot> m_snapshots;
  std::vector<std::byte> m_saved;
  std::int32_t m_chosen = 0;
  bool m_registered = false;
};

}  // namespace grids
