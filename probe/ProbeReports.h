#pragma once
// The probe's eyes: what the running program shows, read through const access only. Each report is
// one line that begins with its verb; "-" stands for a thing that is not there. Nothing here
// changes a page, a chart or a window.

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>
#include <string>

class CMainFrame;
class QMainWindow;
class QMenuBar;
class QTabBar;

namespace pages {
class CViewCutPage;
}  // namespace pages

namespace probe {

// The page view of the active page frame (the chart half when a side pane is split off), or null.
const pages::CViewCutPage* ActivePage();

// "page CLASS KIND PERIOD CODE CUT": the active page's class, page kind, period code, instrument
// and the class of its main chart object.
std::string PageReport();
std::string RankingsReport();
std::string HomeViewReport();
std::string GridPanesReport();
std::string AlarmFitReport();
// "finance first=N records=N dates=D,D,... charts=TITLE:V/V/..;TITLE:.. title=TEXT": the finance
// graphics page of the active frame: its first position, the reports it keeps, each chart's title
// and the value labels it shows ("-" for a chart that shows nothing); "finance -" without one.
std::string FinanceReport();
// "syscolors face=R,G,B shadow=.. darkshadow=.. edgeshadow=.. highlight=.. light=.. frame=.. desktopface=R,G,B":
// the palette's record of desktop colours and the desktop's button face now.
std::string SysColorsReport();
// "htmlview FILE home:N input:0|1 TITLE": the HTML view of the active page (its document's file,
// whether it went to the home page by itself, whether a text input of the page has the focus).
std::string HtmlViewReport();
// The information page of the active frame: "infoview sub:N browser:B tab:T list:L tabs:N sel:I
// address:A caption=C | titles=T1|T2 | text=FIRST LINE", "infoview -" when the page shows none.
std::string InfoViewReport();
// The HTML tool bar: loaded, its page, shown, its rectangle.
std::string HtmlBarReport();
// The hypertext title bar: loaded, its page, shown, its rectangle, whether it stands above the HTML
// tool bar, and whether the main window is maximised or minimised.
std::string TopTitleReport();
// The user-information pop-up: shown, loaded, its rectangle, status text and body text.
std::string HtmlPopupReport();
// "browser tabs:N cur:I zoom:L back:0|1 fwd:0|1 page:FILE title=TITLE | captions=A|B | address=TEXT":
// the browser page of the active frame ("browser -" without one).
std::string BrowserReport();
// The pop-up page of the server's messages: shown, loaded, its rectangle and body text.
std::string PopupMessageReport();
// "favhis shown:0|1 mode:M current=TEXT | items=A+|B[C|D]|E": the browser page's favourites and
// history window, its tree's mode, chosen item and items ("+" an item whose children are not
// shown, an open item's children in brackets); "favhis -" without one.
std::string FavouritesWindowReport();
// "relation name=NAME string=TEXT | tab=CAPTION": the association of the browser page in the
// active frame and the caption of its tab in the page around it; "relation -" without one.
std::string RelationReport();
// "relationurl ADDRESS": the address the browser page in the active frame shows now.
std::string RelationUrlReport();
// The middle of the item of that text in the favourites and history window's tree, while in view.
std::optional<QPoint> FavouriteItemPoint(const QString& text);
// "infoprompt server:shown:1 corner:DX,DY rect:X,Y,WxH main:X,Y,WxH header=H body=B | express:… |
// signal:…": the corner prompts of the server answers, the express notices and the monitor signals
// ("KIND:-" for none); the corner is the prompt's distance from the main window's right and bottom
// edges, the rectangles those of the prompt and the main window as the desktop reports them.
std::string InfoPromptReport();
// "notice shown:1 page:0|1 strip:0|1 size:WxH pos:X,Y caption=C | address=A | text=T": the notice
// window of the prompt texts (else of the account notice), "notice -" without one.
std::string NoticeWindowReport();
// "downloadnotice shown:0|1 modal:0|1 text=T": the notice window of the first download dialog
// that has one, "downloadnotice -" without one.
std::string DownloadNoticeReport();
// "alarmpopup shown:1 loaded:1 | text=T": the alarm pop-up with the lines it shows.
std::string AlarmPopupReport();
// "infoprompt server|express|signal text|close|pin": the middle of that part of the prompt.
std::optional<QPoint> InfoPromptPoint(const QStringList& words);
// "statushtml news:N index:N cell=TEXT | news=TEXT": the status bar's hypertext area, how often
// its news line and index cell were written and their texts.
std::string StatusHtmlReport();
// The small HTML page of the right-hand panel: "righthtml <file> shown:0|1 clear:0|1" (clear: it
// leaves the page's tab strip free), or "righthtml -".
std::string RightHtmlReport();
std::string ReportHtmlReport();
// The middle of the link of the active page's HTML view whose text is the given one, on the screen;
// nothing while the link is not in view. The page answers asynchronously: a call asks it again
// and answers with what the page told the call before, so that "await where htmllink TEXT"
// finds it.
std::optional<QPoint> HtmlLinkPoint(const std::string& text);
// The link of the main window's HTML tool bar with that text.
std::optional<QPoint> HtmlBarLinkPoint(const std::string& text);
// A link of the title bar by its text, and a point of its drag strip.
std::optional<QPoint> TopTitleLinkPoint(const std::string& text);
std::optional<QPoint> TopTitleStripPoint();
// A link of the tool bar's user-information pop-up with that text, while the pop-up shows.
std::optional<QPoint> HtmlPopupLinkPoint(const std::string& text);
// A link of the left tree bar's hypertext tab with that text, while the tab shows.
std::optional<QPoint> HtmlTabLinkPoint(const std::string& text);
// "htmltab loaded:0|1 page:FILE shown:0|1 express:M rect:X,Y,WxH": the left tree bar's hypertext
// tab ("htmltab -" without one).
std::string HtmlTabReport();
// A link of the page the information browser shows, by its text.
std::optional<QPoint> InfoBrowserLinkPoint(const std::string& text);
// "hyperbar mode:M palette:0|1 pending:C pressed:IDS enabled:IDS size=TEXT right:R/W overflow:IDS
// answering:0|1 task:0|1 | font=TEXT": the shown HTML editor tool bar ("hyperbar -" without one);
// answering whether the editor's page answers, task whether a command of the editor is not over.
std::string HyperToolBarReport();
// "hyperbutton ID": the middle of the tool bar's item; "hypereditor [X Y]": a point inside the editor.
std::optional<QPoint> HyperToolBarPoint(const QStringList& words);
// "pageview CLASS SPLITMODE", "pageshows FRAME CHART CODE", "pages N", "units N", "unitroom R/N".
std::string PageViewReport();
std::string PageShowsReport();
std::string PagesReport();
std::string UnitsReport();
// The fund-flow page shown in the active frame: its kind, title, instrument, time, scale and
// values ("fundflow none" without one).
std::string FundFlowReport();
std::string SmallPagesReport();
std::string UnitRoomReport();
// "unitcodes A B …": what each unit of the active split page shows, in the page's order: "list" for a
// table, the code of a chart's instrument, "-" for an empty unit.
std::string UnitCodesReport();
// "pvlink CURRENT nonchart N nochart N linked CLASS panel CODE".
std::string PageLinksReport();

// The intraday page: "trend CODE POINTS PUSHES LOWERKIND OVERLAYS DAY", OVERLAYS the overlaid codes
// joined by "," ("-" for none), DAY the history day (0 for today).
std::string TrendReport();
// "trendformulas NAME,NAME,…": the formula each pane of the intraday page shows ("-" for none).
std::string TrendFormulasReport();
// The intraday page of a major index: "indextrend CODE POINTS".
std::string IndexTrendReport();
// The data window: "datawindow KIND caption=value|…".
std::string DataWindowReport();
// "shownday DAY" of the intraday page; "historytitle TITLE".
std::string ShownDayReport();
// The K-line page: "kline CODE BARS AREAS PERIOD", AREAS the first panes of its areas joined by ",".
std::string KLineReport();
std::string FloatBoxReport();
std::string FloatBoxRectReport();
// "klinenav LEVEL SAVED CURSOR START END COUNT".
std::string KLineNavReport();
// "klinepanes NAMES DAY": every pane by area ("a,b;c;…") and the day its Enter last asked the
// trend of.
std::string KLinePanesReport();
// "klineshares AREAS SHARE…" in hundredths of the chart height.
std::string KLineSharesReport();
// "klinelive BARS START ROWS RECEIVED": the bars, the first bar the server sent, the pushed rows taken
// and the bars the store's answers brought.
std::string KLineLiveReport();
// "klinemarks BARS MEMOS TICKS READS": bars, bars marked from the memo book, whether the data
// source keeps a tick list, how often the page read its memo book and marker lists.
std::string KLineMarksReport();
// "klinetip TITLE" of the tip the K-line page shows.
std::string KLineTipReport();
// "klinekind KIND" of the main chart; "overlays N CODE…" of the K-line page.
std::string KLineKindReport();
std::string KLineFirstBarReport();
// "chart STYLE DAYS ; …": the style bits of the page's main object, the days of an intraday chart,
// and the K-line page's view, panes, kind, overlays and line studies.
std::string ChartStateReport();
std::string KLineOverlaysReport();
// "dropoutline AREA": the area of the K-line page that a dragged item is outlined over, "none".
std::string DropOutlineReport();
// "replay ON POSITION END" of the K-line page's price figure.
std::string ReplayReport();
// The drawn lines of each K-line area's indicator: "PANE:LINE=bbggrr/width/style,…;…".
std::string LineColoursReport();
// "studies N TOOLS" of the K-line page's price figure, else of the intraday page's price pane: its line
// studies and their tool ids.
std::string StudiesReport();
// The order lines of the K-line page: "orderlines N ; <date> <value> <placed> <status> ; …".
std::string OrderLinesReport();
// "panebuttons COUNTS": the shown buttons of each area's first pane.
std::string PaneButtonsReport();
// "mulindex INDICES FILLED" of the multi-index page.
std::string MultiIndexReport();
// "starfield STARS CATEGORY".
std::string StarFieldReport();
// "gann KIND ZOOM PANX PANY SELECTED MARKED LAIDOUT|TITLE": the tool of the Gann page (square or
// hexagon, "-" without one), its zoom in tenths, pan, selected cell (square) or numbers with their
// marking as N:M (hexagon), whether it is laid out, then the title text after a bar.
std::string GannReport();
// "ganntip TITLE|TEXT": the Gann page's last hover tip, its line breaks as "/"; "ganntip -" for none.
std::string GannTipReport();
// "rpanel KIND MODE TOP VALUES ROWS POINTS": the right-hand panel beside the chart.
std::string RightPanelReport();
std::string StrayObjectsReport();
// "pricechart CODE ENTRIES BUY SELL CURSOR ENTRY": the volume-at-price chart of the bottom panel
// (mode 40002): its price entries, the booked buy and sell volume, whether the cursor shows and
// its entry; "-" in another mode.
std::string PriceChartReport();
// "cursorlabels X Y TIME VALUE": the cross cursor of the active page's cut (logical units) and the
// boxes its time and value labels cover, each "left,top,right,bottom"; "-" without the cursor.
std::string CursorLabelsReport();
// "rtabs TAB|TAB…" of the right-hand page's tab strip, the current one marked "*".
std::string RightTabsReport();
// The user's top tab buttons of the active chart page: "topbuttons COUNT TIP|TIP|…" of those drawn
// ("topbuttons -" without a chart cut).
std::string TopButtonsReport();
std::string LoginSiteTestReport();
// The strip under the active quote page's chart: "quotetabs KIND FIXED|… ITEMS|…" (a chosen item
// marked "*", "~" for none), "quotetabs -" when no strip shows.
std::string QuoteTabsReport();
// The tab strip of the shown quote table: "quotestrip FIXED|… ITEMS|…", each caption as
// "quotetab" names it (blanks as "_"), an item with a drop-down marker ending in "▾", "~" for
// none; "quotestrip -" without one.
std::string QuoteStripReport();
// The right-hand pages shown in the active page frame (side panes and units): "rightpictures
// ID|ID…" with the picture each shows, "rightpictures -" without one.
std::string RightPicturesReport();
// The right-hand page's shown panel window (配, 财, 盘, 值): "rgrid <class> <rows> <cells>", the cells
// of each row as "first=second" (a cell's lines joined by "/"), rows by "|"; "rgrid -" without one.
std::string RightGridReport();
// The right-hand page's shown alarm, screening or movement list: "alarmlist <kind> <rows> <cells>",
// each row as "CODE/NAME=CONDITION=PRICE", rows by "|", a rising (red) row marked "^";
// "alarmlist -" without one.
std::string AlarmListReport();
// The big-order window's band and rows (every cell, "=" between them); "massdata -" while hidden.
std::string MassDataReport();
// "panelcells CLASS WIDTH CUT caption=text|…": the top panel of the side pane beside the active
// page: its class, its width in pixels, the number of values that do not fit their cells, then
// each filled row's caption (blanks trimmed; "#ROW" for a row without one) and its value as shown
// (the colour code dropped, in the shorter form the cell may need). "panelcells -" without one.
std::string PanelCellsReport();
// "panelfit MODE TICKS ok", or "panelfit MODE TICKS CLASS:caption=text|…": the rows of the shown
// tick list, then the values of the side pane's top
// panel, tick list and Hong Kong mode table that do not show whole (too wide for their cells, or
// cut by the panel's or the side page's edge). "panelfit -" without a panel.
std::string PanelFitReport();
// "indexpanel CODE PANEL BOX STRAY CHART CLASS WIDTH CUT caption=text|…": the index panel of the
// side pane beside the active page: the index, the panel's class and its box
// ("left,top,right,bottom"), how many objects of the panels not shown are still on the side page,
// the small intraday chart as "POINTS:BOX:SPREAD" (the box its panes spread over; "-" in a panel
// without one), then its information table as "panelcells" gives it. "indexpanel -" without one.
std::string IndexPanelReport();
// The member list of the index detail panel beside the page: "indexmembers CODE CLASS WIDTH CUT
// #ROW=TEXT|…" (name, last price and change of each member row), "-" without that panel.
std::string IndexMembersReport();
// "modecells MODE CLASS WIDTH CUT caption=text|…": the table of the right-hand panel's Hong Kong or
// statistics mode (40012-40024) or the futures holdings table (40028), "-" in another mode.
std::string ModeCellsReport();
// "costpane FED TEXT ROWS DATE BARDATE" of the cost picture beside the K-line page.
std::string CostPaneReport();
// "quote CELLS" of the right-hand quote table: its texts joined by "|".
std::string QuoteReport();
// "quotelist <market hex> <rows> <filled rows> <tabs>|… <first row>": the quote list of the active
// page: the market of its table, the instruments listed, those with a price, the report tabs (the
// selected one marked "*", "~" for none) and the cell texts of the first row joined by ","; "quotelist
// -" without a shown report-table window; "quotelist 0 0 0 <tabs>" before its first report.
std::string QuoteListReport();
// "quoterows <cells>;<cells>;…": every data row of the shown list, its cells joined by ",".
std::string QuoteRowsReport();
// "quoteorder <caption>+|-|- <code>[=<text>],…": the shown list's sort column and its rows in order.
std::string QuoteOrderReport();
// "quotepage TURN PAGE PAGES FOCUS TOTAL SORT": the shown list's 自动换页 mode, page, focused row
// and sort column ("quotepage -" without a list).
std::string QuotePageReport();
// "quotetitles <caption>|<caption>|…": the column titles of the shown quote list, in order.
std::string QuoteTitlesReport();
// "titlefit ok" or the column titles of the shown quote table that its title row cannot hold
// ("TITLE:WxH>WxH", the text's room wanted and the cell's).
std::string TitleFitReport();
// "detailtable CLASS RECORDS TABS CELLS": the detail table of the active page (its class, its
// records, the window's tabs with "*" on the selected one, the cells of its last row shown, blanks
// as "_"); "detailtable -" without one.
std::string DetailTableReport();
std::string AnalysisReportReport();
// "tablelines CLASS LINES ALIGN": the grid of the active page's shown table window, its grid
// lines (horz, vert, both or none) and the alignment of its second column's data cells (left,
// right or centre); "tablelines -" without one.
std::string TableLinesReport();
// "rankfocus INDEX ROW ROWS": the ranking table of the active frame that has the keyboard focus.
std::string RankingFocusReport();
// "titlebar SHOWN TITLE NAME RANGE INTERVAL RESULT": the title bar over the active page, 1 when
// nothing covers it, its title and its four items (blanks as "_", "~" for an empty one);
// "titlebar -" without one.
std::string TitleBarReport();
// "selresult SHOWN STATE ROWS QUOTED TITLES LINE TOP": the selection window's result table (its
// rows with a price, its column titles, its result line, its first row), "selresult -" without one.
std::string ScreeningResultReport();
// "pointinfo CODE NAME VALUE": the instrument and value at the upper third of the chart.
std::string PointInfoReport();
// "wheelstate CHARTCODE HISTORY PANELCODE".
std::string WheelStateReport();
// "windows TITLE|…" of the visible top-level windows; "window TITLE 0|1".
std::string WindowsReport();
// "printpreview R G B INK": the colour that covers most of the shown preview's sheet (white
// left out) and the permille of the sheet drawn on; "pageimage R G B": the colour that covers
// most of the active page.
std::string PrintPreviewReport();
std::string PageImageReport();
std::string PreviewMatchReport();
// "window TITLE 1|0": whether a window of that title shows (its title, or its title and then blanks
// and what the window adds to it).
std::string WindowReport(const QString& title);
// "status TEXT" of the main window's status bar; "toolbars NAME:0|1…".
std::string StatusReport(const CMainFrame& frame);
std::string ToolBarsReport(const CMainFrame& frame);
// "pagetools TEXT|…": the buttons a user can press on the active page frame's own bar (each its
// text, else its tip; "~" for none), "pagetools -" without a shown bar.
std::string PageToolsReport();
// "focus CLASS TITLE" of the widget that takes the keys.
std::string FocusReport();
// "entrylist ROW|…" of the matches the open keyboard entry box lists, in its order, the current
// row marked with "*"; "entrylist -" without an open box.
std::string EntryListReport();
// "clipboard image WIDTH HEIGHT" of a picture on the clipboard, "clipboard text LENGTH" of a text,
// "clipboard -" when it holds neither.
std::string ClipboardReport();

// What the user keeps and what each instrument shows (ProbeSession.cpp): "pagetabs CAPTION:1|…" of
// the page tab bar, 0 for a tab shown disabled; "klinelines NAME LINE:VALID:NONZERO:LAST …" of
// each output line of the indicator NAME on the active K-line page (its bars with a value, those
// not 0 within ±0.005, the last value), "klinelines NAME -" when no pane shows it; "columns COUNT
// DIGEST" of the report column table (its entries and a digest of every entry's group, id and
// column-file line), "columns ID LINE" of one entry ("columns ID -" without one).
std::string PageTabsReport();
// "pagetabsel CAPTION" of the page tab bar's selected tab, "pagetabsel -" when none is selected.
std::string PageTabSelectionReport();
// Points on the page tab bar: "pagetab CAPTION" the tab, "pagetabclose CAPTION" its close box,
// "pagetabbutton ID" a button at the bar's end (1202 the list of its pages); none while the bar
// has yet to follow a change of the pages (its tabs may be about to move).
std::optional<QPoint> PageTabPoint(const QStringList& words);
// "pagestrip ITEM|…" of the active page view's own tab strip while it shows (its fixed items, then
// its tabs), "pagestrip -" while it is hidden.
std::string PageStripReport();
// The indicator tabs of the active chart page: "indicatortabs BUTTONS TABS" (texts joined by "|",
// the selected tab marked "*", "~" for none), "-" without a shown strip.
std::string IndicatorTabsReport();
// Where a tab ("stripitem TEXT") or a button ("stripbutton TEXT") of that strip is on the screen.
std::optional<QPoint> IndicatorTabPoint(const QStringList& words);
std::string KLineLinesReport(const std::string& name);
std::string ColumnsReport(const QStringList& words);

// "lastfunction COMMAND": the function command the active page frame ran last, 0 before the first
// (ProbePages.cpp); the start page shows which start command it took.
std::string LastFunctionReport();

// "dialog TITLE focus:ID ID:TEXT|…" of the shown window of that title (ProbeDialogs.cpp): the
// control with the focus, then the text of each visible control with an id in the order they were
// made (a checked button's with "*", a password's as one "*" for each character); "dialog TITLE -"
// when no such window is shown.
std::string DialogReport(const QString& title);
// "textfit TITLE ok" or the texts of the shown window that are cut, show a raw "&" or are English.
std::string TextFitReport(const QString& title);
// "menufit ok" or the main menu's items that are cut, English or show a raw "&", and its menus laid
// out in more than one column.
std::string MenuFitReport(QMenuBar& bar);
// "ok" or the items of a pop-up menu (as "PATH>TEXT" below its own items) that are cut, English or
// show a raw "&", and the menus laid out in more than one column ("columns:PATH", "columns:" the
// menu itself).
std::string PopupFitText(QMenu& menu);
// "statusfit WIDTH ok" (the main window's width) or the status bar's cells that are cut or reach past its right edge.
std::string StatusFitReport(const QMainWindow& frame);
// "listrows TITLE N ROW|ROW…" of the first visible list in the shown window of that title, each row
// its column texts joined by ":"; "listrows TITLE -" when no such window with a list is shown.
std::string ListRowsReport(const QString& title);
// "listrowsof ID TITLE N ROW|ROW…": the same of the list with that control id (a list box of that
// id, or the list box inside a control of that id: its items).
std::string ListRowsOfReport(int id, const QString& title);
// The cells of the shown analysis report's column titled caption (ProbeFormulaLibrary.cpp).
std::string RankCellsReport(const QString& caption);
// The rows under the group rows of a window's tree (ProbeFormulaLibrary.cpp).
std::string TreeRowsReport(const QString& title);
// A K-line pane's line value at the bar of a date (ProbeFormulaLibrary.cpp).
std::string KLineAtReport(const std::string& name, const std::string& line, std::uint32_t date);

// "dialogtabs TITLE TAB|TAB*|…": the tabs of a shown window of that title, the current one marked
// with "*"; "-" when no such window shows tabs.
std::string DialogTabsReport(const QString& title);
// The shown tab strips of the window titled `title`, or of every shown window when it is empty.
QList<QTabBar*> DialogTabStrips(const QString& title);

// Screen points of what the user points at (`where` of the probe). Nothing when it is not there.
std::optional<QPoint> PointOf(const QStringList& words, const CMainFrame& frame);

// The main-menu page: "menupage DEPTH SELECTED COLUMNSxROWS TITLE|ENTRY|…" ("menupage -" elsewhere).
std::string MenuPageReport();
// "menuentry N": the middle of entry N's text; "menublank": a point of the page beside the entries.
std::optional<QPoint> MenuPagePoint(const QStringList& words);
// The Level-2 page's bars of the active frame: "lvl2bars ID:WxH:SIDE:shown|hidden[:panel KIND]…
// flag80:0|1 tabs:TAB|TAB… (the chosen one marked "*") picture:ID host:0|1", "lvl2bars -" without
// them. SIDE is L, T, R, B or F (floating).
std::string Level2BarsReport();
// The order-size pie shown in the active frame: "orderflow TYPE B1 B2 B3 B4 S1 S2 S3 S4" (the answer
// type it last took, 0 after a change of instrument, and its super-large to small buy and sell
// amounts), "orderflow -" when none is shown.
std::string OrderFlowReport();
// The middle of the sizing edge of the active frame's Level-2 bar of the id (its edge facing the
// page, between it and its neighbour).
std::optional<QPoint> Level2EdgePoint(int id);
// The middle of a tab of the simple Level-2 bar's strip by its text.
std::optional<QPoint> Level2TabPoint(const QString& text);
// The stock tables of the Level-2 page's bars, as they paint their cells: "lvl2info CODE BID ASK
// CLASS WIDTH CUT caption=text|…" for the simple bar's stock information table (BID and ASK the
// widths of its two bars in per cent), "lvl2book CODE DEEP CLASS WIDTH CUT caption=text|…" for the
// full bar's ten-level book (DEEP the filled cells of levels 6 to 10); "-" without the table.
std::string Level2InfoReport();
std::string Level2BookReport();
// A tab of the information page's title strip by its text (a title, "^" or "配置^").
std::optional<QPoint> InfoTabPoint(const QString& text);
// The left tree bar, the floating commentary and the information-mine view (ProbeInfoTrees.cpp).
std::string InfoTreeBarReport();
std::string FloatCommentaryReport();
std::string InfoIndexReport();
std::optional<QPoint> InfoTreeItemPoint(const QString& label);
std::optional<QPoint> InfoTreeTabPoint(const QString& text);
std::optional<QPoint> FloatRowPoint(int row);
std::optional<QPoint> InfoIndexRowPoint(int row);
// The floating function palette "收藏": "palette shown:0|1 folder:NAME | 功能=… | 板块=… | 公式=…"
// (each folder's tree, expanded branches only), "palette -" before it is made; the point of an
// item of the selected folder's tree and of a folder's header.
std::string FunctionPaletteReport();
std::optional<QPoint> PaletteItemPoint(const QString& label);
std::optional<QPoint> PaletteFolderPoint(const QString& name);
// The information browser (资讯浏览): its report, its column captions and divider.
std::string InfoBrowserReport();
// The information entry dialog (资讯录入) and the HTML dialog (资讯): their reports, the entry
// dialog's editor point and the filling of the HTML dialog's form (ProbeInfoSend.cpp).
std::string InfoSendReport();
std::string HtmlDialogReport();
std::optional<QPoint> InfoEditorPoint();
std::string HtmlFormReport(const QStringList& fields);
std::string InfoTreePanelReport();
std::string InfoMarksReport();
std::optional<QPoint> InfoBrowsePoint(const QStringList& words);
// The news bar at the bottom of the main window: "newsbar shown:S floating:F multi:M items:N
// notices:K length:L offset:O direction:D sector:NAME quoted:Q | ITEM | ITEM …" (Q: the stock items
// whose price has come) (a stock item as its name and the texts
// of its columns), or "newsbar -" without one.
std::string NewsBarReport();
// The middle of the shown part of the news bar's item N, or of its operation button for -1.
std::optional<QPoint> NewsBarItemPoint(int index);
// A row of the list an information page's title strip shows in list mode, by its index.
std::optional<QPoint> InfoTabRowPoint(int row);

// The industry news: the news panel of the intraday pane ("newspanel -" without one), the article
// window ("newsdetail -" without one) and the screen point of a panel row (ProbeNews.cpp).
std::string NewsPanelReport();
std::string NewsDetailReport();
std::optional<QPoint> NewsRowPoint(int row);

// The indicator columns of the shown list and each row's values (ProbeReports.cpp).
std::string IndicatorColumnsReport();

// The numbers the chart pages draw (ProbeCharts.cpp): "lastbar [BACK]" a bar of the K-line page's
// series, "klinescale" its price scale against the bars in view, "trendline" the intraday chart's
// points and price range, "trendpt INDEX" one of its points, "marketdate CODE" the trading day and
// previous close of the instrument's code table. Empty for another verb.
std::string ChartNumbersReport(const QStringList& words);

}  // namespace probe
