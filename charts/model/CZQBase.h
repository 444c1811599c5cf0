#pragma once
// The root of every object that a chart or quote view draws and feeds with data: cuts, figures,
// panes, text tables and line studies. Each object has a process-unique id, a rectangle in its
// view, a parent and child objects, a transient state byte and a saved style word, a visibility
// byte and a section name. It receives server answers through the view (CDataReceiver) and takes
// an answer only while the answer's tag is current and the answer is its own: by the requester key,
// which is the object's live token, or by its instrument.
//
// Every hook that a derived object may change is virtual here with the plain object's answer, so
// that a view, a cut or a frame can ask any object through this root. Objects live on the
// user-interface thread. A parent does not delete its children; each container states its own
// ownership. The class has a run-time class record ("CZQBase"), so pages make it by name.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "charts/model/AnswerHelpers.h"
#include "charts/model/CNamedObject.h"
#include "childframe/CodeListRequest.h"
#include "foundation/CStockRecord.h"
#include "platform/LiveTokens.h"
#include "platform/RuntimeClass.h"
#include "views/CViewObject.h"
#include "views/CZQView.h"

class QMenu;

namespace platform {
class Archive;
class Window;
}  // namespace platform

namespace charts {

// Defined by the drawing, cut and study parts that use them.
class CChartDC;
class CButtonStrip;
struct ChartTipInfo;

// Style bits shared by the object model.
inline constexpr std::uint32_t kStyleResizeHandles = 0x00000004;
inline constexpr std::uint32_t kStyleNoIntersect = 0x00000008;
inline constexpr std::uint32_t kStyleFullRedraw = 0x00100000;
inline constexpr std::uint32_t kStyleHiddenInCut = 0x02000000;
inline constexpr std::uint32_t kStyleHiddenByShow = 0x10000000;
// State bits.
inline constexpr std::uint8_t kStateActive = 0x01;
// Drag modes.
inline constexpr std::uint8_t kDragHorizontal = 0;
inline constexpr std::uint8_t kDragVertical = 1;
inline constexpr std::uint8_t kDragFree = 2;
// Bytes that Serialize writes: id, rect, old rect, extent, style, visible.
inline constexpr std::size_t kSerializedBytes = 49;
// The class name of the drawable objects, which redraw when their visibility changes.
inline constexpr const char* kDrawObjClassName = "CZQDrawObj";

class CZQBase : public platform::CObject, public views::CViewObject, public CNamedObject {
 public:
  CZQBase();
  explicit CZQBase(const QRect& rect);
  // Leaves its view's object list.
  ~CZQBase() override;
  CZQBase(const CZQBase&) = delete;
  CZQBase& operator=(const CZQBase&) = delete;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // Takes the next id and resets every field but the rectangle and the parent.
  void Reset();
  // Takes a fixed id above the counter (the counter stays); false and nothing changed when the
  // counter is at or above the id.
  bool RestoreId(std::uint32_t id, std::uint8_t dragMode);
  // Gives the object a fixed id that only has to be unique among its cut's children (the standard
  // panes of a K-line page), whatever ids were issued before.
  void SetFixedId(std::uint32_t id) { m_id = id; }
  std::uint32_t GetId() const { return m_id; }
  // The id the next object will take.
  static std::uint32_t LastIdIssued();
  // The key this object's requests carry and its answers echo.
  platform::LiveToken RequestKey() const { return m_token.Token(); }

  // --- Identity, saving, state ---
  // Saving with a page: id, rect, old rect, extent, style, visible (49 bytes). False when a load
  // runs short; the object is unchanged then.
  bool Serialize(platform::Archive& archive) override;
  // Whether the object is of the class whose record answers (a class with its own record
  // overrides this to ask for its own).
  virtual bool IsOwnKind() const { return IsKindOf(&kRuntimeClass); }
  virtual bool HasState(std::uint8_t bits) const { return (m_state & bits) != 0; }
  virtual void AddState(std::uint8_t bits) { m_state |= bits; }
  std::uint8_t State() const { return m_state; }

  // --- View and parent ---
  // The object's view, else the active view of the main host (the active page frame); null when
  // there is neither.
  views::CZQView* GetView() const override;
  views::CZQView* OwnView() const { return m_view; }
  virtual void SetView(views::CZQView* view) { m_view = view; }
  virtual void SetParent(CZQBase* parent) { m_parent = parent; }
  CZQBase* GetParent() const { return m_parent; }
  void DetachView(views::CZQView* view) override;

  // --- Hooks of panels and cuts, plain answers here ---
  virtual int TakeText(const std::string& text) { return 0; }
  virtual void FreeStockRecord() {}
  virtual void ApplyOption(int value) {}
  virtual CZQBase* GetSubObject(int mode, int index) { return nullptr; }
  virtual void ResetContents() {}
  // `item`: the panel's own item record.
  virtual int AddItem(void* item) { return 0; }
  virtual int AddSubItem(void* item) { return 0; }
  virtual int SpareHookA() { return 0; }
  virtual int SpareHookB() { return 0; }
  virtual CZQBase* GetInnerObject() { return nullptr; }
  virtual void Refresh(views::CZQView* view, int a, int b) {}
  virtual void OnChildMoved(CZQBase* child) {}
  virtual void SpareHookC() {}
  virtual void SerializeExtra(platform::Archive& archive) {}
  virtual CButtonStrip* GetButtonStrip() { return nullptr; }
  // `record`: the scale a pane hands over (set) or takes (not set).
  virtual int ScaleState(void* record, bool set) { return 0; }
  virtual int FillTip(ChartTipInfo* tip, QPoint point) { return 0; }
  virtual void EraseBackground(CChartDC& dc) {}
  virtual void DrawOverlay(CChartDC& dc, int flag) {}
  virtual void SpareHookD(int a, int b) {}
  int AttachToView(views::CZQView* view, bool registerObject) override { return 0; }
  virtual int OnViewNotify(int code, std::intptr_t data) { return 0; }
  virtual CZQBase* GetPaneAt(QPoint point) { return nullptr; }
  virtual int DoStudyCommand(views::CZQView* view, std::uint32_t command, int flag) { return 0; }
  virtual int OnMouseOverMarker(std::uint32_t flags, QPoint point, views::CZQView* view) { return 0; }
  // The object's data as text; 0 and `out` untouched for an object without one.
  virtual int GetDataText(std::string& out) { return 0; }
  virtual CZQBase* ResetCursor() { return nullptr; }
  virtual int GetDisplayMode() const { return 0; }
  virtual void SetDisplayMode(int value) {}
  virtual void PlaceFloatBox(bool show, const QRect& rect) {}
  virtual int BuildContextMenu(QMenu* menu, QPoint point) { return 0; }
  virtual int OnMenuCommand(std::uint32_t command) { return 0; }
  virtual int GetCommandAt(std::uint32_t flags, QPoint point) { return -1; }
  virtual void SetSelection(int value) {}
  virtual CZQBase* GetSelection() { return nullptr; }
  virtual int OnSubCommand(int a, int b) { return 0; }
  virtual CZQBase* CalcValueRange() { return nullptr; }
  virtual double GetMaxValue() const { return 50.0; }
  virtual double GetMinValue() const { return -50.0; }
  // Axis text at a position of the axis; the plain object has none: `out` emptied, empty text.
  virtual std::string FormatAxisText(std::string& out, int position, double value, int kind);
  int UpdateStockRecord(const foundation::CStockRecord* record) override { return 0; }
  // Codes the object wants asked, refreshed or overlaid; the number added.
  virtual int CollectCodes(childframe::StockItemList& list) { return 0; }
  virtual int CollectRefreshCodes(childframe::StockItemList& list) { return 0; }
  virtual int CollectOverlayCodes(childframe::StockItemList& list) { return 0; }

  // --- Children (not owned) ---
  void AddChild(CZQBase* child);
  void RemoveChild(CZQBase* child);
  CZQBase* FindChild(std::uint32_t id) const;
  CZQBase* GetChildAt(std::int16_t index) const;
  int GetChildCount() const { return static_cast<int>(m_children.size()); }

  // --- Geometry (view coordinates) ---
  // With a view: SetRectInView; without one: nothing.
  virtual void SetRect(const QRect& rect);
  // Fills `out` from GetObjectRect and returns it.
  virtual QRect GetRect(QRect& out) const;
  bool SetRectInView(const QRect& rect, views::CZQView* view) override { return false; }
  QRect GetObjectRect() const override { return m_rect; }
  virtual QRect GetDisplayRect() const { return m_rect; }
  QRect GetOldRect() const override { return m_oldRect; }
  std::uint32_t GetStyle() const override { return m_style; }
  bool HasStyle(std::uint32_t bits) const { return (m_style & bits) != 0; }
  void AddStyle(std::uint32_t bits) override { m_style |= bits; }
  void RemoveStyle(std::uint32_t bits) override { m_style &= ~bits; }
  virtual void SetExtent(std::int32_t a, std::int32_t b) { m_extent = {a, b}; }
  QPoint Extent() const { return m_extent; }
  // The screen rectangle of the view's window less 10 pixels left and right and 15 at top and
  // bottom; false without a view.
  virtual bool GetClipRect(QRect& out, QPoint point) const;
  virtual void OnRectChanged() {}

  // --- Visibility and redrawing ---
  // Stores a changed value; a drawable object then has its view redraw it.
  virtual void SetVisible(bool visible, views::CZQView* view, bool recurse = false);
  bool IsVisible() const override;
  void SetVisibleByte(std::uint8_t value) { m_visible = value; }
  virtual bool IsActive() const { return IsVisible() && HasState(kStateActive); }
  // 1 shows, 0 hides (style bit 0x10000000).
  virtual void Show(bool show);
  virtual QRect InvalidatePart(const QRect& rect);
  virtual void Invalidate(views::CZQView* view = nullptr);

  // --- Mouse and keys (points in view coordinates) ---
  // Begins dragging the object (see BeginDrag): 1 when the object holds the press until the
  // release, 0 when it cannot move.
  virtual int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view);
  virtual int OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) { return 0; }
  // Whether the object takes activation (cuts make themselves the view's active object).
  virtual int OnActivate(std::uint32_t flags, int x, int y, views::CZQView* view) {
    return IsVisible() ? 1 : 0;
  }
  virtual int OnMouseMove(std::uint32_t flags, int x, int y, views::CZQView* view) { return 0; }
  virtual int OnRButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) { return 0; }
  virtual int OnContextMenu(std::uint32_t flags, int x, int y, views::CZQView* view) { return 0; }
  virtual int OnSetCursor(int flag, QPoint point) { return 0; }
  virtual int OnKeyDown(int key, int flags, views::CZQView* view) { return 1; }

  // --- Page input (charts/model/CZQBasePageInput.cpp) ---
  // The release of the left button; the plain object does not take it.
  virtual int OnLButtonUp(std::uint32_t flags, int x, int y, views::CZQView* view) { return 0; }
  // Hands the page's mouse input to the handlers above and its notices to OnViewNotify.
  int OnPageMouse(views::PageMouse kind, std::uint32_t flags, QPoint point, views::CZQView* view) override;
  int OnPageNotify(int code, std::intptr_t data) override { return OnViewNotify(code, data); }
  // A page's menu command for the main object: the object's menu command.
  int OnCutCommand(std::uint32_t command) override { return OnMenuCommand(command); }

  // Dragging, driven by the view: Begin at the press (false when the object may not move), DragTo
  // gives the dragged rectangle for a cursor point (x only for horizontal objects, y only for
  // vertical ones), EndDrag applies a changed rectangle and tells the parent (true when the object
  // moved). Esc and a right press end it like the release does: CancelDrag applies the last point.
  virtual bool BeginDrag(QPoint press);
  QRect DragTo(QPoint point);
  bool EndDrag(QPoint release);
  bool CancelDrag();
  bool IsDragging() const { return m_dragging; }
  void SetDragMode(std::uint8_t mode) { m_dragMode = mode; }
  bool IsHorizontalDrag() const { return m_dragMode == kDragHorizontal; }
  bool IsVerticalDrag() const { return m_dragMode == kDragVertical; }
  void SetGroup(std::uint8_t group) { m_group = group; }
  bool IsInGroup(std::int16_t group) const { return m_group == group; }

  // --- Requests and answers ---
  virtual void RequestData() {}
  // New code tables were built (a server's after the local store's): an object whose data belong
  // to the trading day the tables named before takes the instrument's new record and asks again.
  virtual void OnCodeTablesBuilt() {}
  // Builds the object's request; the plain object asks nothing (empty buffer).
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag,
                                         int mode, childframe::StockItemList& items) override {
    return {};
  }
  // The object's instrument; null when it has none.
  const foundation::CStockRecord* GetStockRecord() const override { return nullptr; }
  // Record look-ups for the record's instrument (the object's own for null): the byte offset from
  // byte 20, or -1 when neither is there or nothing matches.
  virtual std::int64_t FindInAnswer(AnswerBytes answer, const foundation::CStockRecord* stock) const;
  virtual std::int64_t FindInLongAnswer(AnswerBytes answer,
                                        const foundation::CStockRecord* stock) const;
  // Real-time rows: with `matches` every row of the instrument (their number), without it the
  // first (through `found`, its index); -1 when none.
  virtual std::int64_t CollectInAnswer(AnswerBytes answer, AnswerBytes* found,
                                       const foundation::CStockRecord* stock,
                                       std::vector<AnswerBytes>* matches) const;
  // Whether the answer's instrument is the record's (the object's own for null).
  virtual bool IsAnswerForStock(AnswerBytes answer, const foundation::CStockRecord* stock) const;
  // Whether the answer's requester key is this object's.
  virtual bool IsAnswerForMe(AnswerBytes answer) const;
  // The first three steps of taking an answer: complete, current and the object's own (by key,
  // instrument, or its instrument among the records of a per-stock answer).
  bool AcceptsAnswer(const CommEvent* event) const;

  // --- Saving ---
  // Kind 2 writes the view's picture (0, or -1 after "保存失败"); other kinds show that only
  // pictures can be saved and return 0. The boxes are owned by `window`, else the view's window.
  virtual int SaveDataAsText(const std::string& fileName, int kind, platform::Window* window = nullptr);
  // Shows "保存失败" on `window`; -1.
  static int SaveFailed(platform::Window* window);
  // Writes a text export as GBK, whole (a failed write leaves an earlier file as it was); 1, or
  // SaveFailed.
  static int WriteTextExport(const std::string& fileName, const std::string& utf8, platform::Window* window);
  // The folder of saved drawings, with a trailing '/', into `out` and returned.
  virtual std::string GetSaveDirectory(std::string& out) const;

 protected:
  std::uint16_t m_extraFlags = 0;
  std::uint32_t m_id = 0;
  std::vector<CZQBase*> m_children;
  std::uint8_t m_dragMode = kDragFree;
  std::uint8_t m_state = 0;
  CZQBase* m_parent = nullptr;
  views::CZQView* m_view = nullptr;
  QRect m_rect;
  QRect m_oldRect;
  QPoint m_extent;
  std::uint32_t m_style = 0;
  std::uint8_t m_visible = 1;
  std::uint8_t m_group = 0;

 private:
  platform::ScopedLiveToken<CZQBase> m_token{this};
  bool m_dragging = false;
  QPoint m_dragPress;
  QPoint m_dragLast;
  QRect m_dragStart;
};

}  // namespace charts
