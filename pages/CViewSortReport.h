#pragma once
// CViewSortReport: the page of one ranking. One ranking table fills the page; the page asks the
// quote server for the rows in view of that ranking (0x020D: kind, market, period and the first
// index), hands the answer to its table and asks again 5 s after each answer while it is shown.
// Its record keeps the ranking word (kind and period) and the market.

#include <memory>
#include <vector>

#include <QtCore/QPointer>

#include "pages/COrvGridTableSpe.h"
#include "pages/CViewCutPage.h"

namespace pages {

inline constexpr const char* kSortReportPageClass = "CViewSortReport";
// The refresh timer of a ranking page, and its interval.
inline constexpr platform::TimerId kRankingRefreshTimer = 0x5254;
inline constexpr int kRankingRefreshMs = 5000;
// The batch flags of the N-minute request.
inline constexpr std::uint32_t kSortReportBatchFlags = 0x1802;

class CViewSortReport : public CViewCutPage, public CRankingTableOwner {
  Q_OBJECT
 public:
  explicit CViewSortReport(QWidget* parent = nullptr);
  ~CViewSortReport() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // Makes the table once (the kind of the record's ranking word); false when it is there already
  // or cannot be made.
  bool CreateReportTable(const settings::CodeRecord& record);
  COrvGridTableSpe* Table() const { return m_table.data(); }
  void LayoutTable();

  // The 0x020D request of the rows in view; empty without a table or a kind.
  virtual std::vector<std::byte> BuildRankingRequest(std::int8_t tag) const;
  void RequestData() override;
  int CollectRequests(std::int8_t tag, int mode, childframe::StockItemList& items) override;
  childframe::RequestBuffer BuildRequest(std::int8_t tag, int mode, childframe::StockItemList& items) override;
  int OnPageCommData(platform::WParam wParam, const CommEvent* event) override;
  const foundation::CStockRecord* GetCurrentStock() override;
  std::string GetPageTitle() const override { return " "; }
  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value, bool forceIntraday) override;
  bool IsRefreshArmed() const { return m_refreshArmed; }

  // CRankingTableOwner
  bool IsRankingPage() const override { return true; }
  settings::CodeRecord& RankingRecord() override { return KeyRecord(); }
  void ResetRankingTable() override;
  void RequestRankingData() override { RequestData(); }

 protected:
  // Restarts the 5-second refresh after an answer.
  void ArmRankingRefresh();
  // Answers come to the page itself: inside an analysis unit the page frame does not reach it.
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnTimer(platform::TimerId id) override;
  void OnSize(int width, int height) override;
  void OnDestroy() override;

 private:
  QPointer<COrvGridTableSpe> m_table;
  std::vector<const foundation::CStockRecord*> m_stocks;
  bool m_refreshArmed = false;
};

// Registers the ranking pages' classes (the sort report page, the multi-chart page, the pane page
// and the category home view of its panes).
void RegisterRankingPageViews();

}  // namespace pages
