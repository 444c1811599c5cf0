#pragma once
// The cut of the Gann analysis pages: it holds the Gann square or hexagon of the page kind, hands
// it the instrument's previous close as its start price and passes mouse and keys to it. The
// figures themselves come through a maker that their library installs; until then the cut shows
// no figure and ignores input.

#include <functional>
#include <memory>

#include "charts/cuts/CCutBase.h"
#include "charts/model/ChartTipInfo.h"
#include "settings/CurrentStock.h"

namespace charts {

// The id of the tip the cut shows over its figure.
inline constexpr int kGannTipId = 30010;
// The page kinds and the ids of their figures.
inline constexpr int kGannSquareKind = 112;
inline constexpr int kGannHexagonKind = 113;
inline constexpr std::uint32_t kGannSquareId = 30074;
inline constexpr std::uint32_t kGannHexagonId = 30075;
// The display kind of the Gann page and its "参数设置..." command.
inline constexpr int kGannPageKind = 116;
inline constexpr std::uint32_t kGannSettingsCommand = 30080;
// The cell counts a figure keeps within, and the one End goes back to.
inline constexpr int kGannMinCells = 5;
inline constexpr int kGannMaxCells = 20;
inline constexpr int kGannDefaultCells = 10;

// What the cut asks of a Gann figure.
class CGannFigure : public CZQDrawObj {
 public:
  virtual void SetStartPrice(float price) = 0;
  virtual void SetDecimals(int decimals) = 0;
  virtual void SetGannMode(int mode) = 0;
  virtual int CellCount() const = 0;
  virtual void SetCellCount(int count) = 0;
  virtual QPoint DrawOffset() const = 0;
  virtual void SetDrawOffset(QPoint offset) = 0;
  // Recalculates the figure after a change.
  virtual void Recalculate() = 0;
  // One zoom step in (Page Down) or out (Page Up), kept within the cell counts above.
  virtual void ZoomStep(bool in) {
    const int count = CellCount() + (in ? 1 : -1);
    SetCellCount(count < kGannMinCells ? kGannMinCells : (count > kGannMaxCells ? kGannMaxCells : count));
    SetGannMode(0);
    Recalculate();
  }
  // Adds the delta to the offset, or puts it back to (0, 0) with `resetPan`; with `resetZoom` the
  // cell count goes back to the default, and only a changed count is recalculated.
  virtual void MoveBy(QPoint delta, bool resetPan, bool resetZoom) {
    SetDrawOffset(resetPan ? QPoint(0, 0) : DrawOffset() + delta);
    if (resetZoom && CellCount() != kGannDefaultCells) {
      SetCellCount(kGannDefaultCells);
      SetGannMode(0);
      Recalculate();
    }
  }
  // The figure's parameter dialog: whether anything changed (0 without one).
  virtual int ShowSettings() { return 0; }
  // The resource number of the figure's context menu; -1 for none.
  virtual int GetMenuId() const { return -1; }
};

// Makes the figure of a page kind (112 square, 113 hexagon); empty until the figures' library
// installs it.
using GannFigureMakerHook = std::function<std::unique_ptr<CGannFigure>(int kind)>;
void InstallGannFigureMaker(GannFigureMakerHook hook);

class CCutGannAnalysis : public CCutBase {
 public:
  CCutGannAnalysis();
  CCutGannAnalysis(const QRect& rect, views::CZQView* view, const foundation::CStockRecord* stock);
  ~CCutGannAnalysis() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  void SetCodeRecord(const settings::CodeRecord* record);
  // Shows the figure of the page kind, made once per kind and reused after.
  void CreateGannFigure(const foundation::CStockRecord* stock, views::CZQView* view);
  void SetCutRecord(const settings::CodeRecord& record) override { SetCodeRecord(&record); }
  void SetCutStock(const foundation::CStockRecord* stock) override;
  void RequestData() override;
  int OnKeyDown(int key, int flags, views::CZQView* view) override;
  int OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) override;
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnMouseMove(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnLButtonUp(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  // The figure's context menu; -1 without a figure.
  int GetPageMenuId(QPoint point, views::CZQView* view) override;
  // "参数设置..." (30080) opens the figure's parameter dialog.
  int OnMenuCommand(std::uint32_t command) override;
  // Shows the figure's text for the point as the view's tip; the view's answer (0 without a view,
  // a figure or a text).
  int OnMouseOverMarker(std::uint32_t flags, QPoint point, views::CZQView* view) override;
  const ChartTipInfo& TipInfo() const { return m_tipInfo; }
  int GetCommandAt(std::uint32_t flags, QPoint point) override;
  CZQBase* GetInnerObject() override { return m_figure; }
  std::string GetNameAt(QPoint point) const override;
  int RecalcLayout(const QRect& rect, views::CZQView* view, int mode) override;
  // The figure covers the whole cut.
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;

  CGannFigure* Figure() const { return m_figure; }
  // The price unit and decimals the figure was given.
  int PriceUnit() const { return m_priceUnit; }

 private:
  ChartTipInfo m_tipInfo;
  CGannFigure* m_figure = nullptr;
  settings::CodeRecord m_codeRecord;
  int m_priceUnit = 1000;
};

}  // namespace charts
