#pragma once
// CGridTechDetail: the bar detail beside the K-line chart ("日线成交明细", F1): one row per bar of
// the chart's period, oldest first, with date, change, open, high, low, close and volume (and the
// five-bar averages 5价 and 5量 for a column set that has them). The newest bars come first; paging
// back towards the oldest rows asks for older ones, and the page the user was on stays in view when
// they arrive. The base bars of the answers are composed into the period without ex-rights
// adjustment. Made by class name by the detail table window. User-interface thread only.

#include <vector>

#include "grids/reports/CGridTableDetailBase.h"
#include "grids/reports/DetailHistory.h"

namespace grids {

inline constexpr const char* kTechDetailName = "[F1日线成交明细]";

class CGridTechDetail : public CGridTableDetailBase {
  Q_OBJECT

 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  explicit CGridTechDetail(QWidget* host = nullptr);
  ~CGridTechDetail() override;

  int CreateTable(const QRect& rect, QWidget* parent, int id);
  void SetCurrentMarket(const settings::CodeRecord& record) override;
  void SetColumnSet(std::string_view name) override;
  childframe::RequestBuffer MakeDataRequest(std::int8_t tag, int pageMode, childframe::StockItemList* stockList,
                                            childframe::RequestList* requests) override;
  void OnCommData(const CommEvent& event) override;
  std::string GetPrintTitle() const override { return {}; }
  // Page keys: Page Up towards page 1 or 0 and Home ask for older bars.
  void OnPagedKey(int key) override;
  // After the rows moved: older bars are asked for when paging back called for them.
  void OnRowsScrolled(int, int) override;

  int RecordCount() const override { return static_cast<int>(m_shown.size()); }
  int FillRow(int row, int position, int unit, int decimals, std::int32_t reference) override;
  void SortRecords(int fieldId) override;

  // ---- What the answers do (also reached by the tests) ----
  // The bars of an answer merged in; fromLocal: the answer came from the local store.
  void TakeBars(std::span<const marketdata::DayRecord> bars, bool fromLocal);

  const std::vector<detail::DetailBar>& Shown() const { return m_shown; }
  const std::vector<marketdata::DayRecord>& Received() const { return m_received; }
  const detail::BarRequest& Body() const { return m_body; }
  int Period() const { return m_period; }
  int KeptPosition() const { return m_kept; }
  bool WantsMoreHistory() const { return m_moreHistory; }

 private:
  // The paged rows for the shown bars: the last page, or the page of the kept position.
  void RebuildBarRows();

  detail::BarRequest m_body;
  int m_period = 6;
  std::string m_periodName;
  std::vector<marketdata::DayRecord> m_received;
  std::vector<detail::DetailBar> m_shown;
  marketdata::CBarCompressor m_compressor;
  bool m_moreHistory = true;
  int m_kept = -1;
};

}  // namespace grids
