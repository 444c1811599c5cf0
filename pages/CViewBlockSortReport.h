#pragma once
// CViewBlockSortReport: the linked-sector page (插入内容 → 排名报价表 → 联动板块). One ranking table
// ranks the members of one sector index; the page asks the quote server for the rows in view
// (0x020E: the sector's code, the kind, the first index and the rows that fit), hands each answer
// to the table and asks again 5 s after each answer while it is shown. It takes only sector-index
// instruments: an ordinary instrument passed by a linked unit leaves it as it is. When a new sector
// index was taken, its first answer names the table's chosen member to the linked units.

#include <cstdint>
#include <vector>

#include "pages/CViewSortReport.h"

namespace pages {

inline constexpr const char* kBlockSortReportPageClass = "CViewBlockSortReport";
// The page kind of the linked-sector page's record.
inline constexpr std::int32_t kBlockSortReportKind = 320;

// A market type of stock class with an exchange and sub-type 14.
bool IsSectorIndexType(foundation::MarketType type);

class CViewBlockSortReport : public CViewSortReport {
  Q_OBJECT
 public:
  explicit CViewBlockSortReport(QWidget* parent = nullptr);
  ~CViewBlockSortReport() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // The 0x020E request of the rows in view; empty without a table, a kind or a sector index.
  std::vector<std::byte> BuildRankingRequest(std::int8_t tag) const override;
  int OnPageCommData(platform::WParam wParam, const CommEvent* event) override;
  // A sector index: taken into the record and asked for at once (true); anything else: false and
  // nothing changes.
  bool ChangeStock(const foundation::CStockRecord* stock, std::uint32_t flags,
                   const std::vector<foundation::CStockRecord*>* codes) override;
  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value, bool forceIntraday) override;
  bool IsStockChanged() const { return m_stockChanged; }

  // CRankingTableOwner
  bool IsRankingPage() const override { return false; }
  bool IsBlockRankingPage() const override { return true; }

 private:
  // The chosen member of a new sector's first answer goes to the linked units.
  void PassChosenMember();

  bool m_stockChanged = false;
};

}  // namespace pages
