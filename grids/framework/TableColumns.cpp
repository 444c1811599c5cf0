// The table's column objects and field index, the named column sets of "TableColGroup.cfg" and
// where the choice of a set is kept, and the column widths that follow the texts and the window.

#include <QtGui/QActionGroup>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <unordered_map>

#include "foundation/MarketType.h"
#include "foundation/ProgramPaths.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CGridColumn.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/framework/ColumnSets.h"
#include "marketdata/DataFolders.h"
#include "marketdata/NegativeIndexOptions.h"
#include "platform/Archive.h"
#include "platform/Gbk.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "settings/SchemeFiles.h"

namespace grids {
namespace {

constexpr std::string_view kStoredChoiceSection = "报表TAB对应的抬头";

// The fields whose columns sit at the left, in no particular order.
constexpr int kFixedFields[] = {field::kName, field::kCode, field::kSerial, field::kInfoMark, field::kQuickButton,
                                11000, 11020, 11040, 11066, 11082};

// The most display lengths of texts that are not ASCII kept at a time.
constexpr std::size_t kMostKeptLengths = 8192;

}  // namespace

int DisplayLength(std::string_view text) {
  // ASCII is as long in GBK; the lengths of other texts (captions and names, measured for every
  // cell filled) are kept once converted, until there are many.
  if (platform::IsAscii(text)) return static_cast<int>(text.size());
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>()(key); }
  };
  thread_local std::unordered_map<std::string, int, TextHash, std::equal_to<>> lengths;
  if (const auto found = lengths.find(text); found != lengths.end()) return found->second;
  if (lengths.size() >= kMostKeptLengths) lengths.clear();
  const int length = static_cast<int>(platform::Utf8ToGbk(text).size());
  lengths.emplace(std::string(text), length);
  return length;
}

bool IsFixedField(int fieldId) {
  return std::find(std::begin(kFixedFields), std::end(kFixedFields), fieldId) != std::end(kFixedFields);
}

// ---- Column objects and the field index ----

CGridColumn* CZQGridTable::ColumnAt(int col) const {
  if (col < 0 || col >= GetColumnObjectCount()) return nullptr;
  return m_columns[static_cast<std::size_t>(col)].get();
}

int CZQGridTable::FindColumnByField(int fieldId) const {
  int index = -1;
  FindColumnObject(fieldId, &index);
  return index;
}

CGridColumn* CZQGridTable::FindColumnObject(int fieldId, int* index) const {
  for (int i = 0; i < GetColumnObjectCount(); ++i) {
    CGridColumn* column = m_columns[static_cast<std::size_t>(i)].get();
    if (column->GetFieldId() == fieldId) {
      if (index != nullptr) *index = i;
      return column;
    }
  }
  if (index != nullptr) *index = -1;
  return nullptr;
}

int CZQGridTable::GetFieldColumn(int fieldId) const {
  const auto found = m_fieldIndex.find(fieldId);
  return found != m_fieldIndex.end() ? found->second : -1;
}

int CZQGridTable::FindFieldColumn(int fieldId, std::string_view codeText, int marketType, std::string* showValue) const {
  if (showValue != nullptr) showValue->clear();
  const int col = GetFieldColumn(fieldId);
  if (col >= 0 && showValue != nullptr) {
    marketdata::GetNegativeIndexInfo(std::string(codeText) + "-" + std::to_string(fieldId),
                                     static_cast<foundation::MarketType>(marketType), *showValue);
  }
  return col;
}

int CZQGridTable::FindColumnsOfField(int fieldId, std::vector<int>* columns) const {
  int count = 0;
  for (int i = 0; i < GetColumnObjectCount(); ++i) {
    if (m_columns[static_cast<std::size_t>(i)]->GetFieldId() != fieldId) continue;
    if (columns != nullptr) columns->push_back(i);
    ++count;
  }
  return count;
}

void CZQGridTable::RebuildColumnIndex() {
  // Without columns the index keeps what it had.
  if (m_columns.empty()) return;
  m_fieldIndex.clear();
  m_fieldIndex.reserve(static_cast<std::size_t>(1.2 * static_cast<double>(m_columns.size())));
  for (int i = 0; i < GetColumnObjectCount(); ++i) {
    m_fieldIndex.emplace(m_columns[static_cast<std::size_t>(i)]->GetFieldId(), i);  // the first column wins
  }
}

int CZQGridTable::GetColumnIndexOfObject(const CGridColumn* column) const {
  if (column == nullptr) return -1;
  for (int c = 0; c < GetColumnCount(); ++c) {
    if (GetItemData(0, c) == reinterpret_cast<std::uintptr_t>(column)) return c;
  }
  return -1;
}

void CZQGridTable::InsertColumnObject(int index, std::unique_ptr<CGridColumn> column) {
  index = std::clamp(index, 0, GetColumnObjectCount());
  m_columns.insert(m_columns.begin() + index, std::move(column));
  RebuildColumnIndex();
}

int CZQGridTable::FixedFieldPlace(int fieldId) const {
  // The first of the fields that exists gives the place: after it (+1) or at it (+0).
  const auto after = [this](std::initializer_list<int> fields) {
    for (const int f : fields) {
      const int col = FindColumnByField(f);
      if (col >= 0) return col + 1;
    }
    return -1;
  };
  const auto at = [this](std::initializer_list<int> fields) {
    for (const int f : fields) {
      const int col = FindColumnByField(f);
      if (col >= 0) return col;
    }
    return -1;
  };
  int place = -1;
  switch (fieldId) {
    case field::kName: place = after({field::kCode, field::kInfoMark, field::kSerial}); break;
    case field::kCode:
      place = at({field::kName});
      if (place < 0) place = after({field::kInfoMark, field::kSerial});
      break;
    case field::kInfoMark:
      place = after({field::kSerial});
      if (place < 0) place = at({field::kName, field::kCode});
      break;
    case field::kQuickButton:
      place = after({field::kName});
      if (place < 0) place = at({field::kCode, field::kSerial});
      break;
    default: break;
  }
  return std::max(place, 0);
}

void CZQGridTable::AddFieldColumn(int fieldId) {
  if (!IsValidFieldId(fieldId) || FindColumnByField(fieldId) >= 0) return;
  const bool fixed = IsFixedField(fieldId);
  if (fixed) SetFixedColumnCount(GetFixedColumnCount() + 1);
  auto column = std::make_unique<CGridColumn>(static_cast<FieldId>(fieldId));
  if (fieldId == field::kOpen || fieldId == field::kPrice) {
    // The grid compares the texts of these columns by magnitude when it sorts rows.
    if (column->mask != nullptr) *column->mask |= column_flags::kSortAbsolute;
  }
  InsertColumnObject(fixed ? FixedFieldPlace(fieldId) : GetColumnObjectCount(), std::move(column));
}

void CZQGridTable::ReplaceColumnAt(int index, int fieldId) {
  if (!IsValidFieldId(fieldId)) return;
  int existing = -1;
  if (FindColumnObject(fieldId, &existing) != nullptr) {
    m_columns.erase(m_columns.begin() + existing);
  }
  auto column = std::make_unique<CGridColumn>(static_cast<FieldId>(fieldId));
  column->column = index;
  InsertColumnObject(index, std::move(column));
}

void CZQGridTable::InsertColumnAt(int fieldId, int index) {
  if (index < 0) return;
  auto column = std::make_unique<CGridColumn>(static_cast<FieldId>(fieldId));
  column->column = index;
  CGridColumn& placed = *column;
  InsertColumnObject(index, std::move(column));
  if (CGridCell* cell = GetCell(0, index)) cell->data = reinterpret_cast<std::uintptr_t>(&placed);
}

void CZQGridTable::OnColumnDuplicated(int source, int index) {
  const CGridColumn* original = ColumnAt(source);
  if (original == nullptr || index < 0) return;
  auto column = std::make_unique<CGridColumn>(original->GetFieldId());
  column->row = original->row;
  column->state = original->state;
  column->column = index;
  CGridColumn& placed = *column;
  InsertColumnObject(index, std::move(column));
  if (CGridCell* cell = GetCell(0, index)) cell->data = reinterpret_cast<std::uintptr_t>(&placed);
}

void CZQGridTable::OnColumnDeleted(int index) {
  if (index < 0 || index >= GetColumnObjectCount()) return;
  std::unique_ptr<CGridColumn> taken = std::move(m_columns[static_cast<std::size_t>(index)]);
  m_columns.erase(m_columns.begin() + index);
  RebuildColumnIndex();
  if (m_columns.empty()) m_fieldIndex.clear();
}

void CZQGridTable::DeleteColumnObjects(int start, int end) {
  if (start == -1) start = 0;
  if (end == -1) end = GetColumnObjectCount();
  start = std::clamp(start, 0, GetColumnObjectCount());
  // Every entry from start on leaves the array; the columns beyond end are not kept either.
  m_columns.erase(m_columns.begin() + start, m_columns.end());
  SetFixedColumnCount(0);
  if (m_columns.empty()) m_fieldIndex.clear();
  RebuildColumnIndex();
  (void)end;
}

int CZQGridTable::InsertGridColumn(std::unique_ptr<CGridColumn> column, int index, bool replace,
                                   const std::vector<CGridItem>* items) {
  if (column == nullptr || index >= GetColumnCount()) return -1;
  const int col = index < 0 ? GetColumnCount() : index;
  // A column of the same field shown already lends its cells.
  const int shown = FindColumnByField(column->GetFieldId());
  const int source = shown >= col ? shown + 1 : shown;
  const CGridCellId focus = GetFocusCell();
  if (InsertColumn("", kDefaultCellFormat, index < 0 ? -1 : col) < 0) return -1;
  // The focus stays on its cell, which moved right when it was at or right of the new column.
  if (focus.IsSet()) SetFocusCell(focus.row, focus.col >= col ? focus.col + 1 : focus.col);
  if (GetRowCount() < 1) SetRowCount(1);
  for (int r = 0; r < GetRowCount(); ++r) {
    CGridCell* cell = GetCell(r, col);
    if (cell == nullptr) continue;
    if (items != nullptr && r < static_cast<int>(items->size())) {
      const CGridItem& item = (*items)[static_cast<std::size_t>(r)];
      cell->text = item.text;
      cell->data = item.data;
      cell->state = item.state;
    } else if (shown >= 0 && r > 0) {
      if (const CGridCell* original = GetCell(r, source)) *cell = *original;
    }
  }
  column->row = 0;
  column->column = col;
  CGridColumn& placed = *column;
  InsertColumnObject(col, std::move(column));
  StoreItemInCell(0, col, &placed);
  if (CGridCell* header = GetCell(0, col)) {
    header->data = reinterpret_cast<std::uintptr_t>(&placed);
    header->text = placed.GetCaption();
  }
  SetColumnWidth(col, GetDefaultColumnWidth(col));
  if (replace && col + 1 < GetColumnCount()) {
    DeleteColumn(col + 1, false);
  } else {
    ResetScrollBars();
  }
  if (shown >= 0) OnRowsScrolled(0, 0);
  if (HasWindow()) RedrawTitleRows();
  return col;
}

// ---- Column sets ----

int CZQGridTable::ResolveColumnSetName(std::string& name) const {
  if (m_tableKey.empty()) return 0;
  if (!m_columnSetName.empty()) {
    name = m_columnSetName;
    return 1;
  }
  std::string stored =
      platform::ReadProfileString(settings::GetProfileFilePath(), kStoredChoiceSection, m_tableKey, "");
  if (stored == kDefaultColumnSet) stored.clear();
  if (!stored.empty()) {
    name = stored;
    return 1;
  }
  const int kind = m_market.flags & 0x0F00;
  if (kind == 0x200 || kind == 0x300) {
    name = m_tableKey;
    return 0;
  }
  name = ColumnSetOfMarket(m_market.code.marketType);
  return 0;
}

std::string CZQGridTable::GetColumnSetName() const {
  std::string name;
  ResolveColumnSetName(name);
  return name;
}

int CZQGridTable::SetColumnSetName(std::string_view requested) {
  std::string name(requested);
  if (name.empty()) ResolveColumnSetName(name);
  if (name != kDefaultColumnSet && !ColumnSetExists(name)) return 0;
  StoreColumnSetName(name);
  SaveColumnSetName(name);
  DeleteColumnObjects(-1, -1);
  CTableInitParam param;
  param.mask = init_mask::kColumns;
  param.rows = std::max(1, GetRowCount());
  param.fixedRows = GetFixedRowCount();
  param.columnSetName = name;
  InitTable(&param);
  RebuildColumnIndex();
  if (HasWindow()) RedrawTitleRows();
  if (IsVirtualMode()) {
    OnPageChanged(GetCurrentPage());
  } else {
    FillRowsFromStockList(GetRowCount(), true);
  }
  RequestData();
  const int height = GetRowTextHeight(0);
  if (height != 0 && GetRowCount() > 0) SetRowHeight(0, height);
  return 1;
}

void CZQGridTable::SetColumnSet(std::string_view) { RebuildColumnIndex(); }

int CZQGridTable::AddColumnsOfSet(std::string_view name) {
  int added = 0;
  for (const int fieldId : ReadColumnSetFields(name)) {
    const int before = GetColumnObjectCount();
    AddFieldColumn(fieldId);
    added += GetColumnObjectCount() - before;
  }
  return added;
}

std::string CZQGridTable::GetTabSettingsSection() const {
  return GetReportTabSection(&m_market) + "-报表标签设置";
}

void CZQGridTable::SaveColumnSetName(std::string_view name) {
  if (m_tableKey.empty() || IsInPageView()) return;
  const std::string profile = settings::GetProfileFilePath();
  platform::WriteProfileString(profile, kStoredChoiceSection, m_tableKey, name);
  platform::WriteProfileString(profile, GetTabSettingsSection(), m_tableKey, name);
}

void CZQGridTable::DescribeColumnSet(std::string& text, std::string_view name) const {
  text = DescribeColumnSetEntries(name);
}

void CZQGridTable::BuildColumnSetMenu(QMenu& menu) const {
  const std::string current = GetColumnSetName();
  std::vector<std::string> names;
  settings::GetTemplateNames(names, settings::TemplateKind::kColumnGroup);
  auto* group = new QActionGroup(&menu);
  group->setExclusive(true);
  for (int i = 0; i < std::min(static_cast<int>(names.size()), kColumnSetMenuMax); ++i) {
    const std::string& setName = names[static_cast<std::size_t>(i)];
    std::string description;
    DescribeColumnSet(description, setName);
    QAction* action = menu.addAction(QString::fromStdString(setName + ":" + description));
    platform::SetCommandId(action, kColumnSetMenuFirst + static_cast<std::uint32_t>(i));
    action->setCheckable(true);
    action->setActionGroup(group);
    action->setChecked(setName == current);
  }
}

bool CZQGridTable::SerializeColumnSet(platform::Archive& archive) {
  if (archive.IsStoring()) return archive.WriteString(m_columnSetName) && archive.WriteString(m_tableKey);
  std::string name;
  std::string key;
  if (!archive.ReadString(name) || !archive.ReadString(key)) return false;
  m_tableKey = key;
  if (!name.empty()) SetColumnSetName(name);
  return true;
}

// ---- Widths ----

void CZQGridTable::UpdateColumnTextWidth(int col, int textLength) {
  CGridColumn* column = ColumnAt(col);
  if (column == nullptr) return;
  const int captionLength = DisplayLength(CaptionOf(*column));
  int width = column->GetWidthOverride();
  if (width == 0) width = captionLength + 1;
  width = std::max(width, textLength + 1);
  if (col == GetSortColumn() && width < captionLength + 2) width += 2;
  column->SetWidthOverride(width);
}

std::string CZQGridTable::CaptionOf(CGridColumn& column) const {
  const std::string override = GetCaptionOverride(column.GetFieldId());
  return override.empty() ? column.GetCaption() : override;
}

void CZQGridTable::LayoutColumnWidths() {
  if (m_columns.empty()) return;
  std::vector<ColumnWidthDemand> demands;
  for (const auto& column : m_columns) demands.push_back({column->GetFieldId(), column->GetWidthOverride()});
  // The shared column property keeps the width the text earned; the spare room of this window
  // widens only this grid's own columns. Written into the property, a few columns stretched over
  // a wide unit would come back that wide in every other table showing the same fields.
  const std::vector<int> earned = ComputeColumnWidths(demands, 0, IsQuickButtonOn());
  const int c = CharWidthOf(GetGridFont(kFontFixed));
  const int cellChar = CharWidthOf(GetGridFont(kFontCell));
  int spare = 0;
  if (c > 0) {
    GridRect rect;
    GetGridClientRect(rect);
    rect.right -= c / 2 + c;
    // The fixed columns count their characters in their font, the others in the cells' font, one
    // pixel more each (AutoSizeColumn); the columns without a demand keep the pixels they have.
    // The room left is handed out in characters of the wider font, so the last column still ends
    // inside the window when the cells' font is the wider one.
    int used = 0;
    for (int i = 0; i < GetColumnObjectCount(); ++i) {
      const int width = earned[static_cast<std::size_t>(i)];
      used += width < 0 ? GetColumnWidth(i) : CharsToPixels(width, i < GetFixedColumnCount() ? c : cellChar) + 1;
    }
    const int room = rect.Width() - used;
    spare = room >= 0 ? room / std::max(c, cellChar) : 0;
  }
  const std::vector<int> widths = ComputeColumnWidths(demands, spare, IsQuickButtonOn());
  for (int i = 0; i < GetColumnObjectCount(); ++i) {
    const int width = widths[static_cast<std::size_t>(i)];
    if (width < 0) continue;
    CGridColumn& column = *m_columns[static_cast<std::size_t>(i)];
    column.SetCharWidth(width);
    column.SetWidthOverride(0);
    AutoSizeColumn(i);
    column.SetCharWidth(earned[static_cast<std::size_t>(i)]);
  }
  SetPagedHorzScroll();
}

int CZQGridTable::SetColumnWidthByField(int fieldOrColumn, int chars, int extra, std::uint32_t isColumn) {
  if (m_columns.empty()) return 0;
  std::vector<int> columns;
  if ((isColumn & 0xFFFF) != 0) {
    columns.push_back(fieldOrColumn >= 0 && fieldOrColumn < GetColumnCount() ? fieldOrColumn : 0);
  } else if (FindColumnsOfField(fieldOrColumn, &columns) == 0) {
    return -2;
  }
  const int row = GetRowCount() > GetFixedRowCount() ? GetFixedRowCount() : 0;
  for (const int col : columns) SetColumnWidth(col, GetCharsCellExtent(row, col, chars).width() + extra);
  return 1;
}

std::string CZQGridTable::GetExportDirectory() const {
  return foundation::GetPathByKind(foundation::path_kind::kSaveGridInfo);
}

std::string CZQGridTable::GetTextExportPath() const {
  // The caption names the file: only its plain file name counts, inside the export folder.
  const std::string name = marketdata::datafolders::PlainFileName(windowTitle().toStdString());
  return name.empty() ? std::string() : GetExportDirectory() + name + ".TXT";
}

bool CZQGridTable::SaveAsText() {
  const std::string path = GetTextExportPath();
  return !path.empty() && WriteCsv(path);
}

}  // namespace grids
