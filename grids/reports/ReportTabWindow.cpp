// The report tabs of the report-table window: parsing and loading the tab lines, saving them with
// the page, and showing the report of a record or of the tab the user picks.

#include <QtWidgets/QApplication>

#include <algorithm>

#include "childframe/CZQChildFrame.h"
#include "foundation/MarketType.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TextSplit.h"
#include "grids/controls/CTableScrollBar.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/reports/CGridTableReport.h"
#include "grids/reports/CTableBaseWnd.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "platform/Profile.h"
#include "settings/MarketNames.h"

namespace grids {
namespace {

constexpr const char* kMarketNameKey = "市场名";

std::int32_t CategoryOf(const settings::CodeRecord& code) { return code.flags & 0x0F00; }
bool IsSector(const settings::CodeRecord& code) {
  const std::int32_t category = CategoryOf(code);
  return category == 0x200 || category == 0x300;
}
bool IsQuoteReportKind(std::int32_t kind) {
  return kind == report_tab::kKindMarketReport || kind == report_tab::kKindReport84 ||
         kind == report_tab::kKindReport85 || kind == report_tab::kKindSectorReport;
}

std::string TrimmedCaption(std::string text) {
  text = CutText(text, report_tab::kValueBytes);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

childframe::CZQChildFrame* AncestorFrame(QWidget* window) {
  for (QWidget* w = window; w != nullptr; w = w->parentWidget()) {
    if (auto* frame = qobject_cast<childframe::CZQChildFrame*>(w)) return frame;
  }
  return nullptr;
}

std::string FilterMenuPath() { return foundation::GetPathByKind(foundation::path_kind::kSetting) + "FilterMenu.cfg"; }

}  // namespace

// ---- Tab lines ----

bool CTableBaseWnd::FindTabByName(const std::string& name) const {
  for (const auto& tab : m_tabs) {
    if (tab->IsAuxiliary()) continue;
    if (TrimmedCaption(tab->name) == name) return true;
  }
  return false;
}

ReportTabRecord* CTableBaseWnd::ParseReportTabLine(const std::string& name, const std::string& value,
                                                   ReportTabRecord* group) {
  const std::vector<std::string> fields = SplitTabFields(value);
  if (fields.size() < 3) return nullptr;
  auto record = std::make_unique<ReportTabRecord>(this);
  record->SetName(name);
  record->code.kind = static_cast<std::int32_t>(ParseTabHex(fields[0]));
  record->code.flags = static_cast<std::int32_t>(ParseTabHex(fields[1]));
  ApplyTabMarket(record->code, fields[2]);
  if (name.find(kMarketNameKey) != std::string::npos) {
    // The name of the market's sub-type in its code table.
    const foundation::MarketType market = record->code.code.marketType;
    const marketdata::CMarketTable* table = marketdata::FindMarketTable(static_cast<foundation::MarketType>(market & 0xFFF0));
    const int slot = marketdata::GetSubTypeSlot(market);
    if (table == nullptr || slot < 0 || slot >= table->Head().entryCount || slot >= marketdata::MarketTableHead::kMaxEntries) {
      return nullptr;
    }
    record->SetName(CutText(table->Head().entries[static_cast<std::size_t>(slot)].name, 20));
  }
  if (fields.size() > 3) record->SetColumnSet(fields[3]);
  if (group != nullptr) {
    group->entries.push_back(std::move(record));
    return nullptr;
  }
  std::uint32_t itemFlags = 0;
  std::int32_t kind = 0;
  if (fields.size() > 4) {
    const std::uint32_t itemKind = ParseTabHex(fields[4]);
    kind = static_cast<std::int32_t>(itemKind);
    const bool hasSixth = fields.size() > 5;
    if (itemKind == report_tab::kGroup && hasSixth) {
      std::string file;
      const std::vector<std::string> keys = ReadTabSectionKeys(fields[5], file);
      for (const std::string& key : keys) {
        std::string entry;
        if (ReadTabValue(file, fields[5], key, entry)) ParseReportTabLine(key, entry, record.get());
      }
    } else if ((itemKind == report_tab::kHtml || itemKind == report_tab::kDropDown) && hasSixth) {
      record->address = fields[5];
    } else if (itemKind == report_tab::kCustomItem && hasSixth) {
      if (fields.size() > 6 && m_strip != nullptr) m_strip->AddCustomItem(report_tab::kCustomItem, fields[5], fields[6]);
      return nullptr;
    } else {
      itemFlags |= cool_tab::kAddUnique;
      record->flags |= report_tab::kAuxiliary;
    }
  }
  if (FindTabByName(name)) return nullptr;
  ReportTabRecord* added = record.get();
  m_tabs.push_back(std::move(record));
  if (m_strip != nullptr) {
    m_strip->AddItem(itemFlags, m_strip->GetItemCount(), added->name, kind, reinterpret_cast<std::uintptr_t>(added), 0,
                     value);
  }
  return added;
}

int CTableBaseWnd::LoadReportTabs(const settings::CodeRecord* rec, int mode, const std::string& section,
                                  const std::vector<std::string>* savedLines, bool withPageRecord) {
  if (rec != nullptr && rec->kind != report_tab::kKindMarketReport && rec->kind != report_tab::kKindSectorReport) {
    return 0;
  }
  ClearTabs(false);
  if (savedLines != nullptr && withPageRecord) {
    for (const std::string& line : *savedLines) {
      std::vector<std::string> parts;
      foundation::SplitString(line, "=", parts);
      if (parts.size() >= 2) ParseReportTabLine(parts[0], parts[1], nullptr);
    }
    m_tabLines = *savedLines;
    if (m_tabs.empty()) return 0;
    int active = -1;
    std::vector<std::string> pageLines;
    if (CReportTablePage* page = Page()) page->GetReportTabRecord(pageLines, active);
    if (m_pendingActiveLine >= 0) active = m_pendingActiveLine;
    m_pendingActiveLine = -1;
    ReportTabRecord* taken = nullptr;
    if (active >= 0 && active < static_cast<int>(m_tabs.size()) && m_strip != nullptr) {
      m_strip->SetCurSel(active, 1);
      if (const CCoolTabItem* item = m_strip->GetItemPtr(active)) taken = reinterpret_cast<ReportTabRecord*>(item->data);
    }
    if (taken == nullptr && m_strip != nullptr) {
      if (const CCoolTabItem* item = m_strip->GetItemPtr(0)) taken = reinterpret_cast<ReportTabRecord*>(item->data);
    }
    if (taken != nullptr && rec != nullptr) {
      settings::CodeRecord shown = taken->code;
      if (IsSector(shown)) shown.SetName(taken->name);
      if (mode == 2) {
        SetMarket(&shown, nullptr, false);
        RequestData(-1, -1, 0);
      }
    }
    return 1;
  }
  std::string tabSection = section;
  childframe::CZQChildFrame* frame = AncestorFrame(this);
  if (!tabSection.empty()) {
    if (frame != nullptr) frame->SetReportTabSection(tabSection);
  } else {
    tabSection = GetReportTabSection(rec, frame);
  }
  std::string file;
  const std::vector<std::string> keys = ReadTabSectionKeys(tabSection, file);
  // A reordered strip is the user's: its section goes to the user's file, which then hides the
  // delivered one (that file is only read).
  if (m_strip != nullptr && !file.empty()) m_strip->SetPersistence(GetReportTabUsrIniPath(), tabSection);
  for (const std::string& key : keys) {
    std::string value;
    if (!ReadTabValue(file, tabSection, key, value)) continue;
    ParseReportTabLine(key, value, nullptr);
    m_tabLines.push_back(key + "=" + value);
  }
  return 1;
}

void CTableBaseWnd::SaveReportTabs(int, bool skip) {
  CReportTablePage* page = Page();
  if (skip || page == nullptr || m_strip == nullptr) return;
  std::vector<std::string> lines;
  int active = -1;
  if (!page->GetReportTabRecord(lines, active)) return;
  active = m_strip->GetCurSel();
  if (const ReportTabRecord* record = GetActiveTabRecord()) {
    // The lines of the tabs end the list; a tab added at run time (more tabs than lines) is
    // looked for among all of them, so that it is saved.
    const int start = std::max(0, static_cast<int>(m_tabLines.size()) - m_strip->GetItemCount());
    const std::string name = TrimmedCaption(record->name);
    const bool saved = std::any_of(m_tabLines.begin() + start, m_tabLines.end(),
                                   [&](const std::string& line) { return line.starts_with(name); });
    if (!saved) m_tabLines.push_back(FormatSavedTabLine(*record));
  }
  page->StoreReportTabRecord(m_tabLines, active);
}

// ---- The strip's requests ----

void CTableBaseWnd::LoadReportTabs(int mode, std::string_view section, const std::vector<std::string>& lines) {
  const settings::CodeRecord* current = GetCurrentMarketRecord();
  if (current == nullptr) current = PageCodeRecord();
  settings::CodeRecord record;
  if (current != nullptr) record = *current;
  if (mode == 2) {
    LoadReportTabs(current != nullptr ? &record : nullptr, 2, "", &lines, true);
  } else {
    LoadReportTabs(current != nullptr ? &record : nullptr, 0, std::string(section), nullptr, false);
    ShowTabRecord(GetActiveTabRecord() != nullptr ? nullptr : (m_tabs.empty() ? nullptr : m_tabs.front().get()), true);
  }
  Relayout();
}

std::string CTableBaseWnd::GetCurrentMarket() const {
  const settings::CodeRecord* record = GetCurrentMarketRecord();
  if (record == nullptr) record = PageCodeRecord();
  childframe::CZQChildFrame* frame = AncestorFrame(const_cast<CTableBaseWnd*>(this));
  return GetReportTabSection(record, frame);
}

void CTableBaseWnd::StorePageMarket(std::string_view code) {
  if (CReportTablePage* page = Page()) page->StorePageMarket(code);
}

int CTableBaseWnd::SetMarket(CCoolTabSource& entry, CCoolTabSource& source, int value) {
  auto* record = dynamic_cast<ReportTabRecord*>(&entry);
  auto* tab = dynamic_cast<ReportTabRecord*>(&source);
  if (record == nullptr) return 0;
  const settings::CodeRecord code = record->code;
  return SetMarket(&code, tab, value != 0);
}

// ---- Showing a report ----

CZQGridTable* CTableBaseWnd::NewReportTable() { return new CGridTableReport(); }

void CTableBaseWnd::GetTabNames(std::string& tabName, const settings::CodeRecord* rec, std::string& title) const {
  tabName.clear();
  title = settings::GetCategoryName(rec);
  if (rec == nullptr) return;
  switch (CategoryOf(*rec)) {
    case 0x100: tabName = title; break;
    case 0x200:
    case 0x300: {
      const std::string name = rec->GetShortName();
      if (!name.empty()) title = name;
      tabName = title;
      break;
    }
    case 0x700: tabName = "条件选股"; break;
    case 0xA00: tabName = "股本权息"; break;
    case 0xB00: tabName = "财务数据"; break;
    case 0xC00: tabName = "财务指标"; break;
    case 0xD00: tabName = "基金周报"; break;
    default: break;
  }
}

ReportTabRecord* CTableBaseWnd::GetActiveTabRecord() const {
  if (m_strip == nullptr) return nullptr;
  const CCoolTabItem* item = m_strip->GetCurSelItem();
  return item != nullptr ? reinterpret_cast<ReportTabRecord*>(item->data) : nullptr;
}

ReportTabRecord* CTableBaseWnd::RecordOfClass(foundation::MarketType marketClass) const {
  const auto found = m_classMap.find(marketClass);
  return found != m_classMap.end() ? found->second : nullptr;
}

int CTableBaseWnd::TabIndexOfRecord(const ReportTabRecord* record) const {
  return m_strip != nullptr ? m_strip->FindItemByData(reinterpret_cast<std::uintptr_t>(record)) : -1;
}

ReportTabRecord* CTableBaseWnd::SelectTabByName(const std::string& name, const settings::CodeRecord* rec, int* index,
                                                ReportTabRecord* match) {
  if (name.empty() || m_strip == nullptr) return nullptr;
  if (index != nullptr) *index = -1;
  for (int i = 0; i < m_strip->GetItemCount(); ++i) {
    const CCoolTabItem* item = m_strip->GetItemPtr(i);
    auto* record = reinterpret_cast<ReportTabRecord*>(item->data);
    if (record == nullptr) continue;
    const bool found = match != nullptr ? record == match : TrimmedCaption(item->text) == name;
    if (!found) continue;
    m_strip->SetCurSel(i, 1);
    if (rec != nullptr) record->code = *rec;
    if (index != nullptr) *index = i;
    return record;
  }
  // No configured tab: the one spare tab takes the report.
  m_strip->SetCurSel(-1, 1);
  if (rec != nullptr) m_spare.code = *rec;
  m_spare.SetName(name);
  int at = TabIndexOfRecord(&m_spare);
  if (at < 0) {
    at = m_strip->GetItemCount();
    m_strip->AddItem(0, at, name, report_tab::kSpareKind, reinterpret_cast<std::uintptr_t>(&m_spare), 0, "");
  }
  m_strip->SetCurSel(at, 1);
  if (index != nullptr) *index = at;
  return &m_spare;
}

ReportTabRecord* CTableBaseWnd::SelectTabByMarket(const settings::CodeRecord* rec, int* index, const std::string& name) {
  if (rec == nullptr) return nullptr;
  if (index != nullptr) *index = -1;
  const int count = m_strip != nullptr ? m_strip->GetItemCount() : 0;
  for (int i = 0; i < count; ++i) {
    const CCoolTabItem* item = m_strip->GetItemPtr(i);
    auto* record = reinterpret_cast<ReportTabRecord*>(item->data);
    if (record == nullptr) continue;
    const settings::CodeRecord& c = record->code;
    bool matches = false;
    if (item->kind == report_tab::kKindBySubType) {
      matches = (c.flags & 0xF) == (rec->flags & 0xF);
    } else if (item->kind == report_tab::kKindByMarket) {
      matches = c.code.marketType == rec->code.marketType;
    } else if (c.kind == rec->kind && CategoryOf(c) == CategoryOf(*rec)) {
      matches = (CategoryOf(c) == 0x100 && c.code.marketType == rec->code.marketType) || IsSector(c);
    }
    if (!matches) continue;
    m_strip->SetCurSel(i, 1);
    record->code = *rec;
    if (index != nullptr) *index = i;
    return record;
  }
  if (rec->kind == report_tab::kKindByMarket) return m_tabs.empty() ? nullptr : m_tabs.front().get();
  auto record = std::make_unique<ReportTabRecord>(this);
  record->code = *rec;
  record->SetName(name);
  m_tabs.push_back(std::move(record));
  return m_tabs.back().get();
}

CZQGridTable* CTableBaseWnd::CreateTable(const std::string& title, const settings::CodeRecord* rec,
                                         ReportTabRecord* tab, int id, int, int) {
  if (rec == nullptr) return nullptr;
  const auto initialise = [&](CZQGridTable& table) {
    CTableInitParam param;
    table.SetCurrentMarket(*rec);
    table.SetTableKey(title);
    std::string name(kDefaultColumnSet);
    // A table that has no column set of its own shows the tab's (field 4 of its line).
    if (table.ResolveColumnSetName(name) == 0 && tab != nullptr && !tab->columnSet.empty()) name = tab->columnSet;
    param.columnSetName = name;
    if (tab != nullptr) {
      tab->SetColumnSet(name);
      tab->code = *rec;
    }
    table.InitTable(&param);
  };
  if (m_table != nullptr && tab != nullptr && tab->code.kind == rec->kind) {
    // The list the table shows already, under the same title, keeps its rows and its sort; the
    // title may be the market's name in the code tables or the caption of its tab (a click on
    // the tab keys the table by the caption), which name the same list.
    const std::string& key = m_table->GetTableKey();
    if (m_table->HoldsRowsOf(*rec) && (key == title || (!key.empty() && key == TrimmedCaption(tab->name)))) {
      m_table->SetTableKey(title);
      tab->SetColumnSet(m_table->GetColumnSetName());
      tab->code = *rec;
      return m_table.data();
    }
    initialise(*m_table);
    return m_table.data();
  }
  if (!IsQuoteReportKind(rec->kind)) return nullptr;
  // A new table replaces the window's earlier one; no tab keeps the old one.
  DeleteTable();
  CZQGridTable* table = NewReportTable();
  table->SetAutoDelete(false);
  if (table->Create(QRect(), this, id < 0 ? 0 : id) == 0) {
    delete table;
    return nullptr;
  }
  m_table = table;
  initialise(*table);
  Relayout();
  return table;
}

int CTableBaseWnd::SetMarket(const settings::CodeRecord* rec, ReportTabRecord* tab, bool reloadOnClassChange) {
  if (rec == nullptr) return 0;
  settings::CodeRecord shown = *rec;
  const foundation::MarketType marketClass = foundation::GetMarketClass(shown.code.marketType);
  const bool newClass = !IsSector(shown) && !m_classMap.contains(marketClass);
  if (!IsHtmlPage() && m_table != nullptr && reloadOnClassChange && !IsSector(shown) &&
      foundation::GetMarketClass(m_table->GetCurrentMarket().code.marketType) != marketClass) {
    LoadReportTabs(&shown, 0, "", nullptr, false);
  }
  std::string tabName;
  std::string title;
  GetTabNames(tabName, &shown, title);
  // A market without a name of its own (the code tables not read yet) borrows the selected tab's
  // caption, or the self-selected tab's: it must not take a tab that lists another market or a
  // sector, so the tab that lists its market is looked for first.
  const bool borrowedName = tabName.empty();
  if (tabName.empty()) {
    const CCoolTabItem* selected = m_strip != nullptr ? m_strip->GetCurSelItem() : nullptr;
    tabName = selected != nullptr ? selected->text : kSelfSelectedTab;
  }
  // A market the code tables name otherwise than the strip's tabs do (a server's own names) goes
  // under the tab that lists that market, not under a new one.
  const auto captioned = [this](const std::string& caption) {
    for (int i = 0; m_strip != nullptr && i < m_strip->GetItemCount(); ++i) {
      if (const CCoolTabItem* item = m_strip->GetItemPtr(i); item != nullptr && TrimmedCaption(item->text) == caption) return true;
    }
    return false;
  };
  if (tab == nullptr && m_strip != nullptr && CategoryOf(shown) == 0x100 && (borrowedName || !captioned(tabName))) {
    for (int i = 0; i < m_strip->GetItemCount(); ++i) {
      const CCoolTabItem* item = m_strip->GetItemPtr(i);
      auto* candidate = item != nullptr ? reinterpret_cast<ReportTabRecord*>(item->data) : nullptr;
      if (candidate == nullptr || candidate == &m_spare || candidate->IsAuxiliary() || !candidate->entries.empty()) continue;
      const settings::CodeRecord& c = candidate->code;
      if (c.kind == shown.kind && CategoryOf(c) == 0x100 && c.code.marketType == shown.code.marketType) {
        tab = candidate;
        tabName = TrimmedCaption(item->text);
        break;
      }
    }
  }
  int index = -1;
  ReportTabRecord* record = SelectTabByName(tabName, &shown, &index, tab);
  if (record != nullptr) {
    m_classMap[marketClass] = record;
    const CCoolTabItem* selected = m_strip->GetCurSelItem();
    if (selected != nullptr && selected->kind == static_cast<std::int32_t>(report_tab::kHtml)) {
      m_htmlMode = true;
      ShowHtmlTab(record, true);
    } else if (m_htmlMode) {
      m_htmlMode = false;
      ShowHtmlTab(record, false);
    }
    record->table = CreateTable(title, &shown, record, -1, -1, -1);
    record->SetName(title);
    setWindowTitle(QString::fromStdString(record->name));
    OnMarketSet(&shown, 1);
    SetParent(m_parent.data());
  }
  if (index >= 0 && shown.kind != report_tab::kKindByMarket && m_strip != nullptr) {
    CCoolTabItemQuery query;
    query.mask = CCoolTabItemQuery::kText;
    query.text = tabName;
    m_strip->SetItem(index, query);
  }
  if (m_table == nullptr) return 0;
  const int r = m_table->SetMarket(&shown, nullptr);
  if (r != 0 && r != 3) m_table->ResetScrollBars();
  if (UseHtmlReport()) {
    GetHtmlView(platform::ReadProfileString(FilterMenuPath(), "选项", "报价htm", "report.htm"));
  }
  Relayout();
  if (newClass && !m_table->IsInPageView()) return ShowTabRecord(nullptr, false);
  return 1;
}

void CTableBaseWnd::UpdateTabText(const settings::CodeRecord* rec, int index) {
  if (rec == nullptr || m_strip == nullptr || m_strip->GetItemCount() == 0) return;
  if (index == -1) index = m_strip->GetCurSel();
  if (index < 0 || index >= m_strip->GetItemCount()) return;
  std::string tabName;
  std::string title;
  GetTabNames(tabName, rec, title);
  CCoolTabItemQuery query;
  query.mask = CCoolTabItemQuery::kText;
  query.text = tabName;
  m_strip->SetItem(index, query);
}

int CTableBaseWnd::ShowTabRecord(ReportTabRecord* rec, bool byRecord) {
  if (!byRecord) {
    // Without an HTML view the table stays.
    const CCoolTabItem* first = m_strip != nullptr ? m_strip->GetItemPtr(0) : nullptr;
    if (!HasReportHtmlView() || first == nullptr || first->kind != static_cast<std::int32_t>(report_tab::kHtml)) return 0;
    m_htmlMode = true;
    ShowHtmlTab(reinterpret_cast<ReportTabRecord*>(first->data), true);
    m_strip->SetCurSel(0, 1);
    return 1;
  }
  if (rec == nullptr || rec == GetActiveTabRecord()) return 0;
  const settings::CodeRecord code = rec->code;
  return SetMarket(&code, nullptr, true);
}

int CTableBaseWnd::OnActiveTabChanged(platform::WParam, CoolTabNotify* notify) {
  if (notify != nullptr) {
    const std::int32_t code = notify->code;
    if (code == cool_tab::kNotifyHover || code == cool_tab::kNotifyFixedRightClick ||
        code == cool_tab::kNotifyFixedClick || code == cool_tab::kNotifyDoubleClick) {
      return 0;
    }
  }
  if (childframe::GetActiveChildFrame() == nullptr || m_strip == nullptr) return 0;
  CCoolTabItem* item = m_strip->GetCurSelItem();
  if (item == nullptr) return 0;
  auto* record = reinterpret_cast<ReportTabRecord*>(item->data);
  if (record == nullptr) return 0;
  record->SetName(TrimmedCaption(item->text));
  if (item->kind == static_cast<std::int32_t>(report_tab::kHtml)) {
    m_htmlMode = true;
    ShowHtmlTab(record, true);
    return 1;
  }
  if (m_htmlMode) {
    m_htmlMode = false;
    ShowHtmlTab(record, false);
  }
  if (m_table != nullptr) m_table->setFocus();
  if (IsSector(record->code)) record->code.SetName(record->name);
  if (m_table == nullptr) {
    const settings::CodeRecord code = record->code;
    SetMarket(&code, nullptr, false);
    Relayout();
    return 0;
  }
  m_table->SetCurrentMarket(record->code);
  FillExtendedTypes(&record->code);
  m_table->SetTableKey(record->name);
  CTableInitParam param;
  std::string name(kDefaultColumnSet);
  if (m_table->ResolveColumnSetName(name) == 0) name = record->columnSet;
  param.columnSetName = name;
  m_table->InitTable(&param);
  const settings::CodeRecord code = record->code;
  const int r = m_table->SetMarket(&code, nullptr);
  if (r != 0 && r != 3) m_table->ResetScrollBars();
  RequestData(-1, -1, 0);
  return 0;
}

int CTableBaseWnd::OnActiveTabRButtonUp(platform::WParam index, CoolTabNotify* notify) {
  const auto n = static_cast<std::int32_t>(static_cast<std::intptr_t>(index));
  const std::int32_t code = notify != nullptr ? notify->code : cool_tab::kNotifyMissedRightClick;
  if (n == cool_tab::kNotifyMissedRightClick && code == cool_tab::kNotifyMissedRightClick) return 0;
  if (m_strip != nullptr) m_strip->SetCurSel(n, 1);
  if (n != code) OnActiveTabChanged(index, notify);
  return 0;
}

// ---- HTML tabs and the report page ----

bool CTableBaseWnd::UseHtmlReport() const {
  if (m_htmlMode || m_table == nullptr || m_table->IsInPageView()) return false;
  if (qobject_cast<const CGridTableReport*>(m_table.data()) == nullptr) return false;
  if (m_htmlView != nullptr) return true;
  // Without an HTML view maker there is no report page.
  if (!HasReportHtmlView()) return false;
  return platform::ReadProfileInt(FilterMenuPath(), "选项", "报价是否使用超文本", 0) != 0;
}

QWidget* CTableBaseWnd::GetHtmlView(const std::string& address) {
  if (m_htmlView != nullptr) return m_htmlView.data();
  QWidget* view = MakeReportHtmlView(this, address);
  if (view == nullptr) return nullptr;
  view->setObjectName(QStringLiteral("html%1").arg(kHtmlViewId));
  view->setGeometry(QRect());
  view->show();
  m_htmlView = view;
  return view;
}

void CTableBaseWnd::ShowHtmlTab(ReportTabRecord* rec, bool on) {
  if (on) {
    QWidget* view = rec != nullptr ? GetHtmlView(rec->address) : nullptr;
    if (view == nullptr) {
      // No HTML view yet: the table stays.
      m_htmlMode = false;
      SayNotAvailable(window(), "超文本报价");
      Relayout();
      return;
    }
    view->show();
    view->setEnabled(true);
    m_vbar->hide();
    m_vbar->setEnabled(false);
    if (m_table != nullptr) {
      m_table->hide();
      m_table->setEnabled(false);
    }
  } else {
    if (m_htmlView != nullptr) {
      m_htmlView->hide();
      m_htmlView->deleteLater();
      m_htmlView = nullptr;
    }
    m_vbar->show();
    m_vbar->setEnabled(true);
    if (m_table != nullptr) {
      m_table->show();
      m_table->setEnabled(true);
    }
  }
  Relayout();
}

}  // namespace grids
