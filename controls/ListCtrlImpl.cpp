#include "controls/ListCtrlImpl.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QHeaderView>

#include <algorithm>
#include <cstring>

#include "controls/ListCtrl.h"
#include "controls/ListKitItem.h"
#include "controls/dialogs/DialogTemplate.h"
#include "platform/Gbk.h"

namespace controls {
namespace {

// The kept form of a column description: absent fields zero, the text owned when given, no
// sub-item; the width comes from the saved width whenever the column is shown again.
ListColumn MakeColumnTemplate(const ListColumn& given) {
  ListColumn templ;
  templ.mask = (given.mask & ~lvcf::kSubItem) | lvcf::kWidth;
  if (given.mask & lvcf::kFormat) templ.format = given.format;
  if (given.mask & lvcf::kImage) templ.image = given.image;
  if (given.mask & lvcf::kOrder) templ.order = given.order;
  if (given.mask & lvcf::kText) templ.text = given.text.value_or(std::string());
  return templ;
}

// The kept copy of a cell as the owner gave it.
std::unique_ptr<ListSubItem> MakeSubItem(const ListItem& given) {
  auto sub = std::make_unique<ListSubItem>();
  sub->mask = given.mask;
  if (given.mask & lvif::kText) sub->text = given.text;
  if (given.mask & lvif::kImage) sub->image = given.image;
  if (given.mask & lvif::kIndent) sub->indent = given.indent;
  if (given.mask & lvif::kState) {
    sub->state = given.state & given.stateMask;
    sub->stateMask = given.stateMask;
  }
  return sub;
}

Qt::Alignment AlignmentOfFormat(int format) {
  switch (format & lvcfmt::kJustifyMask) {
    case lvcfmt::kRight: return Qt::AlignRight | Qt::AlignVCenter;
    case lvcfmt::kCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

ListKitItem* KitItem(QTreeWidgetItem* item) {
  return item != nullptr && item->type() == QTreeWidgetItem::UserType + 49 ? static_cast<ListKitItem*>(item) : nullptr;
}

}  // namespace

const ListSubItem* ListItemRecord::SubItem(int column) const {
  if (column < 0 || column >= static_cast<int>(subItems.size())) return nullptr;
  return subItems[static_cast<std::size_t>(column)].get();
}

int CopyTextToBuffer(std::string_view utf8, std::span<char> buffer) {
  if (buffer.empty()) return 0;
  const std::string gbk = platform::Utf8ToGbk(utf8);
  const std::size_t length = platform::GbkPrefixLength(gbk, buffer.size() - 1);
  std::memcpy(buffer.data(), gbk.data(), length);
  buffer[length] = 0;
  return static_cast<int>(length);
}

CListCtrlImpl::CListCtrlImpl(CListCtrl* list)
    : m_list(list), m_hotColour(QGuiApplication::palette().color(QPalette::Link)), m_cursor(Qt::ArrowCursor) {}

CListCtrlImpl::~CListCtrlImpl() = default;

const ListColumnState* CListCtrlImpl::ColumnState(int column) const {
  if (column < 0 || column >= GetColumnCount()) return nullptr;
  return m_columns[static_cast<std::size_t>(column)].get();
}

// ---- Index conversions ----

int CListCtrlImpl::LogicalToDisplayed(int column) const {
  int displayed = 0;
  for (int c = 0; c < column && c < GetColumnCount(); ++c) {
    if (m_columns[static_cast<std::size_t>(c)]->visible) ++displayed;
  }
  return displayed;
}

int CListCtrlImpl::DisplayedToLogical(int displayed) const {
  if (displayed < 0) return -1;
  int sought = displayed;
  for (int c = 0; c < GetColumnCount(); ++c) {
    if (!m_columns[static_cast<std::size_t>(c)]->visible) {
      ++sought;
    } else if (c == sought) {
      return c;
    }
  }
  return -1;
}

int CListCtrlImpl::OrderToDisplayedOrder(int order) const {
  int displayedOrder = 0;
  for (int o = 0; o < order && o < GetColumnCount(); ++o) {
    for (int c = GetColumnCount() - 1; c >= 0; --c) {
      const ListColumnState& state = *m_columns[static_cast<std::size_t>(c)];
      if (state.order == o) {
        if (state.visible) ++displayedOrder;
        break;
      }
    }
  }
  return displayedOrder;
}

int CListCtrlImpl::DisplayedOrderToOrder(int displayedOrder) const {
  if (displayedOrder < 0) return -1;
  int sought = displayedOrder;
  for (int o = 0; o <= sought && o < GetColumnCount(); ++o) {
    for (int c = GetColumnCount() - 1; c >= 0; --c) {
      const ListColumnState& state = *m_columns[static_cast<std::size_t>(c)];
      if (state.order != o) continue;
      if (!state.visible) {
        ++sought;
      } else if (o == sought) {
        return o;
      }
      break;
    }
  }
  return -1;
}

void CListCtrlImpl::MoveColumn(int column, int order) {
  ListColumnState& moved = *m_columns[static_cast<std::size_t>(column)];
  const int from = moved.order;
  for (auto& state : m_columns) {
    if (order < from && state->order >= order && state->order < from) ++state->order;
    if (order > from && state->order > from && state->order <= order) --state->order;
  }
  moved.order = order;
}

// ---- The control's columns (displayed indexes) ----

int CListCtrlImpl::InsertControlColumn(int displayed, const ListColumn& templ, int displayOrder) {
  QHeaderView* header = m_list->header();
  QTreeWidgetItem* headerItem = m_list->headerItem();
  const int count = m_list->columnCount();
  if (displayed < 0 || displayed > count) return -1;
  struct Section {
    QString text;
    QVariant alignment;
    int width;
  };
  std::vector<Section> sections;
  std::vector<int> sequence;  // logical sections from the left
  for (int s = 0; s < count; ++s) {
    sections.push_back({headerItem->text(s), headerItem->data(s, Qt::TextAlignmentRole), header->sectionSize(s)});
  }
  for (int position = 0; position < count; ++position) {
    const int section = header->logicalIndex(position);
    sequence.push_back(section >= displayed ? section + 1 : section);
  }
  const int place = displayOrder < 0 || displayOrder > count ? displayed : displayOrder;
  sequence.insert(sequence.begin() + std::min(place, count), displayed);
  const int width = (templ.mask & lvcf::kWidth) ? std::max(0, templ.width) : 0;
  sections.insert(sections.begin() + displayed,
                  {QString::fromStdString(templ.text.value_or(std::string())),
                   QVariant::fromValue(int(AlignmentOfFormat(templ.format))), width});
  m_arranging = true;
  m_list->setColumnCount(count + 1);
  for (int s = 0; s <= count; ++s) {
    headerItem->setText(s, sections[static_cast<std::size_t>(s)].text);
    headerItem->setData(s, Qt::TextAlignmentRole, sections[static_cast<std::size_t>(s)].alignment);
    header->resizeSection(s, sections[static_cast<std::size_t>(s)].width);
  }
  for (int position = 0; position <= count; ++position) {
    const int from = header->visualIndex(sequence[static_cast<std::size_t>(position)]);
    if (from != position) header->moveSection(from, position);
  }
  m_arranging = false;
  m_list->viewport()->update();
  return displayed;
}

bool CListCtrlImpl::DeleteControlColumn(int displayed) {
  QHeaderView* header = m_list->header();
  QTreeWidgetItem* headerItem = m_list->headerItem();
  const int count = m_list->columnCount();
  if (displayed < 0 || displayed >= count) return false;
  std::vector<int> sequence;
  for (int position = 0; position < count; ++position) {
    const int section = header->logicalIndex(position);
    if (section != displayed) sequence.push_back(section > displayed ? section - 1 : section);
  }
  m_arranging = true;
  for (int s = displayed; s + 1 < count; ++s) {
    headerItem->setText(s, headerItem->text(s + 1));
    headerItem->setData(s, Qt::TextAlignmentRole, headerItem->data(s + 1, Qt::TextAlignmentRole));
    header->resizeSection(s, header->sectionSize(s + 1));
  }
  // Undo the user's arrangement first, so the section that goes is the last one.
  for (int position = 0; position < count; ++position) {
    const int from = header->visualIndex(position);
    if (from != position) header->moveSection(from, position);
  }
  m_list->setColumnCount(count - 1);
  for (int position = 0; position + 1 < count; ++position) {
    const int from = header->visualIndex(sequence[static_cast<std::size_t>(position)]);
    if (from != position) header->moveSection(from, position);
  }
  m_arranging = false;
  m_list->viewport()->update();
  return true;
}

void CListCtrlImpl::SyncHeaderOrder() {
  std::vector<std::pair<int, int>> visible;  // (order, displayed index)
  for (int c = 0; c < GetColumnCount(); ++c) {
    const ListColumnState& state = *m_columns[static_cast<std::size_t>(c)];
    if (state.visible) visible.emplace_back(state.order, LogicalToDisplayed(c));
  }
  std::sort(visible.begin(), visible.end());
  QHeaderView* header = m_list->header();
  m_arranging = true;
  for (int position = 0; position < static_cast<int>(visible.size()); ++position) {
    const int section = visible[static_cast<std::size_t>(position)].second;
    if (section >= m_list->columnCount()) continue;
    const int from = header->visualIndex(section);
    if (from != position) header->moveSection(from, position);
  }
  m_arranging = false;
}

void CListCtrlImpl::ApplyColumn0Format(int format) {
  m_column0Format = format;
  const bool fullRow = (m_extendedStyle & lvs_ex::kFullRowSelect) != 0;
  if ((m_list->OwnerDraws() || fullRow) && m_list->columnCount() > 0) {
    m_list->headerItem()->setData(0, Qt::TextAlignmentRole, QVariant::fromValue(int(AlignmentOfFormat(format))));
  }
}

// ---- Columns ----

int CListCtrlImpl::InsertColumn(int column, const ListColumn& record) {
  const int count = GetColumnCount();
  if (column < 0 || column > count) return -1;
  ListColumn templ = MakeColumnTemplate(record);
  const bool ordered = (record.mask & lvcf::kOrder) != 0;
  // An order beyond the columns (or before the first) would leave a gap in the sequence.
  const int order = ordered ? std::clamp(record.order, 0, count) : column;
  ListColumn shown = templ;
  shown.width = (record.mask & lvcf::kWidth) ? record.width : 0;
  const int result = InsertControlColumn(LogicalToDisplayed(column), shown, ordered ? OrderToDisplayedOrder(order) : -1);
  if (result < 0) return -1;
  if (column == 0) ApplyColumn0Format((record.mask & lvcf::kFormat) ? record.format : 0);
  templ.width = 0;
  templ.order = order;
  auto state = std::make_unique<ListColumnState>();
  state->templ = std::move(templ);
  state->order = order;
  for (auto& other : m_columns) {
    if (other->order >= order) ++other->order;
  }
  m_columns.insert(m_columns.begin() + column, std::move(state));
  if (m_sortColumn != 0 && std::abs(m_sortColumn) - 1 >= column) m_sortColumn += m_sortColumn > 0 ? 1 : -1;
  for (int item = 0; item < m_list->topLevelItemCount(); ++item) {
    auto& subs = MutableRecord(item)->subItems;
    if (static_cast<int>(subs.size()) > column) subs.insert(subs.begin() + column, nullptr);
  }
  SyncHeaderOrder();
  RedrawSortMarks();
  return result;
}

int CListCtrlImpl::DeleteColumn(int column) {
  if (column < 0 || column >= GetColumnCount()) return 0;
  ListColumnState& state = *m_columns[static_cast<std::size_t>(column)];
  if (state.visible && !DeleteControlColumn(LogicalToDisplayed(column))) return 0;
  const int order = state.order;
  if (state.hideable) --m_hideableCount;
  m_columns.erase(m_columns.begin() + column);
  for (auto& other : m_columns) {
    if (other->order > order) --other->order;
  }
  const int sorted = std::abs(m_sortColumn) - 1;
  if (m_sortColumn != 0 && sorted == column) {
    m_sortColumn = 0;
  } else if (m_sortColumn != 0 && sorted > column) {
    m_sortColumn += m_sortColumn > 0 ? -1 : 1;
  }
  for (int item = 0; item < m_list->topLevelItemCount(); ++item) {
    auto& subs = MutableRecord(item)->subItems;
    if (static_cast<int>(subs.size()) > column) subs.erase(subs.begin() + column);
  }
  RedrawSortMarks();
  return 1;
}

bool CListCtrlImpl::GetColumn(int column, ListColumn& record, std::span<char> textBuffer) const {
  const ListColumnState* state = ColumnState(column);
  if (state == nullptr) return false;
  const ListColumn& templ = state->templ;
  if (record.mask & lvcf::kFormat) record.format = (templ.mask & lvcf::kFormat) ? templ.format : 0;
  if (record.mask & lvcf::kImage) record.image = (templ.mask & lvcf::kImage) ? templ.image : -1;
  if (record.mask & lvcf::kText) {
    record.text = templ.text.value_or(std::string());
    CopyTextToBuffer(*record.text, textBuffer);
  }
  if (record.mask & lvcf::kWidth) record.width = state->visible ? GetColumnWidth(column) : state->savedWidth;
  if (record.mask & lvcf::kOrder) record.order = state->order;
  if (record.mask & lvcf::kSubItem) record.subItem = column;
  return true;
}

bool CListCtrlImpl::SetColumn(int column, const ListColumn& record) {
  if (column < 0 || column >= GetColumnCount()) return false;
  ListColumnState& state = *m_columns[static_cast<std::size_t>(column)];
  if (state.visible) {
    const int displayed = LogicalToDisplayed(column);
    if (record.mask & lvcf::kText) m_list->headerItem()->setText(displayed, QString::fromStdString(record.text.value_or(std::string())));
    if (record.mask & lvcf::kFormat) {
      m_list->headerItem()->setData(displayed, Qt::TextAlignmentRole, QVariant::fromValue(int(AlignmentOfFormat(record.format))));
    }
    if (record.mask & lvcf::kWidth) m_list->header()->resizeSection(displayed, std::max(0, record.width));
  }
  ListColumn& templ = state.templ;
  if (record.mask & lvcf::kFormat) templ.format = record.format;
  if (record.mask & lvcf::kImage) templ.image = record.image;
  if (record.mask & lvcf::kText) templ.text = record.text.value_or(std::string());
  templ.mask |= record.mask & (lvcf::kFormat | lvcf::kImage | lvcf::kText);
  if (record.mask & lvcf::kOrder) {
    MoveColumn(column, std::clamp(record.order, 0, GetColumnCount() - 1));
    SyncHeaderOrder();
  }
  return true;
}

int CListCtrlImpl::GetColumnWidth(int column) const {
  const ListColumnState* state = ColumnState(column);
  if (state == nullptr || !state->visible) return 0;
  return m_list->header()->sectionSize(LogicalToDisplayed(column));
}

bool CListCtrlImpl::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= GetColumnCount()) return false;
  ListColumnState& state = *m_columns[static_cast<std::size_t>(column)];
  if (!state.visible) {
    state.savedWidth = width;
    return true;
  }
  const int displayed = LogicalToDisplayed(column);
  if (width < 0) {
    m_list->resizeColumnToContents(displayed);
  } else {
    m_list->header()->resizeSection(displayed, width);
  }
  return true;
}

int CListCtrlImpl::GetColumnOrderArray(std::span<int> order) const {
  if (order.empty()) return 0;
  const int count = std::min(static_cast<int>(order.size()), GetColumnCount());
  for (int position = 0; position < count; ++position) {
    order[static_cast<std::size_t>(position)] = -1;
    for (int c = 0; c < GetColumnCount(); ++c) {
      if (m_columns[static_cast<std::size_t>(c)]->order == position) order[static_cast<std::size_t>(position)] = c;
    }
  }
  return count;
}

bool CListCtrlImpl::SetColumnOrderArray(std::span<const int> order) {
  if (order.empty() || GetColumnCount() == 0) return false;
  const auto count = std::min(order.size(), m_columns.size());
  for (std::size_t j = 0; j < count; ++j) {
    if (order[j] < 0 || order[j] >= GetColumnCount()) return false;
  }
  for (std::size_t j = 0; j < count; ++j) MoveColumn(order[j], static_cast<int>(j));
  SyncHeaderOrder();
  return true;
}

void CListCtrlImpl::SetColumnHideable(int column, bool hideable) {
  if (column < 0 || column >= GetColumnCount()) return;
  ListColumnState& state = *m_columns[static_cast<std::size_t>(column)];
  if (hideable == state.hideable) return;
  if (hideable) {
    state.hideable = true;
    ++m_hideableCount;
    return;
  }
  ShowColumn(column, true);
  state.hideable = false;
  --m_hideableCount;
}

void CListCtrlImpl::ShowColumn(int column, bool show) {
  if (column < 0 || column >= GetColumnCount()) return;
  ListColumnState& state = *m_columns[static_cast<std::size_t>(column)];
  if (!state.hideable || state.visible == show) return;
  const int displayed = LogicalToDisplayed(column);
  if (!show) {
    state.savedWidth = m_list->header()->sectionSize(displayed);
    if (!DeleteControlColumn(displayed)) return;
    state.visible = false;
    RedrawSortMarks();
    InvalidateAll();
    return;
  }
  state.visible = true;
  ListColumn shown = state.templ;
  shown.width = state.savedWidth;
  if (InsertControlColumn(displayed, shown, OrderToDisplayedOrder(state.order)) < 0) {
    state.visible = false;
    return;
  }
  if (displayed == 0) ApplyColumn0Format(state.templ.format);
  // Every displayed index right of the column moved: the mark follows its column.
  RedrawSortMarks();
  SetColumnWidth(column, state.savedWidth);
  InvalidateAll();
}

// ---- Items ----

ListItemRecord* CListCtrlImpl::MutableRecord(int item) const {
  if (item < 0) return nullptr;
  ListKitItem* row = KitItem(m_list->topLevelItem(item));
  return row != nullptr ? &row->Record() : nullptr;
}

const ListItemRecord* CListCtrlImpl::Record(int item) const { return MutableRecord(item); }

int CListCtrlImpl::InsertItem(const ListItem& record) {
  if (record.item < 0) return -1;
  auto kept = std::make_unique<ListItemRecord>();
  if (record.mask & lvif::kParam) kept->userData = record.param;
  auto sub = MakeSubItem(record);
  kept->subItems.push_back(std::move(sub));
  auto* row = new ListKitItem(this, std::move(kept));
  const int at = std::min(record.item, m_list->topLevelItemCount());
  m_list->insertTopLevelItem(at, row);
  const int placed = m_list->indexOfTopLevelItem(row);
  m_list->SetItemImage(placed, (record.mask & lvif::kImage) ? record.image : -1);
  if (record.mask & lvif::kState) m_list->SetItemState(placed, record.state, record.stateMask);
  return placed;
}

void CListCtrlImpl::StoreSubItem(ListItemRecord& record, int column, const ListItem& given) {
  auto& subs = record.subItems;
  if (static_cast<int>(subs.size()) <= column) subs.resize(static_cast<std::size_t>(column) + 1);
  auto& slot = subs[static_cast<std::size_t>(column)];
  if (slot == nullptr) {
    slot = MakeSubItem(given);
    return;
  }
  if (given.mask & lvif::kImage) slot->image = given.image;
  if (given.mask & lvif::kIndent) slot->indent = given.indent;
  if (given.mask & lvif::kText) slot->text = given.text;
  if (given.mask & lvif::kState) {
    slot->state = (slot->state & ~given.stateMask) | (given.state & given.stateMask);
    slot->stateMask |= given.stateMask;
  }
  slot->mask |= given.mask;
}

bool CListCtrlImpl::SetItem(const ListItem& record) {
  const int column = record.subItem;
  if (column < 0 || column >= GetColumnCount() || record.item < 0) return false;
  ListItemRecord* kept = MutableRecord(record.item);
  if (kept == nullptr) return false;
  if (column == 0 && (record.mask & lvif::kImage)) m_list->SetItemImage(record.item, record.image);
  if (record.mask & lvif::kState) m_list->SetItemState(record.item, record.state, record.stateMask);
  if (record.mask & lvif::kParam) kept->userData = record.param;
  StoreSubItem(*kept, column, record);
  static_cast<ListKitItem*>(m_list->topLevelItem(record.item))->TextsChanged();
  if (record.mask & lvif::kState) m_list->viewport()->update();
  return true;
}

bool CListCtrlImpl::SetItemText(int item, int subItem, const ListText& text) {
  if (subItem < 0 || subItem >= GetColumnCount() || item < 0) return false;
  ListItemRecord* kept = MutableRecord(item);
  if (kept == nullptr) return false;
  ListItem given;
  given.mask = lvif::kText;
  given.text = text;
  StoreSubItem(*kept, subItem, given);
  static_cast<ListKitItem*>(m_list->topLevelItem(item))->TextsChanged();
  return true;
}

bool CListCtrlImpl::GetItem(ListItem& record, std::span<char> textBuffer) const {
  const int column = record.subItem;
  if (column < 0 || column >= GetColumnCount() || record.item < 0) return false;
  const ListItemRecord* kept = Record(record.item);
  if (kept == nullptr) return false;
  const ListSubItem* sub = kept->SubItem(column);
  if (record.mask & lvif::kState) {
    // Focus and selection are the control's; the state image (the check) is kept here.
    const ListSubItem* first = kept->SubItem(0);
    const std::uint32_t keptState = first != nullptr ? first->state & ~(lvis::kFocused | lvis::kSelected) : 0;
    record.state = (m_list->GetItemState(record.item, record.stateMask) | keptState) & record.stateMask;
  }
  if (record.mask & lvif::kParam) record.param = kept->userData;
  if (record.mask & lvif::kImage) {
    int image = sub != nullptr ? sub->image : 0;
    if (column == 0) m_list->GetItemImage(record.item, image);
    record.image = image;
  }
  if (record.mask & lvif::kIndent) record.indent = sub != nullptr ? sub->indent : 0;
  if (record.mask & lvif::kText) {
    record.text = {GetItemText(record.item, column), false};
    CopyTextToBuffer(record.text.text, textBuffer);
  }
  return true;
}

std::string CListCtrlImpl::GetItemText(int item, int subItem) const {
  if (subItem < 0 || subItem >= GetColumnCount() || item < 0) return {};
  const ListItemRecord* kept = Record(item);
  if (kept == nullptr) return {};
  const ListSubItem* sub = kept->SubItem(subItem);
  if (sub == nullptr || !sub->text) return {};
  if (!sub->text->callback) return sub->text->text;
  // A hidden cell whose text the owner supplies on display has nothing to show.
  if (!m_columns[static_cast<std::size_t>(subItem)]->visible || !m_textSource || m_inDisplayRequest) return {};
  m_inDisplayRequest = true;
  std::string text = m_textSource(kept->userData, subItem);
  m_inDisplayRequest = false;
  return text;
}

int CListCtrlImpl::GetItemText(int item, int subItem, std::span<char> buffer) const {
  if (subItem < 0 || subItem >= GetColumnCount() || item < 0 || Record(item) == nullptr) {
    CopyTextToBuffer({}, buffer);
    return 0;
  }
  return CopyTextToBuffer(GetItemText(item, subItem), buffer);
}

QString CListCtrlImpl::DisplayText(const ListItemRecord& record, int displayed) const {
  const int column = DisplayedToLogical(displayed);
  const ListSubItem* sub = record.SubItem(column);
  if (sub == nullptr || !sub->text) return {};
  if (!sub->text->callback) return QString::fromStdString(sub->text->text);
  if (!m_textSource || m_inDisplayRequest) return {};
  m_inDisplayRequest = true;
  const QString text = QString::fromStdString(m_textSource(record.userData, column));
  m_inDisplayRequest = false;
  return text;
}

bool CListCtrlImpl::DeleteItem(int item) {
  if (item < 0 || Record(item) == nullptr) return false;
  delete m_list->takeTopLevelItem(item);
  if (m_hotItem >= m_list->topLevelItemCount()) m_hotItem = -1;
  return true;
}

bool CListCtrlImpl::DeleteAllItems() {
  m_list->clear();
  m_hotItem = -1;
  return true;
}

int CListCtrlImpl::FindItemByData(int start, std::intptr_t data, bool wrap) const {
  const int count = m_list->topLevelItemCount();
  for (int item = std::max(start + 1, 0); item < count; ++item) {
    const ListItemRecord* kept = Record(item);
    if (kept != nullptr && kept->userData == data) return item;
  }
  if (!wrap || start < 0) return -1;
  for (int item = 0; item <= start && item < count; ++item) {
    const ListItemRecord* kept = Record(item);
    if (kept != nullptr && kept->userData == data) return item;
  }
  return -1;
}

bool CListCtrlImpl::SortItems(const std::function<int(std::intptr_t, std::intptr_t, std::intptr_t)>& compare,
                              std::intptr_t parameter) {
  if (!compare) return false;
  QTreeWidgetItem* current = m_list->currentItem();
  std::vector<QTreeWidgetItem*> rows;
  std::vector<QTreeWidgetItem*> selected;
  for (QTreeWidgetItem* row : m_list->selectedItems()) selected.push_back(row);
  while (m_list->topLevelItemCount() > 0) rows.push_back(m_list->takeTopLevelItem(0));
  std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    const ListKitItem* left = KitItem(a);
    const ListKitItem* right = KitItem(b);
    return compare(left ? left->Record().userData : 0, right ? right->Record().userData : 0, parameter) < 0;
  });
  for (QTreeWidgetItem* row : rows) m_list->addTopLevelItem(row);
  for (QTreeWidgetItem* row : selected) row->setSelected(true);
  if (current != nullptr) m_list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
  return true;
}

std::uint32_t CListCtrlImpl::SetExtendedStyle(std::uint32_t mask, std::uint32_t styles) {
  const std::uint32_t previous = m_extendedStyle;
  if (mask == 0) mask = ~0u;
  m_extendedStyle = (m_extendedStyle & ~mask) | (styles & mask);
  // The control never tracks hot rows itself in an owner-drawn list: the engine does.
  const std::uint32_t toControl = m_list->OwnerDraws() ? m_extendedStyle & ~lvs_ex::kHotTracking : m_extendedStyle;
  m_list->SetExtendedStyle(toControl);
  if (!(m_extendedStyle & lvs_ex::kHotTracking)) m_hotItem = -1;
  return previous;
}

void CListCtrlImpl::InvalidateAll() const { m_list->viewport()->update(); }

}  // namespace controls
