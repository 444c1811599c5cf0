#pragma once
// The page view every page of the terminal is built on: it owns what the page shows (chart objects
// or, in table mode, one table window), hands the frame's answers to the page, its other unit
// views, its linked page and its child pages (each page once), switches the instrument by the
// page kind, asks for the data of its linked units in one batch, splits itself into panes or a
// grid of units, saves itself into the page file and gives its print and page titles.

#include <QtCore/QPointer>
#include <QtCore/QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/OrvMenu.h"
#include "controls/SplitterWnd.h"
#include "grids/controls/GridHosts.h"
#include "grids/reports/ReportTablePage.h"
#include "platform/LiveTokens.h"
#include "pages/PageViewServices.h"
#include "views/CViewObject.h"
#include "views/CZQBaseView.h"
#include "views/FormulaGroup.h"

class QContextMenuEvent;
class QGridLayout;
class QMenu;

namespace frame {
struct CommandUi;
}  // namespace frame

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace grids {
class COrvCoolTab;
struct CoolTabNotify;
}  // namespace grids

namespace pages {

class CViewCutPage;
struct LayoutUnit;

// Timers and sizes of the page.
inline constexpr platform::TimerId kAutoPageChangeTimer = 29803;
inline constexpr int kDeferredCommandMs = 200;
// Reasons of RequestPageData.
inline constexpr int kReasonFullRequest = 13;
inline constexpr int kReasonChangeStock = 34;
inline constexpr int kReasonRequestOnly = 41;
// The batch kind of the requests of linked units: sent at once, option bits 1, kind 1.
inline constexpr std::uint32_t kLinkedBatchKind = 0x1201;
// The unit id of a page outside any analysis unit.
inline constexpr std::uint16_t kNoUnitId = 0xFFFF;
// View flags read by the page.
inline constexpr std::uint32_t kViewFlagNoLinking = 0x800;
inline constexpr std::uint32_t kViewFlagBasicAnalysis = 0x20000;
// Split modes of the page.
inline constexpr int kSplitNone = 0;
inline constexpr int kSplitRows = 1;
inline constexpr int kSplitColumns = 2;
inline constexpr int kSplitContainer = 3;
// Set in the split-mode word of a page that is not split when its chart part follows its unit id.
inline constexpr std::int32_t kChartPartFlag = 0x100;
// The split-mode word of a page file: a report table's part follows the page's words.
inline constexpr std::int32_t kTablePartFlag = 0x200;
// Unit-grid commands of multi-chart pages.
inline constexpr std::int32_t kGridMultiStock = 29856;
inline constexpr std::int32_t kGridMultiPeriod = 29857;
// The answer a page gives to every "ORV Comm Data" it receives.
inline constexpr int kCommDataAnswer = -2;
// The option of the automatic page change (seconds) and of the multi-stock grid ("行*列").
inline constexpr std::uint32_t kOptionAutoPageSeconds = 26165;
inline constexpr std::uint32_t kOptionMultiGrid = 26187;
// The refusal of a page file that does not fit; %s is the page's name.
inline constexpr const char* kDamagedPageText = " 抱歉！ \"%s\" 版面不存在或已经损坏,请重新建立。";
std::string DamagedPageText(const std::string& pageName);

class CViewCutPage : public views::CZQBaseView, public grids::CGridPageHost, public grids::CReportTablePage {
  Q_OBJECT
 public:
  explicit CViewCutPage(QWidget* parent = nullptr);
  ~CViewCutPage() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // --- Answers ---
  // One answer for the page's own objects: information answers (complete ones) to every object
  // when the page has a main object; quote answers to the table in table mode, else to every
  // visible object. 0 for information answers, the table's answer in table mode, else -2.
  int OnCommData(const CommEvent* event) override;
  virtual int OnPageCommData(platform::WParam wParam, const CommEvent* event);
  // Hands the answer to this page, the frame's other unit views, the linked page and the child
  // pages, each page once. -2.
  int DeliverAnswer(const CommEvent* event);

  // --- Frame, linked and child pages ---
  childframe::CZQChildFrame* GetPageFrame() const;
  // The frame's unit views other than dead windows, in the frame's order.
  std::vector<views::CZQBaseView*> GetFrameUnitViews() const;
  // The linked page, else this page when it is the right-hand page, else the right-hand page of the
  // frame; null otherwise.
  CViewCutPage* GetLinkedPage();
  CViewCutPage* LinkedPage() const { return m_linkedPage.data(); }
  // Mutual: the partner points back; null also clears the partner's link to this page.
  void SetLinkedPage(CViewCutPage* page);
  int AddChildPage(CViewCutPage* page);
  const std::vector<QPointer<CViewCutPage>>& ChildPages() const { return m_childPages; }
  void PassStockToChildPages(const foundation::CStockRecord* stock);

  // --- Table mode ---
  void SetTableWindow(CPageTableWindow* table) { m_table = table; }
  bool IsTableMode() const;
  // The page record of the report tabs that the report-table window shown here keeps: its tab
  // lines and active tab, saved with the page (empty lines: the tab files give the tabs).
  bool GetReportTabRecord(std::vector<std::string>& lines, int& activeTab) const override;
  void StoreReportTabRecord(const std::vector<std::string>& lines, int activeTab) override;
  // What the page file held of its report table (the tabs' captions and markets, the column set,
  // the sort) goes to the shown table once it has one; nothing when there is none to take.
  void ApplySavedTablePart();
  // A page read from a page file with a report table shows that table again (its tabs, columns
  // and sort from the file); true when it shows it now.
  bool ShowSavedTable();
  // The page of an analysis unit read from a page file shows the chart of the instrument it was
  // saved with, as it did before; true when it does now.
  bool ShowSavedChart();

  // --- The host of the grids it shows ---
  QWidget* GetGridPageWindow() override { return this; }
  QRect GetGridDrawArea() const override { return rect(); }
  void InvalidateGridArea(const QRect& area) override { update(area); }
  void ActivateGridPage() override;
  bool ShowsGridTable() const override { return IsTableMode(); }
  void ShowGridContextMenu(int menuId, QPoint screen) override;
  // The units of a split page around a page that shows a list (pages/CViewCutPageSplit.cpp): the
  // unit's click linkage, its enlarged layout, the units that show the list's rows.
  bool FollowsTableFocus() const override;
  void RestoreEnlargedUnit() override;
  bool ShowStockInUnits(const foundation::CStockRecord* stock) override;
  void RunGridPageCommand(std::uint32_t command) override;
  CPageTableWindow* GetTableWindow() const { return IsTableMode() ? m_table : nullptr; }
  // The option word of the page's table (its large-font quote bit), 0 without a table.
  std::uint32_t GetTableOptions() const override {
    CPageTableWindow* table = GetTableWindow();
    return table != nullptr ? table->TableOptions() : 0;
  }
  // The page shows a report table: code switches, drops and the instrument of the frame's commands
  // (the Gann tools, the star field) go by the table and its focus row.
  bool HasActiveTable() const override { return IsTableMode(); }
  // The instrument of the shown table's focus row; null outside table mode.
  const foundation::CStockRecord* GetTableStock() override;
  // A page that shows a table acts on the instrument of its focus row (the row the user chose or
  // right-clicked), not on the last instrument the page opened.
  const foundation::CStockRecord* GetStockForMode() override;
  bool IsEmptyPage() const { return !IsTableMode() && GetMainObject() == nullptr; }
  // --- The table pages' operations (pages/CViewCutPageTables.cpp) ---
  // The grid of the table window in table mode (it takes the page's keys); null otherwise.
  platform::Window* GetFocusTarget() const;
  // Shows the instrument (flags: the page-kind change's); 0 in table mode or without one, else 1
  // when the page changed to it.
  virtual int SetPageStock(const foundation::CStockRecord* stock, std::uint32_t flags);
  // A message for the page's table; the base takes none: 0.
  virtual platform::LResult SendPageMessage(platform::MessageId message, platform::WParam wParam,
                                            platform::LParam lParam);
  // With view flag 0x20000 the page's tab strip shows the tab "基本面分析" (made current with a
  // non-zero flag); nothing without the flag or a tab strip.
  void ShowFundamentalTab(int flag);
  // Whether SplitPage can split the page: an empty page not split yet.
  bool CanSplitPage() const { return m_splitter == nullptr && IsEmptyPage(); }

  // --- Instruments ---
  // Shows another instrument on the page by the kind table; false in table mode or without one.
  virtual bool ChangeStock(const foundation::CStockRecord* stock, std::uint32_t flags,
                           const std::vector<foundation::CStockRecord*>* codes);
  bool IsChartPage() const;
  int GetPageType() const { return views::PageModeOfKind(m_record.kind); }
  int SwitchRightPanel(int kind, const foundation::CStockRecord* stock, bool noStockSync);

  // --- Timers ---
  void SetAutoPageChange(bool on);
  bool IsAutoPageChange() const { return m_autoPageChange; }
  // Arms the deferred command with the data block (replacing a waiting one).
  void ArmDeferredCommand(std::vector<std::byte> data);
  const DeferredCommand& Deferred() const { return m_deferred; }
  platform::TimerId DeferredTimerId() const { return m_deferredToken.Token(); }
  platform::TimerId RefreshTimerId() const { return m_pageToken.Token(); }

  // --- Linked units and page-wide requests ---
  // Requests the data of the linked units (or every frame unit with `frameViews`) in one batch of
  // kind 0x1201; 34 also switches them to the instrument. The number of units handled.
  virtual int RequestPageData(int reason, const foundation::CStockRecord* stock, bool send, bool frameViews);
  std::vector<std::string> CollectLinkedUnitIds(bool allWhenNone) const;
  views::CZQBaseView* FindUnitView(const std::string& idText) const;
  std::uint16_t GetUnitId() const;
  void SetUnitId(std::uint16_t id);
  bool BelongsToUnit(std::uint16_t id) const;
  // The unit id the page's last read page part gave (kNoUnitId before any): a page read before it
  // stands in its unit hands it to the unit that takes it in.
  std::uint16_t ReadUnitId() const { return m_readUnitId; }
  // The tool bar of what the page shows: a K-line page showing one past day's trend (the history
  // day, page mode 3) keeps none of the K-line's bar; the star field's kind has none either.
  int GetToolBarId() const;
  void SetLayoutUnit(int number) { m_layoutUnit = number; }
  int LayoutUnit() const { return m_layoutUnit; }

  // --- Splitting (pages/CViewCutPageSplit.cpp) ---
  // Splits an empty page into two analysis units (1 rows, 2 columns).
  bool SplitPage(int mode);
  // Splits the page into its own chart pane and a 180-pixel side pane for the right-hand panels.
  bool SplitWithSidePane(int mode);
  // The chart pane beside the side pane: a page view of the page's own kind (a plain page view here).
  virtual CViewCutPage* MakeChartPane() const { return new CViewCutPage; }
  // Splits the unit that holds this page (29987 enlarges it instead); the unit, or null.
  QWidget* SplitAndGetPane(int which);
  QWidget* SplitVerticalAndGetPane(int which);
  // Removes the unit that holds this page: the other unit takes the place of the split.
  bool CloseSplitPane();
  // Removes one of the page's own two panes: the page keeps the other as its content.
  bool ClosePane(QWidget* pane);
  // Replaces this split page by the kept pane in its parent.
  bool CollapseSplitInto(QWidget* keep);
  // Ends the page's own split with both panes.
  void CloseSplit();
  // The unit grid of a multi-chart page: rows × columns of views of the class; 0.
  int BuildUnitGrid(const char* viewClass, std::int32_t command);
  bool HasSplitter() const { return m_splitter != nullptr; }
  controls::ST_SplitterWnd* Splitter() const { return m_splitter; }
  QWidget* FirstPane() const { return m_firstPane.data(); }
  QWidget* SecondPane() const { return m_secondPane.data(); }
  // The view a unit-container page shows (split mode 3); null for a plain page.
  views::CZQBaseView* GetContentView() const { return m_content.data(); }
  // A unit view of a page-view class made inside the page; null for any other class.
  virtual views::CZQBaseView* CreateUnitView(const std::string& className);
  int SplitMode() const { return m_splitMode; }
  const GridSize& GridShape() const { return m_gridShape; }
  QWidget* GridCell(int row, int column) const;
  // Refills the frame's unit-view list from the page's split tree.
  void RebuildUnitList();

  // --- Page file (pages/CViewCutPageFile.cpp) ---
  bool Serialize(platform::Archive& archive) override;
  // The layout unit and the table block of a unit container.
  bool SerializeContent(platform::Archive& archive);
  const std::array<std::uint32_t, 4>& SplitInfo() const { return m_splitInfo; }
  // Why the page's part of the last page file read was refused (empty when it was read or the
  // reason is the file's own).
  const std::string& PageFileError() const { return m_pageFileError; }

  // --- Titles, printing, export ---
  std::string GetPrintTitle() const override;
  std::string GetPeriodName() const;
  // The table's title in table mode, else the current instrument's name, else empty.
  virtual std::string GetPageTitle() const;
  void RefreshMainTitle();
  // The page frame shows the tool bar of this page's kind when this is its page.
  void ShowFrameToolBar();
  // Exports the table in table mode, else the charts (kind 2 as a picture); false when nothing
  // was written.
  virtual bool ExportData();
  // The export dialog offering the kinds of the mask (0: every kind of a page) and the question
  // whether to write, or overwrite, the path: false when the user gave no path or said No.
  bool AskExportPath(int kinds, std::string& path, int* kind = nullptr);
  // Table mode prints the table, never the charts behind it.
  void PrintPage(QPainter& painter, const QRect& printable, int currentPage = 1, int maxPage = 1) override;

  // --- Keys (pages/CViewCutPageKeys.cpp) ---
  // The page's key dispatch: 0 not handled, 1 handled, 1024 handled and consumed. `repeat` is the
  // low half of the key-flag word (kEntryKeyFlags for the keyboard entry's Enter), `modifiers`
  // the Shift, Ctrl and Alt bits of childframe/KeyboardWizard.h.
  virtual int OnPageKeyDown(int key, int repeat, std::uint32_t modifiers);
  // 0 without a main object; else the objects' key handling of the base view.
  virtual int ForwardKeyToMainObject(int key, int repeat, std::uint32_t modifiers);
  virtual int OnEnterKey(std::uint32_t modifiers);
  virtual int OnDetailKey();
  virtual int OnPriceTableKey();
  virtual int OnShanghaiIndexKey();
  virtual int OnShenzhenIndexKey();
  virtual int OnSwitchAnalysisKey();
  virtual int OnFavouritesKey();
  virtual int OnPreviousPeriodKey();
  // The period command (29844-29853) names the period; F8 steps to the next one.
  virtual int OnNextPeriodKey(int explicitPeriod = 0);
  virtual int OnInformationKey();
  // F1 and F2 of a list on the page open the detail page of the list's record, F10 the
  // information page.
  bool OpenFunctionKeyPage(int key, const settings::CodeRecord* record) override;
  virtual int OnHomeEndKey();
  virtual int OnNextIndexPageKey();
  virtual int OnPreviousIndexPageKey();
  virtual int OnNextIndexInSetKey();
  virtual int OnPreviousIndexInSetKey();
  // Shows this page's record on the view (a page view that is no linked or hosting page); false
  // when it cannot.
  bool ApplyCodeRecordToView(CViewCutPage* view);
  // The record the keys change (the page's own).
  settings::CodeRecord& KeyRecord() { return m_record; }
  void OnViewKeyDown(int key, int repeat, std::uint32_t flags) override;
  // Alt+key runs the page's own key dispatch, as the key alone does (F10 keeps the base route).
  bool OnSysKeyDown(int key, std::uint32_t flags) override;
  // The page keys that the user's key table binds: detail, price table, the two index keys, F5,
  // favourites and the two period keys (actions 0-7); 0 for the others.
  int HotKeyAction(int action, views::CZQView* origin, int a, int b) override;

  // --- Page switching (pages/CViewCutPageSwitch.cpp) ---
  // The technical-analysis page of the instrument (the current one for null): 30012.
  virtual void SwitchPage(const foundation::CStockRecord* stock, bool refresh);
  // The intraday page of the current instrument: 30013.
  virtual void OnMinuteTrendPage();
  // Every other chart kind: tick chart 30038, star field 30024, Gann charts 30074-30079, the
  // intraday page for any other command. 1 when something was switched.
  virtual int SwitchChartKind(const foundation::CStockRecord* stock, int command, childframe::CZQChildFrame* target);
  // The page command of a page type (WM_USER+100): its command id, -1 for another type.
  int OnPageTypeCommand(int type);
  // Esc: the view's history, the list the instrument was opened from, a zoomed unit, then the next
  // page frame.
  void GoBackStep(int key);
  // The list an instrument of the page was opened from takes the page again; false without one.
  // With `given` the list shows that record (another market or sector chosen over the chart)
  // instead of the one it left.
  bool RestoreListBeforeChart(const settings::CodeRecord* given = nullptr);
  // The page (this one or one around it) whose quote list a chart stands over, when that list is
  // the table a record of `kind` goes to; null for none (and for the detail tables).
  CViewCutPage* PageOfListUnderChart(int kind);
  // Runs `show`, which puts a chart on the page, with the shown table stepped aside: when it did
  // (true), Esc brings the list back; otherwise the table is shown again. Without a table, `show`.
  bool ShowChartOverTable(const std::function<bool()>& show);
  bool OnCommand(std::uint32_t id) override;
  void RecalcLayout(const QRect& rect, int value) override;
  // A page view shows the main object of every kind it is switched to (sector and report kinds
  // aside, which its table shows).
  bool NeedsMainObjectSwitch(const settings::CodeRecord& record) const override;

  // --- Mouse input, help and pan modes (pages/CViewCutPageMouse.cpp) ---
  // Presses, releases, double clicks and moves go to the base view's editing and to the main
  // object; in help mode a left release shows the help text of the point instead, in table mode a
  // left press goes to the table. Points in device units.
  void OnLButtonDown(std::uint32_t flags, QPoint point) override;
  void OnLButtonUp(std::uint32_t flags, QPoint point) override;
  void OnLButtonDblClk(std::uint32_t flags, QPoint point) override;
  void OnViewMouseMove(std::uint32_t flags, QPoint point) override;
  void OnRButtonDown(std::uint32_t flags, QPoint point) override;
  // The main object's context menu; an empty page's table menu; the end of a pan under way.
  void OnRButtonUp(std::uint32_t flags, QPoint point) override;
  // The menu key: the page menu of a chart page (at the cursor inside the page, else its middle),
  // else the release of the right button at the cursor.
  void OnContextMenuKey();
  // kMsgPanMode: toggles the main object's pan mode (bit 0x8000), hands notices on (0x4000000)
  // and makes a page the last pressed one; the main object's answer, else 0.
  virtual int OnPanMode(platform::WParam wParam, const struct PageNotify* notify);
  // kMsgObjectMessage: the main object's answer, -1 without one.
  virtual int OnObjectMessage(platform::WParam wParam, platform::LParam lParam);
  // "Compile Drag Data" sent to the page: what the frame's current page's main object answers; an
  // indicator group (4105, a list of combination entries) becomes the chart's panes.
  virtual int OnCompileDragData(int code, std::intptr_t data);
  // Whether the page is the right-hand page that takes part in the right-hand panel linkage.
  virtual bool IsRightHandPage() const { return GetPageType() == 10; }

  // --- The page's own menus, linkage and activation (pages/CViewCutPageMenus.cpp) ---
  // The table menu of a page without a chart (`point` in device units).
  void ShowTableMenu(std::uint32_t flags, QPoint point) override;
  // The page menu of the page kind, or the menu the main object names for the point (logical
  // units): the formula submenus filled, the back item relabelled, 个股资料 only with a stock, the
  // favourites item switched; the chosen command goes to the page, else to its frame.
  virtual void ShowPageMenu(std::uint32_t flags, QPoint point, int objectAnswer);
  // The menu of a resource number made ready for the page (null when there is none): its first
  // popup, owned by `holder`.
  QMenu* PreparePageMenu(int menuId, bool formulaMenus, std::unique_ptr<QMenu>& holder);
  // Runs the menu at the screen point and carries out the choice; the chosen command, 0 for none.
  std::uint32_t RunPageMenu(QMenu& menu, QPoint screen);
  // The page's default menu by its page type (26073 for types 1 and 2, 26070 the intraday page,
  // 26071 the K-line pages with their formula submenus, 26072 any other): its first popup, owned
  // by `holder`, with the user's sectors in "加入到板块"; null when the menu is not there.
  QMenu* BuildDefaultMenu(std::unique_ptr<QMenu>& holder);
  // The page's menu as a flat list for a menu bar, kept by the page until the next call. Empty
  // when the chart object at the point (logical units) showed a menu of its own instead.
  virtual const std::vector<controls::FlatMenuItem>& GetMenuItems(QPoint point);
  // The main window's menu bar asked for the page's menu at the screen point: the flat list of
  // GetMenuItems shown there as a menu and the choice carried out; false when the list is empty.
  bool ShowMenuBarItems(QPoint screen);
  // The linkage of the frame's units changed: the table refreshes, else the main object is told
  // (with (a, b) only on the frame's current page); the side pane and splitter are redrawn.
  virtual void OnLinkNotify(int a, int b);
  // The mouse activates the page (its top window `top`): 0 and nothing else when that is no
  // window of a view; a page of role 2 notes that the mouse is inside; the view's activation.
  int OnMouseActivate(QWidget* top);
  // A press activates the page first (OnMouseActivate with its top window).
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  // The view role: 1 by default, 2 for pages that take part in the right-hand panel linkage like
  // the right-hand page.
  int ViewRole() const { return m_viewRole; }
  void SetViewRole(int role) { m_viewRole = role; }
  bool IsMouseInside() const { return m_mouseInside; }
  // The right-hand page, or a page of role 2.
  bool TakesPanelLinkage() const { return IsRightHandPage() || m_viewRole == 2; }

  // --- Menu command ranges (pages/CViewCutPageCommands.cpp) ---
  // The chart commands (28413-28463, 28713-28751, 30042-30043), common indicators (28826-28856),
  // indicator chart sets (28857-28877), moving-average groups (29233-29244) and right-hand panel
  // commands (40000-40040); false for other commands.
  bool OnPageRangeCommand(std::uint32_t id);
  // Hands the command to the main object (the linked page's for the right-hand page); its answer.
  int OnChartObjectCommand(std::uint32_t id);
  void OnCommonIndicator(std::uint32_t id);
  void OnIndicatorChartSet(std::uint32_t id);
  void OnMAGroup(std::uint32_t id);
  virtual void OnRightPanelCommand(std::uint32_t id);
  // The item of the page's panel tabs whose data is `data`: its index, -1 for none (a page with no
  // panel tabs).
  virtual int SelectPanelItem(int data) { return -1; }
  // The page's part of the enabling pass; false when the page decides nothing for the command.
  bool UpdatePageCommand(frame::CommandUi& ui);
  // Fills the three submenus found by name in the menu (only with a main object).
  void FillPageMenus(QMenu& menu) override;
  void FillCommonIndicatorMenu(QMenu& submenu);
  void FillMAGroupMenu(QMenu& submenu);
  void FillIndicatorChartSetMenu(QMenu& submenu);
  // "加入到板块": the first of the user's sectors, one command each from 26258.
  void FillAddToSectorMenu(QMenu& submenu);
  // The page that takes the chart commands: the linked page for the right-hand page, else this one.
  CViewCutPage* CommandPartner();

  // --- Right-hand area (pages/CViewCutPageSidePane.cpp) ---
  // A chart page alone in its frame splits off its 180-pixel side pane with the right-hand panels
  // (when the display option asks for the right-hand area); a page with a side pane hands its new
  // instrument and page kind to it. Runs once the switch that showed the main object is over.
  bool OnMainObjectShown(views::CViewObject* object, const foundation::CStockRecord* stock, int value) override;
  // Shows the right-hand area of a chart page: false when the page has none (not alone in its
  // frame, not a chart page, the option off) or already has one.
  bool ShowRightArea(bool chart, int kind);
  // Whether the page may split off a side pane: alone in its frame, no split, link or layout unit.
  bool CanShowSidePane() const;
  // Shows or hides the right-hand information bar of the page: the side pane split off before is
  // shown or hidden again, a chart page without one splits it off when it is to show.
  void ShowRightInfoBar(bool show);
  // The page that holds the split of this side-pane half (its chart pane or its side pane); null
  // for a page that is no such half.
  CViewCutPage* SidePaneOwner() const;
  // The two panes of a side-pane split are full pages, not views embedded in a page: only the
  // split flags make them embedded.
  bool IsEmbedded() const override;
  // The page's own right-hand panel manager, else the one of the right-hand page it is linked
  // with: the chart's requests then carry the panel's in one batch.
  views::CViewObject* GetRightPanelManager() const override;

  // --- The daily defaults of a new K-line page (pages/CViewCutPageDefaults.cpp) ---
  // The indicator combination of that name in the profile's section "日线初始指标组合": one text per
  // pane area ("KLINE,MA:1,净值"), empty areas left out; the number of areas.
  int GetInitialIndicators(const std::string& name, std::vector<std::string>& out) override;

  // --- Enlarged units, the multi-chart grid and page services (pages/CViewCutPageServices.cpp) ---
  // Gives one of the page's own two panes all the room of its splitter (`full`) or none of it;
  // false without a splitter or for a window that is no pane of it.
  bool MaximizePane(QWidget* pane, bool full);
  // Gives the unit all the room at every level of splitting up to the page's own split; false when
  // the unit stands in no splitter.
  static bool MaximizeUnit(QWidget* unit);
  // The page view just below the page frame that holds this page (this page when it is that one);
  // null outside a frame.
  CViewCutPage* GetTopPageView();
  // The unit grid with the record for its cells (the page's own record for null).
  int BuildUnitGrid(const char* viewClass, std::int32_t command, const settings::CodeRecord* record);
  // The same with the stock list of a multi-stock grid (null: the frame's list around the record).
  int BuildUnitGrid(const char* viewClass, std::int32_t command, const settings::CodeRecord* record,
                    const std::vector<foundation::CStockRecord*>* stocks);
  // What a multi-chart page does with its grid; the base page keeps a plain grid of views that all
  // take the record. FillMultiGrid answers 0 when the page left the grid's panes as they were.
  virtual void SetMultiStyle(std::uint32_t style) {}
  virtual QWidget* CreateGridPane(const char* viewClass, std::int32_t command);
  virtual int FillMultiGrid(std::int32_t command, const settings::CodeRecord* record,
                            const std::vector<foundation::CStockRecord*>* stocks) {
    return 0;
  }
  virtual void ResetMultiGrid() {}
  // Opens or activates the multi-chart page and lays its top page view out as the multi-stock grid
  // with the record; false when there is no page to lay out.
  bool OpenMultiStockPage(const settings::CodeRecord* record);
  // The finance-graphics page answers true and shows the instruments it is given (clearing the
  // items it keeps with `clearItems`); the base page is none.
  virtual bool IsFinanceGraphicsPage() const { return false; }
  virtual void ShowFinanceStock(const foundation::CStockRecord* stock, bool clearItems) {}
  // Shows the current instrument of the frame's active page in the finance-graphics page; false
  // when no page took it.
  bool ShowInFinanceGraphics();
  // The Gann parameter dialog of the kind (112 square, 113 hexagon) on the caller's parameter
  // record, with the page as parent: 1 when it ended with OK, else 0.
  int OpenGannDialog(int kind, void* parameter);
  // The charts' tool dialogs are the Gann parameter dialogs above.
  int ShowToolDialog(int kind, void* record) override { return OpenGannDialog(kind, record); }
  // "参数设置..." (30080) opens the parameters of the page's main chart object; true when the page
  // has one that took the command.
  bool OnGannCommand(std::uint32_t command);

  // --- Linked units, child pages and unit tests of the page (pages/CViewCutPageLinks.cpp) ---
  // Hands the instrument to the units linked to the layout's top page (and to this page's own
  // unit) and asks for their data in one batch of kind 0x1201 (with `send`; without, the built
  // requests are dropped): 13 and 34 switch them, 41 only asks. false without an instrument, a
  // frame or a top page other than this page.
  virtual bool LinkUnitsToStock(int reason, const foundation::CStockRecord* stock, bool send);
  // The menu command goes to the current tab view of every linked unit (OnCutMenuCommand); the
  // number of linked unit ids.
  int BroadcastToUnitTabs(std::uint32_t id, platform::WParam wParam, platform::LParam lParam);
  // The broker name commands (29988-29990) on the right-hand page go to its panel manager; 1.
  virtual int OnCutMenuCommand(std::uint32_t id, platform::LParam lParam);
  // A notice passed along the units: to the linked page outside a layout (once: the partner does
  // not send it back); in a layout, once per round (`counter` below 1) and not for code 1, to every
  // linked unit's view other than this page.
  virtual void PropagateToUnits(int code, int* counter);
  // The key by which a parent page finds this page among its children (the page itself at first).
  const void* UnitKey() const { return m_unitKey; }
  void SetUnitKey(const void* key) { m_unitKey = key; }
  // The first page of the list whose key is `key`, taken out of the list; null for none.
  static CViewCutPage* TakeChildPage(const void* key, std::vector<QPointer<CViewCutPage>>& pages);
  // Appends the requests of the child pages that have one; 0.
  int CollectChildRequests(std::int8_t tag, int mode, childframe::StockItemList& items,
                           std::vector<childframe::RequestBuffer>& requests);
  // The next (previous) instrument: the page's own list steps round when it has a position; else
  // the frame's code index after `current` (null without one).
  foundation::CStockRecord* GetNextStock(const foundation::CStockRecord* current, bool forward);
  foundation::CStockRecord* StepInstrument(const foundation::CStockRecord* stock, bool forward) override;
  // Shows the page's own record again, lays the page out and asks for its data.
  void ReloadPage();
  // A unit that shows no chart: the right-hand page, a split page, a table, a unit without room;
  // else a page of a kind that is no chart (a page of no kind counts as a chart).
  virtual bool IsNonChartUnit() const;
  // Whether every unit view of the frame shows no chart.
  bool HasNoChartUnit() const;
  // Whether the page's cell of its splitter has no room, or the page it is a pane of is collapsed.
  bool IsCollapsedInSplitter() const;
  // The main chart shows another instrument: the right-hand panels of the linked page follow it
  // (a chart page of role 1, once the chart's switch is over) and the main title names it.
  void OnStockShown(const foundation::CStockRecord& stock) override;
  // The page's messages from other windows: kMsgCloseSplit ends the split (0), kMsgRequestData
  // asks for the page's data (0), kMsgIsInActiveFrame answers 1 when the page's frame is the active
  // one; false (not handled) for any other message.
  bool OnPageLinkMessage(platform::MessageId message, platform::LResult& result);
  // The right-hand page of the page's frame: the side pane of the frame's page; null for none.
  CViewCutPage* FrameRightHandPage() const;
  // The batch of the linked units (RequestPageData, LinkUnitsToStock): 13 and 34 switch each unit
  // to the instrument, the three reasons ask each unit once (34 and 41 this page too), all in one
  // batch of kind 0x1201 under a new tag when `send` is set.
  // `skipOwnUnit` leaves this page's own unit out of the units' turn.
  void SendUnitRequests(int reason, const foundation::CStockRecord* stock, bool send,
                        const std::vector<views::CZQBaseView*>& units, bool skipOwnUnit);
  // --- Units of layouts and the kind of a page file (pages/CViewCutPageUnitFile.cpp) ---
  // The unit part of a layout unit: the page's record (with its current instrument's code), its
  // class name, the content part and the unit id. Loading reads a part of this page's own class
  // into the page; false for a part of another class (LoadUnitPart makes those) or one that does
  // not fit, the page as it was.
  virtual bool SerializeUnit(platform::Archive& archive);
  // Reads a unit part: a part of another page-view class makes that unit view (returned in
  // `unit`, with the record, content part and unit id applied); a part of this page's own class
  // goes into this page (`unit` null). false when the class is no page view or the part does not
  // fit; this page as it was.
  bool LoadUnitPart(platform::Archive& archive, std::unique_ptr<views::CZQBaseView>& unit);
  // The layout unit of the number in the program-wide table; null when there is none.
  static pages::LayoutUnit* FindLayoutUnit(int number);
  // Hands the title of a layout unit and the page that shows it to the analysis unit around this
  // page, which shows the title on the page's tab: 1 when a unit took it, 0 outside one.
  int ForwardToSplitView(const std::string& title, CViewCutPage* page);
  // The title of the page's layout unit to the analysis unit around it and the unit's definition
  // to the page (OnLayoutUnit); nothing when the page has no layout unit.
  void ForwardLayoutUnitTitle();
  // What a page does with the definition of its layout unit; the base page keeps nothing.
  virtual void OnLayoutUnit(pages::LayoutUnit& unit) {}
  // Whether a view's part in a page file, read from the archive's position on, is a plain page's
  // (a page view that is not split into analysis units): its base part followed by a split mode.
  static bool IsPlainPagePart(platform::Archive& archive);
  // Whether a page file holds one plain page (it then opens as a plain page, not a split page).
  static bool IsPlainPageFile(const std::string& path);
  // The chart pane of the page's side-pane split, which shows the page's chart from the split on;
  // null without one.
  CViewCutPage* SidePaneChart() const;

  // --- CZQView ---
  void RequestData() override;
  childframe::RequestBuffer BuildRequest(std::int8_t tag, int mode, childframe::StockItemList& items) override;
  void OnInitialUpdate() override {}

  // --- Wheel routing, point information and the tab strip (pages/CViewCutPageWheel.cpp) ---
  // The wheel (flags: the key bits of the wheel message, kWheelMark on a wheel this routing passed
  // on; the point on the screen): another page view under the point takes it, and so does the
  // right-hand page whose grid is there (posted, marked); a right-hand page hands it to its linked
  // page; else a chart page outside the history window pages (Page Up or Page Down, once per notch)
  // and a table moves its rows (Up or Down). 1 when the wheel went to another page.
  virtual int OnPageWheel(std::uint32_t flags, int delta, QPoint global);
  // false in the history replay window (view mode 2) and on a page that shows a past day (its main
  // object locked as a history page): the wheel does not page there.
  bool IsOutsideHistoryWindow() const override;
  // The instrument and the value at a point (logical units) from the main object, else from the
  // table in table mode, into the caller's record (the record kind of that object's point
  // information); 0 without a record or when nothing was filled.
  virtual int ForwardTableMessage(std::uint32_t unused, int x, int y, void* record);
  // Shows (flags 0x10: view flag 16 set) or hides (flag cleared) the page's tab strip, the given
  // one or the page's own, made on first use, and lays the page out again; the strip, null while
  // the tab strips are not there (InstallTabStrip).
  QWidget* ShowTabStrip(std::uint32_t flags, QWidget* strip) override;
  QWidget* TabStrip() const { return m_tabStrip.data(); }
  // The star field shows the page's tab strip (the markets, 板块 and 自定 it can show, flag set
  // 0x100061), except in page mode 2 and with view flag 2; whatever main cut comes next hides
  // the strip again.
  bool ShowStarFieldCut(const foundation::CStockRecord* stock) override;
  // The history day takes the page's frame bar away with the K-line cut it replaces.
  int ShowHistoryDay(const foundation::CStockRecord* stock, std::int32_t date) override;
  void OnResetObjects(int flag) override;
  // The page's own tab strip is its second bar (at the bottom unless view flag 0x20 is set).
  QWidget* GetSecondBar() const override { return m_tabStrip.data(); }
  // The bars, and in table mode the table between them.
  void LayoutBars() override;

  // --- Indicator tabs below the charts (pages/CViewCutPageFormulaTabs.cpp) ---
  // A technical-analysis (36, 105) or intraday (96, 113, 115) page carries a strip of tabs below
  // its chart that switch the main indicator, run commands, apply formula groups and the user's
  // templates. Kinds of the tabs a page adds:
  static constexpr int kTabLabel = -8;
  static constexpr int kTabSaveTemplate = -7;
  static constexpr int kTabTemplate = -6;
  static constexpr int kTabGroupHideSub = -5;
  static constexpr int kTabGroupShowSub = -4;
  static constexpr int kTabFormula = -3;
  static constexpr int kTabCommand = -2;
  // The flags of every tab a page adds, and the mark of a command tab whose parameter is a menu.
  static constexpr std::uint32_t kTabFlags = 0x200B;
  static constexpr std::uint32_t kTabMenuFlag = 0x1000;
  // "BCGM_ONCHANGE_ACTIVE_TAB": a click on tab `index` (code -1 or a previous selection) or on a
  // button of the strip (code -3, `index` the button item): the tab's work; 0.
  virtual int OnActiveTabChanged(std::intptr_t index, const grids::CoolTabNotify* notify);
  // "BCGM_ONRBUP_ACTIVE_TAB" on a template tab: the menu of its kind, auto switch and deletion; 0.
  virtual int BuildFormulaTabMenu(int index, const grids::CoolTabNotify* notify);
  // Appends a tab to the strip (the page's own for null), made the selection with `select`; 1, or 0
  // without a strip.
  virtual int AddTabItem(const std::string& text, std::uintptr_t parameter, int kind, bool select,
                         std::uint32_t flags, grids::COrvCoolTab* strip);
  // The pane list stored under the key (the application profile with an empty file name) read
  // into `groups`; the number of groups added.
  int LoadFormulaGroups(const std::string& key, std::vector<views::FormulaGroup>& groups, const std::string& section,
                        const std::string& file);
  // The tab fills; a null strip is the page's own, `code` the page's instrument or null. Trend and
  // K-line answer 0, the templates whether the section had keys.
  int FillTrendIndicatorTabs(grids::COrvCoolTab* strip, bool clear, const foundation::CStockRecord* code);
  int FillKLineIndicatorTabs(grids::COrvCoolTab* strip, bool clear, const foundation::CStockRecord* code);
  int FillTemplateTabs(const std::string& section, grids::COrvCoolTab* strip, bool clear,
                       const foundation::CStockRecord* code);
  // Tabs of a menu resource's items (-1 when it does not load), of a bottom indicator list (-1 for
  // an empty list), of a list of formulas, and of the instrument's bottom indicator labels.
  int AddMenuTabs(int menuId, grids::COrvCoolTab* strip, const foundation::CStockRecord* code);
  int AddListTabs(const std::string& list, grids::COrvCoolTab* strip, const foundation::CStockRecord* code);
  int AddFormulaTabs(const std::vector<void*>& formulas, grids::COrvCoolTab* strip, const foundation::CStockRecord* code);
  int AddLabelTabs(grids::COrvCoolTab* strip, const foundation::CStockRecord* code);
  // The template section of the page's kind; null for a page kind without templates.
  const char* TemplateSection() const;
  // The page's own strip as a tab strip; null while it has none.
  grids::COrvCoolTab* IndicatorStrip() const;
  // Shows and fills the strip of a technical-analysis or intraday page that is its frame's page (or
  // the chart half of its side-pane split), with the indicator or template tabs as the strip's
  // button last chose; hides it on a page that is split. Nothing on other pages.
  void UpdateIndicatorStrip();

  // --- What chart objects ask of their page (pages/CViewCutPageRequests.cpp) ---
  // The one operation through which the chart objects, cuts and right-hand panels of the page ask
  // for menus, dialogs, windows and tips (the records below by code); the answer of the code, 0
  // for codes the page does not know.
  int OnObjectRequest(int code, void* data);
  // "另存模板...": the name dialog, the pane list of the main cut and the stored template, then the
  // refilled template tabs; nothing stored for a cancelled dialog, a refused name or no pane list.
  void SaveIndicatorTemplate(grids::COrvCoolTab* strip);

 private:
  // The view flag of a shown tab strip.
  static constexpr std::uint32_t kIndicatorStripFlag = 0x10;
  // "Compile Drag Data" with a text to the page itself when it shows a main object; its answer.
  int SendPaneRequest(int code, const std::string& text);
  // The pane list to the page's main cut (code 0x1009), when that cut lays its panes out from lists.
  int ApplyPaneGroups(std::vector<views::FormulaGroup>& groups);
  // The main cut's current pane list (code 0x1016); false when it gave none.
  bool AskPaneList(std::string& panes);

 public:

 protected:
  // The window under a point on the screen; null for none.
  virtual QWidget* WindowAt(QPoint global) const;

 private:
  int WheelHere(int delta);
  // A page key of the wheel, posted to the page itself: it pages this page, not the frame's active one.
  void OnWheelKey(int key);
  QPointer<QWidget> m_tabStrip;
  int m_wheelKeys = 0;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnTimer(platform::TimerId id) override;
  void OnDestroy() override;
  void OnMouseWheel(int delta, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnSize(int width, int height) override;
  // Whether the answer came over the information connection (connection kind 3).
  virtual bool IsInfoAnswer(const CommEvent* event) const;
  // The page under the mouse cursor (pan-mode notices), null for none.
  virtual CViewCutPage* PageUnderCursor() const;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Makes the page's splitter (not yet shown) of two panes in `mode`.
  controls::ST_SplitterWnd* MakeSplitter(int mode);
  // Makes the splitter of the two panes over the page.
  void InstallSplit(int mode, QWidget* first, QWidget* second);
  void DropSplitter();
  void FillSplitInfo();
  void ApplySplitInfo();
  bool RestoreSplit(platform::Archive& archive, int mode);
  bool LoadPagePart(platform::Archive& archive);
  bool ReadPagePart(platform::Archive& archive);
  bool StorePagePart(platform::Archive& archive);
  // The report table's part of a page in table mode: the tab record, then the table window's tabs,
  // its table's column set and the sort, in one counted block.
  bool StoreTablePart(platform::Archive& archive);
  bool ReadTablePart(platform::Archive& archive);
  bool ReadContainerPart(platform::Archive& archive);
  // Reads a class name and makes the unit view of it (a layout unit that takes this page's record
  // unless `keepCode`): null in `view` when the name is this page's own class; false when the name
  // is no page view.
  bool CreateUnitFromArchive(platform::Archive& archive, bool keepCode, std::unique_ptr<views::CZQBaseView>& view);

 protected:
  // The main object's answer to the mouse input (logical point); 0 without a live main object.
  int MainMouse(views::PageMouse kind, std::uint32_t flags, QPoint logical);

 private:
  // The page takes the keyboard focus and the view's activation (mouse edits need it).
  void TakeFocus();
  // A press on the page: it becomes the frame's current page with its right-hand panel, and the
  // last pressed page.
  void NotePress();

  std::array<std::uint32_t, 4> m_splitInfo{};
  controls::ST_SplitterWnd* m_splitter = nullptr;
  QWidget* m_grid = nullptr;
  GridSize m_gridShape;
  QPointer<QWidget> m_firstPane;
  QPointer<QWidget> m_secondPane;
  QPointer<views::CZQBaseView> m_content;
  int m_splitMode = kSplitNone;
  QPointer<CViewCutPage> m_linkedPage;
  CPageTableWindow* m_table = nullptr;
  // The flat list GetMenuItems handed out last.
  std::vector<controls::FlatMenuItem> m_menuItems;
  // The page record of the report tabs, and the table part read from the page file that waits for
  // the table it belongs to.
  std::vector<std::string> m_reportTabLines;
  int m_reportActiveTab = -1;
  std::vector<std::byte> m_savedTablePart;
  int m_savedTableVersion = 0;
  // The list the page showed before an instrument of it took the page: Esc shows it again.
  std::optional<settings::CodeRecord> m_listBeforeChart;
  std::vector<QPointer<CViewCutPage>> m_childPages;
  bool m_autoPageChange = false;
  int m_layoutUnit = -1;
  std::string m_pageFileError;
  std::uint16_t m_readUnitId = kNoUnitId;
  DeferredCommand m_deferred;
  platform::ScopedLiveToken<DeferredCommand> m_deferredToken{&m_deferred};
  platform::ScopedLiveToken<CViewCutPage> m_pageToken{this};
  QPoint m_lastMousePoint{-1, -1};
  // A right-hand area step is waiting for the current switch to end.
  bool m_rightAreaPending = false;
  // The page is one of the two panes of a side-pane split.
  bool m_sidePaneHalf = false;
  // The page's own menus, linkage and activation.
  int m_viewRole = 1;
  bool m_mouseInside = false;
  // Linked units and child pages.
  const void* m_unitKey = this;
  // The instrument the chart showed last, for the linked page's panels (while `m_panelStockPending`).
  foundation::CStockRecord m_panelStock;
  bool m_panelStockPending = false;
  // A notice is on its way to the linked page.
  bool m_propagating = false;

  // --- Data changed elsewhere: the settings-change operation (CViewCutPageSettings.cpp) ---
 public:
  // The page reads again what it shows and redraws: "Compile Update Data" (0 after a memo index
  // changed; an edited ex-rights record, its list or a count) or, called directly, the number below
  // it (records handed to the page), given to each of the page's live objects, the main object
  // first. 1 when an object took it, 0 for any other message (nothing done). The window message
  // reaches it for the notice's own number only.
  virtual int OnSettingsChange(platform::MessageId message, std::intptr_t value);

  // --- Companion pages and table windows (pages/PageTableWindows.cpp) ---
 public:
  // The page's own table windows: two report windows, the market window, the detail window and
  // the analysis window. The page owns them; their windows belong to the view they were made in.
  enum class TableSlot { kReportA, kReportB, kMarket, kDetail, kAnalysis };
  CPageTableWindow* TableWindowOf(TableSlot slot) const;
  // The record in a page of the command (0 for 26201): this page when it is the report page
  // (26201) or, in a split page, the detail page (26023); else the command's page, opened and
  // activated. The page switches to the record and lays itself out (and asks for its data with
  // `refresh`); 1, or 0 when no page was found.
  virtual int OpenCodeInPage(const settings::CodeRecord& record, int command, bool refresh);
  // As OpenCodeInPage for the detail page (0 for 26023), this page only when it is a unit of a
  // split page.
  virtual int OpenDetailPage(const settings::CodeRecord& record, int command, bool refresh);
  // The information page (28491) takes the record; its view, or null.
  virtual views::CZQView* OpenInfoPage(const settings::CodeRecord& record);
  // Opens the multi-chart page (29856); 0.
  int OpenMultiChartPage();
  // Hands the record to the multi-chart page with 27331; its answer, 0 when none took it.
  int SendToMultiChartPage(const settings::CodeRecord& record);
  // A page that shows several instruments at once (capability 256) takes them with its own
  // four-argument operation; the base page is none.
  virtual bool HasPageCapability(int capability) const { return false; }
  virtual int OnPageRecordCommand(const settings::CodeRecord& record, int command, int a, int b) { return 0; }
  // The table windows of the page with their page commands: 1 when shown or handed on, else 0.
  int ShowReportTableA(int argument);
  int ShowReportTableB(int argument);
  int ShowDetailTable(int argument);
  int ShowAnalysisTable(int argument);
  // Shows the table window of the slot (made of the class, "CTableBaseWnd" for null) in this page
  // when it is a unit of a split page, else in the command's page; 1, or 0 when no window could
  // be shown (a class not registered makes none).
  int CreateTabBaseWnd(TableSlot slot, const char* className, int command, int argument);
  // The market window's current market record becomes the page's list (kind 272, period word
  // `*flags` | 0x100): the page, this page without a market window, null without flags or record.
  CViewCutPage* ShowMarketRecord(const std::int32_t* flags);
  // Destroys the five table windows (the page's release).
  void ReleaseTableWindows();
  // The table window of the record's page kind (report, detail, analysis); 0 for another kind.
  int ShowTableOfKind(const settings::CodeRecord& record);
  // Whether a record of the kind shows in a table window whose class is there.
  static bool ShowsTableOfKind(int kind);
  // A record of a table kind goes to the page's table window of that kind when its class is
  // there; every other record switches the page as the base view does.
  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                  bool forceIntraday) override;
  // The market, category and sector commands: the page shows the range the command names; the
  // command itself for a command of no range, else the answer of the page's table or 1.
  virtual int OnStockRangeCommand(std::uint32_t command);
  // The page kinds by class: the quote report, the detail and the information pages.
  bool IsReportPageView() const;
  bool IsDetailPageView() const;
  bool IsInfoPageView() const;
  // A unit of a split page (view flag 2 or 0x1000000).
  bool IsSplitPageUnit() const;

 private:
  std::array<std::unique_ptr<CPageTableWindow>, 5> m_tableWindows;
  int m_pendingCapability = 0;
};

// The page classes the companion operations tell apart.
inline constexpr const char* kReportPageClass = "CViewReport";
inline constexpr const char* kDetailPageClass = "CViewDetail";
inline constexpr const char* kInfoPageClass = "CViewInfo";
inline constexpr const char* kAnalysisPageClass = "CViewReportAnalysis";
// The page commands of the companion pages.
inline constexpr std::int32_t kCommandReportPage = 26201;
inline constexpr std::int32_t kCommandDetailPage = 26023;
inline constexpr std::int32_t kCommandAnalysisPage = 26024;
inline constexpr std::int32_t kCommandInfoPage = 28491;
inline constexpr std::int32_t kCommandSendToMultiChart = 27331;
inline constexpr int kCapabilityMultiChart = 256;
// Whether a view's class is the named class or derives from it.
bool IsViewOfPageClass(const views::CZQBaseView* view, std::string_view className);
// F1 and F2 of chart pages: the tick detail through OpenCodeInPage and the price table through
// OpenDetailPage, both for 26023 with the detail kind of the key (the opener of the later pages).
bool OpenDetailPageOfKey(CViewCutPage& page, const char* name, const settings::CodeRecord& record);
// The tick detail (`ticks`) or the price table of the record's own instrument, for 26023.
bool OpenDetailPageOfRecord(CViewCutPage& page, bool ticks, const settings::CodeRecord& record);

// --- Mouse input, help and pan modes ---
// Messages of other windows to a page: the pan mode and page notices (lParam a PageNotify*), and
// messages for the main object.
inline constexpr platform::MessageId kMsgPanMode = platform::kMsgUser + 101;
inline constexpr platform::MessageId kMsgObjectMessage = platform::kMsgUser + 102;
// Messages of other windows to a page: end the split, ask for the data, is the frame active.
inline constexpr platform::MessageId kMsgCloseSplit = platform::kMsgUser + 103;
inline constexpr platform::MessageId kMsgRequestData = platform::kMsgUser + 104;
inline constexpr platform::MessageId kMsgIsInActiveFrame = platform::kMsgUser + 105;
// Bits of kMsgPanMode's wParam.
inline constexpr std::uint32_t kPanToggle = 0x8000;
inline constexpr std::uint32_t kPanNotice = 0x4000000;
// Main-object styles: the pan mode, and a pan under way (set with it).
inline constexpr std::uint32_t kStylePanMode = 0x8000;
inline constexpr std::uint32_t kStylePanning = 0x20000;
// View flags read by the mouse input: a unit of a layout, mouse input blocked.
inline constexpr std::uint32_t kViewFlagLayoutUnit = 0x02;
inline constexpr std::uint32_t kViewFlagNoMouse = 0x10000;
// The codes of the pan-mode notice that the main object receives with kPanToggle.
inline constexpr std::uint8_t kPanTurnedOn = 5;
inline constexpr std::uint8_t kPanTurnedOff = 6;
// The main window's context-help command, which a right release in help mode sends.
inline constexpr std::uint32_t kCommandContextHelp = 0xE145;
// The record kind of the help tip.
inline constexpr int kHelpTipKind = 0x1000000;
// The pan-mode notice, remembered in its section of "again.ini".
inline constexpr const char* kPanModeText = "将切换到K线平移状态。\n可用Esc键返回到非平移状态!";
inline constexpr const char* kPanModeSection = "K线平移状态";
inline constexpr std::uint32_t kPanModeBoxType = 0x2000030;
// A notice of kMsgPanMode: codes 11-13 name the pressed page, 1 and 2 an instrument to show.
struct PageNotify {
  std::int32_t code = 0;
  CViewCutPage* page = nullptr;
  const foundation::CStockRecord* stock = nullptr;
};
// What the main object receives for a "Compile Drag Data" code it has no own answer for.
inline constexpr std::int32_t kDragRequestKind = views::kObjectRequestKind;
using PageObjectRequest = views::ObjectRequestRecord;
// --- Menu command ranges ---
inline constexpr std::uint32_t kCommandCommonIndicatorSettings = 28826;
inline constexpr std::uint32_t kCommandCommonIndicatorFirst = 28827;
inline constexpr std::uint32_t kCommandCommonIndicatorLast = 28856;
inline constexpr std::uint32_t kCommandChartSetNone = 28857;
inline constexpr std::uint32_t kCommandChartSetFirst = 28858;
inline constexpr std::uint32_t kCommandChartSetLast = 28877;
inline constexpr std::uint32_t kCommandMAGroupFirst = 29233;
inline constexpr std::uint32_t kCommandMAGroupLast = 29243;
inline constexpr std::uint32_t kCommandMAGroupNone = 29244;
inline constexpr std::uint32_t kCommandRightPanelFirst = 40000;
inline constexpr std::uint32_t kCommandRightPanelLast = 40040;
// The broker name commands of the right-hand panel: 中文经纪名, English Broker Name, 经纪代码.
inline constexpr std::uint32_t kCommandBrokerFirst = 29988;
inline constexpr std::uint32_t kCommandBrokerLast = 29990;
inline constexpr std::uint32_t kCommandCostDistribution = 40008;
// The submenus a page fills, found by their names.
inline constexpr const char* kCommonIndicatorMenu = "常用指标";
inline constexpr const char* kMAGroupMenu = "均线组切换";
inline constexpr const char* kChartSetMenu = "指标图选择";
// The stored indicator chart sets: the user's indicator combinations (shell/CombinationStore.h),
// with a default set written when there is none of its name.
inline constexpr const char* kChartSetSection = "我的收藏夹";
inline constexpr const char* kDefaultChartSetKey = "缺省";
inline constexpr const char* kDefaultChartSetPanes = "VOL;MACD";
std::vector<std::string> IndicatorChartSetKeys();
// The description of a compiled formula, which the formula side installs at start-up; until then
// the common indicators show their names alone.
using FormulaDescriptionHook = std::function<std::string(const void* expression)>;
void InstallFormulaDescription(FormulaDescriptionHook hook);
// Opens the system settings on a page; installed with the command layer, until then nothing opens.
using SystemSettingsHook = std::function<int(childframe::CZQChildFrame& frame, int page)>;
void InstallSystemSettings(SystemSettingsHook hook);

// The page the user last pressed a button on; null once it is gone.
CViewCutPage* LastPressedPage();
void SetLastPressedPage(CViewCutPage* page);

// The last instrument that a page linked its units to.
const foundation::StockCode& LastLinkedStock();
void SetLastLinkedStock(const foundation::StockCode& code);
// The unit id of a frame's unit view: its analysis unit's number, 0xFFFF outside one.
std::uint16_t UnitIdOfView(views::CZQBaseView* view);

// The page view of a frame that takes the frame's page commands: its current view, else its
// active view, when that is a page view; else its first page view. Null for none.
CViewCutPage* FramePageView(childframe::CZQChildFrame& frame);
// The K-line chart of the active page frame reads its indicators, marks and adjustments again, so
// that settings changed meanwhile show: the active page view's chart, or the chart a right-hand page
// stands beside. false when the active page shows no K-line chart.
bool UpdateActiveTechCut();
// Page commands of the main menu: 29803 automatic page change on or off, 30001 enlarging the
// active unit, 30002 and 30003 splitting the page into two columns or rows, 30040 exporting what
// the page shows, 29981 the pan mode. false when the frame's page did nothing.
bool RunPageViewCommand(childframe::CZQChildFrame& frame, std::uint32_t command);
// The menu state of 30001-30003: the splits need an empty page, the enlarging a unit beside
// others. false for other commands.
bool UpdatePageViewCommand(childframe::CZQChildFrame& frame, frame::CommandUi& ui);
inline constexpr std::uint32_t kCommandAutoPageChange = 29803;
inline constexpr std::uint32_t kCommandMaximizeUnit = 30001;
inline constexpr std::uint32_t kCommandSplitColumns = 30002;
inline constexpr std::uint32_t kCommandSplitRows = 30003;
inline constexpr std::uint32_t kCommandExportData = 30040;
// The kinds mask of the export dialog that offers only the picture format.
inline constexpr int kExportPictureOnly = 4;
// 平移画面: the pan mode of the page's main object on or off.
inline constexpr std::uint32_t kCommandPanMode = 29981;
// 大字报价 (Ctrl+F6): the large quote font of the page's table.
inline constexpr std::uint32_t kCommandLargeQuote = 27332;
// The low half of the key-flag word of the Enter that the keyboard entry sends to a page.
inline constexpr int kEntryKeyFlags = 0x1000;
// The key message a page takes from other windows: wParam the key, lParam the key-flag word.
inline constexpr platform::MessageId kMsgPageKeyDown = 0x0100;
// The key codes of the key-down message that carries a chart's zoom record (step and range).
inline constexpr platform::WParam kZoomRecordStep = 0x400;
inline constexpr platform::WParam kZoomRecordRange = 0x401;
// Page-switch commands.
inline constexpr std::uint32_t kCommandTechAnalysis = 30012;
inline constexpr std::uint32_t kCommandMinuteTrend = 30013;
inline constexpr std::uint32_t kCommandTickChart = 30038;
inline constexpr std::uint32_t kCommandStarField = 30024;
inline constexpr std::uint32_t kCommandSelectStock = 29878;
// What a page file that the switch should open but cannot says; %s is its name.
inline constexpr const char* kMissingPageFileText = "页面文件 [%s] 不存在,请重新建立！";
// The pages of a page kind that a page opens by its key (the detail pages): start-up installs the
// opener (OpenDetailPageOfKey); without it each says that it is not available, with its name, and
// opens nothing.
using PageKindOpener = std::function<bool(CViewCutPage& page, const char* name, const settings::CodeRecord& record)>;
void InstallPageKindOpener(PageKindOpener opener);
// The name of the page file that the user set up for an instrument and a page command; empty for
// none. Installed with the page-file settings; until then no instrument has one.
using CommandPageNameHook = std::function<std::string(const foundation::StockCode& code, int command)>;
void InstallCommandPageName(CommandPageNameHook hook);
// The name the installed hook gives (empty without a hook or a page).
std::string FindPageNameForCommand(const foundation::StockCode& code, int command);
// The page file that F5, 30012 and 30013 show an instrument in: the name of the command's page
// for the instrument, with the new-page dialog offered (filled in with the name) when no page of
// that name is kept; empty when the command has no page name for it. Installed by the start-up
// (FindOrCreateCommandPage); without it the name hook above answers.
using CommandPageFinder = std::function<std::string(const foundation::StockCode& code, int command, QWidget* parent)>;
void InstallCommandPageFinder(CommandPageFinder finder);
// The page of the command's name (30012, 30013) for the instrument opened and given it: 0 when
// there is none (or it is the page's own, which switches in place), 1 when another page shows
// the instrument now, -1 when the page did not open (the user was told).
int OpenCommandPageFile(CViewCutPage& page, const foundation::CStockRecord& stock, int command);
std::string MissingPageFileText(const std::string& name);

// --- Enlarged units, the multi-chart grid and page services ---
// The class of the multi-chart page, whose views make the grids of 29856 and 29857.
inline constexpr const char* kMultiChartPageClass = "CViewMulti";
// 多股票组合 and 多周期组合: the current page's instrument in a grid of the multi-chart page. Without
// that page's class they say "「多股票组合」暂不可用" (or 多周期组合) and open nothing.
bool RunMultiChartCommand(childframe::CZQChildFrame& frame, std::uint32_t command);
// 29974 "隐藏/显示右边信息栏": the active chart page shows or hides its right-hand information bar as
// the display option (0x80) now says; true when a page took it.
bool RunRightInfoBarCommand(childframe::CZQChildFrame& frame, std::uint32_t command);
// 财务图示: the finance-graphics page of the current instrument; without that page's class the
// command says "「财务图示」暂不可用" and opens nothing.
inline constexpr std::uint32_t kCommandFinanceGraphics = 30648;
inline constexpr std::int32_t kFinanceGraphicsPage = 30649;
inline constexpr const char* kFinanceGraphicsPageClass = "CZQGraphicFinanceView";
bool RunFinanceGraphicsCommand(childframe::CZQChildFrame& frame, std::uint32_t command);
// The Gann parameter dialogs: kind 112 the square, 113 the hexagon, run modally over the parent on
// the caller's parameter record; true when the user confirmed. Installed with the Gann tools'
// dialogs at start-up; without them OpenGannDialog says "「江恩参数设置」暂不可用" and answers 0.
inline constexpr int kGannSquareDialog = 112;
inline constexpr int kGannHexagonDialog = 113;
using GannDialogHook = std::function<bool(QWidget* parent, int kind, void* parameter)>;
void InstallGannDialog(GannDialogHook hook);

// --- Wheel routing, point information and the tab strip ---
// The wheel message of a page (posted to the page that takes a routed wheel): wParam the key bits
// in its low half with kWheelMark, the wheel delta (signed 16 bits) in its high half; lParam the
// screen point, x in the low and y in the high half (signed 16 bits each).
inline constexpr platform::MessageId kMsgPageWheel = 0x020A;
inline constexpr std::uint32_t kWheelMark = 0xF000;
// A page key of the wheel that a page posts to itself: wParam the key.
inline constexpr platform::MessageId kMsgWheelKey = platform::kMsgUser + 106;
// The main-object style of a page locked as a history page (a past day).
inline constexpr std::uint32_t kStyleHistoryPage = 0x800000;
// The class of the grids a right-hand page hosts; a grid under the wheel whose grandparent is a
// right-hand page hands the wheel to that page.
inline constexpr const char* kGridClassName = "CZQGridCtrl";
platform::WParam PackWheelWParam(std::uint32_t flags, int delta);
platform::LParam PackWheelPoint(QPoint global);
// Makes a page's tab strip (a child of the page, hidden). Installed with the tab controls; until
// then pages have no tab strip: ShowTabStrip keeps view flag 16 and shows nothing.
using TabStripHook = std::function<QWidget*(CViewCutPage& page)>;
void InstallTabStrip(TabStripHook hook);
// What the template dialog gives: the template's name, kind (0-3) and automatic switching.
struct TemplateNameChoice {
  std::string name;
  int kind = 0;
  bool autoSwitch = false;
};
// The dialog that names a new indicator template ("保存指标模板"): the section and the page's
// instrument in, the choice out; false when the user cancelled. Installed with the settings
// dialogs at start-up; without them saving says "「保存指标模板」暂不可用" and stores nothing.
using TemplateNameDialogHook = std::function<bool(CViewCutPage& page, const std::string& section,
                                                  const foundation::CStockRecord* stock, TemplateNameChoice& choice)>;
void InstallTemplateNameDialog(TemplateNameDialogHook hook);

// --- What chart objects ask of their page ---
inline constexpr int kRequestStrip = -3;
inline constexpr int kRequestButton = -2;
inline constexpr int kRequestNothing = -1;
inline constexpr int kRequestSmallPage = 40007;
inline constexpr int kRequestHistoryReplay = 40003;
inline constexpr int kRequestIndicatorChoice = 28741;
inline constexpr int kRequestExRights = 30019;
inline constexpr int kRequestTradeWindow = 30018;
inline constexpr int kRequestTip = 30010;
inline constexpr int kRequestTipEnd = 30011;
inline constexpr int kRequestIndicatorMenu = 26006;
inline constexpr int kRequestPriceChartMenu = 26009;
inline constexpr int kRequestOverlayMenu = 26080;
inline constexpr int kRequestLineStudyList = 30103;
inline constexpr int kRequestIntervalStatistics = 28716;
inline constexpr int kRequestIntervalMarks = 30065;
inline constexpr int kRequestDataEdit = 28729;
// Request -3: the asking technical-analysis cut's instrument.
struct StripRequest {
  const foundation::CStockRecord* stock = nullptr;
};
// Request -2: a button of a cut's button strip. Flag 0x200 sends the id to the frame as a command.
inline constexpr std::uint32_t kButtonSendsCommand = 0x200;
struct ChartButtonRequest {
  std::uint32_t flags = 0;
  QRect rect;  // in the page's device units
  std::int32_t id = 0;
  std::string text;
  views::CViewObject* object = nullptr;
};
// Requests 26006, 26009, 26080: a non-zero first word drops "修改指标公式" (28723); the screen point.
struct ObjectMenuRequest {
  std::int32_t noFormulaEdit = 0;
  const QPoint* point = nullptr;
};
// Request 40007: 1 destroys the window, 2 makes the small HTML page, 0 and 3 show, 4 hide it.
struct SmallPageRequest {
  std::int32_t action = 0;
  QWidget* window = nullptr;
};
// Request 30010: a tip at a point in the page's logical units.
struct TipRequest {
  std::string heading;
  std::string text;
  QPoint point;
};
// Requests 28716 and 30065: the interval of a chart object. The page sets the record up and the
// object's `fill` completes it (false ends the request); the statistics read it by value.
struct IntervalRecord {
  std::int32_t start = -1;      // dates: yyyymmdd, or the bars' packed minute times
  std::int32_t end = -1;
  std::int32_t startTime = -1;  // times of day (hhmm)
  std::int32_t endTime = -1;
  std::int32_t firstIndex = 0;  // the first marked bar and one past the last
  std::int32_t endIndex = 0;
  std::uint8_t marks = 0;  // 1 for 30065
};
struct IntervalRequest {
  views::CViewObject* object = nullptr;
  std::function<bool(IntervalRecord& record)> fill;
  // The period of the asking K-line cut: its type (1-5 minutes, 6-8 day/week/month, 9 multiple),
  // and for type 9 the kind word and second word of its period record.
  int periodType = 0;
  int periodKind = 0;
  int periodWord = 0;
  // Whether the cut holds a figure (the statistics of a K-line page need one).
  bool hasFigure = true;
};
// Request 28729: the figure kind, the slot of the data-editing dialog made, the data's owner.
struct DataEditRequest {
  std::int32_t figureKind = 0;
  void* dialog = nullptr;
  void* owner = nullptr;
};
// The interval's positions as the statistics read them on a K-line page of the period: minute
// positions (types 1-5, and 9 of kind 1) become yyyymmdd dates, type 9 of kind 2 a date of its
// month-day-time; the mode (1 unchanged, 2 converted).
int ConvertIntervalDates(IntervalRecord& record, int periodType, int periodKind, int periodWord);
// The period a quick alarm watches: the chart's period type and its period record's count and unit.
struct QuickAlarmPeriod {
  int type = 0;
  int count = 0;
  int unit = 0;
};
// The dialogs and windows of the requests, installed with their units at start-up; without one each says
// "「…」暂不可用" and opens nothing.
struct ObjectRequestServices {
  // The interval statistics of the instrument (mode 0 on other pages, 1 or 2 on K-line pages).
  std::function<void(CViewCutPage& page, const foundation::CStockRecord* stock, views::CViewObject* object, int mode,
                     const IntervalRecord& record)>
      intervalStatistics;
  // The quick alarms of the instrument: the condition names of the indicator monitor.
  std::function<std::vector<std::string>()> quickAlarmNames;
  // Whether the monitor holds the named quick alarm for the instrument and period (type 1-9, the
  // period record's count and unit); adding one switches it on, or off when it was held.
  std::function<bool(const std::string& name, const foundation::StockCode& code, const QuickAlarmPeriod& period)>
      quickAlarmHeld;
  std::function<bool(const std::string& name, const foundation::StockCode& code, const QuickAlarmPeriod& period)>
      addQuickAlarm;
  // Removes every quick alarm (a running monitor is started again), and the list of them.
  std::function<void()> clearQuickAlarms;
  std::function<void(QWidget* parent)> showQuickAlarms;
};
void InstallObjectRequestServices(ObjectRequestServices services);
// Installs the quick-alarm members alone (the other services stay as they are).
void InstallQuickAlarms(ObjectRequestServices services);
// Installs the interval statistics alone (the other services stay as they are).
void InstallIntervalStatistics(decltype(ObjectRequestServices::intervalStatistics) statistics);
// The statistics of the interval marked on a chart object of the page (28716 "阶段统计", 30065
// "区间统计"): a K-line cut hands over its marked bars (the bars on screen when none are marked).
// The object's answer, 0 when nothing opened.
int RunChartIntervalCommand(CViewCutPage& page, int command, views::CViewObject* object);
// The command message a K-line cut sends its page for 28716 or 30065 (lParam: the cut), which
// must not go back to the cut as a page command; -1 for any other message.
int RunChartIntervalMessage(CViewCutPage& page, platform::MessageId message, platform::WParam wParam,
                            platform::LParam lParam);
// The template name refused: it cannot be stored as a key of the template section.
inline constexpr const char* kBadTemplateNameText = "模板名称不能为空，不能超过64个字节，不能以空格开头或结尾，也不能含有 = [ ] ; | 等字符。";

// Registers the page class (pages by class name, the default page until the quote page is there).
void RegisterPageViewBase();

}  // namespace pages
