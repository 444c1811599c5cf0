// The instrument switch of a view: ChangeCode, the main cuts made on demand, the instrument list
// that the page keys step through, and the history of shown main objects.

#include <algorithm>

#include "marketdata/StockLookup.h"
#include "views/CViewObject.h"
#include "views/CZQView.h"
#include "views/MainCutMakers.h"

namespace views {
namespace {

bool IsKindIn(int kind, int first, int last) { return kind >= first && kind <= last; }

// Kinds whose pages need no stock look-up.
bool SkipsStockLookup(int kind) {
  return IsKindIn(kind, 130, 153) || IsKindIn(kind, 97, 104) || kind == 272 || kind == 256 ||
         kind == 114 || kind == 304 || kind == 320 || kind == kKindInfoPage;
}

bool IsTrendKind(int kind) { return kind == 96 || kind == 113 || kind == 115; }

foundation::CStockRecord* LookUpStock(const settings::CodeRecord& record) {
  if (foundation::CStockRecord* stock = marketdata::FindStock(&record.code, true)) return stock;
  return marketdata::FindStockByText(record.code.GetCodeText(), 0, marketdata::kFindByCode, false);
}

const char kInitialIndicatorName[] = "日线初始指标组合";

}  // namespace

bool CZQView::NeedsMainObjectSwitch(const settings::CodeRecord& record) const {
  if (IsKindIn(record.kind, 130, 153)) return false;
  return record.kind == kKindIndexKLine || record.kind == kKindKLine;
}

void CZQView::ChangeCode(const settings::CodeRecord& request, bool lookup, bool notify, int value,
                         bool forceIntraday) {
  OnBeforeChangeCode(request, lookup, notify, value);
  if (!IsViewMode(2)) MoveMainCursor(0);
  if (m_provider == nullptr) return;
  settings::CodeRecord record = request;
  const foundation::CStockRecord* stock = nullptr;
  if (lookup && !SkipsStockLookup(record.kind)) {
    stock = LookUpStock(record);
    if (stock == nullptr) return;
    const int type = stock->Code().marketType;
    if (IsIntradayOnly(0x400)) {
      record.kind = kKindTrend;
    } else if (record.kind != 114 && record.kind != 116) {
      if (record.kind == kKindIndexKLine || record.kind == kKindKLine) {
        record.kind = IsIndexType(type) ? kKindIndexKLine : kKindKLine;
      } else if (IsTrendKind(record.kind)) {
        if (IsIndexType(type) && !HasViewFlag(kViewFlagKeepIndexTrend)) record.kind = GetIndexPageKind(*stock);
      } else if (record.kind != 272 && !IsKindIn(record.kind, 16, 34) && IsIndexType(type)) {
        record.kind = GetIndexPageKind(*stock);
        if (IsTrendKind(record.kind)) record.flags |= 0x30;
      }
    }
  }
  if (forceIntraday) record.kind = kKindTrend;

  if (!NeedsMainObjectSwitch(record)) {
    if (!HasActiveTable() && m_mainObject == nullptr) {
      record.kind = kKindKLine;
      AssignCodeRecord(record);
      OnCodeChanged(record);
      OnInitialUpdate();
    } else if (m_pageMode == 4 || m_pageMode == 5) {
      ResetObjects(1);
      AssignCodeRecord(record);
      OnCodeChanged(record);
      OnInitialUpdate();
      DeleteInstrumentList();
      ShowMainCut(MainCut::kKLine, stock, 0);
    }
    return;
  }

  m_pageMode = 0;
  ResetObjects(1);
  AssignCodeRecord(record);
  OnCodeChanged(record);
  OnInitialUpdate();
  if (OnChangeCodeHandled() != 0) return;
  CanSwitchMainObject();

  if (lookup) {
    const int kind = record.kind;
    if (kind == 16 || kind == 17 || kind == 19 || kind == 20 || kind == 25 || kind == 26 ||
        kind == 28 || kind == 29 || kind == 40) {
      m_pageMode = 6;
      ShowMainCut(MainCut::kIndexTrend, stock, value);
    } else if (kind == 18 || kind == 27) {
      m_pageMode = 9;
      ShowMainCut(MainCut::kIndexTrend, stock, value);
    } else if (IsKindIn(kind, 21, 23) || IsKindIn(kind, 30, 32)) {
      m_pageMode = 7;
      ShowMainCut(MainCut::kAdlBbi, stock, value);
    } else if (kind == 24 || kind == 33) {
      m_pageMode = 8;
      ShowMainCut(kind == 24 ? MainCut::kMultiIndexA : MainCut::kMultiIndexB, stock, value);
    } else if (kind == 34) {
      m_pageMode = 8;
      ShowMainCut(MainCut::kShanghaiShenzhen, stock, value);
    } else if (kind == kKindIndexKLine || kind == kKindKLine) {
      DeleteInstrumentList();
      m_pageMode = kind == kKindKLine ? 4 : 5;
      ShowMainCut(MainCut::kKLine, stock, 0);
    } else if (kind == kKindInfoPage) {
      if (record.flags != 104) {
        CViewObject* page = ShowInfoPage(record);
        if (page != nullptr && record.flags != 28490) page->ShowSelf();
      }
    } else if (IsTrendKind(kind)) {
      DeleteInstrumentList();
      m_pageMode = 3;
      ShowMainCut(MainCut::kTrend, stock, value);
    } else if (IsKindIn(kind, 97, 104) && kind != 100) {
      m_pageMode = 1;
      ShowKindPage(kind, record);
    } else if (kind == 112 || kind == 288) {
      // Shown by nothing.
    } else if (kind == 114) {
      DeleteInstrumentList();
      m_pageMode = 15;
      ShowStarFieldCut(stock);
    } else if (kind == 116) {
      DeleteInstrumentList();
      m_pageMode = 17;
      ShowGannCut(stock);
    } else if (kind == 130 || kind == 131 || IsKindIn(kind, 134, 137) || kind == 144 || kind == 153) {
      m_pageMode = 1;
      ShowKindPage(kind, record);
    } else if (kind == 132) {
      m_pageMode = 1;
      ShowBasicInfo(value);
    } else if (kind == 256 || kind == 304 || kind == 320) {
      ShowKindPage(kind, record);
    } else if (kind == 272) {
      // The letter 'J' in the period byte opens the page by letter; the page view tells them apart.
      if ((record.flags & 0xFF) != 'J') m_pageMode = 2;
      ShowKindPage(kind, record);
    } else {
      return;
    }
  }
  if (lookup && notify) m_provider->OnViewCodeChanged();
  OnInitialUpdate();
  OnAfterChangeCode(1);
  m_previousRecord = record;
}

CViewObject* CZQView::MakeOwnedCut(MainCut cut, const foundation::CStockRecord* stock, int value) {
  CutMakerArgs args;
  args.view = this;
  args.stock = stock;
  args.record = &m_record;
  args.value = value;
  if (cut == MainCut::kKLine) {
    std::vector<std::string> indicators;
    if (GetInitialIndicators(kInitialIndicatorName, indicators) > 0) args.indicators = std::move(indicators);
  }
  auto& owned = m_ownedCuts[static_cast<std::size_t>(cut)];
  owned = MakeMainCut(cut, args);
  return owned.get();
}

bool CZQView::ShowMainCut(MainCut cut, const foundation::CStockRecord* stock, int value) {
  const auto index = static_cast<std::size_t>(cut);
  const int period = static_cast<int>(m_record.flags & 0xFF);
  HideCursorValues();
  // The breadth cut is made anew for every switch: its panes follow the display kind.
  if (cut == MainCut::kAdlBbi) {
    DeleteOwnedCut(cut);
    m_borrowedCuts[index] = nullptr;
  }
  CViewObject* shown = m_ownedCuts[index] ? m_ownedCuts[index].get() : m_borrowedCuts[index];
  if (shown != nullptr) {
    AttachMain(shown);
    switch (cut) {
      case MainCut::kKLine:
        shown->ClearPaneState();
        shown->SetCutPeriod(period, stock);
        break;
      case MainCut::kTrend:
        shown->ClearPaneState();
        shown->SetCutPeriod(period, nullptr);
        shown->SetCutStock(stock);
        shown->ClearHistoryFlag();
        break;
      default:
        shown->SetCutStock(stock);
        break;
    }
  } else {
    shown = MakeOwnedCut(cut, stock, value);
    if (shown == nullptr) return false;
    AttachMain(shown);
    if (cut == MainCut::kTrend) {
      shown->ClearPaneState();
      shown->SetCutPeriod(period, nullptr);
    }
  }
  OnMainObjectShown(shown, shown->GetStockRecord(), value);
  return true;
}

bool CZQView::ShowStarFieldCut(const foundation::CStockRecord* stock) {
  auto& panel = m_panels[static_cast<std::size_t>(OwnedPanel::kStarField)];
  if (!panel) panel = MakePanel(OwnedPanel::kStarField, {this, stock, &m_record, 0, {}});
  if (!panel) return false;
  AttachMain(panel.get());
  if (m_record.flags == 0) m_record.flags = 0x8100;
  panel->SetCutRecord(m_record);
  // The instrument the field was opened for stays its current one until a star is chosen, also
  // when the field was made for another before.
  panel->SetCutStock(stock);
  return true;
}

bool CZQView::ShowGannCut(const foundation::CStockRecord* stock) {
  auto& panel = m_panels[static_cast<std::size_t>(OwnedPanel::kGann)];
  if (!panel) panel = MakePanel(OwnedPanel::kGann, {this, stock, &m_record, 0, {}});
  if (!panel) return false;
  panel->SetCutRecord(m_record);
  panel->SetCutStock(stock);
  AttachMain(panel.get());
  panel->SetCutStock(stock);
  return true;
}

bool CZQView::ShowRightManager(const foundation::CStockRecord* stock) {
  auto& manager = m_panels[static_cast<std::size_t>(OwnedPanel::kRightManager)];
  if (!manager) {
    if (stock == nullptr) stock = marketdata::FindStock(&m_record.code, false);
    if (stock == nullptr) return false;
    RequestData();
    m_record.code = stock->Code();
    manager = MakePanel(OwnedPanel::kRightManager, {this, stock, &m_record, m_pageMode, {}});
    if (!manager) return false;
    AttachMain(manager.get());
    m_pageMode = 10;
  } else if (IsInSplitPage()) {
    AttachMain(manager.get());
    m_pageMode = 10;
  }
  return true;
}

bool CZQView::ShowBasicInfo(int value) {
  auto& table = m_panels[static_cast<std::size_t>(OwnedPanel::kBasicInfo)];
  if (IsViewMode(1)) {
    HistoryEntry* entry = FindHistoryEntry(&m_history, nullptr, GetCodeRecord());
    CViewObject* shown = entry != nullptr ? entry->object : nullptr;
    if (shown != nullptr) {
      shown->AttachToView(this, true);
      shown->OnViewValue(value);
    } else {
      // An owned table is reused, so that a second one never goes unowned.
      if (!table) table = MakePanel(OwnedPanel::kBasicInfo, {this, nullptr, &m_record, value, {}});
      shown = table.get();
      if (shown == nullptr) return false;
      shown->AttachToView(this, true);
    }
    OnMainObjectShown(shown, shown->GetStockRecord(), value);
    return true;
  }
  if (table) RemoveObject(table.get());
  table = MakePanel(OwnedPanel::kBasicInfo, {this, nullptr, &m_record, value, {}});
  if (!table) return false;
  table->AttachToView(this, true);
  return true;
}

bool CZQView::SetIndexKind(int kind) {
  if (m_provider == nullptr) return false;
  m_record.kind = kind;
  std::string codeText;
  int type = -1;
  marketdata::GetIndexStockCode(kind, codeText, type);
  if (type != -1) m_record.code = foundation::StockCode(static_cast<foundation::MarketType>(type), codeText);
  return true;
}

std::vector<foundation::CStockRecord*>* CZQView::GetInstrumentList() {
  if (!m_instruments) m_instruments = std::make_unique<std::vector<foundation::CStockRecord*>>();
  if (m_listPosition == -1) m_instruments->clear();
  return m_instruments.get();
}

std::int16_t CZQView::SetInstrumentList(const settings::CodeRecord* current,
                                        const std::vector<foundation::CStockRecord*>* list,
                                        std::int16_t position) {
  if (m_instruments && list == m_instruments.get()) return m_listPosition;
  if (m_instruments) {
    m_instruments->clear();
  } else {
    m_instruments = std::make_unique<std::vector<foundation::CStockRecord*>>();
  }
  m_listPosition = position;
  if (current == nullptr) return 0;
  const std::string codeText = current->code.GetCodeText();
  auto placeCurrent = [&] {
    for (std::size_t i = 0; i < m_instruments->size() && i < 0x7FFF; ++i) {
      const foundation::CStockRecord* stock = (*m_instruments)[i];
      if (stock != nullptr && stock->Code().GetCodeText() == codeText) {
        m_listPosition = static_cast<std::int16_t>(i);
        return;
      }
    }
  };
  if (list != nullptr) {
    if (!list->empty()) {
      *m_instruments = *list;
      if (position == -1) placeCurrent();
    }
    return m_listPosition;
  }
  if (m_provider == nullptr) return -1;
  settings::CodeRecord request = *current;
  request.flags = 256;
  m_provider->FillInstrumentList(request, *m_instruments);
  placeCurrent();
  return m_listPosition;
}

foundation::CStockRecord* CZQView::StepInstrument(const foundation::CStockRecord* stock, bool forward) {
  if (m_instruments && m_listPosition != -1 && !m_instruments->empty()) {
    const int size = static_cast<int>(std::min<std::size_t>(m_instruments->size(), 0x7FFF));
    // A position beyond a list that has shrunk starts again from its end.
    int position = std::min<int>(m_listPosition, size - 1);
    position = forward ? (position + 1 >= size ? 0 : position + 1) : (position - 1 < 0 ? size - 1 : position - 1);
    m_listPosition = static_cast<std::int16_t>(position);
    return (*m_instruments)[static_cast<std::size_t>(position)];
  }
  if (stock == nullptr || m_provider == nullptr) return nullptr;
  return forward ? m_provider->NextStockInType(*stock) : m_provider->PrevStockInType(*stock);
}

HistoryEntry* CZQView::FindHistoryEntry(HistoryList* list, const CViewObject* object,
                                        const settings::CodeRecord* record) {
  if (list == nullptr) return nullptr;
  for (const auto& entry : *list) {
    if (object != nullptr && entry->object == object) return entry.get();
    if (record != nullptr && IsSameRecord(entry->record, *record)) return entry.get();
  }
  if (list != m_linkedHistory && m_linkedHistory != nullptr) return FindHistoryEntry(m_linkedHistory, object, record);
  return nullptr;
}

HistoryEntry* CZQView::TakeAdjacentHistoryEntry(HistoryList* list, const CViewObject* object,
                                                std::unique_ptr<HistoryEntry>& out, int mode) {
  if (list == nullptr) return nullptr;
  auto it = std::find_if(list->begin(), list->end(), [object](const auto& e) { return e->object == object; });
  const bool found = it != list->end();
  const bool atEdge = found && ((mode == 0 && it + 1 == list->end()) || (mode == 1 && it == list->begin()));
  if (!found || atEdge) {
    if (m_linkedHistory != nullptr && m_linkedHistory != list) {
      return TakeAdjacentHistoryEntry(m_linkedHistory, object, out, mode);
    }
    return nullptr;
  }
  HistoryEntry* adjacent = nullptr;
  if (mode == 0) adjacent = (it + 1)->get();
  if (mode == 1) adjacent = (it - 1)->get();
  out = std::move(*it);
  list->erase(it);
  return mode == 2 ? out.get() : adjacent;
}

bool CZQView::DropCurrentHistoryEntry() {
  if (m_mainObject == nullptr) return false;
  std::unique_ptr<HistoryEntry> removed;
  TakeAdjacentHistoryEntry(&m_history, m_mainObject, removed, 2);
  if (removed && CViewObject::IsLive(removed->object) && !OwnsObject(removed->object)) {
    if (removed->object == m_mainObject) m_mainObject = nullptr;
    RemoveObject(removed->object);
    delete removed->object;
  }
  return true;
}

bool CZQView::GoBack() {
  if (m_mainObject == nullptr) return HasActiveTable();
  if (m_mainObject->HandlesGoBack()) return true;
  std::unique_ptr<HistoryEntry> removed;
  HistoryEntry* earlier = TakeAdjacentHistoryEntry(&m_history, m_mainObject, removed, 1);
  if (earlier == nullptr) return false;
  const settings::CodeRecord record = earlier->record;
  ChangeCode(record, true, true, 0, false);
  RecalcLayout(QRect(), -1);
  RequestData();
  // The object that was shown goes with its entry, unless the switch kept it as the main object.
  if (removed && CViewObject::IsLive(removed->object) && removed->object != m_mainObject &&
      !OwnsObject(removed->object)) {
    RemoveObject(removed->object);
    delete removed->object;
  }
  return true;
}

bool CZQView::LinkFromView(CZQView* other) {
  if (other == nullptr) return false;
  for (std::size_t i = 0; i < kMainCutCount; ++i) m_borrowedCuts[i] = other->m_ownedCuts[i].get();
  m_linkedHistory = &other->m_history;
  return true;
}

}  // namespace views
