#pragma once
// The right-hand panels of an index page, which the right-hand panel manager shows by its panel
// kind: kind 5 the index trend panel (title, index information and a small intraday chart that a
// double click enlarges over the information), kind 6 the index detail panel (title strip, index
// information and the list of the index's members), kinds 7 and 9 the same detail panel whose
// title opens the multi-stock page. The panels keep their own copy of the page's instrument and
// save nothing with the page.

#include <memory>
#include <string>

#include "charts/cuts/CCutBase.h"
#include "foundation/CStockRecord.h"

namespace charts {

class CCutStockTrend;
class CDrawRIndexInfo;
class CDrawRStockTitle;
class CDrawRTickDetail;
class CDrawTitle;

// The command of the multi-stock page "多股票组合" that a click on a title runs.
inline constexpr int kMultiStockPageCommand = 29856;
// A click this far left of the title still counts as one on it.
inline constexpr int kTitleClickSlack = 10;

class CCutRIndexTrend : public CCutBase {
 public:
  // Without an instrument the panel has no panes.
  CCutRIndexTrend(const QRect& rect, const foundation::CStockRecord* stock, views::CZQView* view);
  ~CCutRIndexTrend() override;

  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  // The small chart's own panes reach the view with the panel's.
  int AttachToView(views::CZQView* view, bool registerObject) override;
  // The title, then the information table over the small chart (or the chart alone, enlarged).
  int RecalcLayout(const QRect& rect, views::CZQView* view, int mode) override;
  // A click on the title opens the multi-stock page: 1; elsewhere 0.
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  // A double click enlarges the small chart over the information table, the next one restores it.
  int OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnSetCursor(int flag, QPoint point) override;
  int OnKeyDown(int key, int flags, views::CZQView* view) override { return 0; }
  void RequestData() override {}
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList& items) override;
  // New code tables were built: the panel's copy of the index and its tables' take the index's
  // new previous close; the small chart is left to the page's request.
  void OnCodeTablesBuilt() override;
  // The same instrument again changes nothing.
  void SetCutStock(const foundation::CStockRecord* stock) override;
  // The index the panel shows: the manager compares it with the chart's to tell a new index.
  const foundation::CStockRecord* GetStockRecord() const override { return m_copy.get(); }
  std::string GetNameAt(QPoint point) const override;
  bool Serialize(platform::Archive& archive) override { return true; }

  CDrawRStockTitle* TitleTable() const { return m_title; }
  CDrawRIndexInfo* InfoTable() const { return m_info; }
  CCutStockTrend* TrendChart() const { return m_trend; }
  bool IsEnlarged() const { return m_enlarged; }
  // How many times the tables were handed an instrument (the first one at construction).
  int StockChanges() const { return m_stockChanges; }

 private:
  bool InTitle(QPoint point) const;

  CDrawRStockTitle* m_title = nullptr;
  CDrawRIndexInfo* m_info = nullptr;
  CCutStockTrend* m_trend = nullptr;
  std::unique_ptr<foundation::CStockRecord> m_copy;
  bool m_enlarged = false;
  int m_stockChanges = 0;
};

class CCutRIndexDetail : public CCutBase {
 public:
  CCutRIndexDetail(const QRect& rect, const foundation::CStockRecord* stock, views::CZQView* view);
  ~CCutRIndexDetail() override;

  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  int RecalcLayout(const QRect& rect, views::CZQView* view, int mode) override;
  // The first form ignores a click on its title.
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override { return 0; }
  // A double click changes nothing and reaches no pane.
  int OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) override { return 0; }
  int OnSetCursor(int flag, QPoint point) override;
  int OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) override;
  int OnMouseWheel(std::uint32_t flags, int delta, int x, int y, views::CZQView* view);
  void RequestData() override {}
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList& items) override;
  // New code tables were built: the panel's copy of the index and its tables' take the index's
  // new previous close.
  void OnCodeTablesBuilt() override;
  // Every instrument, the same one too, resets the tables.
  void SetCutStock(const foundation::CStockRecord* stock) override;
  // The index the panel shows: the manager compares it with the chart's to tell a new index.
  const foundation::CStockRecord* GetStockRecord() const override { return m_copy.get(); }
  std::string GetNameAt(QPoint point) const override;
  bool Serialize(platform::Archive& archive) override { return true; }

  CDrawTitle* TitleStrip() const { return m_strip; }
  CDrawRIndexInfo* InfoTable() const { return m_info; }
  CDrawRTickDetail* DetailList() const { return m_detail; }
  int TitleHeight() const { return m_titleHeight; }
  int StockChanges() const { return m_stockChanges; }

 protected:
  bool InTitle(QPoint point) const;

 private:
  CDrawTitle* m_strip = nullptr;
  int m_titleHeight = 0;
  CDrawRIndexInfo* m_info = nullptr;
  CDrawRTickDetail* m_detail = nullptr;
  std::unique_ptr<foundation::CStockRecord> m_copy;
  int m_stockChanges = 0;
};

// The detail panel of kinds 7 and 9: a click on its title opens the multi-stock page.
class CCutRIndexDetail2 : public CCutRIndexDetail {
 public:
  using CCutRIndexDetail::CCutRIndexDetail;
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override;
};

// The panel of a kind (5, 6, 7 or 9) for the right-hand panel manager; null for other kinds.
std::unique_ptr<CCutBase> MakeIndexPanel(int kind, const foundation::CStockRecord* stock, views::CZQView* view);

}  // namespace charts
