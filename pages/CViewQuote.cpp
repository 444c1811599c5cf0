#include "pages/CViewQuote.h"

#include <algorithm>
#include <array>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/trend/CCutStockTrend.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/FrameKeys.h"
#include "foundation/CStockRecord.h"
#include "frame/CommandUi.h"
#include "foundation/IniFile.h"
#include "foundation/MarketType.h"
#include "foundation/ProgramPaths.h"
#include "grids/controls/COrvCoolTab.h"
#include "pages/CViewReport.h"
#include "pages/FormulaTabLists.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/VirtualKeys.h"
#include "views/CViewObject.h"
#include "views/ViewTypes.h"

namespace pages {

const platform::CRuntimeClass CViewQuote::kRuntimeClass =
    platform::MakeRuntimeClass<CViewQuote>("CViewQuote", &CViewCutPage::kRuntimeClass);
const platform::CRuntimeClass CViewLevel2Quote::kRuntimeClass =
    platform::MakeRuntimeClass<CViewLevel2Quote>("CViewLevel2Quote", &CViewQuote::kRuntimeClass);

namespace {

// The strips stand under the chart, filled dark, with room for two rows of tabs.
constexpr std::uint32_t kStripStyle = 0x88000;
// The indicator tab "指标" and the template tab "模板" of the K-line strips.
constexpr std::uint32_t kKLineStandardTabs = 0x6000000;
// The markets, 板块 and 自定 of the star field.
constexpr std::uint32_t kStarFieldStandardTabs = 0x100061;
constexpr std::uint32_t kShowStrip = 0x10;
constexpr int kQuotePageF5 = 0x74;
// The chart steps a quote page hands to its main chart object.
constexpr std::uint32_t kQuoteStepForward = 28705;
constexpr std::uint32_t kQuoteStepBack = 28706;

constexpr std::array kMenuTabs = {
    QuoteMenuTab{"星空图", 30024}, QuoteMenuTab{"江恩正方", 30074}, QuoteMenuTab{"江恩六角", 30075},
    QuoteMenuTab{"技术分析", 30012}, QuoteMenuTab{"分时走势", 30013},
};

QuoteTabFiller& FillerSlot() {
  static QuoteTabFiller filler;
  return filler;
}

IndicatorColourDialog& ColourDialogSlot() {
  static IndicatorColourDialog dialog;
  return dialog;
}

InfoMineBarNotifier& NotifierSlot() {
  static InfoMineBarNotifier notifier;
  return notifier;
}

bool HasStripKind(int kind) {
  return kind == views::kKindIndexKLine || kind == views::kKindKLine || kind == 96 || kind == 113 || kind == 114 ||
         kind == 115 || kind == 116;
}

bool IsKLineKind(int kind) { return kind == views::kKindIndexKLine || kind == views::kKindKLine; }

int StripTabCount(const grids::COrvCoolTab& strip) {
  return strip.GetItemCount() + strip.GetFixedItemCount() + strip.GetRightItemCount();
}

}  // namespace

void InstallQuoteTabFiller(QuoteTabFiller filler) { FillerSlot() = std::move(filler); }
void InstallInfoMineBarNotifier(InfoMineBarNotifier notifier) { NotifierSlot() = std::move(notifier); }
std::span<const QuoteMenuTab> QuoteMenuTabs() { return kMenuTabs; }

CViewQuote::CViewQuote(QWidget* parent) : CViewCutPage(parent) {
  setObjectName(QStringLiteral("CViewQuote"));
  // The strips stand under the chart.
  ClearViewFlag(views::kViewFlagBarOnTop, false);
}

CViewQuote::~CViewQuote() {
  for (auto& [kind, strip] : m_strips) delete strip.data();
  m_strips.clear();
}

void CViewQuote::ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                            bool forceIntraday) {
  CViewCutPage::ChangeCode(record, lookup, notify, value, forceIntraday);
  UpdateTabStrip();
  NotifyInfoMineBar();
}

grids::COrvCoolTab* CViewQuote::StripOfKind(int kind) const {
  const auto found = m_strips.find(static_cast<std::uint16_t>(kind));
  return found != m_strips.end() ? found->second.data() : nullptr;
}

void CViewQuote::HideStrip(grids::COrvCoolTab* strip) {
  if (strip == nullptr) return;
  strip->hide();
  strip->setEnabled(false);
  if (grids::COrvCoolTab* linked = strip->SubStrip()) {
    linked->hide();
    linked->setEnabled(false);
  }
}

grids::COrvCoolTab* CViewQuote::GetTabStrip() {
  const int kind = GetCodeRecord()->kind;
  grids::COrvCoolTab* current = StripOfKind(kind);
  for (auto& [stripKind, strip] : m_strips) {
    if (strip != current) HideStrip(strip.data());
  }
  return current;
}

QWidget* CViewQuote::GetSecondBar() const {
  if (grids::COrvCoolTab* strip = StripOfKind(GetCodeRecord()->kind); strip != nullptr && !strip->isHidden()) return strip;
  return CViewCutPage::GetSecondBar();
}

void CViewQuote::LayoutBars() {
  ClearViewFlag(views::kViewFlagBarOnTop, false);
  CViewCutPage::LayoutBars();
}

int CViewQuote::ActiveMarketClass() const {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return 0;
  auto* view = dynamic_cast<views::CZQBaseView*>(platform::Window::FromHandle(frame->ActiveView()));
  if (view == nullptr) return 0x1000;
  const foundation::CStockRecord* stock = view->GetCurrentStock();
  return stock != nullptr ? foundation::GetMarketClass(stock->Code().marketType) : 0;
}

CViewCutPage* CViewQuote::MakeChartPane() const {
  platform::CObject* made = GetRuntimeClass()->CreateObject();
  if (auto* page = dynamic_cast<CViewCutPage*>(made)) return page;
  delete made;
  return CViewCutPage::MakeChartPane();
}

QWidget* CViewQuote::UpdateTabStrip() {
  const int kind = GetCodeRecord()->kind;
  // A page split into its chart pane and side pane shows the strip in the chart pane.
  if (IsPageMode(2) || HasViewFlag(views::kViewFlagSplitA) != 0 || HasSplitter() || !HasStripKind(kind)) {
    for (auto& [stripKind, strip] : m_strips) HideStrip(strip.data());
    return nullptr;
  }
  grids::COrvCoolTab* strip = GetTabStrip();
  const int marketClass = ActiveMarketClass();
  bool keep = false;
  if (strip != nullptr && StripTabCount(*strip) > 0 && marketClass == m_fillMarketClass && strip == m_lastFilled) {
    // The same strip for the same market class keeps its tabs; only the choice goes.
    strip->SetCurSel(-1, 1);
    keep = true;
  } else {
    m_lastFilled = strip;
    m_fillMarketClass = marketClass;
    if (strip != nullptr) {
      strip->DeleteAllItems();
      if (grids::COrvCoolTab* linked = strip->SubStrip()) linked->DeleteAllItems();
    }
  }
  if (strip == nullptr) {
    strip = grids::COrvCoolTab::CreateTabStrip(this, kStripStyle, "");
    if (strip == nullptr) return nullptr;
    strip->setObjectName(QStringLiteral("QuoteTabStrip%1").arg(kind));
    if (IsKLineKind(kind)) {
      strip->AddStandardTabs(kKLineStandardTabs);
      if (strip->SubStrip() == nullptr) {
        if (grids::COrvCoolTab* linked = grids::COrvCoolTab::CreateTabStrip(this, kStripStyle, "")) {
          linked->setObjectName(QStringLiteral("QuoteTabSubStrip%1").arg(kind));
          strip->AttachSubStrip(linked);
        }
      }
    }
    // An entry the kind has already stays.
    m_strips.emplace(static_cast<std::uint16_t>(kind), strip);
    m_lastFilled = strip;
  }
  if (!keep) FillStrip(kind, *strip);
  const bool show = StripTabCount(*strip) > 0;
  // The chart's area leaves the strip's height under it.
  if (show) strip->setFixedHeight(std::max(strip->CalcLayout().height(), 1));
  QWidget* shown = ShowTabStrip(show ? kShowStrip : 0, strip);
  LayoutBars();
  return shown;
}

void CViewQuote::FillStripWith(grids::COrvCoolTab& strip, QuoteTabFill fill) {
  if (const QuoteTabFiller& filler = FillerSlot()) {
    filler(*this, strip, fill);
    return;
  }
  const foundation::CStockRecord* stock = GetCurrentStock();
  switch (fill) {
    case QuoteTabFill::kIndicators: FillKLineIndicatorTabs(&strip, false, stock); break;
    case QuoteTabFill::kTemplates: FillTemplateTabs(kTechTemplateSection, &strip, false, stock); break;
    case QuoteTabFill::kTrendIndicators: FillTrendIndicatorTabs(&strip, false, nullptr); break;
  }
}

void CViewQuote::FillStrip(int kind, grids::COrvCoolTab& strip) {
  if (IsKLineKind(kind)) {
    const int position = foundation::ReadIniIntDefault(grids::cool_tab::kTabSection, grids::cool_tab::kKLineTabKey, 0,
                                                       foundation::GetAdvanceFileCfgPath());
    const grids::CCoolTabItem* tab =
        position >= 0 && position < strip.GetFixedItemCount() ? strip.GetFixedItem(position) : nullptr;
    if (tab == nullptr || tab->kind == grids::cool_tab::kKindIndicatorTabs) {
      FillStripWith(strip, QuoteTabFill::kIndicators);
    } else if (tab->kind == grids::cool_tab::kKindTemplateTabs) {
      FillStripWith(strip, QuoteTabFill::kTemplates);
    }
    strip.SetSavedFixedIndex(tab != nullptr ? position : -1);
    return;
  }
  if (kind == 96 || kind == 113 || kind == 115) {
    FillStripWith(strip, QuoteTabFill::kTrendIndicators);
    return;
  }
  if (kind == 114) strip.AddStandardTabs(kStarFieldStandardTabs);
  for (const QuoteMenuTab& tab : kMenuTabs) strip.AddItem(0, strip.GetItemCount(), tab.text, -1, tab.command);
}

bool CViewQuote::ShowStarFieldCut(const foundation::CStockRecord* stock) {
  // The page view's shared strip stays hidden: the strip of kind 114 carries the markets.
  // On a list the star field takes the page as an opened instrument does; Esc brings the list back.
  if (!ShowChartOverTable([&] { return views::CZQBaseView::ShowStarFieldCut(stock); })) return false;
  ShowFrameToolBar();
  // 星空图 shows the star field without a change of instrument: its strip comes here.
  UpdateTabStrip();
  return true;
}

void CViewQuote::OnLButtonDblClk(std::uint32_t flags, QPoint point) {
  QPoint logical = point;
  DeviceToLogical(logical);
  if (MainMouse(views::PageMouse::kLButtonDblClk, flags, logical) != 0) return;
  const int kind = GetCodeRecord()->kind;
  if (kind == 80 || (kind >= 114 && kind <= 116)) return;
  views::CViewObject* main = GetMainObject();
  const bool equivolume = main != nullptr && views::CViewObject::IsLive(main) && main->ShowsFormulaNamed("CNDEQV");
  if (HasViewFlag(views::kViewFlagSplitA) != 0 || equivolume || IsPageMode(2)) {
    views::CZQBaseView::OnLButtonDblClk(flags, point);
    return;
  }
  platform::SendMessage(Handle(), kMsgPageKeyDown, kQuotePageF5, 1);
}

int CViewQuote::OnCodeChosen(int kind, const foundation::StockCode* choice) {
  if (kind != childframe::kCodeChosenStock || choice == nullptr) return 0;
  if (!SameMarketClassAsPage(GetCodeRecord()->code, choice)) return childframe::kCodeChosenStock;
  // The page's own Enter takes the instrument, with the keys on the page as the entry leaves them;
  // the frame must not send the entry's Enter again.
  setFocus();
  platform::SendMessage(Handle(), kMsgPageKeyDown, platform::vk::kReturn, kEntryKeyFlags);
  return 1;
}

void CViewQuote::NotifyInfoMineBar() {
  if (!NotifierSlot()) return;
  childframe::CZQChildFrame* frame = GetPageFrame();
  if (frame == nullptr) return;
  NotifierSlot()(frame, GetCurrentStock(), *GetCodeRecord());
}

platform::LResult CViewQuote::SendPageMessage(platform::MessageId message, platform::WParam wParam,
                                              platform::LParam lParam) {
  return platform::SendMessage(Handle(), message, wParam, lParam);
}

void InstallIndicatorColourDialog(IndicatorColourDialog dialog) { ColourDialogSlot() = std::move(dialog); }

bool RunIndicatorColourCommand(CViewCutPage& page) {
  views::CViewObject* main = page.CommandPartner()->GetMainObject();
  auto* cut = main != nullptr && views::CViewObject::IsLive(main) ? dynamic_cast<charts::CCutTechAnalysis*>(main) : nullptr;
  if (cut == nullptr) return true;
  charts::CTechAnalysisObj* indicator = nullptr;
  if (cut->OnCommand(static_cast<int>(kCommandIndicatorColours), &indicator) == 0 || indicator == nullptr) return true;
  if (!ColourDialogSlot()) {
    platform::MessageBox(&page, "「修改颜色」暂不可用");
    return true;
  }
  ColourDialogSlot()(page, indicator);
  return true;
}

bool CViewQuote::OnCommand(std::uint32_t id) {
  if (id == kQuoteStepForward || id == kQuoteStepBack) {
    // A step of the chart: the K-line panes replay one bar on, the intraday panes turn a page.
    views::CViewObject* main = GetMainObject();
    if (main != nullptr && views::CViewObject::IsLive(main)) main->OnCutCommand(id);
    return true;
  }
  if (id == kCommandFilePrint || id == 57608) return OnFilePrint(id == 57608);
  if (id == kCommandFilePrintPreview) return OnFilePrintPreview();
  return CViewCutPage::OnCommand(id);
}

platform::LResult CViewQuote::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == grids::CoolTabChangeMessage() && lParam != 0) {
    const auto* notice = reinterpret_cast<const grids::CoolTabNotify*>(lParam);
    auto* strip = notice->strip;
    const bool ours = strip != nullptr && std::any_of(m_strips.begin(), m_strips.end(),
                                                      [strip](const auto& entry) { return entry.second == strip; });
    if (ours && notice->code == grids::cool_tab::kNotifySelected) {
      // A chart-command tab runs its command on this page.
      if (const grids::CCoolTabItem* item = strip->GetItemPtr(static_cast<int>(wParam)); item != nullptr && item->kind == -1) {
        for (const QuoteMenuTab& tab : kMenuTabs) {
          if (item->data == tab.command) {
            platform::SendMessage(Handle(), platform::kMsgCommand, tab.command, 0);
            return 1;
          }
        }
      }
    }
    if (ours && notice->code == grids::cool_tab::kNotifyFixedClick) {
      // "指标" and "模板" of a K-line strip fill that strip with the indicator list or the templates
      // (the strip notes the button as the position to open with next time).
      const auto* button = reinterpret_cast<const grids::CCoolTabItem*>(wParam);
      if (button != nullptr && IsKLineKind(GetCodeRecord()->kind) &&
          (button->kind == grids::cool_tab::kKindIndicatorTabs || button->kind == grids::cool_tab::kKindTemplateTabs)) {
        const QuoteTabFill fill =
            button->kind == grids::cool_tab::kKindIndicatorTabs ? QuoteTabFill::kIndicators : QuoteTabFill::kTemplates;
        strip->DeleteAllItems();
        FillStripWith(*strip, fill);
        strip->update();
        return 0;
      }
    }
  }
  return CViewCutPage::OnMessage(message, wParam, lParam);
}

QWidget* CViewQuote::ShowTabStrip(std::uint32_t flags, QWidget* strip) {
  // The page view's own strip is asked for on a chart kind that has a strip of this page: that strip
  // stands in for it (one strip under the chart, filled as its kind asks), and the caller fills
  // nothing more.
  if (strip == nullptr && (flags & kShowStrip) != 0 && HasStripKind(GetCodeRecord()->kind) &&
      HasViewFlag(kViewFlagBasicAnalysis) == 0) {
    if (QWidget* own = TabStrip(); own != nullptr && !own->isHidden()) CViewCutPage::ShowTabStrip(0, own);
    // The change of instrument or kind has made the strip already; it is not filled twice.
    if (StripOfKind(GetCodeRecord()->kind) == nullptr) UpdateTabStrip();
    return nullptr;
  }
  return CViewCutPage::ShowTabStrip(flags, strip);
}

void CViewQuote::showEvent(QShowEvent* event) {
  CViewCutPage::showEvent(event);
  NotifyInfoMineBar();
}

int CViewLevel2Quote::OnPageKeyDown(int key, int repeat, std::uint32_t modifiers) {
  if (key == kQuotePageF5) {
    platform::PostMessage(Handle(), platform::kMsgCommand, kCommandTechAnalysis, 0);
    // Taken: the key goes no further than the posted command.
    return 1;
  }
  return CViewQuote::OnPageKeyDown(key, repeat, modifiers);
}

namespace {

bool ShowsQuote(const CViewCutPage* page) {
  return page != nullptr && (qobject_cast<const CViewQuote*>(page) != nullptr ||
                             dynamic_cast<const charts::CCutStockTrend*>(page->GetMainObject()) != nullptr);
}

}  // namespace

CViewCutPage* TenPercentScalePage(childframe::CZQChildFrame& frame) {
  if (CViewCutPage* active = FramePageView(frame); ShowsQuote(active)) return active;
  for (CViewCutPage* page : frame.findChildren<CViewCutPage*>()) {
    if (ShowsQuote(page)) return page;
  }
  return nullptr;
}

bool RunTenPercentScaleCommand(childframe::CZQChildFrame& frame) {
  CViewCutPage* page = TenPercentScalePage(frame);
  if (page == nullptr) return false;
  page->OnMainObjectCommand(kCommandTenPercentScale);
  page->InvalidateObject(nullptr);
  return true;
}

void UpdateTenPercentScaleCommand(childframe::CZQChildFrame& frame, frame::CommandUi& ui) {
  CViewCutPage* page = TenPercentScalePage(frame);
  auto* trend = page != nullptr ? dynamic_cast<charts::CCutStockTrend*>(page->GetMainObject()) : nullptr;
  // Only an intraday chart has the scale.
  ui.enabled = trend != nullptr;
  ui.checked = trend != nullptr && trend->OnCommand(kCommandTenPercentScale, kCommandTenPercentScale) == 1;
}

}  // namespace pages
