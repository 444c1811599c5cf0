#pragma once
// The interface through which chart objects, tables, the page frame and the page document talk
// to a quote or chart view, with the per-view state its plain operations work on: the record of
// what the view shows, its object and selection lists, its main chart cuts (made on demand, owned
// or borrowed from a linked view), the history of shown main objects, the flag word, the page and
// view modes, the instrument list the page keys step through, and the view's back buffer. Every
// operation has the plain view's answer here; the base view and the page views give their own.

#include <QtCore/QRect>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "childframe/CodeListRequest.h"
#include "foundation/OutsideRecords.h"
#include "views/CursorDataWindow.h"
#include "views/DrawObjectProperties.h"
#include "views/ViewTypes.h"

class QMenu;
class QPainter;
class QWidget;

namespace platform {
class Archive;
class Window;
}  // namespace platform

namespace views {

class CZQView;
class CViewObject;

// The receiver side of every object a view feeds with answers.
class CDataReceiver {
 public:
  virtual ~CDataReceiver() = default;
  // The view the object draws in; null when it has none.
  virtual CZQView* GetView() const = 0;
  // Passes the answer to OnCommData; always -1.
  virtual int ForwardData(const CommEvent* event, CZQView* view) {
    OnCommData(event, view);
    return -1;
  }
  // A complete answer of a quote connection, offered with the view that received it.
  virtual void OnCommData(const CommEvent* event, CZQView* view) {}
  // A complete answer of the information connection.
  virtual void OnInfoData(const CommEvent* event, CZQView* view) {}
  // The view forgets the object, or goes away before it: the object no longer has this view.
  virtual void DetachView(CZQView* view) {}
};

// The main chart cuts of a view, one pair (owned, borrowed) each.
enum class MainCut { kKLine, kTrend, kIndexTrend, kAdlBbi, kMultiIndexA, kMultiIndexB, kShanghaiShenzhen };
inline constexpr std::size_t kMainCutCount = 7;
// Owned objects of the view made on demand.
enum class OwnedPanel { kRightManager, kBasicInfo, kStarField, kGann };
inline constexpr std::size_t kOwnedPanelCount = 4;

// View flag bits.
inline constexpr std::uint32_t kViewFlagSplitA = 0x02;
inline constexpr std::uint32_t kViewFlagOwnTabBar = 0x10;
inline constexpr std::uint32_t kViewFlagBarOnTop = 0x20;
inline constexpr std::uint32_t kViewFlagTopStrip = 0x100;
inline constexpr std::uint32_t kViewFlagKeepIndexTrend = 0x10000;
inline constexpr std::uint32_t kViewFlagWholeHandle = 0x100000;
inline constexpr std::uint32_t kViewFlagButtonHeld = 0x200000;
inline constexpr std::uint32_t kViewFlagSplitB = 0x1000000;
inline constexpr std::uint32_t kViewFlagIgnoreMoves = 0x10000000;
inline constexpr std::uint32_t kInitialViewFlags = 0x30;
// The answer of OnHotKey for a key without an action.
inline constexpr int kHotKeyUnhandled = 2147483647;

// The record of a right-hand panel page command (CZQView::DoPageCommand).
struct PanelPageCommand {
  int code = 0;
  const foundation::CStockRecord* stock = nullptr;
  platform::Window* window = nullptr;
  // The area (logical units) of a hosted page or of the tick detail; empty for none.
  QRect rect;
  // A page-built request: its tag, the buffer the view builds and the batch's further requests.
  std::int8_t tag = 0;
  childframe::RequestBuffer request;
  std::vector<childframe::RequestBuffer>* requests = nullptr;
};

class CZQView {
 public:
  CZQView();
  // Releases what this interface owns (its own ReleaseContents, not an override).
  virtual ~CZQView();
  CZQView(const CZQView&) = delete;
  CZQView& operator=(const CZQView&) = delete;

  // --- Window and redrawing ---
  virtual platform::Window* ViewWindow() { return nullptr; }
  // Redraws a rectangle of the view (logical units).
  virtual void RedrawRect(const QRect& rect) {}
  // Writes a picture of the view to a file; false when it cannot be written.
  virtual bool SaveBitmap(const std::string& path) { return false; }
  virtual void InvalidateObject(CViewObject* object) {}
  virtual void GetDrawRect(QRect& out) {}
  virtual void Refresh() {}
  virtual void SetScrollExtent(int width, int height, int mode) {}
  virtual void FillBackground(QPainter& painter, const QRect& rect, bool printing);
  virtual void DrawOverlayPicture(QPainter& painter) {}
  virtual void DrawAfterBackground(QPainter& painter) {}
  virtual void LayoutBars() {}
  // Coordinates: the plain view has no device to convert through.
  virtual void LogicalToDevice(QPoint& point) {}
  virtual void LogicalToDeviceRect(QRect& rect) {}
  virtual void DeviceToLogicalRect(QRect& rect) {}
  virtual void DeviceToLogical(QPoint& point) {}

  // --- Hot keys ---
  // Dispatches the key (with Shift, Ctrl, Alt held as now) through the hot-key map to one of
  // sixteen actions; kHotKeyUnhandled when it has none.
  virtual int OnHotKey(int key, int a, int b, CZQView* origin);
  virtual int HotKeyAction(int action, CZQView* origin, int a, int b) { return 0; }
  virtual int OnFunctionKey(int key, int value) { return 0; }

  // --- Objects and selection ---
  virtual void ReleaseContents();
  virtual void ResetViewState();
  // Appends the object unless listed, and hands it the view's owner context.
  virtual void AddObject(CViewObject* object);
  // Puts the object first in the list (drawn first, hit last) unless listed.
  void InsertObjectAtHead(CViewObject* object);
  // false when the object was not listed.
  virtual bool RemoveObject(CViewObject* object);
  virtual void RemoveAllObjects();
  const std::vector<CViewObject*>& GetObjectList() const { return m_objects; }
  const std::vector<CViewObject*>& GetSelection() const { return m_selection; }
  virtual void SelectObject(CViewObject* object, bool add) {}
  virtual void SelectObjectsInRect(const QRect& rect, bool add) {}
  virtual bool DeselectObject(CViewObject* object) { return false; }
  virtual bool IsObjectSelected(const CViewObject* object) const { return false; }
  virtual std::uint32_t GetOwnerContext() const { return 0; }
  virtual void UpdateObjectsStock(const foundation::CStockRecord* stock);
  virtual void AddObjectStyle(std::uint32_t bits, bool mainOnly);
  virtual void RemoveObjectStyle(std::uint32_t bits, bool mainOnly);

  // --- Records, periods, instruments ---
  virtual void AssignCodeRecord(const settings::CodeRecord& record) { m_record = record; }
  virtual const settings::CodeRecord* GetCodeRecord() const { return &m_record; }
  virtual const settings::CodeRecord* GetCurrentCodeRecord();
  const settings::CodeRecord& PreviousRecord() const { return m_previousRecord; }
  // Returns the previous second byte of the flags.
  virtual int SetPeriod(std::uint16_t period);
  virtual int GetPeriod() const { return static_cast<int>(m_record.flags & 0xFF); }
  virtual int NextPeriod(int period) const { return NextPeriodOf(period < 0 ? GetPeriod() : period); }
  virtual int PreviousPeriod(int period) const { return PreviousPeriodOf(period < 0 ? GetPeriod() : period); }
  virtual std::vector<foundation::CStockRecord*>* GetInstrumentList();
  virtual std::int16_t SetInstrumentList(const settings::CodeRecord* current,
                                         const std::vector<foundation::CStockRecord*>* list,
                                         std::int16_t position);
  virtual foundation::CStockRecord* StepInstrument(const foundation::CStockRecord* stock, bool forward);
  void DeleteInstrumentList() { m_instruments.reset(); }
  std::int16_t ListPosition() const { return m_listPosition; }
  virtual const foundation::CStockRecord* GetStockForMode();
  virtual const foundation::CStockRecord* GetCurrentStock() { return GetStockForMode(); }
  virtual int CollectCurrentStock(std::vector<const foundation::CStockRecord*>* out);
  virtual const foundation::CStockRecord* GetTableStock() { return nullptr; }
  virtual void SetStock(const foundation::CStockRecord* stock);

  // --- Switching instruments and main cuts ---
  // Shows the record's instrument in the page that fits its display kind (see CZQView.cpp).
  virtual void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                          bool forceIntraday);
  virtual void OnBeforeChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value) {}
  virtual int OnChangeCodeHandled() { return 0; }
  virtual void OnAfterChangeCode(int value) {}
  virtual void OnCodeChanged(const settings::CodeRecord& record) {}
  // A chart cut says which instrument it shows now (also when it was asked for the one it shows).
  virtual void OnStockShown(const foundation::CStockRecord& stock) {}
  virtual void OnInitialUpdate() {}
  virtual bool NeedsMainObjectSwitch(const settings::CodeRecord& record) const;
  virtual int CanSwitchMainObject() { return 0; }
  virtual bool IsIntradayOnly(std::uint32_t bits) const { return false; }
  virtual bool HasActiveTable() const { return false; }
  // 1 on a page whose list other pages do not copy their code list from; 0 by default.
  virtual int IsListPage() const { return 0; }
  // Makes the page's title bar once, when the page has none yet; pages without one do nothing.
  virtual void CreateTitleBar() {}
  // The option word of the page's table window; 0 without one.
  virtual std::uint32_t GetTableOptions() const { return 0; }
  virtual void ResetObjects(int flag);
  virtual void OnResetObjects(int flag) {}
  virtual bool ShowMainCut(MainCut cut, const foundation::CStockRecord* stock, int value);
  virtual bool ShowStarFieldCut(const foundation::CStockRecord* stock);
  virtual bool ShowGannCut(const foundation::CStockRecord* stock);
  virtual bool ShowRightManager(const foundation::CStockRecord* stock);
  virtual bool ShowBasicInfo(int value);
  virtual bool SetIndexKind(int kind);
  // Pages of the display kinds that only page views open; 0 here.
  virtual int ShowKindPage(int kind, const settings::CodeRecord& record) { return 0; }
  // The page of a function key for a code record that a list of the view hands on: F1 the tick
  // detail and F2 the price table of the record, F10 the information page of the view's current
  // instrument (no record); false when nothing opened (a view that is no page opens none).
  virtual bool OpenFunctionKeyPage(int key, const settings::CodeRecord* record) { return false; }
  virtual CViewObject* ShowInfoPage(const settings::CodeRecord& record) { return nullptr; }
  virtual int GetInitialIndicators(const std::string& name, std::vector<std::string>& out) { return 0; }
  virtual bool OnMainObjectShown(CViewObject* object, const foundation::CStockRecord* stock, int value) {
    return IsViewMode(1);
  }
  virtual bool IsModeMainCut(const CViewObject* object) const;
  virtual bool IsCurrentMainObject(const CViewObject* a, const CViewObject* b, const CViewObject* c) const;
  CViewObject* OwnedCut(MainCut cut) const { return m_ownedCuts[static_cast<std::size_t>(cut)].get(); }
  CViewObject* BorrowedCut(MainCut cut) const { return m_borrowedCuts[static_cast<std::size_t>(cut)]; }
  virtual CViewObject* GetKLineCut(int pageMode) const;
  CViewObject* OwnedPanelObject(OwnedPanel panel) const { return m_panels[static_cast<std::size_t>(panel)].get(); }
  virtual CViewObject* GetRightPanelManager() const { return OwnedPanelObject(OwnedPanel::kRightManager); }
  // --- Chart objects by id (CZQViewChartObject.cpp) ---
  // The chart object of an id that the view's right-hand panel shows at the moment (40008 the
  // moving cost distribution), or null.
  CViewObject* GetChartObject(int id) const;
  void ShowRightPanel(bool show);
  bool RightPanelShown() const { return m_rightPanelShown; }

  // --- Right-hand panel page commands ---
  // What the right-hand panel cut tells its view or asks of it: after a mode switch or an
  // instrument change the mode with code 0; mode 40007 its hosted window (code 2 makes it and puts
  // it into `window`, 3 shows, 4 hides, 1 destroys it); 30018 the tick detail's rectangle; each
  // hosted page mode 40029-40048 the area its page takes (the current mode) or null (the others);
  // for the modes 40031, 40033 and 40034 the request, which the view builds into `request` (its
  // further requests into `requests` when given). A view without such pages answers 0 and builds
  // nothing.
  virtual int DoPageCommand(int command, PanelPageCommand* record) { return 0; }

  // --- Main object ---
  virtual CViewObject* GetMainObject() const { return m_mainObject; }
  void SetMainObject(CViewObject* object) { m_mainObject = object; }
  virtual bool MainObjectHasStyle(std::uint32_t bits) const;
  virtual void NotifyMainObject(int value);
  virtual void MoveMainCursor(int value);
  // --- Data window (views/CZQViewDataWindow.cpp) ---
  // The texts of the point under a chart's cursor (time, price, change, volume, …) shown in the
  // view's data window, under the captions of the kind word `flag` (kDataWindowIndex, …); empty
  // texts hide it. Nothing without a window.
  virtual void ShowCursorValues(const std::vector<std::string>& texts, int flag);
  // A chart tells the view whether its cursor point is shown: 0 hides the data window (and the
  // chart's hover tip), 1 leaves it to the next values.
  virtual void SetCursorMode(int mode);
  // The data window goes with the chart whose cursor filled it: another main chart or instrument.
  void HideCursorValues();
  const CCursorDataWindow* DataWindow() const { return m_dataWindow.get(); }

  // --- History day (views/CZQViewHistoryDay.cpp) ---
  // Opens the intraday trend of one past day of the instrument (yyyymmdd, or a negative count of
  // trading days back) in the view's intraday cut: 1, or 0 without an instrument or intraday cut.
  virtual int ShowHistoryDay(const foundation::CStockRecord* stock, std::int32_t date);
  // Shows a chart's hover tip (its title, time and value texts, one per line) beside the mouse in
  // the view's window, at most the lines of the option "TIP提示文本显示最大行数"; a tip not shown
  // yet waits the option "TIP提示自动激活等待时间" in milliseconds, one shown already follows at
  // once. 0 when nothing is shown (no window, or no text, which hides a shown tip).
  virtual int ShowChartTip(int id, const std::string& title, const std::string& time, const std::string& value);
  // Runs the parameter dialog of a chart tool (112 the Gann square, 113 the Gann hexagon) on the
  // tool's record: 1 when the user confirmed and the record was written, else 0.
  virtual int ShowToolDialog(int kind, void* record) { return 0; }
  virtual void MainObjectHook(std::intptr_t a, std::intptr_t b);
  virtual int ForwardToMainObject(int which, int value);
  // Fills the page's submenus of a context menu that a chart object shows ("常用指标", "均线组切换",
  // "指标图选择"); a view that is no page fills nothing.
  virtual void FillPageMenus(QMenu& menu) {}
  // Shows the page's table menu at a point of the page (the table of a page asks for it on a right
  // click); the plain view has none.
  virtual void ShowTableMenu(std::uint32_t menuId, QPoint point) {}
  virtual childframe::RequestBuffer BuildRequest(std::int8_t tag, int mode, childframe::StockItemList& items);
  virtual int CollectRequests(std::int8_t tag, int mode, childframe::StockItemList& items) { return 0; }
  // Appends the information request of the stock for a display kind (after-close 105, intraday
  // 96, "F10" 80, report 130) when the information paths give one; nothing without a stock.
  virtual void GetInfoMenu(const foundation::CStockRecord* stock, int value, int kind,
                           std::vector<childframe::RequestBuffer>& requests);
  virtual void RequestData() {}
  virtual void RecalcLayout(const QRect& rect, int value) {}
  // Line-study actions 0-5 of the main figure.
  virtual void LineStudyAction(int action);
  // The property sheet "属性" of a chart object over its records (the order panel for kind 80);
  // 1 when confirmed or made, 0 when not (also while no sheet is installed).
  virtual int ShowDrawObjectProperties(std::vector<PropertyRecord>& records);

  // --- History ---
  HistoryList& History() { return m_history; }
  virtual HistoryEntry* FindHistoryEntry(HistoryList* list, const CViewObject* object,
                                         const settings::CodeRecord* record);
  virtual HistoryEntry* TakeAdjacentHistoryEntry(HistoryList* list, const CViewObject* object,
                                                 std::unique_ptr<HistoryEntry>& out, int mode);
  virtual bool DropCurrentHistoryEntry();
  virtual bool GoBack();
  virtual bool LinkFromView(CZQView* other);

  // --- Modes and flags ---
  virtual int GetPageModeOf(const settings::CodeRecord* record) const;
  virtual void SetPageMode(int mode) { m_pageMode = mode; }
  virtual bool IsPageMode(int mode) const { return GetPageModeOf(nullptr) == mode; }
  virtual void SetViewMode(int mode) { m_viewMode = mode; }
  virtual bool IsViewMode(int mode) const { return m_viewMode == mode; }
  // --- Wheel paging and the tab strip (page views give their own) ---
  // Whether the view pages on the wheel: false in the history replay window (view mode 2).
  virtual bool IsOutsideHistoryWindow() const { return !IsViewMode(2); }
  // Shows (flags 0x10) or hides the view's tab strip; the strip, null for a view without one.
  virtual QWidget* ShowTabStrip(std::uint32_t flags, QWidget* strip) { return nullptr; }
  virtual void SetListState(int state) { m_listState = state; }
  virtual int GetListState() const { return m_listState; }
  bool IsListStateZero() const { return m_listState == 0; }
  bool IsListStateOne() const { return m_listState == 1; }
  bool IsListStateTwo() const { return m_listState == 2; }
  virtual std::uint32_t HasViewFlag(std::uint32_t bits) const { return m_viewFlags & bits; }
  virtual void SetViewFlag(std::uint32_t bits, bool redraw);
  virtual void ClearViewFlag(std::uint32_t bits, bool redraw);
  std::uint32_t ViewFlags() const { return m_viewFlags; }
  virtual bool IsInSplitPage() const { return HasViewFlag(kViewFlagSplitA) || HasViewFlag(kViewFlagSplitB); }
  virtual bool IsEmbedded() const { return false; }
  virtual bool IsInSplitView() const { return false; }
  virtual void SetViewRect(const QRect& rect);
  const QRect& ViewRect() const { return m_viewRect; }
  int GetDrawTool() const { return m_drawTool; }
  // A figure that made a line study leaves a tool word that no tool matches.
  void SetDrawTool(int tool) { m_drawTool = tool; }
  bool IsLastMouseMessage(int message) const { return m_lastMouseMessage == message; }
  virtual std::string GetTitleText() const { return {}; }

  // --- Saving ---
  virtual bool Serialize(platform::Archive& archive);
  virtual bool SerializeMainObject(platform::Archive& archive);

  // --- Code-list provider, named rectangles, overlay picture, back buffer ---
  void SetCodeListProvider(CCodeListProvider* provider) { m_provider = provider; }
  CCodeListProvider* GetCodeListProvider() const { return m_provider; }
  void SetNamedItem(const std::string& name, int left, int top, int right, int bottom);
  const QRect* LookupNamedItem(const std::string& name) const;
  void ClearNamedItems() { m_namedItems.clear(); }
  const std::map<std::string, QRect>& NamedItems() const { return m_namedItems; }
  // The areas that hosted child windows cover, each under the id of the object hosting it.
  void SetHostedArea(std::uint32_t id, const QRect& rect) { m_hostedAreas[id] = rect; }
  void RemoveHostedArea(std::uint32_t id) { m_hostedAreas.erase(id); }
  void ClearHostedAreas() { m_hostedAreas.clear(); }
  const std::map<std::uint32_t, QRect>& HostedAreas() const { return m_hostedAreas; }
  void SetOverlayPicture(const QPixmap& picture, const QRect& rect);
  // The back buffer the base view draws into, and the part of it last drawn (device units).
  const QImage& GetMemoryBitmap() const { return m_memoryBitmap; }
  const QRect& LastDrawnRect() const { return m_lastDrawnRect; }
  // Puts the last drawn picture of the rectangle (device units) back on the window.
  virtual void RestoreFromBitmap(const QRect& rect);

 protected:
  // Makes (through the cut makers) and attaches a main cut or owned panel; null when its kind
  // cannot be made.
  CViewObject* MakeOwnedCut(MainCut cut, const foundation::CStockRecord* stock, int value);
  void DeleteOwnedCut(MainCut cut);
  // Whether the object is one of the view's own cuts or panels (deleted only by the view).
  bool OwnsObject(const CViewObject* object) const;
  void AttachMain(CViewObject* cut);

  int m_drawTool = 0;
  settings::CodeRecord m_record;
  std::vector<CViewObject*> m_objects;
  std::vector<CViewObject*> m_selection;
  int m_lastMouseMessage = 0;
  std::unique_ptr<std::vector<foundation::CStockRecord*>> m_instruments;
  std::int16_t m_listPosition = -1;
  std::array<std::unique_ptr<CViewObject>, kMainCutCount> m_ownedCuts;
  std::array<CViewObject*, kMainCutCount> m_borrowedCuts{};
  std::array<std::unique_ptr<CViewObject>, kOwnedPanelCount> m_panels;
  std::map<std::string, QRect> m_namedItems;
  std::map<std::uint32_t, QRect> m_hostedAreas;
  HistoryList m_history;
  HistoryList* m_linkedHistory = nullptr;
  int m_listState = 0;
  int m_pageMode = 0;
  int m_viewMode = 1;
  CViewObject* m_mainObject = nullptr;
  settings::CodeRecord m_previousRecord;
  std::uint32_t m_viewFlags = kInitialViewFlags;
  QRect m_viewRect;
  bool m_rightPanelShown = true;
  QPixmap m_overlayPicture;
  QRect m_overlayRect;
  CCodeListProvider* m_provider = nullptr;
  QImage m_memoryBitmap;
  QRect m_lastDrawnRect;
  // The data window of the cursor values (made on first use).
  std::unique_ptr<CCursorDataWindow> m_dataWindow;
  // Where an object walk stands, so that removals during it keep it on the next object.
  std::size_t m_walkIndex = 0;
  bool m_walking = false;
};

// The first `maxLines` lines of a text (at least one).
std::string LimitTipLines(const std::string& text, int maxLines);
// The text of the chart tip on the screen (ShowChartTip), empty while none shows: one still
// waiting, hidden, or gone after its time.
std::string ShownChartTip();

}  // namespace views
