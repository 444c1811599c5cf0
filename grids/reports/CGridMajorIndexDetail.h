#pragma once
// CGridMajorIndexDetail: the minute detail of a market index for the day ("大盘一分钟成交明细",
// page kind 102, or every five minutes, "大盘五分钟成交明细", kind 103): the index value, its
// change, the rising and falling stocks, and the cumulative and per-row amount and volume. The day's
// traded minutes come once with the minute answer; the index's live quotes add a row per minute
// (per five minutes) after it. Made by class name by the detail table window. User-interface
// thread only.

#include <vector>

#include "grids/reports/CGridTableDetailBase.h"
#include "grids/reports/DetailHistory.h"

namespace grids {

inline constexpr const char* kIndexMinuteDetailName = "[大盘-一分钟成交明细]";
inline constexpr const char* kIndexFiveMinuteDetailName = "[大盘-五分钟成交明细]";

class CGridMajorIndexDetail : public CGridTableDetailBase {
  Q_OBJECT

 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  explicit CGridMajorIndexDetail(QWidget* host = nullptr);
  ~CGridMajorIndexDetail() override;

  int CreateTable(const QRect& rect, QWidget* parent, int id);
  void SetCurrentMarket(const settings::CodeRecord& record) override;
  void SetColumnSet(std::string_view name) override;
  childframe::RequestBuffer MakeDataRequest(std::int8_t tag, int pageMode, childframe::StockItemList* stockList,
                                            childframe::RequestList* requests) override;
  void OnCommData(const CommEvent& event) override;
  std::string GetPrintTitle() const override { return {}; }

  int RecordCount() const override { return static_cast<int>(m_rows.size()); }
  int FillRow(int row, int position, int unit, int decimals, std::int32_t reference) override;
  void SortRecords(int fieldId) override;

  // ---- What the answers do (also reached by the tests) ----
  void TakeMinuteAnswer(std::span<const std::byte> answer);
  // A live quote record of the index: true when it added a row.
  bool TakeQuote(std::span<const std::byte> record);

  bool FiveMinutes() const { return GetCurrentMarket().kind == 103; }
  const std::vector<detail::IndexDetailRow>& Rows() const { return m_rows; }

 private:
  std::vector<detail::IndexDetailRow> m_rows;
  detail::IndexMinuteRecord m_latest;
};

}  // namespace grids
