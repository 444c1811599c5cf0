// Editing the cells of a report list: the current cell, the two in-place editors and moving them
// from cell to cell, committing an edit through the owner, group rows, Enter, the arrow keys, and
// the focus and tip rules of the mouse and scrolling.

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QTextCharFormat>
#include <QtGui/QTextCursor>
#include <QtWidgets/QHeaderView>
#include <algorithm>

#include "controls/DropDownPopup.h"
#include "controls/InPlaceRichEdit.h"
#include "controls/ListColumnSet.h"
#include "listkits/ReportListColour.h"
#include "listkits/ReportListCtrl.h"

namespace listkits {
namespace {

// The choices a drop-down cell's owner may give, at most this long each.
constexpr int kReportChoiceTextLimit = 128;

enum class ReportEditorKind { kNone, kText, kList, kListTyping };

ReportEditorKind ReportEditorKindOf(const CReportListCtrl& list, int id) {
  const std::uint32_t bit = CReportHeaderCtrl::ColumnBit(id);
  if ((list.textEditColumns & bit) != 0) return ReportEditorKind::kText;
  if ((list.dropListColumns & bit) != 0) return ReportEditorKind::kList;
  if ((list.comboColumns & bit) != 0) return ReportEditorKind::kListTyping;
  return ReportEditorKind::kNone;
}

void ReportEditTakeFocus(QWidget& widget) {
  if (!widget.hasFocus()) widget.setFocus();
}

}  // namespace

// ---- The editors ----

bool CReportListCtrl::IsCellEditable(int displayIndex) const {
  if (displayIndex < 0 || displayIndex >= GetColumnCount()) return false;
  return ReportEditorKindOf(*this, GetColumnId(displayIndex)) != ReportEditorKind::kNone;
}

bool CReportListCtrl::IsGroupRow(int row) const {
  return groupSet && row >= 0 && row < GetItemCount() && groupSet->CategoryOf(GetItemData(row)) >= 0;
}

QWidget* CReportListCtrl::EditCellByKind(int row, int displayIndex, bool byClick) {
  if (displayIndex < 0 || displayIndex >= GetColumnCount()) return nullptr;
  switch (ReportEditorKindOf(*this, GetColumnId(displayIndex))) {
    case ReportEditorKind::kText: return EditCellWithText(row, displayIndex, byClick);
    case ReportEditorKind::kList: return EditCellWithList(row, displayIndex, false, byClick);
    case ReportEditorKind::kListTyping: return EditCellWithList(row, displayIndex, true, byClick);
    case ReportEditorKind::kNone: break;
  }
  return nullptr;
}

QWidget* CReportListCtrl::EditCellWithList(int row, int displayIndex, bool typing, bool byClick) {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  scrollToItem(topLevelItem(row));
  EnsureColumnVisible(displayIndex);
  const int logical = LogicalColumn(displayIndex);
  if (logical < 0 || columnWidth(logical) <= 4) return nullptr;
  const QRect bounds = RowRect(row);
  if (bounds.isNull()) return nullptr;
  int x = bounds.left();
  for (int display = 0; display < displayIndex; ++display) x += columnWidth(LogicalColumn(display));
  QRect cell(QPoint(x + 6, bounds.top() + 1), QPoint(x + columnWidth(logical), bounds.bottom() - rowGap - 2));
  if (cell.right() > viewport()->width()) cell.setRight(viewport()->width());

  ReportCellNotify record;
  record.code = 1;
  record.controlId = notifyId;
  record.row = row;
  record.columnId = GetColumnId(displayIndex);
  record.itemData = GetItemData(row);
  record.textLimit = kReportChoiceTextLimit;
  GetCellText(row, displayIndex, record.text);
  std::vector<std::string> choices;
  record.choices = &choices;
  if (NotifyOwner(&record) == 0) return nullptr;
  for (std::string& choice : choices) {
    if (choice.size() > static_cast<std::size_t>(kReportChoiceTextLimit)) choice.resize(kReportChoiceTextLimit);
  }
  std::string current;
  GetCellText(row, displayIndex, current);
  auto* popup = new controls::CDropDownPopup(*this, row, displayIndex, current, std::move(choices), typing, byClick);
  popup->SetThinFrame(!groupSet);
  if ((listStyle & report_style::kAskCellFormat) != 0) {
    ReportCellNotify format;
    format.code = 0;
    format.controlId = notifyId;
    format.row = row;
    format.columnId = record.columnId;
    format.itemData = record.itemData;
    if (NotifyOwner(&format) != 0) {
      if ((format.flags & report_answer::kOwnFont) != 0 && format.fontHandle != nullptr) {
        popup->SetEditorFont(*format.fontHandle);
      } else if ((format.flags & report_answer::kBold) != 0) {
        popup->SetEditorFont(boldFont);
      } else if ((format.flags & report_answer::kItalic) != 0) {
        popup->SetEditorFont(italicFont);
      } else if ((format.flags & report_answer::kUnderline) != 0) {
        popup->SetEditorFont(underlineFont);
      } else {
        popup->SetEditorFont(font);
      }
      if ((format.flags & report_answer::kTextColour) != 0) popup->SetTextColour(ReportColour(format.color));
    } else {
      popup->SetEditorFont(font);
    }
  } else {
    popup->SetEditorFont(font);
  }
  // The editor lies over the viewport, in the list's coordinates.
  if (!popup->Create(cell.translated(viewport()->pos()))) {
    delete popup;
    return nullptr;
  }
  m_editor = popup;
  return popup;
}

QWidget* CReportListCtrl::EditCellWithText(int row, int displayIndex, bool byClick) {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  scrollToItem(topLevelItem(row));
  EnsureColumnVisible(displayIndex);
  const int logical = LogicalColumn(displayIndex);
  if (logical < 0 || columnWidth(logical) <= 4) return nullptr;
  const QRect bounds = RowRect(row);
  if (bounds.isNull()) return nullptr;
  int x = bounds.left();
  for (int display = 0; display < displayIndex; ++display) x += columnWidth(LogicalColumn(display));
  const int left = x + 6;
  QRect cell(QPoint(left, bounds.top() + 1),
             QPoint(left + columnWidth(logical) - 12, bounds.bottom() - rowGap - 2));
  if (cell.right() > viewport()->width()) cell.setRight(viewport()->width());
  const int format = headerItem()->data(logical, controls::kHeaderColumnFormatRole).toInt() & 0x3;
  std::string current;
  GetCellText(row, displayIndex, current);
  auto* edit = new controls::CInPlaceRichEdit(*this, row, displayIndex, current, byClick, format);
  if (!edit->Create(cell.translated(viewport()->pos()), &font)) {
    delete edit;
    return nullptr;
  }
  if ((listStyle & report_style::kAskCellFormat) != 0) {
    ReportCellNotify answer;
    answer.code = 0;
    answer.controlId = notifyId;
    answer.row = row;
    answer.columnId = GetColumnId(displayIndex);
    answer.itemData = GetItemData(row);
    if (NotifyOwner(&answer) != 0) {
      if ((answer.flags & report_answer::kOwnFont) != 0 && answer.fontHandle != nullptr) {
        edit->setFont(*answer.fontHandle);
      } else if ((answer.flags & report_answer::kBold) != 0) {
        edit->setFont(boldFont);
      } else if ((answer.flags & report_answer::kItalic) != 0) {
        edit->setFont(italicFont);
      } else if ((answer.flags & report_answer::kUnderline) != 0) {
        edit->setFont(underlineFont);
      }
      if ((answer.flags & report_answer::kTextColour) != 0) {
        // The colour goes to the whole text and to what is typed next.
        const QTextCursor saved = edit->textCursor();
        QTextCursor all = edit->textCursor();
        all.select(QTextCursor::Document);
        QTextCharFormat colour;
        colour.setForeground(ReportColour(answer.color));
        all.mergeCharFormat(colour);
        edit->setTextCursor(saved);
        edit->setCurrentCharFormat(colour);
        edit->SetTextColour(ReportColour(answer.color));
      }
    }
  }
  m_editor = edit;
  return edit;
}

// ---- Groups ----

void CReportListCtrl::ToggleGroup(int row) {
  if (!groupSet) return;
  const int group = groupSet->CategoryOf(GetItemData(row));
  if (group < 0) return;
  controls::ListCategory& category = groupSet->Categories()[static_cast<std::size_t>(group)];
  if (category.expanded) {
    groupSet->CollapseCategory(row, *this);
  } else {
    groupSet->ExpandCategory(group, row, *this);
  }
  category.expanded = !category.expanded;
  viewport()->update();
  if ((listStyle & report_style::kScrollBarsAlways) != 0) UpdateScrollBars();
}

// ---- Storing an edit ----

void CReportListCtrl::SetCellTextByData(int row, int displayIndex, std::intptr_t itemData, const std::string& text) {
  const int logical = LogicalColumn(displayIndex);
  if (logical < 0) return;
  if (!groupSet) {
    SetItemText(row, logical, text);
    viewport()->update();
    return;
  }
  if (IsGroupRow(row)) return;
  for (int r = 0; r < GetItemCount(); ++r) {
    if (GetItemData(r) == itemData) SetItemText(r, logical, text);
  }
  viewport()->update();
}

void CReportListCtrl::SetCellTextCallbackByData(int row, int displayIndex, std::intptr_t itemData) {
  // The cell then asks for its text when drawn: with the list's text callback it gets the stored
  // value; without one it has none of its own.
  SetCellTextByData(row, displayIndex, itemData, std::string());
}

void CReportListCtrl::OnEndLabelEdit(const controls::ListEndLabelEdit& edit) {
  if (!edit.text) return;  // cancelled
  const int columnId = GetColumnId(edit.column);
  const auto commit = [&](int row) {
    ReportCellNotify record;
    record.code = 2;
    record.controlId = notifyId;
    record.row = row;
    record.columnId = columnId;
    record.itemData = GetItemData(row);
    record.text = *edit.text;
    if (NotifyOwner(&record) != 0) {
      SetCellTextByData(row, edit.column, record.itemData, record.text);
    } else {
      SetCellTextCallbackByData(row, edit.column, record.itemData);
    }
  };
  int selected = 0;
  for (int row = 0; row < GetItemCount(); ++row) selected += GetItemState(row, controls::lvis::kSelected) != 0 ? 1 : 0;
  if ((listStyle & report_style::kEditAllSelected) != 0 && selected > 1) {
    std::vector<int> rows;
    for (int row = 0; row < GetItemCount(); ++row) {
      if (GetItemState(row, controls::lvis::kSelected) != 0) rows.push_back(row);
    }
    for (int row : rows) commit(row);
    setFocus();
    return;
  }
  if (edit.row >= 0 && edit.row < GetItemCount()) commit(edit.row);
}

// ---- Moving between cells ----

void CReportListCtrl::OnMoveEditor(controls::EditorMove move, int row, int column) {
  NavigateEditor(static_cast<int>(move), row, column);
}

void CReportListCtrl::OnEditorDoubleClick() { Q_EMIT OwnerDoubleClick(); }

void CReportListCtrl::NavigateEditor(int direction, int row, int displayIndex) {
  const int rows = GetItemCount();
  const int columns = GetColumnCount();
  if (rows <= 0 || columns <= 0) return;
  const auto selectOnly = [this](int target) {
    int selected = 0;
    for (int r = 0; r < GetItemCount(); ++r) selected += GetItemState(r, controls::lvis::kSelected) != 0 ? 1 : 0;
    if (selected == 1 && GetItemState(target, controls::lvis::kSelected) == 0) {
      for (int r = 0; r < GetItemCount(); ++r) SetItemState(r, 0, controls::lvis::kSelected | controls::lvis::kFocused);
    }
    SetItemState(target, controls::lvis::kSelected | controls::lvis::kFocused,
                 controls::lvis::kSelected | controls::lvis::kFocused);
  };
  switch (direction) {
    case 0:
    case 1: {
      const int step = direction == 0 ? 1 : -1;
      int r = row;
      int c = displayIndex;
      // At most one full pass over the cells.
      for (long guard = static_cast<long>(rows) * columns; guard > 0; --guard) {
        c += step;
        if (c >= columns) {
          c = 0;
          ++r;
        } else if (c < 0) {
          c = columns - 1;
          --r;
        }
        if (r < 0 || r >= rows) return;
        if (!IsCellEditable(c)) continue;
        currentColumn = c;
        selectOnly(r);
        if (!IsGroupRow(r)) EditCellByKind(r, c, false);
        return;
      }
      return;
    }
    case 2:
    case 3: {
      const int moved = std::clamp(displayIndex + (direction == 2 ? -1 : 1), 0, columns - 1);
      currentColumn = moved;
      viewport()->update();
      EnsureColumnVisible(moved);
      return;
    }
    case 4:
    case 5: {
      const int focused = GetSelectionMark() >= 0 ? GetSelectionMark() : row;
      const int target = focused + (direction == 4 ? -1 : 1);
      if (target < 0 || target >= rows) return;
      int selected = 0;
      for (int r = 0; r < rows; ++r) selected += GetItemState(r, controls::lvis::kSelected) != 0 ? 1 : 0;
      if (selected == 1) SetItemState(focused, 0, controls::lvis::kSelected | controls::lvis::kFocused);
      SetItemState(target, controls::lvis::kSelected | controls::lvis::kFocused,
                   controls::lvis::kSelected | controls::lvis::kFocused);
      return;
    }
    default: return;
  }
}

// ---- Mouse and keys ----

int CReportListCtrl::OnItemClick(QPoint point, bool rowWasFocused) {
  int column = -1;
  const int row = HitTestCell(point, &column);
  if (row < 0) return 0;
  if (IsGroupRow(row) && column == 0) {
    ToggleGroup(row);
    return 1;
  }
  if (column != currentColumn) {
    currentColumn = column;
    viewport()->update();
  }
  if (!rowWasFocused) {
    SetItemState(row, controls::lvis::kSelected | controls::lvis::kFocused,
                 controls::lvis::kSelected | controls::lvis::kFocused);
    return 1;
  }
  if (!IsGroupRow(row) && column >= 0) EditCellByKind(row, column, true);
  return 1;
}

void CReportListCtrl::mousePressEvent(QMouseEvent* event) {
  ReportEditTakeFocus(*this);
  m_pressed = event->button() == Qt::LeftButton;
  m_pressRow = -1;
  m_pressRowFocused = false;
  if (m_pressed) {
    int column = -1;
    m_pressRow = HitTestCell(event->position().toPoint(), &column);
    m_pressRowFocused = m_pressRow >= 0 && GetSelectionMark() == m_pressRow &&
                        GetItemState(m_pressRow, controls::lvis::kSelected) != 0;
  }
  controls::CListCtrl::mousePressEvent(event);
}

void CReportListCtrl::mouseReleaseEvent(QMouseEvent* event) {
  controls::CListCtrl::mouseReleaseEvent(event);
  if (!m_pressed || event->button() != Qt::LeftButton) return;
  m_pressed = false;
  const QPoint point = event->position().toPoint();
  int column = -1;
  if (HitTestCell(point, &column) != m_pressRow) return;
  OnItemClick(point, m_pressRowFocused);
}

void CReportListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  ReportEditTakeFocus(*this);
  m_pressed = false;
  if (groupSet) {
    int column = -1;
    const int row = HitTestCell(event->position().toPoint(), &column);
    if (IsGroupRow(row) && column != 0) {
      ToggleGroup(row);
      return;
    }
  }
  controls::CListCtrl::mouseDoubleClickEvent(event);
}

bool CReportListCtrl::OnEnterKey() {
  if ((listStyle & (report_style::kEnterEdits | report_style::kEnterDoubleClick)) == 0) return false;
  const int row = GetSelectedRow();
  if (IsGroupRow(row)) {
    ToggleGroup(row);
    return true;
  }
  if (row >= 0 && currentColumn >= 0 && (listStyle & report_style::kEnterEdits) != 0 && IsCellEditable(currentColumn)) {
    EditCellByKind(row, currentColumn, false);
    return true;
  }
  if ((listStyle & report_style::kEnterDoubleClick) != 0) {
    Q_EMIT OwnerDoubleClick();
    return true;
  }
  return false;
}

void CReportListCtrl::OnArrowKey(int key) {
  if ((listStyle & report_style::kCellTips) != 0) tipWnd.hide();
  const int focused = GetSelectionMark();
  if (key == Qt::Key_Left) {
    if (currentColumn <= 0) return;
    --currentColumn;
  } else if (key == Qt::Key_Right) {
    if (currentColumn >= GetColumnCount() - 1) return;
    ++currentColumn;
  } else {
    return;
  }
  if (focused >= 0 && EnsureColumnVisible(currentColumn)) viewport()->update();
}

void CReportListCtrl::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && OnEnterKey()) return;
  if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
    OnArrowKey(event->key());
    return;
  }
  if ((listStyle & report_style::kCellTips) != 0 && tipWnd.isVisible()) tipWnd.hide();
  controls::CListCtrl::keyPressEvent(event);
}

void CReportListCtrl::scrollContentsBy(int dx, int dy) {
  if ((listStyle & report_style::kCellTips) != 0 && tipWnd.isVisible()) tipWnd.hide();
  controls::CListCtrl::scrollContentsBy(dx, dy);
}

void CReportListCtrl::RepaintCell(int row, int displayIndex) {
  QRect cell;
  if (GetCellRect(row, displayIndex, cell)) viewport()->update(cell);
}

}  // namespace listkits
