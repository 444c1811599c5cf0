// The keys of a page view: the dispatch of the keys its objects leave, the function keys, the
// keyboard entry's Enter, the index-page keys and the deferred instrument change of linked units.

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>

#include <cstring>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameKeys.h"
#include "childframe/KeyboardWizard.h"
#include "marketdata/StockLookup.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQDocManager.h"
#include "pages/PageKeyRules.h"
#include "pages/PageMenus.h"
#include "platform/MessageBox.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "views/CViewObject.h"
#include "views/SyntheticInput.h"

namespace pages {
namespace {

namespace vk = platform::vk;
constexpr int kKeyF(int n) { return vk::kF1 + n - 1; }
constexpr int kKeyMultiply = 0x6A;
constexpr int kKeyDecimal = 0x6E;
constexpr int kKeyDivide = 0x6F;
constexpr int kKeySlash = 0xBF;
constexpr int kKeyAdd = 0x6B;
constexpr int kKeySubtract = 0x6D;
constexpr int kKeyEquals = 0xBB;
constexpr int kKeyMinus = 0xBD;
// Main-object styles that the keys read.
constexpr std::uint32_t kStyleLockedPage = 0x800000;
// Commands the keys run.
constexpr std::uint32_t kCommandF12 = 28912;
constexpr std::uint32_t kCommandShanghaiIndexPage = 28467;
constexpr std::uint32_t kCommandShenzhenIndexPage = 28476;
constexpr std::int32_t kCommandMainMenuPage = 30121;
constexpr std::int32_t kSectorPageKind = 130;
constexpr std::int32_t kSectorKnown = 0x8300;
constexpr std::int32_t kSectorUnknown = 0x8200;
constexpr std::int32_t kTrendPeriod = 48;
constexpr int kHandled = 1;
constexpr int kConsumed = 1024;
constexpr std::uint32_t kUnitFlags = views::kViewFlagSplitA | views::kViewFlagSplitB;

bool IsSetKey(int key) { return key == kKeyMultiply || key == kKeyDecimal || key == vk::kDelete; }
bool IsNextSetKey(int key) { return key == kKeyDivide || key == kKeySlash; }

// Keys whose page change is passed on to the linked units.
bool ChangesInstrument(int key) {
  switch (key) {
    case vk::kReturn: case vk::kPrior: case vk::kNext: case vk::kEnd: case vk::kHome:
    case kKeyMultiply: case kKeyDivide: case kKeySlash:
      return true;
    default:
      return key == kKeyF(3) || key == kKeyF(4) || key == kKeyF(5) || key == kKeyF(7) || key == kKeyF(8);
  }
}

bool IsIndexKind(const foundation::CStockRecord& stock) { return views::IsIndexType(stock.Code().marketType); }

bool RightsFunction20() {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config == nullptr || config->UserRights().HasRight(20);
}

// The instrument an entry names: the one picked in the entry window, else the text as a code, an
// abbreviation or a name.
const foundation::CStockRecord* EntryStock(const childframe::KeyboardEntryResult& entry, const std::string& text) {
  if (entry.HasCode()) {
    if (const foundation::CStockRecord* stock = marketdata::FindStock(&entry.code, false)) return stock;
  }
  if (text.empty()) return nullptr;
  for (int flags : {marketdata::kFindByCode, marketdata::kFindByAbbreviation, marketdata::kFindByName}) {
    if (const foundation::CStockRecord* stock =
            marketdata::FindStockByText(text, 0, flags | marketdata::kFindNoDefault, false)) {
      return stock;
    }
  }
  return nullptr;
}

std::string EntryText(const childframe::KeyboardEntryResult& entry) {
  return std::string(entry.text.data(), strnlen(entry.text.data(), entry.text.size()));
}

// The page's instrument for the keys: none on a page that shows nothing and names no code.
const foundation::CStockRecord* KeyStock(CViewCutPage& page) {
  if (page.GetMainObject() == nullptr && page.GetCodeRecord()->code.IsNull()) return nullptr;
  return page.GetCurrentStock();
}

PageKindOpener& KindOpener() {
  static PageKindOpener opener;
  return opener;
}

}  // namespace

void InstallPageKindOpener(PageKindOpener opener) { KindOpener() = std::move(opener); }

// A page of a kind that another unit shows: the opener the start-up installs, else the user is told.
static bool OpenLaterPage(CViewCutPage& page, const char* name, const settings::CodeRecord& record) {
  if (KindOpener()) return KindOpener()(page, name, record);
  platform::MessageBox(&page, std::string("「") + name + "」暂不可用");
  return false;
}

void CViewCutPage::OnViewKeyDown(int key, int repeat, std::uint32_t flags) {
  if (OnPageKeyDown(key, repeat, flags) != 0) return;
  views::CZQBaseView::OnViewKeyDown(key, repeat, flags);
}

bool CViewCutPage::OnSysKeyDown(int key, std::uint32_t flags) {
  if (key == kKeyF(10)) return views::CZQBaseView::OnSysKeyDown(key, flags);
  // Alt on its own stays with the main window (its menu bar).
  if (key == vk::kShift || key == vk::kControl || key == vk::kMenu) return false;
  OnViewKeyDown(key, 1, flags);
  return true;
}

int CViewCutPage::HotKeyAction(int action, views::CZQView*, int, int) {
  switch (action) {
    case 0: return OnDetailKey();
    case 1: return OnPriceTableKey();
    case 2: return OnShanghaiIndexKey();
    case 3: return OnShenzhenIndexKey();
    case 4: return OnSwitchAnalysisKey();
    case 5: return OnFavouritesKey();
    case 6: return OnPreviousPeriodKey();
    case 7: return OnNextPeriodKey();
    default: return 0;
  }
}

int CViewCutPage::ForwardKeyToMainObject(int key, int repeat, std::uint32_t modifiers) {
  if (GetMainObject() == nullptr) return 0;
  return OnViewKey(key, repeat, modifiers);
}

bool CViewCutPage::ApplyCodeRecordToView(CViewCutPage* view) {
  if (view == nullptr || (view != this && (view->LinkedPage() != nullptr || view->HasSplitter()))) return false;
  const settings::CodeRecord record = m_record;
  std::vector<foundation::CStockRecord*> codes;
  if (const auto* list = view->GetInstrumentList()) codes = *list;
  view->ChangeCode(record, true, true, 0, false);
  // A page without a code-list provider keeps the record itself.
  view->m_record.kind = record.kind;
  view->m_record.flags = record.flags;
  view->m_record.code = record.code;
  view->RecalcLayout(QRect(), -1);
  if (HasViewFlag(kUnitFlags) == 0) view->RequestData();
  if (!codes.empty()) view->SetInstrumentList(&view->m_record, &codes, -1);
  view->RefreshMainTitle();
  view->SetScrollExtent(view->width(), view->height(), 1);
  return true;
}

int CViewCutPage::OnPageKeyDown(int key, int repeat, std::uint32_t modifiers) {
  // 1. A locked page takes only Enter and the paging and cursor keys.
  views::CViewObject* main = GetMainObject();
  if (main != nullptr && (main->GetStyle() & kStyleLockedPage) != 0) {
    const bool free = key == vk::kReturn || (key >= vk::kPrior && key <= vk::kDown);
    if (!free) return 0;
  }
  // 2. The frame and its active page.
  childframe::CZQChildFrame* frame = GetPageFrame();
  if (frame == nullptr) return 0;
  auto* active = qobject_cast<CViewCutPage*>(platform::Window::FromHandle(frame->ActiveView()));
  // A page key of the wheel pages the page under the wheel.
  if (active == nullptr || m_wheelKeys > 0) active = this;
  // 4. A table takes the keys typed on it.
  if (active->IsTableMode() && (active->GetPageType() == 1 || active->GetPageType() == 2) &&
      repeat != kEntryKeyFlags) {
    platform::Window* table = active->GetTableWindow()->Window();
    table->setFocus();
    QKeyEvent press(QEvent::KeyPress, platform::QtKeyOf(key), Qt::NoModifier);
    QCoreApplication::sendEvent(table, &press);
    return kHandled;
  }
  // 6. Key bindings. An F8 sent by a period command carries its period in the high word and
  // goes straight to the period switch.
  const int explicitPeriod =
      key == kKeyF(8) && views::IsSyntheticInput() ? static_cast<int>((modifiers >> 16) & 0xFF) : 0;
  int r = 0;
  bool bound = false;
  if (repeat != kEntryKeyFlags && explicitPeriod == 0) {
    const int answer = active->OnHotKey(key, 0, 0, active);
    if (answer == kConsumed) return kHandled;
    if (answer != views::kHotKeyUnhandled) {
      r = answer;
      bound = true;
    }
  }
  CViewCutPage* target = this;
  bool escapeWithoutPan = false;
  // 7. By key.
  if (!bound) {
    if (key == vk::kReturn) {
      r = OnEnterKey(modifiers);
      if (r == 241 || r == 242) {
        OnPageKeyDown(r == 241 ? kKeyF(1) : kKeyF(2), 1, 0);
        return kHandled;
      }
      if (r == kConsumed || r == 240 || r == 28490 || r == kCommandMainMenuPage || r == -1 || r == 6 || r == 66 ||
          r == 76 || r == 71 || r == 86) {
        return kHandled;
      }
    } else if (key == vk::kEscape) {
      escapeWithoutPan = main == nullptr || (main->GetStyle() & kStylePanMode) == 0;
    } else if (key == vk::kPrior || key == vk::kNext) {
      r = key == vk::kPrior ? active->OnPreviousIndexPageKey() : active->OnNextIndexPageKey();
      if (active != this) m_record = active->m_record;
    } else if (key == vk::kEnd || key == vk::kHome) {
      r = OnHomeEndKey();
    } else if (key == vk::kInsert) {
      frame->DispatchMessage(platform::kMsgCommand, kCommandFavourites, 0);
      return kHandled;
    } else if (key == kKeyF(12)) {
      frame->DispatchMessage(platform::kMsgCommand, kCommandF12, 0);
      return kHandled;
    } else if (key == kKeyAdd || key == kKeySubtract || key == kKeyEquals || key == kKeyMinus ||
               ((key == vk::kUp || key == vk::kDown) && (modifiers & childframe::kKeyModifierCtrl) != 0)) {
      CViewCutPage* linked = GetLinkedPage();
      if (linked != nullptr && linked != this) {
        linked->OnViewKeyDown(key, repeat, modifiers);
        return kHandled;
      }
    } else if (IsSetKey(key)) {
      r = OnPreviousIndexInSetKey();
    } else if (IsNextSetKey(key)) {
      r = OnNextIndexInSetKey();
    } else if (key == kKeyF(1) || key == kKeyF(2) || key == kKeyF(6) || key == kKeyF(10)) {
      if (key == kKeyF(1)) OnDetailKey();
      if (key == kKeyF(2)) OnPriceTableKey();
      if (key == kKeyF(6)) OnFavouritesKey();
      if (key == kKeyF(10)) OnInformationKey();
      return kHandled;
    } else if (key == kKeyF(3) || key == kKeyF(4)) {
      r = key == kKeyF(3) ? OnShanghaiIndexKey() : OnShenzhenIndexKey();
      if (r == kConsumed) return kHandled;
    } else if (key == kKeyF(5)) {
      r = OnSwitchAnalysisKey();
      if (r == kConsumed) return kConsumed;
    } else if (key == kKeyF(7)) {
      r = OnPreviousPeriodKey();
    } else if (key == kKeyF(8)) {
      r = OnNextPeriodKey(explicitPeriod);
      if (r == kConsumed) return kConsumed;
    }
  }
  // 8. Nothing changed: Escape steps back, any other key goes to the objects.
  if (r == 0 || !target->ApplyCodeRecordToView(target)) {
    if (key == vk::kEscape) {
      if (escapeWithoutPan) GoBackStep(key);
      return escapeWithoutPan ? kHandled : 0;
    }
    const int answer = active->ForwardKeyToMainObject(key, repeat, modifiers);
    if (answer == 0) return 0;
    r = kHandled;
  }
  // 9. The linked units follow the page's instrument, once, 200 ms after the last key.
  if (ChangesInstrument(key) && HasViewFlag(kUnitFlags) != 0 && LinkedPage() == nullptr) {
    const foundation::CStockRecord* stock = marketdata::FindStock(&m_record.code, false);
    if (stock == nullptr) stock = KeyStock(*this);
    if (stock != nullptr) {
      std::vector<std::byte> data(sizeof(foundation::StockCode));
      const foundation::StockCode code = stock->Code();
      std::memcpy(data.data(), &code, sizeof code);
      ArmDeferredCommand(std::move(data));
    }
  }
  return r;
}

int CViewCutPage::OnEnterKey(std::uint32_t modifiers) {
  childframe::CZQChildFrame* frame = GetPageFrame();
  if ((modifiers & childframe::kKeyModifierCtrl) != 0 || frame == nullptr) return 0;
  auto* active = qobject_cast<CViewCutPage*>(platform::Window::FromHandle(frame->ActiveView()));
  if (active == nullptr) active = this;
  childframe::KeyboardEntryResult& entry = childframe::GetKeyboardEntryResult();
  const std::string text = EntryText(entry);
  const EntryMeaning meaning = entry.HasCode() ? EntryMeaning{} : ClassifyEntry(text);
  switch (meaning.kind) {
    case EntryKind::kMainMenu: {
      childframe::ClearKeyboardEntryResult();
      childframe::CZQChildFrame* menu = OpenPageByCommand(kCommandMainMenuPage, true, 0, nullptr);
      return menu != nullptr && menu->ActiveView() != 0 ? kCommandMainMenuPage : kHandled;
    }
    case EntryKind::kSectorList: {
      settings::CSysConfig* config = settings::GetSysConfig();
      std::vector<std::string> names;
      if (config == nullptr || config->GetBlockNames(1, &names) == 0) return 0;
      if (static_cast<std::size_t>(meaning.value) >= names.size() || names[meaning.value].empty()) return 0;
      const std::string& name = names[meaning.value];
      m_record.kind = kSectorPageKind;
      m_record.flags = config->BlockExists(name) ? kSectorKnown : kSectorUnknown;
      m_record.SetName(name);
      ++m_record.code.marketType;
      childframe::ClearKeyboardEntryResult();
      return kHandled;
    }
    case EntryKind::kFunctionKey:
      childframe::ClearKeyboardEntryResult();
      switch (meaning.value) {
        case 1: return 241;
        case 2: return 242;
        case 3: return OnShanghaiIndexKey();
        case 4: return OnShenzhenIndexKey();
        case 5: {
          const int r = OnSwitchAnalysisKey();
          return r == 0 ? 0 : (r == kConsumed ? kConsumed : r);
        }
        case 6: return OnFavouritesKey();
        case 7: return OnPreviousPeriodKey();
        case 8: return OnNextPeriodKey();
        default: return OnInformationKey();
      }
    case EntryKind::kQuickRecord: {
      childframe::QuickKeyPage quick;
      childframe::ClearKeyboardEntryResult();
      if (!childframe::MapQuickKey(quick, meaning.value)) return text.size() == 1 ? 0 : kHandled;
      settings::CodeRecord record;
      record.kind = quick.pageKind;
      record.flags = quick.parameter;
      record.code.marketType = quick.marketType;
      const int place = text.size() == 1 ? 1 : QuickRecordPlace(meaning.value);
      if (place == 0) return kHandled;
      static const char* const kPlaces[] = {"", "报价列表", "资讯页面", "多图组合"};
      OpenLaterPage(*this, kPlaces[place], record);
      return place == 1 ? (text.size() == 1 ? 6 : 66) : (place == 2 ? 76 : 86);
    }
    case EntryKind::kInstrument:
      break;
  }
  const foundation::CStockRecord* stock = EntryStock(entry, text);
  childframe::ClearKeyboardEntryResult();
  if (stock == nullptr) {
    // A text that names no instrument (a formula's name) is the main object's to take with the
    // Enter; the view forgets it when no object took it.
    if (!text.empty()) settings::SetCurrentRequestText(text);
    return 0;
  }
  const foundation::StockCode code = stock->Code();
  if ((code.marketType & 0xFFF0) == 0x1400) {
    settings::CSysConfig* config = settings::GetSysConfig();
    m_record.kind = kSectorPageKind;
    m_record.flags = config != nullptr && config->BlockExists(stock->Name()) ? kSectorKnown : kSectorUnknown;
    m_record.SetName(stock->Name());
    m_record.code = code;
    return kHandled;
  }
  const int activeKind = active->m_record.kind;
  if (activeKind == kSectorPageKind || activeKind == views::kKindInfoPage) {
    settings::CodeRecord record = active->m_record;
    record.code = code;
    OpenLaterPage(*this, activeKind == kSectorPageKind ? "报价列表" : "资讯页面", record);
    return activeKind == kSectorPageKind ? 6 : 71;
  }
  const bool index = IsIndexKind(*stock);
  const int kindOfCode = views::GetIndexPageKind(*stock);
  switch (activeKind) {
    case views::kKindIndexKLine:
      m_record.kind = index ? views::kKindIndexKLine : views::kKindKLine;
      m_record.flags = active->m_record.flags;
      break;
    case views::kKindKLine:
      if (index) {
        m_record.kind = views::kKindIndexKLine;
        m_record.flags = active->m_record.flags;
      } else {
        m_record.kind = active->m_record.kind;
        m_record.flags = active->m_record.flags;
      }
      break;
    case views::kKindTrend:
      m_record.kind = index ? kindOfCode : views::kKindTrend;
      break;
    case 40:
      if (!index) {
        m_record.kind = views::kKindTrend;
        m_record.flags = kTrendPeriod;
      }
      break;
    default:
      m_record.kind = kindOfCode;
      if ((kindOfCode >= 16 && kindOfCode <= 34) || kindOfCode == 40) {
        if (!index) m_record.kind = views::kKindTrend;
      }
      if (m_record.kind == views::kKindTrend) m_record.flags = kTrendPeriod;
      break;
  }
  m_record.code = code;
  return kHandled;
}

int CViewCutPage::OnDetailKey() {
  OpenLaterPage(*this, "成交明细", m_record);
  return kHandled;
}

bool CViewCutPage::OpenFunctionKeyPage(int key, const settings::CodeRecord* record) {
  if (key == kKeyF(10)) {
    OnInformationKey();
    return true;
  }
  if (record == nullptr || (key != kKeyF(1) && key != kKeyF(2))) return false;
  // The record names the list's row, which need not be the page's own instrument.
  OpenDetailPageOfRecord(*this, key == kKeyF(1), *record);
  return true;
}

int CViewCutPage::OnPriceTableKey() {
  OpenLaterPage(*this, "分价表", m_record);
  return kHandled;
}

int CViewCutPage::OnShanghaiIndexKey() {
  if (m_record.kind == 1) return 0;
  OnCommand(kCommandShanghaiIndexPage);
  return kConsumed;
}

int CViewCutPage::OnShenzhenIndexKey() {
  if (m_record.kind == 1) return 0;
  OnCommand(kCommandShenzhenIndexPage);
  return kConsumed;
}

int CViewCutPage::OnSwitchAnalysisKey() {
  const foundation::CStockRecord* stock = KeyStock(*this);
  const int kindOfCode = stock != nullptr ? views::GetIndexPageKind(*stock) : m_record.kind;
  const AnalysisSwitch change =
      SwitchAnalysisKind(m_record.kind, m_record.flags, RightsFunction20(), HasViewFlag(kUnitFlags) != 0, kindOfCode);
  if (!change.handled) return 0;
  if (change.runIntradayCommand) return kHandled;
  // The page the user keeps for the instrument under the name of 技术分析 (from the intraday chart)
  // or 分时走势 shows it instead; one that does not open ends the switch.
  if (stock != nullptr && GetPageFrame() != nullptr) {
    const int command = static_cast<int>(m_record.kind == views::kKindTrend ? kCommandTechAnalysis : kCommandMinuteTrend);
    if (OpenCommandPageFile(*this, *stock, command) != 0) return kConsumed;
  }
  m_record.kind = change.kind;
  m_record.flags = change.flags;
  if (stock != nullptr) m_record.code = stock->Code();
  return kHandled;
}

int CViewCutPage::OnFavouritesKey() {
  if (m_record.kind == 1) return kConsumed;
  settings::CSysConfig* config = settings::GetSysConfig();
  std::string name = config != nullptr ? config->GetFavouritesName() : std::string();
  if (name.empty()) name = "自选板块";
  m_record.kind = kSectorPageKind;
  m_record.flags = kSectorKnown;
  m_record.SetName(name);
  ++m_record.code.marketType;
  OpenLaterPage(*this, "报价列表", m_record);
  return kConsumed;
}

int CViewCutPage::OnPreviousPeriodKey() {
  const foundation::CStockRecord* stock = KeyStock(*this);
  m_record.flags = PeriodKeyFlags(m_record.kind, m_record.flags, false, HasViewFlag(kUnitFlags) != 0);
  m_record.kind = views::kKindKLine;
  if (stock != nullptr) {
    m_record.code = stock->Code();
    if (IsIndexKind(*stock)) m_record.kind = views::kKindIndexKLine;
  }
  return kHandled;
}

int CViewCutPage::OnNextPeriodKey(int explicitPeriod) {
  if (m_record.kind == views::kKindTrend && explicitPeriod == 0) return OnSwitchAnalysisKey();
  const foundation::CStockRecord* stock = KeyStock(*this);
  if (stock == nullptr) return 0;
  m_record.flags = PeriodKeyFlags(m_record.kind, m_record.flags, true, HasViewFlag(kUnitFlags) != 0, explicitPeriod);
  m_record.kind = IsIndexKind(*stock) ? views::kKindIndexKLine : views::kKindKLine;
  m_record.code = stock->Code();
  return kHandled;
}

int CViewCutPage::OnHomeEndKey() { return m_record.kind == 272 ? kHandled : 0; }

// Page Up and Page Down over the built-in index pages.
static int StepIndexPage(settings::CodeRecord& record, bool next) {
  const int kind = StepIndexPageKind(record.kind, next);
  if (kind == 0) return record.kind == 272 ? kHandled : 0;
  const foundation::CStockRecord* index = marketdata::GetIndexStock(kind);
  if (index == nullptr) return 0;
  record.kind = kind;
  record.code = index->Code();
  return kHandled;
}

// "/" and "*" over the index set of the market.
static int StepIndexSet(settings::CodeRecord& record, bool next) {
  const int kind = StepIndexInSet(record.kind, record.code.marketType, next);
  if (kind == 0) return 0;
  record.kind = kind;
  if (const foundation::CStockRecord* index = marketdata::GetIndexStock(kind)) record.code = index->Code();
  return kHandled;
}

int CViewCutPage::OnNextIndexPageKey() { return StepIndexPage(m_record, true); }

int CViewCutPage::OnPreviousIndexPageKey() { return StepIndexPage(m_record, false); }

int CViewCutPage::OnNextIndexInSetKey() { return StepIndexSet(m_record, true); }

int CViewCutPage::OnPreviousIndexInSetKey() {
  if (HasViewFlag(views::kViewFlagKeepIndexTrend) != 0) return 0;
  return StepIndexSet(m_record, false);
}

}  // namespace pages
