#pragma once
// CTableBaseWnd: the report-table window, in which a page shows a quote report. It hosts one report
// table (made for the first quote report it is shown, then re-initialised for every tab), a strip
// of report tabs below (or above) the table, two table scroll bars in place of the table's own, a
// splitter that sizes the horizontal bar, and the HTML view of HTML tabs. Without a table it
// paints the prompt "鼠标单击加载报价..." and a click lets the user define the tabs. Keys, answers,
// requests, printing and saving go on to the table. Pages make it by its class name
// ("CTableBaseWnd"); the detail and analysis windows derive from it and change its virtual
// operations. User-interface thread only.

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtGui/QImage>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grids/controls/COrvCoolTab.h"
#include "grids/controls/CZQGridCtrl.h"
#include "grids/controls/CoolTabHosts.h"
#include "grids/controls/GridHosts.h"
#include "grids/reports/ReportTabs.h"
#include "grids/reports/ReportTablePage.h"
#include "platform/RuntimeClass.h"
#include "platform/Window.h"
#include "childframe/RequestBatch.h"
#include "settings/CurrentStock.h"

class QPainter;

namespace platform {
class Archive;
}

namespace foundation {
class CStockRecord;
}

namespace grids {

class CTableScrollBar;
class CZQGridTable;


// The HTML view of HTML tabs and of the report page beside the table: a child window of the
// table window that shows an address and passes F1 to F12 on to the active page frame. The
// program's start-up installs the HTML layer's view; without one an HTML tab says "暂不可用" and
// the table stays.
using ReportHtmlViewMaker = std::function<QWidget*(QWidget* parent, const std::string& address)>;
void InstallReportHtmlView(ReportHtmlViewMaker maker);
bool HasReportHtmlView();
// The installed maker's view for the address; null without one.
QWidget* MakeReportHtmlView(QWidget* parent, const std::string& address);

// Keys of "AdvanceFile.cfg", section "Tab设置".
inline constexpr const char* kTabSettingsSection = "Tab设置";
inline constexpr const char* kHorzBarWidthKey = "报价表横向滚动条宽度";
inline constexpr const char* kShowMarketSettingsKey = "报价里是否显示设置市场";
inline constexpr const char* kTabsAtTopKey = "报价TAB顶部显示";
// The prompt of a window without a table.
inline constexpr const char* kLoadPrompt = "鼠标单击加载报价...";
// The ids of the bars and of the HTML view, and the skin of the bars.
inline constexpr int kHorzBarId = 257;
inline constexpr int kVertBarId = 258;
inline constexpr int kHtmlViewId = 10163;
inline constexpr int kTableBarSkin = 10300;
// The name of the spare tab when nothing is selected.
inline constexpr const char* kSelfSelectedTab = "自选板块";

class CTableBaseWnd : public platform::Window,
                      public platform::CObject,
                      public CGridScrollHost,
                      public CCoolTabTableHost {
  Q_OBJECT

 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  CTableBaseWnd();
  ~CTableBaseWnd() override;

  // ---- Creation and structure ----
  // Creates the window in the parent (shown) with its bars and its strip, then loads the tabs of
  // the record (the page's saved lines when it has them, else the tab files). false when the
  // window could not be made.
  virtual bool Create(const settings::CodeRecord* rec, const QRect& rect, QWidget* parent, int id);
  // Removes every tab (records, items, custom items, tab lines); with deleteTable also the table.
  void ClearTabs(bool deleteTable);
  CZQGridTable* GetGrid() const;
  // The table's current record; null without a table.
  const settings::CodeRecord* GetCurrentMarketRecord() const;
  // The bar of the direction (0 horizontal, 1 vertical; null for other values), aimed at the
  // caller.
  CTableScrollBar* GetHostScrollBar(int which, QWidget* caller);
  CTableScrollBar* HorzBar() const { return m_hbar; }
  CTableScrollBar* VertBar() const { return m_vbar; }
  COrvCoolTab* TabStrip() const { return m_strip; }
  void EnableTableWindow(bool enable) { setEnabled(enable); }
  int GetHorzScrollBarWidth() const;
  void SetHorzBarWidth(int width) { m_hbarWidth = width; }
  int HorzBarWidthSetting() const { return m_hbarWidth; }
  QRect SplitterRect() const { return m_splitter; }
  bool TabsAtTop() const { return m_tabsAtTop; }
  void SetShowTabs(bool show) { m_showTabs = show; }
  // Lays the window out again.
  void Relayout();
  const std::vector<std::unique_ptr<ReportTabRecord>>& TabRecords() const { return m_tabs; }
  // The text of the current report tab, at most 128 bytes; false when no tab is current.
  bool GetCurrentTabText(std::string& text) const;
  // The sector that the current tab lists under its own name (a sector's or the favourites' list);
  // empty for a market's or a category's tab.
  std::string CurrentTabSector() const;
  const std::vector<std::string>& TabLines() const { return m_tabLines; }
  ReportTabRecord& SpareRecord() { return m_spare; }
  bool IsHtmlMode() const { return m_htmlMode; }
  QWidget* HtmlView() const { return m_htmlView.data(); }
  // The page around the window, or null.
  CReportTablePage* Page() const;
  // The page's current record: the page's answer, else that of the view the window lies in; null
  // for none.
  const settings::CodeRecord* PageCodeRecord() const;
  // The standard tabs the strip gets at creation (derived windows set them).
  void SetStandardTabFlags(std::uint32_t flags) { m_standardTabFlags = flags; }

  // ---- Virtual operations, in their order ----
  virtual int OnCreate();
  virtual void OnLButtonDown(std::uint32_t flags, QPoint point);
  virtual void OnLButtonUp(std::uint32_t flags, QPoint point);
  virtual void OnRButtonDown(std::uint32_t flags, QPoint point);
  virtual int OnActiveTabChanged(platform::WParam wParam, CoolTabNotify* notify);
  virtual int OnActiveTabRButtonUp(platform::WParam index, CoolTabNotify* notify);
  // Gives the window a new parent; the previous one (null when it was the parent already).
  virtual QWidget* SetParent(QWidget* newParent);
  virtual void OnFontChanged(int a, int b);
  virtual platform::LResult OnCommData(platform::WParam wParam, platform::LParam lParam);
  virtual void OnValueNotice(std::int32_t) {}
  virtual void RequestData(int a, int b, int c);
  virtual const foundation::CStockRecord* GetFocusStock() const;
  virtual void OnBeginPrinting(QPainter* painter, CZQGridCtrl::PrintInfo* info);
  virtual void OnPrint(QPainter* painter, CZQGridCtrl::PrintInfo* info);
  virtual void OnEndPrinting(QPainter* painter, CZQGridCtrl::PrintInfo* info);
  virtual bool SaveAsText();
  virtual bool SaveToFile(const std::string& name, int a, int b);
  // Whether the window (the table when null) exists as a window.
  virtual bool IsTableValid(const QWidget* wnd) const;
  virtual CZQGridTable* CreateTable(const std::string& title, const settings::CodeRecord* rec, ReportTabRecord* tab,
                                    int id, int a, int b);
  virtual void GetTabNames(std::string& tabName, const settings::CodeRecord* rec, std::string& title) const;
  virtual int SetMarket(const settings::CodeRecord* rec, ReportTabRecord* tab, bool reloadOnClassChange);
  virtual void SaveReportTabs(int ignored, bool skip);
  virtual bool SerializeTable(platform::Archive& archive);
  bool IsHtmlPage() const override;
  virtual ReportTabRecord* SelectTabByName(const std::string& name, const settings::CodeRecord* rec, int* index,
                                           ReportTabRecord* match);
  virtual ReportTabRecord* SelectTabByMarket(const settings::CodeRecord* rec, int* index, const std::string& name);
  virtual int LoadReportTabs(const settings::CodeRecord* rec, int mode, const std::string& section,
                             const std::vector<std::string>* savedLines, bool withPageRecord);
  virtual void GetTitle(std::string& out) const;
  virtual void NotifyTable(std::int32_t value);
  virtual int OnRecordCommand(const settings::CodeRecord* rec, int a, int b, int c, int flag) { return 0; }
  virtual void OnMarketSet(const settings::CodeRecord* rec, int flag) {}
  virtual void UpdateTabText(const settings::CodeRecord* rec, int index);
  virtual childframe::RequestBuffer MakeDataRequest(std::int8_t tag, int pageMode, childframe::StockItemList* stockList,
                                                    childframe::RequestList* requests);
  // A page opens its record in the window (the quote list: as the market of its tabs); 1 when the
  // window shows it (a table or a tab).
  virtual int OpenRecord(const settings::CodeRecord& record);

  // ---- Report tabs ----
  ReportTabRecord* ParseReportTabLine(const std::string& name, const std::string& value, ReportTabRecord* group);
  bool FindTabByName(const std::string& name) const;
  ReportTabRecord* GetActiveTabRecord() const;
  int ShowTabRecord(ReportTabRecord* rec, bool byRecord);
  bool UseHtmlReport() const;
  QWidget* GetHtmlView(const std::string& address);
  void ShowHtmlTab(ReportTabRecord* rec, bool on);
  // The record last shown for a market class; null when none (or its tabs were reloaded since).
  ReportTabRecord* RecordOfClass(foundation::MarketType marketClass) const;
  bool HasSeenClass(foundation::MarketType marketClass) const { return m_classMap.contains(marketClass); }

  // ---- Other forwarding ----
  int CollectRowStocks(std::vector<const foundation::CStockRecord*>* list, int mode);
  int DeleteSelectedRows();
  // The Delete key of the table on a sector's list: the selected rows leave the sector; 0 when
  // the table lists no sector of the tab's name.
  int OnDeleteRowsKey();
  int GetTabItem(CCoolTabItemQuery& query, int n) const;

  // ---- Archive forms ----
  // The tabs' captions and records. Loading refuses (false) a damaged or truncated part; the
  // parts of tabs the window does not have are read and dropped.
  virtual bool Serialize(platform::Archive& archive);

  // ---- The strip's view of the window ----
  void ForwardTabClick(void* page, int value) override;
  int SetMarket(CCoolTabSource& entry, CCoolTabSource& source, int value) override;
  void RequestData(int a, int b, int c, int d) override;
  std::string GetCurrentMarket() const override;
  void LoadReportTabs(int mode, std::string_view section, const std::vector<std::string>& lines) override;
  std::vector<std::string> ReportTabLines() const override { return m_tabLines; }
  void StorePageMarket(std::string_view code) override;
  void SetCurrentTabLine(int index) override { m_pendingActiveLine = index; }

  // ---- The grid's view of the window ----
  controls::CSkinScrollBar* GetGridScrollBar(bool vertical) override;
  void RelayoutForGrid() override { Relayout(); }

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) override;
  void OnSize(int width, int height) override;
  // The keys given to the window go to its table.
  void focusInEvent(QFocusEvent* event) override;
  // A key that reaches the window itself goes to its table as a key press of its own: the focus
  // set here while the main window was inactive never came in, so it never moved on to the table.
  void keyPressEvent(QKeyEvent* event) override;
  void OnDestroy() override;
  // Sends a key to the table (only while its window exists).
  void ForwardKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
  // The tab-definition dialog of an empty window.
  virtual bool EditTabLines(std::vector<std::string>& lines);
  // A new quote report table (not yet created as a window).
  virtual CZQGridTable* NewReportTable();
  // Deletes the window's table (no tab or bar keeps it).
  void DeleteTable();
  // The window's table from now on (the window deletes it when it is replaced).
  void AdoptTable(CZQGridTable* table);

 private:
  void Layout(int width, int height);
  // The strip's height: 0 when hidden or empty (unless an HTML page); customItems: whether the
  // strip's custom items count.
  int TabHeight(bool customItems) const;
  int VertBarWidth() const;
  int TabIndexOfRecord(const ReportTabRecord* record) const;
  void ApplyCursor(QPoint point);

  QPointer<CZQGridTable> m_table;
  QPointer<QWidget> m_parent;
  bool m_passingKeyToTable = false;
  std::vector<std::string> m_tabLines;
  QPointer<QWidget> m_htmlView;
  COrvCoolTab* m_strip = nullptr;
  bool m_showTabs = true;
  bool m_htmlMode = false;
  bool m_tabsAtTop = false;
  std::vector<std::unique_ptr<ReportTabRecord>> m_tabs;
  CTableScrollBar* m_hbar = nullptr;
  CTableScrollBar* m_vbar = nullptr;
  QImage m_skin;
  std::uint32_t m_standardTabFlags = 0;
  ReportTabRecord m_spare;
  QRect m_splitter;
  QPoint m_dragStart;
  bool m_dragging = false;
  int m_hbarWidth = 0;
  // The record last shown for each market class (null once its tabs were reloaded).
  std::map<foundation::MarketType, ReportTabRecord*> m_classMap;
  int m_pendingActiveLine = -1;
};

// Registers the report-table window as the page table window "CTableBaseWnd" and the current
// ranking of the ranking menu (the ranking the active page's table shows).
void InstallReportTableWindow();
// Registers a window class derived from the report-table window as a page table window.
void RegisterTableWindowOf(std::string_view className, std::function<std::unique_ptr<CTableBaseWnd>()> maker);

}  // namespace grids
