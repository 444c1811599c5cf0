#include "grids/reports/CGridTableReport.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/RequestSender.h"
#include "foundation/MarketType.h"
#include "grids/controls/CGridColumn.h"
#include "grids/controls/WaitCursor.h"
#include "grids/reports/CaptionMap.h"
#include "marketdata/StockLookup.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/ProfileDocument.h"
#include "settings/CFocusImageList.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/SchemeFiles.h"
#include "views/CZQView.h"

namespace grids {

const platform::CRuntimeClass CGridTableReport::kRuntimeClass =
    platform::MakeRuntimeClass<CGridTableReport>("CGridTableReport", &CZQGridTable::kRuntimeClass);

namespace {

[[maybe_unused]] const bool kReportRegistered = platform::RegisterRuntimeClass(&CGridTableReport::kRuntimeClass);

constexpr int kIconSize = 16;
// A column-set file larger than this is not rewritten.
constexpr std::size_t kMaxColumnSetFileBytes = std::size_t{4} << 20;

// Byte for byte, as the stored record: kind, flags, code, all 32 name bytes and the market list.
bool SameRecord(const settings::CodeRecord& a, const settings::CodeRecord& b) {
  return a.kind == b.kind && a.flags == b.flags && a.code == b.code && a.name == b.name && a.marketList == b.marketList;
}

// One list whatever row the record names: the row rides in the code, the list in the rest. The
// page's market-list record carries flag 0x8000 beside the tab's own flags.
bool SameList(const settings::CodeRecord& a, const settings::CodeRecord& b) {
  constexpr std::int32_t kPageListFlag = 0x8000;
  return a.kind == b.kind && (a.flags & ~kPageListFlag) == (b.flags & ~kPageListFlag) &&
         a.code.marketType == b.code.marketType && a.name == b.name && a.marketList == b.marketList;
}

}  // namespace

CGridTableReport::CGridTableReport() {
  SetVirtualMode(true);
  SetName(kReportTitleTag);
}

CGridTableReport::~CGridTableReport() = default;

// ---- Rows ----

settings::CMainHost* CGridTableReport::GetRecordHost() const {
  // The page frame the table sits in: the start page fills its list before its frame is active.
  for (const QObject* above = parent(); above != nullptr; above = above->parent()) {
    if (auto* frame = dynamic_cast<const childframe::CZQChildFrame*>(above)) {
      return const_cast<childframe::CZQChildFrame*>(frame);
    }
  }
  return childframe::GetActiveChildFrame();
}

int CGridTableReport::LoadMarket(const settings::CodeRecord& record) { return LoadMarketRecord(record, false); }

int CGridTableReport::SetMarket(const settings::CodeRecord* record,
                                const std::vector<const foundation::CStockRecord*>* list) {
  CZQGridTable::SetMarket(record, list);
  return record != nullptr ? LoadMarket(*record) : 0;
}

int CGridTableReport::AppendMarketType(foundation::MarketType type) {
  settings::CMainHost* host = GetRecordHost();
  if (host == nullptr) return 0;
  std::vector<foundation::CStockRecord*> found;
  host->CollectOneType(type, found);
  for (const foundation::CStockRecord* stock : found) AddStockRow(stock);
  return static_cast<int>(found.size());
}

bool CGridTableReport::HoldsRowsOf(const settings::CodeRecord& record) const {
  // In paged mode the rows the grid has are its paged rows.
  const int rows = IsVirtualMode() ? GetTotalRows() : GetRowCount();
  return !IsSectorRecord(record) && m_loadedMarket && SameList(record, *m_loadedMarket) && rows > GetFixedRowCount();
}

int CGridTableReport::LoadMarketRecord(const settings::CodeRecord& record, bool reload) {
  SetPendingRow(-1);
  if (!reload && HoldsRowsOf(record)) {
    // The list shown already keeps its rows and their sort; a record naming another row of it
    // moves the list to that row.
    if (!SameRecord(record, *m_loadedMarket)) {
      const settings::CodeRecord shown = record;
      m_loadedMarket = shown;
      SetCurrentMarket(shown);
      const auto found = std::find_if(m_stockRows.begin(), m_stockRows.end(), [&shown](const foundation::CStockRecord* stock) {
        return stock != nullptr && stock->Code() == shown.code;
      });
      if (found != m_stockRows.end()) {
        ShowRow(static_cast<int>(found - m_stockRows.begin()), true);
        if (HasWindow()) Redraw();
      }
    }
    return 3;
  }
  // The record may be the table's own: it is copied before anything changes.
  const settings::CodeRecord shown = record;
  SetCurrentMarket(shown);
  settings::CMainHost* host = GetRecordHost();
  if (host == nullptr) return 1;
  m_loadedMarket = shown;
  ClearStockRows();
  LoadCaptionOverrides(shown);

  std::vector<foundation::CStockRecord*> found;
  int count = 0;
  int position = -1;
  const foundation::CStockRecord* array = host->GetStocksOfCodeRecord(&m_market, count, &found, &position);
  for (const foundation::CStockRecord* stock : found) AddStockRow(stock);
  if (position > 0) SetPendingRow(position);
  if (IsSectorRecord(shown)) m_requestCodes = m_stockRows;
  // The sort of the record comes first: rows wait empty for the server's sorted pages only when
  // the list the record opens is sorted by the server.
  ClearCellTexts();
  if (IsServerSorted()) m_stockRows.assign(static_cast<std::size_t>(GetFixedRowCount() + std::max(count, 0)), nullptr);
  if (shown.code.marketType == 0x1201) {
    count += AppendMarketType(0x1206);
    count += AppendMarketType(0x120B);
  }
  if (array != nullptr && found.empty() && count > 0) {
    SetStockRowsFromRecords(array, count);
  } else if (count <= 0) {
    ClearStockRows();
  } else {
    const auto appendByText = [this](std::string_view text) {
      if (foundation::CStockRecord* stock =
              marketdata::FindStockByText(text, 0, marketdata::kFindByCode | marketdata::kFindNoDefault, false)) {
        AddStockRow(stock);
      }
    };
    if (shown.code.marketType == 0x4501) appendByText("1B0300");
    if (shown.code.marketType == 0x5600) {
      appendByText("XAP");
      appendByText("XPD");
    }
    std::erase_if(m_stockRows, [](const foundation::CStockRecord* stock) {
      return stock != nullptr && (stock->Code().marketType == 0 || !marketdata::IsValidStock(stock));
    });
  }
  ResetRows();
  return CZQGridTable::LoadMarket(shown);
}

void CGridTableReport::LoadCaptionOverrides(const settings::CodeRecord& record) {
  ClearCaptionOverrides();
  for (auto& [fieldId, caption] : ReadCaptionOverrides(GetCaptionMapPath(), &record)) {
    SetCaptionOverride(fieldId, std::move(caption));
  }
}

void CGridTableReport::RebuildRows() {
  CTableInitParam param;
  param.mask = init_mask::kRows;
  InitTable(&param);
}

// ---- Columns ----

std::string CGridTableReport::CurrentColumnSetName() const {
  std::string name = m_columnSetName.empty() ? GetColumnSetName() : m_columnSetName;
  return name.empty() ? std::string(kDefaultColumnSet) : name;
}

void CGridTableReport::SetColumnSet(std::string_view requested) {
  DeleteColumnObjects(-1, -1);
  const int ranking = GetSortColumn() >= 0 ? GetExtraSortField() : -1;
  const std::string name = requested.empty() ? CurrentColumnSetName() : std::string(requested);
  StoreColumnSetName(name);
  if (name == kDefaultColumnSet || AddColumnsOfSet(name) == 0) {
    DeleteColumnObjects(-1, -1);
    SaveColumnSetName(kDefaultColumnSet);
    for (const int fieldId : kReportDefaultColumns) AddFieldColumn(fieldId);
  }
  if (ranking >= 0 && IsValidFieldId(ranking)) {
    const int first = GetFixedColumnCount();
    ReplaceColumnAt(first, ranking);
    // A sort column that names no scrolling column (the columns were not there yet) becomes the
    // ranking column.
    if (GetSortColumn() < first || GetSortColumn() >= GetColumnObjectCount()) SetSortColumn(first, GetSortAscending());
  }
  CZQGridTable::SetColumnSet(name);
}

bool CGridTableReport::SaveColumnLayout() {
  const std::string name = CurrentColumnSetName();
  if (!ColumnSetExists(name)) return false;
  const std::string path = settings::GetTemplateFilePath(settings::TemplateKind::kColumnGroup);
  if (path.empty()) return false;
  std::string bytes;
  switch (platform::ReadWholeFile(path, bytes, kMaxColumnSetFileBytes)) {
    case platform::FileReadResult::kOk:
    case platform::FileReadResult::kMissing: break;
    default: return false;
  }
  // The other sets stay as they are; the file is replaced whole.
  platform::ProfileDocument document(bytes);
  document.RemoveSection(name);
  for (int i = 0; i < GetColumnObjectCount(); ++i) {
    document.Set(name, std::to_string(i), std::to_string(ColumnAt(i)->GetFieldId()));
  }
  if (!platform::WriteFileAtomically(path, std::string_view(document.Serialize()))) return false;
  SaveColumnSetName(name);
  return true;
}

// ---- Sorting and rankings ----

void CGridTableReport::ClearCellTexts() {
  if (m_keepSort) return;
  CZQGridTable::ClearCellTexts();
  if (m_market.kind == kRankingPageKind) {
    SetSortColumn(GetFixedColumnCount(), false);
    m_extraSortField = kRankingSequence.front();
  }
}

void CGridTableReport::OnTitleClick(const CGridCellId& cell, int direction) {
  if (!IsValid(cell)) return;
  const WaitCursor wait;
  if (GetSortColumn() >= 0) {
    const int column = GetSortColumn();
    const bool ascending = GetSortAscending();
    LoadMarketRecord(m_market, true);
    SetSortColumn(column, ascending);
  }
  if (direction == -1) {
    if (cell.col == GetSortColumn()) {
      SetSortColumn(cell.col, !GetSortAscending());
    } else {
      SetSortColumn(cell.col, false);
    }
  } else {
    SetSortColumn(GetSortColumn(), direction != 0);
  }
  if (!IsLocalSortField()) std::fill(m_stockRows.begin(), m_stockRows.end(), nullptr);
  if (HasWindow()) Redraw();
  RequestSortedPage(GetSortColumn(), -1, 1);
}

void CGridTableReport::OnRankingCommand(int commandId) {
  const std::vector<RankingItemRecord> items = ReadRankingItems(settings::GetProfileFilePath());
  int direction = 0;
  const RankingItemRecord* item = FindRankingItem(items, commandId, &direction);
  if (item == nullptr || !IsValidFieldId(item->fieldId)) return;
  SetSortColumn(GetFixedColumnCount(), direction != 0);
  ShowRankingField(item->fieldId);
}

int CGridTableReport::StepRankingField(bool next) const {
  return grids::StepRankingField(GetExtraSortField(), next, m_market.kind == kRankingPageKind,
                                 ReadRankingItems(settings::GetProfileFilePath()));
}

bool CGridTableReport::OnRankingKey(std::uint32_t key, std::uint32_t flags) {
  if (GetExtraSortField() < 0) return false;
  bool next = false;
  if (key == kVkMultiply || (key == '8' && (flags & kMkShift) != 0)) {
    next = false;
  } else if (key == kVkDivide || key == kVkSlash) {
    next = true;
  } else {
    return false;
  }
  const int field = StepRankingField(next);
  if (field < 0 || !IsValidFieldId(field)) return false;
  SetSortColumn(GetFixedColumnCount(), GetSortAscending());
  ShowRankingField(field);
  return true;
}

void CGridTableReport::ShowRankingField(int fieldId) {
  m_extraSortField = fieldId;
  CTableInitParam param;
  param.mask = init_mask::kColumns;
  param.rows = std::max(1, GetRowCount());
  param.fixedRows = std::max(1, GetFixedRowCount());
  param.columnSetName = CurrentColumnSetName();
  m_keepSort = true;
  InitTable(&param);
  m_keepSort = false;
  AutoSizeFieldColumn(fieldId);
  if (IsVirtualMode()) OnPageChanged(GetCurrentPage());
  if (HasWindow()) Redraw();
  RequestSortedPage(GetSortColumn(), -1, 1);
}

void CGridTableReport::OnGridKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (OnRankingKey(key, flags)) return;
  CZQGridTable::OnGridKeyDown(key, repeat, flags);
}

void CGridTableReport::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  // The keys of the rankings have no key code of their own in the grid's key handling.
  std::uint32_t code = 0;
  if (key == Qt::Key_Asterisk) {
    code = kVkMultiply;
  } else if (key == Qt::Key_Slash) {
    code = (modifiers & Qt::KeypadModifier) != 0 ? kVkDivide : kVkSlash;
  } else if (key == Qt::Key_Question) {
    code = kVkSlash;
  }
  if (code != 0 && OnRankingKey(code, 0)) return;
  CZQGridTable::OnKeyDown(key, modifiers, autoRepeat);
}

// ---- Requests ----

bool CGridTableReport::IsInSubViewPage() const {
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (const auto* view = dynamic_cast<const views::CZQView*>(w)) return view->IsInSplitPage();
  }
  return false;
}

void CGridTableReport::RequestData() {
  if (IsServerSorted()) {
    RequestSortedPage(GetSortColumn(), -1, 1);
    return;
  }
  CZQGridTable::RequestData();
}

void CGridTableReport::OnRowsScrolled(int, int) {
  if (IsInSubViewPage() && !childframe::GetDispatchEnabled()) return;
  if (!IsServerSorted()) {
    CZQGridTable::RequestData();
  } else {
    RequestSortedPage(GetSortColumn(), -1, 1);
  }
}

// ---- Look ----

std::string CGridTableReport::GetPrintTitle() const {
  switch (m_market.code.marketType) {
    case 0x1101: return "上海Ａ股报价表";
    case 0x1102: return "上海Ｂ股报价表";
    case 0x1103: return "上海国债报价表";
    case 0x1201: return "深圳Ａ股报价表";
    case 0x1202: return "深圳Ｂ股报价表";
    case 0x1203: return "深圳国债报价表";
    default: return CZQGridTable::GetPrintTitle();
  }
}

bool CGridTableReport::SkipCellText(charts::CChartDC& dc, int row, int col, const GridRect& rect,
                                    const CGridItem& item, CGridColumn* column) {
  if (row != 0 || col != 0 || column == nullptr || column->GetFieldId() != field::kSerial) {
    return CZQGridTable::SkipCellText(dc, row, col, rect, item, column);
  }
  const settings::CSysConfig* config = settings::GetSysConfig();
  const settings::CFocusImageList* icons = config != nullptr ? config->FormulaIcons() : nullptr;
  QPainter* painter = dc.Painter();
  if (icons != nullptr && icons->Count() > kSerialTitleIcon && painter != nullptr) {
    const QRect cell = rect.FillRect();
    const QRect target(cell.center().x() - kIconSize / 2 + 1, cell.center().y() - kIconSize / 2 + 1, kIconSize,
                       kIconSize);
    painter->drawPixmap(target, icons->Image(kSerialTitleIcon));
  }
  return true;
}

}  // namespace grids
