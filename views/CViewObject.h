#pragma once
// What a view asks of the chart objects it draws, edits and makes its main object: geometry and
// style, hit tests and handles, drawing passes, keys, and the operations of the main chart cuts
// that the view forwards to. Every operation has the plain object's answer here; the chart-object
// root and the cuts and figures derived from it give their own. Points and rectangles are in the
// view's logical units (1/100 inch). Objects live on the user-interface thread.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <cstdint>
#include <string>

#include "childframe/CodeListRequest.h"
#include "foundation/CStockRecord.h"
#include "settings/CurrentStock.h"
#include "views/CZQView.h"

class QMenu;
class QPainter;

namespace platform {
class Archive;
}  // namespace platform

namespace frame {
struct CommandUi;
}  // namespace frame

namespace views {

// Style bits that the view reads.
inline constexpr std::uint32_t kObjectResizable = 0x01;
inline constexpr std::uint32_t kObjectMovable = 0x02;
inline constexpr std::uint32_t kObjectPanState = 0x8000;
// The handle number of the whole object.
inline constexpr int kWholeObjectHandle = -32000;
// The mouse input that a page hands to its main object.
enum class PageMouse {
  kLButtonDown,
  kLButtonUp,
  kLButtonDblClk,
  kMouseMove,
  kRButtonDown,
  kContextMenu,
  kSetCursor,
  kMouseOverMarker,
};

class CViewObject : public CDataReceiver {
 public:
  CViewObject();
  ~CViewObject() override;
  CViewObject(const CViewObject&) = delete;
  CViewObject& operator=(const CViewObject&) = delete;

  // Whether the pointer names a chart object that has not been deleted (user-interface thread).
  static bool IsLive(const CViewObject* object);

  // --- Geometry and style ---
  virtual bool IsVisible() const { return true; }
  virtual QRect GetObjectRect() const { return {}; }
  // The rectangle the object last drew in (what a redraw must cover).
  virtual QRect GetOldRect() const { return GetObjectRect(); }
  virtual std::uint32_t GetStyle() const { return 0; }
  virtual void AddStyle(std::uint32_t bits) {}
  virtual void RemoveStyle(std::uint32_t bits) {}
  virtual bool SetRectInView(const QRect& rect, CZQView* view) { return false; }
  // Whether the object covers any of the rectangle.
  virtual bool IntersectsRect(const QRect& rect) const;

  // --- Hit tests, handles and keys ---
  // The handle under the point: 0 for none, kWholeObjectHandle for the whole object. With
  // `select` the object may take the press as the start of an edit.
  virtual int HitTest(QPoint point, CZQView* view, bool select, std::uint32_t mouseFlags) { return 0; }
  // Shows the cursor of a handle; false when the object has none for it.
  virtual bool ShowHandleCursor(int handle) { return false; }
  virtual void OnHandleDoubleClick(int handle, CZQView* view) {}
  // `message`: 512 while moving, 514 at the release.
  virtual void MoveHandleTo(int handle, QPoint point, CZQView* view, std::uint32_t message) {}
  // A key offered by the view; non-zero when the object took it.
  virtual int OnCursorKey(int key, int repeat, std::uint32_t flags, CZQView* view) { return 0; }

  // --- Drawing, with the painter in logical units ---
  virtual void Draw(QPainter& painter, const QRect& rect) {}
  virtual void DrawSecondPass(QPainter& painter, const QRect& rect) {}
  virtual void DrawHandles(QPainter& painter, const QRect& rect) {}
  // Drawn straight onto the window over the copied picture.
  virtual void DrawDirect(QPainter& painter, const QRect& rect) {}
  virtual bool IsReplaying() const { return false; }
  virtual void DrawReplay(QPainter& painter, const QRect& rect) {}
  // The K-line cut's step before the objects draw.
  virtual void PreDraw(QPainter& painter) {}

  // The view's owner context (its page frame's), handed over when the object joins a view.
  virtual void SetOwnerContext(std::uint32_t context) {}

  // --- As the view's main object ---
  virtual int AttachToView(CZQView* view, bool registerObject) { return 0; }
  virtual const foundation::CStockRecord* GetStockRecord() const { return nullptr; }
  virtual int UpdateStockRecord(const foundation::CStockRecord* record) { return 0; }
  virtual bool Serialize(platform::Archive& archive) { return true; }
  virtual childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock,
                                                 std::int8_t tag, int mode,
                                                 childframe::StockItemList& items) {
    return {};
  }
  // Cut operations the view drives when it switches instruments.
  virtual void ClearPaneState() {}
  virtual void SetCutPeriod(int period, const foundation::CStockRecord* stock) {}
  virtual void SetCutStock(const foundation::CStockRecord* stock) {}
  virtual void SetCutRecord(const settings::CodeRecord& record) {}
  virtual void ClearHistoryFlag() {}
  // Shows one past day of the instrument (yyyymmdd, negative: trading days back; 0 today): true
  // when the object took it. Only the intraday cut does.
  virtual bool SetCutHistoryDay(std::int32_t date) { return false; }
  virtual void ShowSelf() {}
  // Whether the object goes back itself (GoBack then does nothing more).
  virtual bool HandlesGoBack() { return false; }
  virtual void PlaceCursor(int value, const QRect& rect) {}
  // The instrument and the value at a point (logical units) in the caller's record, whose kind the
  // object names (the K-line and intraday cuts each have theirs); 1 when filled, 0 here.
  virtual int GetPointInfo(std::uint32_t flags, int x, int y, void* record) { return 0; }
  virtual void DropState() {}
  virtual void OnViewValue(int value) {}
  virtual void OnViewHook(std::intptr_t a, std::intptr_t b) {}
  virtual int OnCutCommand(std::uint32_t command) { return 0; }
  // The three value operations the view forwards (0, 1, 2).
  virtual int ForwardValue(int which, int value) { return 0; }
  // Line studies of a figure: whether it holds them, and actions 0 to 5 (properties, command,
  // delete the selected; delete all, list, none).
  virtual bool HoldsLineStudies() const { return false; }
  virtual void LineStudyAction(int action, CZQView* view) {}
  // Saves (true) or loads the line studies of the stock in the main figure; false when there is
  // no figure to do it.
  virtual bool SaveLoadLineStudies(const foundation::CStockRecord* stock, bool save) { return false; }

  // --- Page input: what a page hands to its main object ---
  // The mouse input (the point in logical units); non-zero when the object took it.
  virtual int OnPageMouse(PageMouse kind, std::uint32_t flags, QPoint point, CZQView* view) { return 0; }
  // A page notice (pan mode, a pressed page, drops onto the page); its answer, 0 when not taken.
  virtual int OnPageNotify(int code, std::intptr_t data) { return 0; }
  // Another window's message passed on by the page; -1 when the object has no answer.
  virtual int OnPageMessage(std::intptr_t wParam, std::intptr_t lParam) { return -1; }
  // The key of the help text ("HelpID.cfg") of the part under the point; empty for none.
  virtual std::string GetHelpKey(QPoint point) { return {}; }

  // --- Page menus: what a page asks its main object for the menu it shows ---
  // The menu (its resource number) of the part under the point (logical units): -1 for none,
  // kPageMenuShown when the object has shown a menu of its own already.
  virtual int GetPageMenuId(QPoint point, CZQView* view) { return -1; }
  // The text of the page menu's back item; empty keeps the menu's own.
  virtual std::string GetPageMenuBackText() const { return {}; }
  // Sets the check marks of the page menu (and drops the items that do not apply) before it shows.
  virtual int UpdateMenuChecks(QMenu* menu) { return 0; }
  // Whether the object shows the formula of that name (upper case), e.g. a moving-average group.
  virtual bool ShowsFormulaNamed(const std::string& name) const { return false; }
  // The page's linkage changed: (a, b) for the frame's current page, else (0, 0).
  virtual void OnPageLinkChanged(CZQView* view, int a, int b) {}
  // The state of one of its commands in the page's menus; false when it decides nothing.
  virtual bool UpdatePageCommandState(frame::CommandUi& ui) const { return false; }
  // --- Items dragged over the page ---
  // The target under the mouse cursor while an item is dragged over the page, outlined when
  // `show` (the outline of `last` goes when the target changed); -1 when the object has none.
  virtual std::int32_t TrackDropTarget(bool show, std::int32_t last) { return -1; }
  // --- Chart objects by id ---
  // The object this one shows for a picture id (a panel's current picture), or null.
  virtual CViewObject* GetChildObject(int id) const { return nullptr; }

  // --- Data changed elsewhere: the page's settings-change notice ---
  // A registered message the page hands on after what its objects show changed elsewhere ("Compile
  // Update Data": an edited ex-rights record, a memo index). `value` belongs to the sender and is
  // never read as a formula. Non-zero when the object took it.
  virtual int OnRegisteredMessage(CZQView* view, std::uint32_t message, std::intptr_t value) { return 0; }
};

// The record a page hands its main object with an item dropped on it or chosen for it from the
// page's menus: the item's kind, the page it came through, the item (a formula's name as text for
// the formula kinds, an instrument record for instruments) and a word (a formula's kind; 0 for an
// indicator).
inline constexpr std::int32_t kObjectRequestKind = 14;
struct ObjectRequestRecord {
  std::int32_t kind = kObjectRequestKind;
  CZQView* page = nullptr;
  std::intptr_t data = 0;
  std::uint16_t word = 0;
};

inline constexpr int kPageMenuShown = -100;

}  // namespace views
