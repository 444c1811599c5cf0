#pragma once
// What a tab strip asks of the windows and records around it, as interfaces that those windows
// and records implement: the report-table window that hosts a strip of report tabs, the report-tab
// records behind drop-down and market items, and a tabbed page view that saves its pages with the
// strip's tabs. Also the slots of the other units' parts (the tab-definition and sector-wizard
// dialogs, the HTML page, the information page, the page-layout menu), which the program's start-up
// fills: an empty slot answers "not available" and the strip says "「…」暂不可用". User-interface thread only.

#include <QtCore/QPoint>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace platform {
class Archive;
}

namespace grids {

class COrvCoolTab;
class CCoolTabSource;

// The report-table window that owns a strip (the strip's parent). Its operations are those the
// strip passes a click, a chosen report entry or an edited tab set to.
class CCoolTabTableHost {
 public:
  virtual ~CCoolTabTableHost() = default;
  // Told first of every left press on the strip (no page, value 1).
  virtual void ForwardTabClick(void* page, int value) = 0;
  virtual bool IsHtmlPage() const = 0;
  // Shows the request (an entry of a source) for the source; non-zero when shown.
  virtual int SetMarket(CCoolTabSource& entry, CCoolTabSource& source, int value) = 0;
  virtual void RequestData(int a, int b, int c, int d) = 0;
  // The current market code text of the window (for "设置Tab标签").
  virtual std::string GetCurrentMarket() const = 0;
  // Applies report tabs: mode 1 with a market code as section, mode 2 with tab lines.
  virtual void LoadReportTabs(int mode, std::string_view section, const std::vector<std::string>& lines) = 0;
  // The window's report-tab lines ("key=..." texts).
  virtual std::vector<std::string> ReportTabLines() const = 0;
  // Stores the market code in the page record of the window's page and writes the record.
  virtual void StorePageMarket(std::string_view code) = 0;
  // Makes the line the current tab of the page record (mode-2 apply follows).
  virtual void SetCurrentTabLine(int index) = 0;
};

// A report-tab record seen from the strip: the source of a drop-down or market item and each of
// its entries. The record behind an item's data when the item's kind is 0x100, 0x200 or 0x400.
class CCoolTabSource {
 public:
  virtual ~CCoolTabSource() = default;
  virtual std::string Name() const = 0;  // at most 32 bytes
  virtual CCoolTabTableHost* Owner() const = 0;
  virtual QWidget* OwnerWindow() const = 0;
  virtual int EntryCount() const = 0;
  virtual CCoolTabSource* Entry(int index) const = 0;
  // The market type of a market source (kind 0x200).
  virtual std::uint16_t MarketType() const = 0;
  // Field 6 of the record's tab line: a non-empty address makes a kind-0x400 item a drop-down.
  virtual std::string Address() const = 0;
  virtual std::uint32_t RequestType() const = 0;
  virtual void SetRequestName(std::string_view name) = 0;
  // Appends an entry (kind-0x400 sources fill theirs from "block.def" once).
  virtual void AddEntry(std::string_view name, std::uint32_t requestKind, std::uint32_t requestType) = 0;
};

// A tabbed page view whose page items carry page views: the strip's archive part holds each such
// page's own tab-archive data, written and read by the view.
class CCoolTabPageArchiver {
 public:
  virtual ~CCoolTabPageArchiver() = default;
  virtual bool IsTabPage(std::uintptr_t data) const = 0;
  virtual bool StoreTabPage(platform::Archive& archive, std::uintptr_t data) = 0;
  // Reads one page and creates it (it adds its own tab); false when the page part is refused.
  virtual bool LoadTabPage(platform::Archive& archive) = 0;
};

// --- Slots of later units ---
// Folds the tab list of an information page view: asked for each window around a strip's list,
// from the nearest outwards, after a double click on a row; lays the view's tab list out folded
// and answers true when the window is such a view, else false. Installed with the information
// page views; without it nothing is folded.
using InfoTabListFolder = std::function<bool(QWidget& window)>;
void InstallInfoTabListFolder(InfoTabListFolder folder);
// "设置Tab标签": edits tab lines (tab-line mode) or a market display name; false after Cancel.
struct TabManageRequest {
  bool tabLines = false;
  std::vector<std::string> lines;
  std::string marketName;
};
// Installed by the tab-definition dialog (dialogs/tools/TabSetupCommands.cpp).
using TabManageDialog = std::function<bool(QWidget* parent, TabManageRequest& request)>;
void InstallTabManageDialog(TabManageDialog dialog);
// "设置商品分类": the sector wizard; the chosen sector name, empty after Cancel. Installed by the
// sector wizard (dialogs/tools/TabSetupCommands.cpp).
using BlockWizardDialog = std::function<std::string(QWidget* parent, std::string_view tab)>;
void InstallBlockWizard(BlockWizardDialog dialog);
// Opens a file of the HTML folder, or a link (open kind and address), in the HTML page; false when
// it cannot. The start-up installs the main-menu page's opener.
using HtmlPageOpener = std::function<bool(int openKind, const std::string& target)>;
void InstallHtmlPageOpener(HtmlPageOpener opener);
// The information page's embedded browser opens an address; the start-up installs the browser
// page's.
using InfoPageOpener = std::function<bool(const std::string& address)>;
void InstallInfoPageOpener(InfoPageOpener opener);
// The main frame's layout menu for the selected page at a screen point; false when there is no
// page. The page layout menus install it (pages/PageLayoutMenus.cpp).
using PageLayoutMenu = std::function<bool(QPoint screen)>;
void InstallPageLayoutMenu(PageLayoutMenu menu);
// The page frame's link opener for an outside order program (section "外部委托设置"); the start-up
// installs the one that starts the order value's program.
using OrderLinkOpener = std::function<bool(const std::string& value, const std::string& section)>;
void InstallOrderLinkOpener(OrderLinkOpener opener);

const InfoTabListFolder& InfoTabListFolderSlot();
const TabManageDialog& TabManageDialogSlot();
const BlockWizardDialog& BlockWizardSlot();
const HtmlPageOpener& HtmlPageOpenerSlot();
const InfoPageOpener& InfoPageOpenerSlot();
const PageLayoutMenu& PageLayoutMenuSlot();
const OrderLinkOpener& OrderLinkOpenerSlot();

// The market code table of "设置Tab标签": "1000" "沪深股票", "2000" "香港股市", "4000" "国内期货",
// "5000" "国际指数", "8000" "外汇市场"; a text that is not in the table stays as it is.
std::string MarketCodeDisplayName(std::string_view code);
std::string MarketCodeOfName(std::string_view name);
// The report-tab line of a commodity category: "N=82;200;1101;N" ("300;" for "自选板块").
std::string BuildCategoryTabLine(std::string_view name);

// "「name」暂不可用" in a box titled "提示".
void SayNotAvailable(QWidget* parent, std::string_view name);

// The open kind of a link word ("url" 1, "urlie" 2, "txt" 3, "xiadan" 4, "urlnotBar" 5,
// "urlclose" 6); 0 for any other word.
int GetUrlOpenKind(std::string_view word);

}  // namespace grids
