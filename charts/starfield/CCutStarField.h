#pragma once
// The cut of the star-field page ("星空图"): the category whose stocks it shows (a stock category,
// a named sector or a list of codes), its member stocks, one star per stock, the choice of the x
// and y quantities kept in the application profile, a cross cursor with value labels on both
// axes, and the chart that paints the stars. It asks the server for the two quantities, rebuilds
// the stars from the answer, refills single stars from pushed rows, selects a star (which the page
// then follows) and exports its stars as a text file.
//
// The cross cursor is drawn over the view's back buffer: moving it repaints from the back buffer
// only the strips under the old and the new lines and labels.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "charts/cuts/CCutBase.h"
#include "charts/figures/CDragObjManager.h"
#include "charts/starfield/CDrawTStarField.h"
#include "charts/starfield/StarFieldData.h"

class QMenu;

namespace charts {

// The caption of a quantity: the caption of its report column, "无" for a field no column has.
std::string StarFieldCaption(int field);
// The captions come from the report column table of the grids, a layer above the charts: the
// start-up installs its reader. Without it every quantity reads "无".
using StarFieldCaptionHook = std::function<std::string(int field)>;
void InstallStarFieldCaptions(StarFieldCaptionHook hook);

// The context menu of the chart and its commands.
inline constexpr int kStarFieldMenuId = 26039;
inline constexpr std::uint32_t kStarXFirst = 29190;
inline constexpr std::uint32_t kStarXLast = 29209;
inline constexpr std::uint32_t kStarYFirst = 29211;
inline constexpr std::uint32_t kStarYLast = 29230;
inline constexpr std::uint32_t kStarPriceField = 29179;
inline constexpr std::uint32_t kStarChangeField = 29180;
// "参数设置...": the dialog that chooses the fields the two axis menus offer.
inline constexpr std::uint32_t kStarAxisSettings = 29232;
// The axis dialog, run over the chart's window; true on OK. Installed by the settings dialogs at
// start-up; without it the command says "「参数设置」暂不可用".
using StarAxisDialogHook = std::function<bool(QWidget* parent)>;
void InstallStarAxisDialog(StarAxisDialogHook hook);
// The profile sections of the two axes and their key of the current field.
inline constexpr const char* kStarXSection = "星空图X";
inline constexpr const char* kStarYSection = "星空图Y";
inline constexpr const char* kStarCurrentKey = "Current";
// The view's data tip.
inline constexpr int kStarTipId = 30010;
// A view notification whose record has this kind carries a stock: the cut selects its star.
inline constexpr std::int32_t kNoticeStock = 13;
struct StarViewNotice {
  std::int32_t kind = 0;
  const foundation::CStockRecord* stock = nullptr;
};

class CCutStarField : public CCutBase {
 public:
  // Made by class name: no chart, and the operations that need one do nothing.
  CCutStarField();
  CCutStarField(const QRect& rect, views::CZQView* view, const settings::CodeRecord* record);
  ~CCutStarField() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // The axis fields from the profile, the default field lists written where a section holds at
  // most one key, the name, the tip and the members emptied.
  void Init();
  void CreateChart(views::CZQView* view);
  // Switches to the record's category (the view's record for null): the members, the selected
  // star, the category name; 0, also without a view or a record.
  int SetCodeRecord(const settings::CodeRecord* record);
  void SetCutRecord(const settings::CodeRecord& record) override;
  // The page's stock changes: the cut keeps it as its current stock.
  void SetCutStock(const foundation::CStockRecord* stock) override;

  const std::vector<StarRecord>& Stars() const { return m_stars; }
  const std::vector<const foundation::CStockRecord*>& Members() const { return m_members; }
  int XField() const { return m_xField; }
  int YField() const { return m_yField; }
  CDrawTStarField* Chart() const { return m_chart; }
  const settings::CodeRecord& CurrentRecord() const { return m_record; }
  std::string GetCategoryName() const;

  // Marks the star (the stock's when index is -1) selected and makes its stock the cut's and the
  // page's current stock, asking for its quote.
  void SelectStar(const foundation::CStockRecord* stock, int index = -1);
  // The stars of the members, filled from the answer's quotes (only stocks that are neither
  // indexes nor other non-stock codes) or, without quotes, from the members alone; sorted by x.
  void BuildStars(const std::vector<StarQuote>* quotes);
  // Replaces the stars and the members with the stars' stocks, sorted by x.
  void SetStars(std::vector<StarRecord> stars);

  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList& items) override;
  void RequestData() override;
  void OnCommData(const CommEvent* event, views::CZQView* view) override;

  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  int RecalcLayout(const QRect& rect, views::CZQView* view, int mode) override;
  int HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) override;
  void OnHandleDoubleClick(int handle, views::CZQView* view) override;
  int OnMouseMove(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override { return 0; }
  int OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) override;
  int OnKeyDown(int key, int flags, views::CZQView* view) override;
  int OnMouseOverMarker(std::uint32_t flags, QPoint point, views::CZQView* view) override;
  // kStarFieldMenuId inside the chart's drawing area, else -1.
  int GetContextMenuId(QPoint point) const;
  int OnContextMenu(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  // The menu of the chart: the x and y lists of the profile with their marks, and the two kinds.
  void FillMenu(QMenu& menu) const;
  int OnMenuCommand(std::uint32_t command) override;
  int OnViewNotify(int code, std::intptr_t data) override;
  // Kind 2 saves the picture; any other writes the stars as text (GBK), whole: 1, or -1 when
  // there is nothing to write ("没有任何星空图数据") or the file cannot be written.
  int SaveDataAsText(const std::string& fileName, int kind, platform::Window* window = nullptr) override;
  // The text the export writes, at the given time text.
  std::string ExportText(const std::string& timeText) const;

  void DrawDirect(QPainter& painter, const QRect& rect) override;
  void OnDraw(CChartDC& dc, const QRect& rect) override {}
  QPoint CrossPoint() const { return m_cross; }
  const StarTipInfo& TipInfo() const { return m_tip; }
  const QRect& XLabelRect() const { return m_xLabel; }
  const QRect& YLabelRect() const { return m_yLabel; }
  // Moves the cross cursor, restoring from the back buffer what the old one covered.
  void MoveCrossCursor(QPoint point, views::CZQView* view);

 private:
  void ReadMembers();
  void PlaceLabels(QPoint point);
  // The scale over the stars again, and the cross cursor's labels on it.
  void RecomputeScale();
  std::vector<QRect> CrossStrips() const;

  CDrawTStarField* m_chart = nullptr;
  // Carries the chart's id for the drag group of the page.
  std::unique_ptr<CDragObjManager> m_dragManager;
  CZQBase* m_activeFigure = nullptr;
  std::vector<StarRecord> m_stars;
  int m_xField = kFieldTradableShares;
  int m_yField = kFieldLastPrice;
  settings::CodeRecord m_record;
  std::vector<const foundation::CStockRecord*> m_members;
  QPoint m_cross{-1, -1};
  StarTipInfo m_tip;
  QRect m_xLabel;
  QRect m_yLabel;
};

}  // namespace charts
