// Sorting a report list by a column (caption clicks and the header menu), the header menu with its
// two column dialogs, the header's width limits, moving a dragged column and copying rows.

#include "listkits/ReportListSort.h"

#include <QtGui/QClipboard>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtCore/QSet>
#include <QtWidgets/QScrollBar>
#include <algorithm>
#include <cctype>
#include <climits>

#include "controls/ListColumnDialogs.h"
#include "controls/dialogs/TemplateWnd.h"
#include "controls/ReportListMenu.h"
#include "listkits/ReportListCtrl.h"
#include "listkits/ReportListRecordset.h"

namespace listkits {
namespace {

namespace cmd = controls::report_list_cmd;

// The least width a column other than the first may be given.
constexpr int kReportMinColumnWidth = 16;

// Shows the wait cursor for the length of a scope.
class ReportSortWaitCursor {
 public:
  ReportSortWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~ReportSortWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  ReportSortWaitCursor(const ReportSortWaitCursor&) = delete;
  ReportSortWaitCursor& operator=(const ReportSortWaitCursor&) = delete;
};

void ReportSortTakeFocus(QWidget& widget) {
  if (!widget.hasFocus()) widget.setFocus();
}

// Watches the header's surface: while its left button is down, width changes come from the user
// dragging a divider (the list's own width changes are not limited).
class ReportHeaderPressWatch : public QObject {
 public:
  ReportHeaderPressWatch(QObject* parent, QWidget* list) : QObject(parent), m_list(list) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_list->setProperty(kPressedProperty, true);
        m_list->setProperty(kDraggedProperty, false);
        // Starting a divider drag gives the list the focus.
        ReportSortTakeFocus(*m_list);
      }
    } else if (event->type() == QEvent::MouseButtonRelease) {
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_list->setProperty(kPressedProperty, false);
        // A caption dragged to another place is no click on it.
        if (const auto* header = qobject_cast<const CReportHeaderCtrl*>(watched->parent())) {
          m_list->setProperty(kDraggedProperty, header->dragging);
        }
      }
    }
    return QObject::eventFilter(watched, event);
  }

 public:
  static constexpr const char* kPressedProperty = "headerPressed";
  static constexpr const char* kDraggedProperty = "headerDragged";

 private:
  QWidget* m_list;
};

}  // namespace

// ---- CReportListSorter ----

std::int64_t CReportListSorter::LeadingInteger(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Values beyond the range stay at its end instead of wrapping.
    if (value > (INT64_MAX - 9) / 10) {
      value = INT64_MAX;
      break;
    }
    value = value * 10 + (text[at] - '0');
  }
  return negative ? -value : value;
}

std::int64_t CReportListSorter::DottedInteger(const std::string& text) {
  std::string digits;
  digits.reserve(text.size());
  for (char c : text) {
    if (c != '.') digits.push_back(c);
  }
  return LeadingInteger(digits);
}

int CReportListSorter::CompareText(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive);
}

CReportListSorter::CReportListSorter(CReportListCtrl& list, int displayIndex, bool numeric, bool dotted)
    : m_list(list), m_numeric(numeric || dotted) {
  const int rows = list.GetItemCount();
  m_records.resize(static_cast<std::size_t>(rows));
  const QList<QTreeWidgetItem*> selectedItems = list.selectedItems();
  const QSet<QTreeWidgetItem*> selected(selectedItems.begin(), selectedItems.end());
  std::string text;
  for (int row = 0; row < rows; ++row) {
    SortRecord& record = m_records[static_cast<std::size_t>(row)];
    record.item = list.topLevelItem(row);
    record.previousData = list.GetItemData(row);
    record.selected = selected.contains(record.item);
    list.GetCellText(row, displayIndex, text, &record.previousData);
    if (dotted) {
      record.number = DottedInteger(text);
    } else if (numeric) {
      record.number = LeadingInteger(text);
    } else {
      record.text = text;
    }
  }
}

// The rows' item data never leave them: the sort moves whole rows, so nothing is given back.
CReportListSorter::~CReportListSorter() = default;

void CReportListSorter::Sort(bool ascending) {
  if (m_records.empty()) return;
  std::vector<SortRecord*> order;
  order.reserve(m_records.size());
  for (SortRecord& record : m_records) order.push_back(&record);
  if (m_numeric) {
    std::stable_sort(order.begin(), order.end(), [ascending](const SortRecord* a, const SortRecord* b) {
      return ascending ? a->number < b->number : b->number < a->number;
    });
  } else {
    // Compare once per pair through folded keys.
    std::vector<QString> folded(m_records.size());
    for (std::size_t i = 0; i < m_records.size(); ++i) folded[i] = QString::fromStdString(m_records[i].text).toCaseFolded();
    const SortRecord* base = m_records.data();
    std::stable_sort(order.begin(), order.end(), [&](const SortRecord* a, const SortRecord* b) {
      const QString& left = folded[static_cast<std::size_t>(a - base)];
      const QString& right = folded[static_cast<std::size_t>(b - base)];
      return ascending ? left < right : right < left;
    });
  }
  QTreeWidgetItem* current = m_list.currentItem();
  const bool updates = m_list.updatesEnabled();
  m_list.setUpdatesEnabled(false);
  {
    const QSignalBlocker quiet(m_list.selectionModel());
    const QList<QTreeWidgetItem*> taken = m_list.invisibleRootItem()->takeChildren();
    (void)taken;
    QList<QTreeWidgetItem*> sorted;
    sorted.reserve(static_cast<qsizetype>(order.size()));
    for (const SortRecord* record : order) sorted.push_back(record->item);
    m_list.addTopLevelItems(sorted);
    for (const SortRecord* record : order) {
      if (record->selected) record->item->setSelected(true);
    }
    if (current != nullptr) m_list.setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
  }
  m_list.setUpdatesEnabled(updates);
  m_list.viewport()->update();
}

// ---- Sorting ----

void CReportListCtrl::ConnectHeaderSignals() {
  m_header->setSectionsClickable(true);
  connect(m_header, &QHeaderView::sectionClicked, this, [this](int logical) {
    if (property(ReportHeaderPressWatch::kDraggedProperty).toBool()) return;
    OnColumnClick(m_header->visualIndex(logical));
  });
  m_header->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_header, &QWidget::customContextMenuRequested, this, [this](QPoint at) { OnHeaderRightClick(at); });
  m_header->viewport()->installEventFilter(new ReportHeaderPressWatch(m_header, this));
  // Scrolling by the scroll bars gives the list the focus and puts the cell tip away.
  for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
    connect(bar, &QAbstractSlider::actionTriggered, this, [this] {
      ReportSortTakeFocus(*this);
      if ((listStyle & report_style::kCellTips) != 0 && tipWnd.isVisible()) tipWnd.hide();
    });
  }
  connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int oldSize, int newSize) {
    // A divider dragged below the least width goes back.
    if (property(ReportHeaderPressWatch::kPressedProperty).toBool() && newSize < oldSize &&
        IsWidthChangeRefused(m_header->visualIndex(logical), newSize)) {
      const QSignalBlocker quiet(m_header);
      m_header->resizeSection(logical, oldSize);
      viewport()->update();
      return;
    }
    // The tiled background picture is redrawn right of the divider.
    if (!bkBitmap.isNull()) viewport()->update();
  });
}

bool CReportListCtrl::IsWidthChangeRefused(int displayIndex, int newWidth) const {
  return displayIndex != 0 && newWidth < kReportMinColumnWidth;
}

int CReportListCtrl::OnColumnClick(int displayIndex) {
  if ((listStyle & report_style::kHeaderSort) == 0) return 0;
  if (displayIndex < 0 || displayIndex >= GetColumnCount()) return 0;
  if (recordsetMode && displayIndex == 0) return 0;
  SortByColumn(displayIndex, !m_header->IsColumnAscending(displayIndex), false);
  return 0;
}

void CReportListCtrl::SortByColumn(int displayIndex, bool ascending, bool byMenu) {
  if (displayIndex < 0 || displayIndex >= GetColumnCount()) return;
  if (columnStore && (byMenu || !recordsetMode)) {
    const int definition = columnStore->FindColumn(GetColumnId(displayIndex));
    if (definition >= 0 &&
        (columnStore->Columns()[static_cast<std::size_t>(definition)].flags & report_column::kDescendingFirst) == 0) {
      return;
    }
  }
  ReportSortWaitCursor wait;
  if (recordsetMode && recordset != nullptr) {
    if (displayIndex == 0) return;
    if (groupSet) groupSet->RestoreRows(*this);
    m_header->SetSortColumn(displayIndex, ascending ? 1 : 0);
    const int field = GetColumnId(displayIndex) - 1;
    if (field >= 0 && field < recordset->GetFieldCount()) {
      recordset->SetSort(recordset->GetFieldInfo(field).name + (ascending ? "" : " DESC"));
      recordset->Requery();
      recordset->MoveLast();
    }
    viewport()->update();
    if (groupSet) {
      groupSet->BuildCategories(*this);
      m_header->sortColumn = -1;
    }
    return;
  }
  if (groupSet) groupSet->RestoreRows(*this);
  m_header->SetSortColumn(displayIndex, ascending ? 1 : 0);
  SortRows(displayIndex, ascending);
  if (groupSet) {
    groupSet->BuildCategories(*this);
    m_header->sortColumn = -1;
  } else {
    const int selected = GetSelectedRow();
    if (selected >= 0) scrollToItem(topLevelItem(selected));
  }
  m_header->viewport()->update();
}

void CReportListCtrl::SortRows(int displayIndex, bool ascending) {
  const std::uint32_t bit = CReportHeaderCtrl::ColumnBit(GetColumnId(displayIndex));
  CReportListSorter sorter(*this, displayIndex, (numericSortColumns & bit) != 0, (dottedSortColumns & bit) != 0);
  sorter.Sort(ascending);
}

// ---- The header menu ----

bool CReportListCtrl::IsListCommandEnabled(int command) const {
  switch (command) {
    case cmd::kSortAscending:
    case cmd::kSortDescending:
      return (listStyle & report_style::kHeaderSort) != 0;
    case cmd::kChooseColumns:
    case cmd::kFormatColumns:
      return columnStore != nullptr && !recordsetMode;
    default:
      return false;
  }
}

bool CReportListCtrl::OnListCommand(int command) {
  switch (command) {
    case cmd::kSortAscending:
    case cmd::kSortDescending:
      ReportSortTakeFocus(*this);
      if (menuColumn < 0 || menuColumn >= GetColumnCount()) return true;
      if ((listStyle & report_style::kHeaderSort) == 0) return true;
      SortByColumn(menuColumn, command == cmd::kSortAscending, true);
      return true;
    case cmd::kChooseColumns:
      OnChooseColumns();
      return true;
    case cmd::kFormatColumns:
      OnFormatColumns();
      return true;
    default:
      return false;
  }
}

int CReportListCtrl::HeaderItemAt(QPoint headerPoint) const {
  for (int index = 0; index < m_header->count(); ++index) {
    const int logical = m_header->logicalIndex(index);
    const QRect item(m_header->sectionViewportPosition(logical), 0, m_header->sectionSize(logical), m_header->height());
    if (item.contains(headerPoint)) return index;
  }
  return -1;
}

void CReportListCtrl::OnHeaderRightClick(QPoint headerPoint) {
  menuColumn = HeaderItemAt(headerPoint);
  controls::CReportListMenu menu;
  menu.CreatePopupMenu();
  menu.AppendHeaderItems();
  menu.LoadToolBarImages(controls::kReportListToolBar);
  menu.MakeOwnerDrawn(menu.Menu());
  controls::CReportListMenu::UpdateItems(menu.Menu(), [this](int command) -> std::optional<controls::MenuCommandState> {
    controls::MenuCommandState state;
    state.enabled = IsListCommandEnabled(command);
    return state;
  });
  const QPoint at = m_header->mapToGlobal(headerPoint);
  const int chosen = menu.TrackPopupMenu(controls::tpm::kRightButton | controls::tpm::kReturnCmd, at.x(), at.y(), this);
  menu.DestroyMenu();
  if (chosen != 0 && IsListCommandEnabled(chosen)) OnListCommand(chosen);
}

void CReportListCtrl::OnChooseColumns() {
  if (!columnStore) return;
  columnStore->ReadHeaderLayout(this);
  controls::CListColumnChooserDlg dialog(this);
  dialog.m_columns = columnStore.get();
  if (dialog.DoModal() != controls::kIdOk || parentWidget() == nullptr) return;
  if (dialog.RestoreDefaults()) {
    columnStore->DeleteStoredColumns();
    return;
  }
  ApplyColumnStore();
  columnStore->SaveColumnsIfNamed(this);
}

void CReportListCtrl::OnFormatColumns() {
  if (!columnStore) return;
  columnStore->ReadHeaderLayout(this);
  controls::CListColumnFormatDlg dialog(this);
  dialog.m_columns = columnStore.get();
  if (dialog.DoModal() != controls::kIdOk) return;
  ApplyColumnStore();
}

// ---- Moving a column ----

void CReportListCtrl::MoveColumn(CReportListCtrl* list, int* dragColumn, int* dropIndex) {
  if (list == nullptr || dragColumn == nullptr || dropIndex == nullptr) return;
  ReportSortTakeFocus(*list);
  const int count = list->GetColumnCount();
  int& from = *dragColumn;
  int& to = *dropIndex;
  // The first column never moves and nothing goes in front of it.
  if (from <= 0 || from >= count) return;
  if (to == 0) to = 1;
  if (from == to || to < 0 || to > count) return;
  const int logical = list->LogicalColumn(from);
  // The column goes in front of the drop position: its place after the move.
  const int target = to < from ? to : to - 1;
  list->setUpdatesEnabled(false);
  const int sortedLogical = list->m_header->sortColumn >= 0 ? list->LogicalColumn(list->m_header->sortColumn) : -1;
  list->m_header->moveSection(list->m_header->visualIndex(logical), target);
  if (sortedLogical >= 0) list->m_header->sortColumn = list->m_header->visualIndex(sortedLogical);
  if (to < from) ++from;
  list->setUpdatesEnabled(true);
  list->viewport()->update();
  list->m_header->viewport()->update();
  if (list->columnStore) list->columnStore->SaveColumnsIfNamed(list);
}

// ---- Copying ----

std::string CReportListCtrl::ClipboardText(bool selectedOnly) const {
  std::string text;
  const int columns = GetColumnCount();
  bool first = true;
  std::string cell;
  for (int row = 0; row < GetItemCount(); ++row) {
    if (selectedOnly && GetItemState(row, controls::lvis::kSelected) == 0) continue;
    if (!first) text += '\n';
    first = false;
    for (int display = 0; display < columns; ++display) {
      if (display > 0) text += '\t';
      GetCellText(row, display, cell);
      text += cell;
    }
  }
  return text;
}

bool CReportListCtrl::CopyToClipboard(bool selectedOnly) {
  ReportSortWaitCursor wait;
  if (GetColumnCount() < 0) return false;
  const std::string text = ClipboardText(selectedOnly);
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (text.empty() || clipboard == nullptr) return false;
  clipboard->setText(QString::fromStdString(text));
  return true;
}

}  // namespace listkits
