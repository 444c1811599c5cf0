#pragma once
// COrvGridTableSpe: the table of the ranking pages. It shows one ranked list (the kind of the
// ranking-kind table it holds) in three columns, 名称, 现价 and the value, under a title bar that
// it draws itself: the kind's title, the sort icon that opens the list of kinds and, on a ranking
// page, the 周期 and 市场 boxes. It never asks the server on its own: its page sends the requests
// and hands each answer to one of its fill operations; its own answer entry ignores answers.

#include <QtCore/QPointer>
#include <QtCore/QRect>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "grids/framework/CZQGridTable.h"
#include "pages/RankingData.h"

class QMenu;

namespace settings {
struct CodeRecord;
}

namespace pages {

// What a ranking table needs of the page that hosts it.
class CRankingTableOwner {
 public:
  virtual ~CRankingTableOwner() = default;
  // A ranking page draws the period and market boxes and pages through the ranking by scrolling.
  virtual bool IsRankingPage() const = 0;
  virtual bool IsBlockRankingPage() const { return false; }
  // The page's record: the ranking word in its flags, the market type in its code.
  virtual settings::CodeRecord& RankingRecord() = 0;
  // Empties the table's rows.
  virtual void ResetRankingTable() = 0;
  virtual void RequestRankingData() = 0;
};

inline constexpr const char* kRankingTableClass = "COrvGridTableSpe";
inline constexpr const char* kRankingTableSection = "[综合排名报表]";
inline constexpr int kRankingRowHeight = 21;
// The value column's field (金额) and the two other columns.
inline constexpr int kRankingValueField = 10067;
inline constexpr int kRankingPriceField = 10049;
inline constexpr int kRankingNameField = 10047;
// The context menu of the rows and the first command of its sector list.
inline constexpr int kRankingContextMenu = 26030;
inline constexpr std::uint32_t kRankingFirstSectorCommand = 26258;
inline constexpr int kRankingMaxSectors = 243;

class COrvGridTableSpe : public grids::CZQGridTable {
  Q_OBJECT

 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  COrvGridTableSpe();
  ~COrvGridTableSpe() override;

  // Makes the child window in the parent (row height 21, the fixed style, no scroll bars).
  bool CreateTable(const QRect& rect, QWidget* parent);

  // Takes the copy; null keeps the kind there is.
  void SetRankingKind(std::unique_ptr<RankingKind> kind);
  const RankingKind* GetRankingKind() const { return m_kind.get(); }
  void SetOwnerPage(CRankingTableOwner* owner) { m_owner = owner; }
  CRankingTableOwner* OwnerPage() const { return m_owner; }
  int FirstRankingIndex() const { return m_firstIndex; }
  const QRect& TitleRect() const { return m_titleRect; }
  const QRect& PeriodRect() const { return m_periodRect; }
  const QRect& MarketRect() const { return m_marketRect; }

  // The three columns, whatever the name.
  void SetColumnSet(std::string_view name) override;
  // Initialises the columns with one fixed row, then the rows of the stocks given.
  bool InitRankingTable();
  // Appends the stocks to the rows (the column widths stretched to the table).
  void SetStockArray(const std::vector<const foundation::CStockRecord*>& stocks);
  void RebuildRows() override;
  // The stock of every data row in row order; the array's size.
  int CollectRankingStocks(std::vector<const foundation::CStockRecord*>& out) const;

  // The comprehensive request (36 bytes) for the market; empty without a kind.
  std::vector<std::byte> MakeRankingRequest(std::int8_t tag, std::uint16_t marketType) const;
  // The rows from an N-minute answer or one kind's block of a comprehensive answer; nothing
  // without a kind or for an answer of another kind.
  void FillMinuteRanking(const RankingAnswer& answer, int kindIndex);
  void FillRankingBlock(const RankingAnswer& block, int kindIndex);
  // Renames the kind after an N-minute answer.
  void UpdateRankingTitle(const RankingAnswer& answer);

  // Focus from another table of the grid (key 0, VK_UP or VK_DOWN); true when it moved here.
  bool TakeFocusFrom(grids::CZQGridTable* previous, std::uint32_t key);
  // The first visible data row's ranking index as a ranking page pages by it (-1 without rows).
  int FirstVisibleRankingIndex() const;

  // The title bar's menus, with their choices carried out; 0 when closed.
  std::uint32_t RunKindMenu(QPoint screen);
  std::uint32_t RunMarketMenu(QPoint screen);
  std::uint32_t RunPeriodMenu(QPoint screen);
  void ShowContextMenu(QPoint screen);

  // Title bar and cells.
  bool HasTitleRow() const override { return true; }
  bool DrawTitleRow(charts::CChartDC& dc, int left, int top, int right, int bottom, const QFont& font) override;
  int GetDefaultRowHeight() const override { return kRankingRowHeight; }
  bool ShowVertScrollBar() const override { return false; }
  bool ShowHorzScrollBar() const override { return false; }
  void ApplyGridLineStyle(bool reload) override;
  grids::CGridCellRange GetVisibleNonFixedCellRange(grids::GridRect* rect = nullptr) const override;

  void OnLButtonDown(std::uint32_t flags, QPoint point) override;
  void OnContextMenu(QPoint screenPoint) override;
  // The right button on a ranking's rows opens the ranking's own menu.
  void OnRButtonUp(std::uint32_t flags, QPoint point) override;
  int OnTableKey(std::uint32_t key) override;
  void OnCommData(const CommEvent& event) override {}
  void RequestData(int first, int count, int mode, int spare) override;

 private:
  // The common part of both fills.
  void FillRows(const RankingAnswer& answer, int start, int kindIndex, bool cutToFound);
  void FillRowCells(int row, const foundation::CStockRecord& stock, const RankingRecord& record, int kindIndex);
  void ResetAndRequest();

  std::unique_ptr<RankingKind> m_kind;
  int m_valueField = kRankingValueField;
  QRect m_marketRect;
  QRect m_periodRect;
  QRect m_titleRect;
  int m_firstIndex = 0;
  // The first index last asked for: a server that answers another index (its ranking is
  // shorter) is not asked again for the same rows on every paint.
  int m_askedIndex = -1;
  CRankingTableOwner* m_owner = nullptr;
};

}  // namespace pages
