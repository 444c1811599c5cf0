// Page switching of a page view: the technical-analysis page (F5, 30012), the intraday pages
// (30013, the tick chart 30038), the star field and the Gann charts, the page-type commands,
// the Esc step back, the company information of F10 and the bottom panes of the intraday cut.

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include "childframe/CZQChildFrame.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/StockLookup.h"
#include "pages/CViewCutPage.h"
#include "pages/CViewMulti.h"
#include "pages/CViewQuote.h"
#include "pages/MassDataWindow.h"
#include "pages/CZQDocManager.h"
#include "pages/PageKeyRules.h"
#include "pages/PageMenus.h"
#include "platform/Messages.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/WebLinks.h"
#include "settings/CSysConfig.h"
#include "frame/CMainFrame.h"
#include "views/CViewObject.h"

namespace pages {
namespace {

constexpr int kKindStarField = 114;
constexpr int kKindGann = 116;
constexpr std::uint32_t kCommandFirstGann = 30074;
constexpr std::uint32_t kCommandLastGann = 30079;
constexpr std::uint32_t kGannStyleBase = 29962;
constexpr std::uint32_t kCommandGannSettings = 30080;
constexpr std::uint32_t kStyleMultiDay = 0x200000;
constexpr std::uint32_t kStyleTickBars = 0x400000;
constexpr std::int32_t kFlagsTrendRights = 0x30;
// The bottom panes of the intraday cut by command.
constexpr std::uint32_t kCommandFirstDetail = 28402;
constexpr std::uint32_t kCommandLastDetail = 28412;
constexpr std::uint32_t kCommandFirstIndexPage = 28465;
constexpr std::uint32_t kCommandLastIndexPage = 28483;
constexpr int kFirstIndexPageKind = 16;
constexpr const char* kTickNoSwitchText = "分笔成交图不能切换,请在分时走势下切换。";

CommandPageNameHook& PageNameSlot() {
  static CommandPageNameHook hook;
  return hook;
}

CommandPageFinder& PageFinderSlot() {
  static CommandPageFinder finder;
  return finder;
}

// The flags of a technical-analysis switch: each half keeps its bits 8-15, the low half gets 6
// and the high half 3.
std::int32_t TechAnalysisFlags(std::int32_t flags) {
  const auto word = static_cast<std::uint32_t>(flags);
  return static_cast<std::int32_t>((word & 0xFF00FF00u) | 0x00030006u);
}

// The instrument of a switch: the given one, else the page's current one; null for none and for
// "000001" without a name.
const foundation::CStockRecord* SwitchStock(CViewCutPage& page, const foundation::CStockRecord* stock) {
  if (stock == nullptr && page.GetMainObject() == nullptr && page.GetCodeRecord()->code.IsNull()) return nullptr;
  if (stock == nullptr) stock = page.GetCurrentStock();
  if (stock == nullptr) return nullptr;
  if (stock->Code().GetCodeText().rfind("000001", 0) == 0 && stock->Name().empty()) return nullptr;
  return stock;
}

int BottomPaneOf(std::uint32_t command) {
  switch (command) {
    case 28403: return 48;
    case 28404: return 50;
    case 28405: return 49;
    case 28406: return 51;
    case 28409: return 53;
    default: return 0;
  }
}

}  // namespace

void InstallCommandPageName(CommandPageNameHook hook) { PageNameSlot() = std::move(hook); }

void InstallCommandPageFinder(CommandPageFinder finder) { PageFinderSlot() = std::move(finder); }

std::string MissingPageFileText(const std::string& name) {
  return QString::fromUtf8(kMissingPageFileText).replace(QStringLiteral("%s"), QString::fromStdString(name)).toStdString();
}

int OpenCommandPageFile(CViewCutPage& page, const foundation::CStockRecord& stock, int command) {
  std::string name;
  if (PageFinderSlot()) {
    name = PageFinderSlot()(stock.Code(), command, &page);
  } else if (PageNameSlot()) {
    name = PageNameSlot()(stock.Code(), command);
  }
  if (name.empty()) return 0;
  CZQDocManager* manager = GetDocManager();
  childframe::CZQChildFrame* frame = nullptr;
  childframe::CZQChildFrame* before = page.GetPageFrame();
  if (manager == nullptr || !manager->OpenPageByName(name, &frame) || frame == nullptr) {
    platform::MessageBox(&page, MissingPageFileText(name));
    return -1;
  }
  // The page of the name is the one the switch runs on: it switches in place.
  if (frame == before) return 0;
  // The page takes the instrument now and again once the opening has shown it: a page read from
  // its file shows the instrument it was saved with at its first showing.
  const QPointer<childframe::CZQChildFrame> target(frame);
  const foundation::StockCode code = stock.Code();
  const auto give = [target, code] {
    if (target == nullptr) return;
    // The page that shows the frame's chart: a unit container's content.
    CViewCutPage* view = FramePageView(*target);
    for (int depth = 0; view != nullptr && depth < 8; ++depth) {
      auto* inner = dynamic_cast<CViewCutPage*>(view->GetContentView());
      if (inner == nullptr || inner == view) break;
      view = inner;
    }
    const foundation::CStockRecord* shown = marketdata::FindStock(&code, false);
    if (view != nullptr && shown != nullptr && view->GetCodeRecord()->code != code) view->ChangeStock(shown, 1, nullptr);
  };
  give();
  QTimer::singleShot(0, frame, give);
  return 1;
}

void CViewCutPage::SwitchPage(const foundation::CStockRecord* given, bool refresh) {
  const foundation::CStockRecord* stock = SwitchStock(*this, given);
  if (stock == nullptr) return;
  if (OpenCommandPageFile(*this, *stock, static_cast<int>(kCommandTechAnalysis)) != 0) return;
  settings::CodeRecord record = m_record;
  record.code = stock->Code();
  record.kind = views::IsIndexType(stock->Code().marketType) ? views::kKindIndexKLine : views::kKindKLine;
  record.flags = TechAnalysisFlags(record.flags);
  std::vector<foundation::CStockRecord*> codes;
  if (const auto* list = GetInstrumentList()) codes = *list;
  ChangeCode(record, true, true, 0, false);
  m_record.kind = record.kind;
  m_record.flags = record.flags;
  m_record.code = record.code;
  RecalcLayout(QRect(), -1);
  if (refresh) RequestData();
  if (!codes.empty()) SetInstrumentList(&m_record, &codes, -1);
  RefreshMainTitle();
  SetScrollExtent(width(), height(), 1);
}

void CViewCutPage::OnMinuteTrendPage() {
  const foundation::CStockRecord* stock = SwitchStock(*this, nullptr);
  if (stock == nullptr) return;
  if (OpenCommandPageFile(*this, *stock, static_cast<int>(kCommandMinuteTrend)) != 0) return;
  SwitchChartKind(stock, static_cast<int>(kCommandMinuteTrend), nullptr);
}

int CViewCutPage::SwitchChartKind(const foundation::CStockRecord* given, int command, childframe::CZQChildFrame*) {
  // The Gann tools take a whole page of one instrument: on the multi-chart page the instrument it
  // works on (its active pane's, the focus row of its current ranking) opens in the default page,
  // which shows the tool; the grid stays as it is.
  const auto asked = static_cast<std::uint32_t>(command);
  if (asked >= kCommandFirstGann && asked <= kCommandLastGann && IsViewOfPageClass(this, kMultiChartPageClass)) {
    auto* multi = dynamic_cast<CViewMulti*>(this);
    const foundation::CStockRecord* stock = given != nullptr ? given : multi != nullptr ? multi->WorkedStock() : nullptr;
    if (stock == nullptr) return 0;
    childframe::CZQChildFrame* opened = OpenPageByCommand(-1, true, 0, nullptr);
    CViewCutPage* page = opened != nullptr ? FramePageView(*opened) : nullptr;
    if (page == nullptr || IsViewOfPageClass(page, kMultiChartPageClass)) return 0;
    return page->SwitchChartKind(stock, command, opened);
  }
  const foundation::CStockRecord* stock = SwitchStock(*this, given);
  if (stock != nullptr && command == static_cast<int>(kCommandStarField) &&
      (views::IsIndexType(stock->Code().marketType) || (stock->Code().marketType & 0xF000) != 0x1000)) {
    // The star field shows the market of the Shanghai composite instead of an index.
    stock = marketdata::FindStockByText("000001", 0, marketdata::kFindByCode | marketdata::kFindNoDefault, false);
  }
  if (stock == nullptr) {
    if (childframe::CZQChildFrame* frame = GetPageFrame()) {
      frame->DispatchMessage(platform::kMsgCommand, kCommandSelectStock, 0);
    }
    return 0;
  }
  settings::CodeRecord record = m_record;
  if (m_record.kind != kKindStarField) record.code = stock->Code();
  const auto ucommand = static_cast<std::uint32_t>(command);
  const std::int32_t kept = static_cast<std::int32_t>(static_cast<std::uint32_t>(record.flags) & 0xFF00FF00u);
  if (ucommand == kCommandStarField) {
    record.kind = kKindStarField;
    record.flags = kept;
  } else if (ucommand >= kCommandFirstGann && ucommand <= kCommandLastGann) {
    record.kind = kKindGann;
    record.flags = kept | static_cast<std::int32_t>(ucommand - kGannStyleBase);
  } else {
    record.kind = views::GetIndexPageKind(*stock);
    record.flags = kept | kFlagsTrendRights;
  }
  ChangeCode(record, true, true, 0, false);
  m_record.kind = record.kind;
  m_record.flags = record.flags;
  m_record.code = record.code;
  if (views::CViewObject* main = GetMainObject(); main != nullptr && record.kind == views::kKindTrend) {
    if (ucommand == kCommandTickChart) {
      main->AddStyle(kStyleTickBars);
      main->RemoveStyle(kStyleMultiDay);
    } else {
      main->RemoveStyle(kStyleTickBars | kStyleMultiDay);
    }
  }
  RecalcLayout(QRect(), -1);
  RequestData();
  RefreshMainTitle();
  SetScrollExtent(width(), height(), 1);
  return 1;
}

int CViewCutPage::OnPageTypeCommand(int type) {
  int command = -1;
  switch (type) {
    case 1: command = 26203; break;
    case 2: command = 26204; break;
    case 3: command = 26206; break;
    case 5: command = 26201; break;
    case 6: command = 26202; break;
    case 7: command = 26205; break;
    case 10: command = 26221; break;
    default: return -1;
  }
  if (childframe::CZQChildFrame* frame = GetPageFrame()) {
    frame->DispatchMessage(platform::kMsgCommand, static_cast<platform::WParam>(command), 0);
  }
  return command;
}

void CViewCutPage::GoBackStep(int key) {
  // A table shown alone has no chart or history to step back in: its unit's zoom comes first.
  const bool tableAlone = IsTableMode() && GetMainObject() == nullptr;
  if (!tableAlone && GoBack()) return;
  if (key == -1) return;
  // An instrument opened from a list goes back to that list (the chart may sit in a pane of the page
  // that showed the list).
  for (QWidget* w = this; w != nullptr; w = w->parentWidget()) {
    auto* page = qobject_cast<CViewCutPage*>(w);
    if (page != nullptr && page->RestoreListBeforeChart()) return;
  }
  if (IsInSplitPage() && GetPageFrame() != nullptr) {
    // A zoomed unit goes back into its layout first.
    if (GetPageFrame()->DispatchMessage(platform::kMsgCommand, 29987, 0) != 0) return;
  }
}

int CViewCutPage::OnInformationKey() {
  childframe::CZQChildFrame* frame = GetPageFrame();
  const foundation::CStockRecord* stock = GetCurrentStock();
  if (frame == nullptr || stock == nullptr) return 1024;
  const foundation::StockCode code = stock->Code();
  char section[16];
  std::snprintf(section, sizeof section, "%hx-F10", static_cast<unsigned short>(code.marketType & 0xF000));
  std::string key = "URL";
  std::string text = code.GetCodeText();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if ((code.marketType & 0xF000) == 0x4000) {
    std::string prefix;
    if (GetFuturesProductPrefix(code, prefix)) key = text = prefix;
  }
  const std::string rule = platform::ReadProfileString(foundation::GetAdvanceFileCfgPath(), section, key, "");
  if (rule.empty()) {
    settings::CodeRecord record = m_record;
    record.kind = views::kKindInfoPage;
    record.flags = 96;
    record.code = code;
    // The instrument's information page (资料浏览) shows it.
    if (OpenCodeInPage(record, kCommandInfoPage, true) == 0) platform::MessageBox(this, "「个股资料」暂不可用");
    return 1024;
  }
  const std::size_t bar = rule.find('|');
  const std::string format = bar == std::string::npos ? rule : rule.substr(bar + 1);
  const std::string address = FormatInformationAddress(format, text);
  // Only web addresses open; the open kind of the rule chooses the window, which is the browser here.
  if (!platform::OpenWebLink(address)) platform::MessageBox(this, "「个股资料」暂不可用");
  return 1024;
}

bool CViewCutPage::OnCommand(std::uint32_t id) {
  // The commands of the table's own menu items go to the table.
  if (IsTableMode() && m_table != nullptr && m_table->OnWindowCommand(id)) return true;
  // The table menu's sort, grid-line, alignment and print commands belong to the table's grid.
  if (id >= kFirstGridTableCommand && id <= kLastGridTableCommand && IsTableMode() && m_table != nullptr) {
    if (platform::Window* grid = m_table->GetGrid()) {
      platform::SendMessage(grid->Handle(), platform::kMsgCommand, id, 0);
      return true;
    }
  }
  // 大字报价 of the table menu and Ctrl+F6: the page's table switches its large quote font.
  if (id == kCommandLargeQuote) {
    OnStockRangeCommand(id);
    return true;
  }
  if (id == kCommandIndicatorColours) return RunIndicatorColourCommand(*this);
  if (id == static_cast<std::uint32_t>(kRequestLineStudyList)) {
    // 画线列表 of the chart's menu: the page's request of its main chart object.
    OnObjectRequest(kRequestLineStudyList, GetMainObject());
    return true;
  }
  if (id == kCommandTechAnalysis) {
    SwitchPage(nullptr, true);
    return true;
  }
  if (id == kCommandMinuteTrend) {
    OnMinuteTrendPage();
    return true;
  }
  if (id == kCommandTickChart || id == kCommandStarField || (id >= kCommandFirstGann && id <= kCommandLastGann)) {
    SwitchChartKind(nullptr, static_cast<int>(id), nullptr);
    return true;
  }
  if (id == kCommandMassData) {
    ShowMassDataDialog(*this);
    return true;
  }
  if (id >= kCommandFirstDetail && id <= kCommandLastDetail) {
    if (id == 28402) return OnDetailKey() != 0;
    if (id == 28407) return OnPriceTableKey() != 0;
    const int pane = BottomPaneOf(id);
    views::CViewObject* main = GetMainObject();
    if (pane == 0 || main == nullptr || !IsModeMainCut(main) || GetPageType() != 3) return true;
    if ((main->GetStyle() & kStyleTickBars) != 0 && id <= 28406) {
      platform::MessageBox(this, kTickNoSwitchText);
      return true;
    }
    main->SetCutPeriod(pane, main->GetStockRecord());
    m_record.flags = (m_record.flags & ~0xFF) | pane;
    SetScrollExtent(width(), height(), 1);
    return true;
  }
  if (id >= kCommandFirstIndexPage && id <= kCommandLastIndexPage) {
    const int kind = kFirstIndexPageKind + static_cast<int>(id - kCommandFirstIndexPage);
    const foundation::CStockRecord* index = marketdata::GetIndexStock(kind);
    if (index == nullptr) return true;
    m_record.kind = kind;
    m_record.code = index->Code();
    ApplyCodeRecordToView(this);
    return true;
  }
  if (id == kCommandGannSettings) return OnGannCommand(id);
  if (OnPageRangeCommand(id)) return true;
  return views::CZQBaseView::OnCommand(id);
}

bool CViewCutPage::NeedsMainObjectSwitch(const settings::CodeRecord& record) const {
  return !(record.kind >= 130 && record.kind <= 153);
}

void CViewCutPage::RecalcLayout(const QRect& rect, int) {
  views::CViewObject* main = GetMainObject();
  if (main == nullptr || HasSplitter()) return;
  QRect area = rect;
  if (area.isEmpty()) GetDrawRect(area);
  if (!area.isEmpty()) main->SetRectInView(area, this);
}

}  // namespace pages

namespace pages {

std::string FindPageNameForCommand(const foundation::StockCode& code, int command) {
  return PageNameSlot() ? PageNameSlot()(code, command) : std::string();
}

bool CViewCutPage::OnGannCommand(std::uint32_t command) {
  views::CViewObject* main = GetMainObject();
  if (main == nullptr || !views::CViewObject::IsLive(main)) return false;
  return main->OnCutCommand(command) != 0;
}

}  // namespace pages
