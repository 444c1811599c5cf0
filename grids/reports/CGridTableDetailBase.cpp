#include "grids/reports/CGridTableDetailBase.h"

#include <QtWidgets/QMdiArea>

#include "childframe/CZQChildFrame.h"
#include "foundation/RecordSort.h"
#include "frame/CMainFrame.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteReader.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "views/CZQView.h"

namespace grids {

const platform::CRuntimeClass CGridTableDetailBase::kRuntimeClass =
    platform::MakeRuntimeClass<CGridTableDetailBase>("CGridTableDetailBase", &CZQGridTable::kRuntimeClass);

namespace {

[[maybe_unused]] const bool kDetailBaseRegistered = platform::RegisterRuntimeClass(&CGridTableDetailBase::kRuntimeClass);

// Cell flags: the column by field id, the width follows the text.
constexpr std::uint16_t kByField = 0x01;
constexpr std::uint16_t kWiden = 0x10;

}  // namespace

CGridTableDetailBase::CGridTableDetailBase(QWidget* host, int groups) : m_host(host), m_requestedGroups(groups) {
  SetVirtualMode(true);
}

CGridTableDetailBase::~CGridTableDetailBase() = default;

int CGridTableDetailBase::CreateTable(const QRect& rect, QWidget* parent, int id) {
  const int created = Create(rect, parent, id);
  if (created == 0) return 0;
  SetColumnGroupCount(ChooseColumnGroups(m_requestedGroups));
  ApplyGridLineStyle(false);
  return created;
}

int CGridTableDetailBase::ChooseColumnGroups(int n) const {
  if (n <= 1) return 1;
  const childframe::CZQChildFrame* frame = GetParentChildFrame();
  if (frame == nullptr) return 1;
  if (frame->IsMultiViewFrame()) {
    const settings::CSysConfig* config = settings::GetSysConfig();
    return config != nullptr && config->TestModeBits(0x84) != 0 ? n : 1;
  }
  return n;
}

void CGridTableDetailBase::SetCurrentMarket(const settings::CodeRecord& record) {
  CZQGridTable::SetCurrentMarket(record);
  if (m_stock != nullptr) return;
  foundation::StockCode code = record.code;
  if (const foundation::CStockRecord* stock = settings::GetStockInfo(&code, false)) AdoptStock(*stock);
}

void CGridTableDetailBase::AdoptStock(const foundation::CStockRecord& stock) {
  if (m_stock == nullptr) m_stock = std::make_unique<foundation::CStockRecord>(stock);
}

bool CGridTableDetailBase::IsAnswerForMyStock(std::span<const std::byte> answer) const {
  if (m_stock == nullptr || answer.size() < 8 + foundation::StockCode::kSize) return false;
  platform::ByteReader reader(answer.subspan(8));
  foundation::StockCode code;
  return foundation::ReadStockCode(reader, code) && code == m_stock->Code();
}

// ---- Rows ----

int CGridTableDetailBase::FillRow(int, int, int, int, std::int32_t) { return 0; }

void CGridTableDetailBase::SortRecords(int) { ShowCurrentPage(); }

void CGridTableDetailBase::ShowCurrentPage() { ShowRows(GetCurrentPage()); }

void CGridTableDetailBase::PriceFormat(int& unit, int& decimals, std::int32_t& reference) const {
  unit = 1;
  decimals = 2;
  reference = 0;
  if (m_stock == nullptr) return;
  unit = std::max(1, marketdata::GetPriceUnitOfCode(&m_stock->Code()));
  decimals = settings::GetPriceDecimals(m_stock->Code());
  reference = m_stock->PreviousClose();
}

int CGridTableDetailBase::OnPageChanged(const PageEntry* page) {
  ShowRows(page);
  return 1;
}

void CGridTableDetailBase::ShowRows(const PageEntry* page) {
  if (page == nullptr || m_stock == nullptr || !HasWindow()) return;
  const int fixed = GetFixedRowCount();
  if (!SetRowCountReported(page->last - page->first + 1 + fixed)) return;
  if (GetFocusCell().row < fixed) SetFocusCell(fixed, GetFixedColumnCount());
  int unit = 1;
  int decimals = 2;
  std::int32_t reference = 0;
  PriceFormat(unit, decimals, reference);
  const int rowsShown = GetColumnGroupCount() * std::max(1, GetRowsPerSlice());
  int position = page->first;
  for (int row = fixed; row < fixed + rowsShown && row < GetRowCount() && position <= page->last; ++row, ++position) {
    for (int col = 0; col < GetColumnCount(); ++col) SetCellText(row, col, "");
    FillRow(row, position, unit, decimals, reference);
  }
  LayoutColumnWidths();
  Redraw();
}

void CGridTableDetailBase::RebuildPagedRows() {
  const int fixed = GetFixedRowCount();
  const int count = RecordCount();
  if (count <= 0) {
    SetRowCountReported(fixed);
    if (HasWindow()) Redraw();
    return;
  }
  const int total = count + fixed;
  if (!SetVirtualRowCount(total, total - 1, 0)) {
    // A window not laid out yet shows its rows with its first size.
    SetRowCountReported(fixed);
  }
}

bool CGridTableDetailBase::AppendLiveRow() {
  const int count = RecordCount();
  if (count <= 0) return false;
  if (GetPageCount() == 0) {
    RebuildPagedRows();
    return false;
  }
  const bool onLast = GetCurrentPageIndex() == GetPageCount() - 1;
  if (AppendPagedRows(1)) return true;
  // A new row on screen only while the last page is shown; other pages keep their rows.
  if (!onLast || !HasWindow()) return false;
  const int row = InsertRow("");
  if (row < 0) return false;
  int unit = 1;
  int decimals = 2;
  std::int32_t reference = 0;
  PriceFormat(unit, decimals, reference);
  FillRow(row, count - 1 + GetFixedRowCount(), unit, decimals, reference);
  Redraw();
  return false;
}

void CGridTableDetailBase::SetFieldText(int row, int fieldId, const std::string& text, bool widen) {
  if (FindColumnByField(fieldId) < 0) return;
  SetCellString(row, fieldId, text, static_cast<std::uint16_t>(kByField | (widen ? kWiden : 0)), nullptr);
}

void CGridTableDetailBase::SortKeys(std::vector<SortKey>& keys) const {
  if (keys.size() < 2) return;
  foundation::RecordArrayDesc desc;
  desc.base = keys.data();
  desc.recordSize = static_cast<std::int16_t>(sizeof(SortKey));
  desc.keyOffset = 0;
  desc.keyType = foundation::kKeyF64;
  desc.first = 0;
  desc.last = static_cast<std::int32_t>(keys.size()) - 1;
  if (GetSortAscending()) {
    foundation::QuickSortRecords(&desc);
  } else {
    foundation::QuickSortRecordsDesc(&desc);
  }
}

// ---- Sorting, keys and mouse ----

void CGridTableDetailBase::OnTitleClick(const CGridCellId& cell, int direction) {
  if (cell.col < 0 || cell.col >= GetColumnCount()) return;
  CGridColumn* column = ColumnAt(cell.col);
  if (column == nullptr) return;
  if (direction == -1) {
    if (cell.col == GetSortColumn()) {
      SetSortColumn(cell.col, !GetSortAscending());
    } else {
      SetSortColumn(cell.col, true);
    }
  } else {
    SetSortColumn(GetSortColumn() >= 0 ? GetSortColumn() : cell.col, direction != 0);
  }
  Redraw();
  SortRecords(column->GetFieldId());
}

int CGridTableDetailBase::OnEscape() {
  if (GetSortColumn() >= 0) {
    CZQGridTable::ClearSort();
    SetSortColumn(-1, GetSortAscending());
    Redraw();
    return 1;
  }
  CMainFrame* main = CMainFrame::Instance();
  if (main == nullptr) return 1;
  if (QMdiArea* area = main->MdiArea()) area->activateNextSubWindow();
  if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
    if (auto* view = dynamic_cast<views::CZQView*>(platform::Window::FromHandle(frame->ActiveView()))) view->Refresh();
  }
  return 1;
}

void CGridTableDetailBase::OnGridKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key == static_cast<std::uint32_t>(platform::vk::kEscape)) {
    OnEscape();
    return;
  }
  CZQGridTable::OnGridKeyDown(key, repeat, flags);
}

}  // namespace grids
