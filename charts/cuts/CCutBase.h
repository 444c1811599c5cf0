#pragma once
// A cut: the composite chart object that a page view shows as one unit. It holds a stack of panes
// (time-series figures) that share a cross cursor with its time and value labels on the axes, a
// strip of small bitmap buttons, a floating small quote box, and can show one pane maximised over
// the whole cut. The intraday, K-line, index and Gann cuts derive from it, lay their panes out
// themselves and name the two panes the cross cursor runs over.
//
// The cross cursor is drawn over the view's back buffer: moving it repaints from the back buffer
// only the strips under the old and the new lines and labels, so the panes are not drawn again.

#include <QtCore/QRect>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "charts/cuts/CButtonStrip.h"
#include "charts/cuts/CDrawTipText.h"
#include "charts/draw/CZQDrawObj.h"
#include "charts/figures/CZQMinuteFigure.h"
#include "platform/Messages.h"

namespace charts {

class CChartDC;
class CCutBase;

// The display-option bit that says the cross cursor is on.
inline constexpr std::uint32_t kCrossCursorOn = 0x200;
// The display-option bit that puts the value labels on the right axis.
inline constexpr std::uint32_t kValueAxisRight = 0x100000;
// Floating-box mode bits.
inline constexpr std::uint32_t kFloatBoxPinned = 0x10000000;
inline constexpr std::uint32_t kFloatBoxBesidePane = 0x00000004;
// Label kinds.
inline constexpr int kLabelTime = 1;
inline constexpr int kLabelValueRight = 3;
// A value label in the left margin of the panes (their value axis on the left).
inline constexpr int kLabelValueLeft = 4;

// Makes the floating small quote box of a cut for a mode; empty until the panels' library installs
// it, and a cut then has no box.
using FloatBoxMakerHook = std::function<std::unique_ptr<CZQDrawObj>(std::uint32_t mode, CCutBase* cut)>;
void InstallFloatBoxMaker(FloatBoxMakerHook hook);
// Hands the value texts of the cursor position (each starting with its colour code character) to
// a box the maker made; installed with the maker. Empty: the box shows no values.
using FloatBoxFillHook =
    std::function<void(CZQDrawObj* box, const std::vector<std::string>& values, views::CZQView* view)>;
void InstallFloatBoxFiller(FloatBoxFillHook hook);

// The name and the tip text (its description) of a pane's indicator formula, the object that
// `CZQMinuteFigure::IndicatorFormula` gives; installed by the formula side at start-up. Empty:
// panes fill no hover tips. false when the formula has no such texts.
using FormulaTipTextHook = std::function<bool(const void* formula, std::string& name, std::string& text)>;
void InstallFormulaTipText(FormulaTipTextHook hook);

// The message a press on a cut's top button sends to its view's window: wParam the button's
// function number (the right-hand panel button's own key, 3), lParam its function kind (0 a
// built-in action, 0x200 a menu command sent on to the frame).
platform::MessageId TopButtonMessage();

class CCutBase : public CZQDrawObj {
 public:
  CCutBase();
  explicit CCutBase(const QRect& rect);
  ~CCutBase() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // --- Root and drawable overrides ---
  // Frees the instrument, the objects and panes, both labels and the floating box.
  void FreeStockRecord() override;
  // The drawable fields, then 1 and the instrument (or 0 without one).
  bool Serialize(platform::Archive& archive) override;
  void OnRectChanged() override;
  void Refresh(views::CZQView* view, int a, int b) override;
  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  void OnInfoData(const CommEvent* event, views::CZQView* view) override;
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnActivate(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnMouseMove(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnSetCursor(int flag, QPoint point) override;
  int AttachToView(views::CZQView* view, bool registerObject) override;
  CZQBase* ResetCursor() override;
  int GetDisplayMode() const override { return m_displayMode; }
  void SetDisplayMode(int value) override { m_displayMode = value; }
  void SetSelection(int value) override { m_cursorState = value; }
  CZQBase* GetSelection() override { return m_cursorState != 0 ? this : nullptr; }
  void PlaceFloatBox(bool show, const QRect& rect) override;
  // The time of a minute index: kind 1 "MM/DD-hh:mm", 3 and 4 "hh:mm", others "MMDDhhmm".
  std::string FormatAxisText(std::string& out, int position, double value, int kind) override;
  CButtonStrip* GetButtonStrip() override { return &m_buttons; }
  CZQBase* GetPaneAt(QPoint point) override { return GetPaneAtPoint(point); }

  // --- The view's calls ---
  // A press goes to the pane under it (a line study edit, the pan tool), else to OnLButtonDown;
  // a hover moves the cross cursor while it is on.
  int HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) override;
  void MoveHandleTo(int handle, QPoint point, views::CZQView* view, std::uint32_t message) override;
  // The cursor of the pane or divider being edited.
  Qt::CursorShape GetHandleCursor(int handle) const override;
  // A divider shows its own drawn cursor.
  bool ShowHandleCursor(int handle) override;
  int OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) override;
  void DrawDirect(QPainter& painter, const QRect& rect) override;
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  bool HoldsLineStudies() const override { return MainFigure() != nullptr; }
  void LineStudyAction(int action, views::CZQView* view) override;
  bool SaveLoadLineStudies(const foundation::CStockRecord* stock, bool save) override;

  // --- Cut operations ---
  // The base gives the floating box the rectangle: 1; 0 without a box.
  virtual int RecalcLayout(const QRect& rect, views::CZQView* view, int mode);
  // Moves the edges of the panes to every divider that has panes.
  void ApplyLinks(views::CZQView* view);
  // A divider between stacked panes moved (flag 1): a cut that keeps its panes' proportions
  // records the new ones. The base keeps none.
  virtual void UpdatePaneRatios(int flag) {}
  // The top tab buttons read again from the settings that keep them (after the user changed them);
  // a cut without such buttons does nothing.
  virtual void ReloadTopButtons() {}
  // A press on a button of the cut's top strip goes to the view's window as TopButtonMessage.
  void SendTopButtonPresses();
  bool IsPaneMaximized() const { return m_maximisedPane != nullptr; }
  // Hides every child but the pane (style 0x02000000); null shows them all.
  void ShowOnlyPane(CZQBase* pane);
  void ToggleMaximizePane(CZQBase* pane);
  void ActivatePane(CZQBase* pane);
  void DetachPanes(bool skip, bool withCut);
  void ClearPaneTips();
  void SetPaneState(std::uint32_t setBits, std::uint32_t clearBits);
  int OnPaneContextMenu(std::uint32_t flags, int x, int y);
  virtual void SetCursorPoint(int index, int y, views::CZQView* view) {}
  bool IsCutWordSet() const { return m_cutWord != 0; }
  // Shows the floating box for the point when it is pinned or the cross cursor is on.
  void ShowFloatBox(QPoint point, std::uint32_t mode, bool show);
  // Shows the values of the cursor position in the floating box; nothing without a shown box.
  void FillFloatBox(const std::vector<std::string>& values, views::CZQView* view);
  // A pinned floating box that is shown takes the top of the rectangle (at its own width, or at
  // the whole width when asked); the rest of the rectangle, which the panes take.
  QRect PlacePinnedFloatBox(const QRect& rect, views::CZQView* view, bool wholeWidth);
  // Where the floating box stands beside the pane rectangle for its mode, at its own height: over
  // the cursor pane's value axis, or at the chart's left edge under the pane's title.
  QRect FloatBoxPlace(const QRect& rect) const;
  virtual CZQMinuteFigure* GetCursorPane() const { return nullptr; }
  virtual CZQMinuteFigure* GetSecondCursorPane() const { return nullptr; }
  virtual int GetLastPoint() const { return -1; }
  virtual int EraseCursorLineHook(int left, int right, int extra) { return 0; }
  virtual int DrawCursorLineHook(CChartDC& dc, QPoint point, int extra) { return 0; }
  // The cut less the main pane's side margins and the second pane's bottom margin; empty without
  // both cursor panes.
  QRect GetCursorArea() const;
  // The cross cursor's display option, shared by every cut (off without a configuration).
  static bool IsCrossCursorOn();
  static void SwitchCrossCursor(bool on);
  // Removes the cross lines and labels from the window (the cursor stays on).
  int HideCursor();
  // Hides the cursor when the mouse is outside the cursor area.
  int TrackCursor();
  // Moves the cross cursor to the point and repaints only the strips it leaves and enters.
  void MoveCursorTo(QPoint point, views::CZQView* view);
  QPoint CursorPoint() const { return m_cursorPoint; }
  int CursorState() const { return m_cursorState; }
  const QRect& TimeLabelRect() const { return m_timeLabelRect; }
  const QRect& ValueLabelRect() const { return m_valueLabelRect; }
  const std::string& TimeLabelText() const { return m_timeLabelText; }
  const std::string& ValueLabelText() const { return m_valueLabelText; }
  // The device rectangles the cursor's lines and labels cover at a point (what a move repaints).
  std::vector<QRect> CursorStrips(QPoint point) const;

  // Makes the time and value labels when the cut has none yet and gives them the view.
  void CreateCursorLabels(views::CZQView* view);
  CDrawTipText* TimeLabel() const { return m_timeLabel.get(); }
  CDrawTipText* ValueLabel() const { return m_valueLabel.get(); }
  void CreateFloatBox(std::uint32_t mode);
  CZQDrawObj* FloatBox() const { return m_floatBox.get(); }
  // Restores a rectangle (logical units) of the cut on the window from the view's back buffer.
  void EraseCursorRect(const QRect& rect);
  void EraseCursorLines();
  void DrawCrossLines(CChartDC& dc, QPoint point);
  // The box a label takes at the point (the measured text grown as its saved rectangle).
  QRect CalcLabelRect(CChartDC* dc, QPoint point, const std::string& text, int kind) const;
  void DrawAxisCursorLabels(CChartDC& dc, QPoint point, const std::string& text, int kind);
  int OnStripPress(QPoint point);
  int OnStripHover(QPoint point);
  // The first visible pane that holds the point; null for none.
  CZQBase* GetPaneAtPoint(QPoint point) const;
  // The hover tip of the first visible pane under the point that takes the hover and has an
  // indicator formula: "<name> 智能提示" over the formula's tip text. 1 when a tip was filled;
  // nothing for the cut itself as the object or without a tip record.
  int FillPaneTip(ChartTipInfo* tip, const CZQBase* object, int x, int y, std::uint32_t flags);

  // --- Contents (owned) ---
  void AddPane(std::unique_ptr<CZQDrawObj> pane);
  void AddDrawObject(std::unique_ptr<CZQDrawObj> object);
  const std::vector<std::unique_ptr<CZQDrawObj>>& Panes() const { return m_panes; }
  void SetLabelsWanted(bool wanted) { m_labelsWanted = wanted ? 1 : 0; }
  // A new mode replaces the floating box (the maker makes one for the mode; 0: none).
  void SetFloatBoxMode(std::uint32_t mode);
  std::uint32_t FloatBoxMode() const { return m_floatBoxMode; }
  CZQBase* MaximisedPane() const { return m_maximisedPane; }

  // --- Data changed elsewhere (CutUpdateNotice.cpp) ---
  // Whether the code is the number of the registered message "Compile Update Data" or the number
  // before it (the notice that bars or their marks were edited elsewhere).
  static bool IsUpdateNotice(std::int64_t code);
  // The update notice (either number) goes to OnFormulaChanged with its value: 1. Any other
  // message: 0 and nothing done.
  int OnRegisteredMessage(views::CZQView* view, std::uint32_t message, std::intptr_t value) override;
  // Every pane gets the notice: with the update notice's numbers the value is the sender's record
  // and the panes get no formula; any other code hands `data` on as the formula that changed. Then
  // the old rectangle becomes the rectangle and the view redraws the cut. 1.
  virtual int OnFormulaChanged(views::CZQView* view, int code, std::intptr_t data);

 protected:
  // The pane that keeps the drawn lines (the main price figure); null for none.
  CZQMinuteFigure* MainFigure() const;
  // Offers the point to the strip of the cut and of each visible pane; 1 when one took it.
  int OfferStrips(QPoint point, int (CButtonStrip::*offer)(QPoint, views::CZQView*));
  // The anchor of a label of the kind at the point (the band of its axis that it stays in); empty
  // without text or panes.
  QRect LabelAnchor(QPoint point, const std::string& text, int kind) const;
  // The label object of a kind, made on first need.
  CDrawTipText* LabelOfKind(int kind);

  bool m_labelsMade = false;
  std::unique_ptr<CDrawTipText> m_timeLabel;
  std::unique_ptr<CDrawTipText> m_valueLabel;
  std::string m_timeLabelText;
  std::string m_valueLabelText;
  std::unique_ptr<CZQDrawObj> m_floatBox;
  QRect m_areaRect;
  CButtonStrip m_buttons;
  std::int32_t m_cutWord = 0;
  CZQBase* m_maximisedPane = nullptr;
  int m_displayMode = -1;
  int m_cursorState = 0;
  std::uint8_t m_labelsWanted = 0;
  std::uint32_t m_floatBoxMode = 0;
  int m_cursorBar = -1;
  std::vector<std::unique_ptr<CZQDrawObj>> m_objects;
  std::vector<std::unique_ptr<CZQDrawObj>> m_panes;
  // The pane that took the press of an edit, which the moves and the release go to.
  CZQBase* m_editPane = nullptr;
  QPoint m_cursorPoint{-1, -1};
  QRect m_timeLabelRect;
  QRect m_valueLabelRect;
};

}  // namespace charts
