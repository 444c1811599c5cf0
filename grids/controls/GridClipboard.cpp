// The grid's edit commands. A copy puts the focus row's instrument on the clipboard (its 8-byte
// code, for other windows of the system to take) under a format of its own, so that no binary
// bytes pose as text; a paste spreads text over the cells of an editable grid.

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <algorithm>

#include "foundation/CStockRecord.h"
#include "grids/controls/CZQGridCtrl.h"

namespace grids {
namespace {

QClipboard* Clipboard() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr ? QGuiApplication::clipboard() : nullptr; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::unique_ptr<QMimeData> CZQGridCtrl::CopySelection() {
  const foundation::CStockRecord* stock = GetFocusStock();
  if (stock == nullptr) return nullptr;
  QByteArray bytes;
  for (const std::byte b : stock->Code().ToBytes()) bytes.append(static_cast<char>(b));
  auto data = std::make_unique<QMimeData>();
  data->setData(QString::fromLatin1(kStockCodeMimeType), bytes);
  return data;
}

void CZQGridCtrl::OnEditCopy() {
  std::unique_ptr<QMimeData> data = CopySelection();
  QClipboard* clipboard = Clipboard();
  if (data == nullptr || clipboard == nullptr) return;
  clipboard->setMimeData(data.release());
}

void CZQGridCtrl::OnEditCut() {
  if (!HasStyle(grid_style::kEditable)) return;
  std::unique_ptr<QMimeData> data = CopySelection();
  QClipboard* clipboard = Clipboard();
  if (data == nullptr || clipboard == nullptr) return;
  clipboard->setMimeData(data.release());
  CutSelection();
}

void CZQGridCtrl::CutSelection() {
  if (!HasStyle(grid_style::kEditable)) return;
  for (const auto& [key, id] : m_selected) {
    if (!IsCellEditable(id.row, id.col)) continue;
    if (CGridCell* cell = GetCell(id.row, id.col)) {
      DestroyCell(*cell, id.row, id.col);
      m_style |= grid_style::kModified;
    }
  }
  Redraw();
}

void CZQGridCtrl::OnEditPaste() {
  if (!HasStyle(grid_style::kEditable)) return;
  CGridCellId target = m_focus;
  if (!IsValid(target)) target = GetVisibleNonFixedRange();
  const QClipboard* clipboard = Clipboard();
  if (clipboard == nullptr) return;
  PasteSelection(target.row, target.col, clipboard->mimeData());
}

bool CZQGridCtrl::PasteSelection(int row, int col, const QMimeData* data) {
  if (!IsValid(row, col) || !IsCellEditable(row, col) || data == nullptr || !data->hasText()) return false;
  const std::string whole = data->text().toStdString();
  std::string_view rest(whole);
  // Lines beyond the last row fill nothing; stop there.
  for (int line = 0; row + line < m_rows; ++line) {
    const std::size_t end = rest.find('\n');
    std::string_view text = rest.substr(0, end);
    // A closing newline starts no further line.
    if (text.empty() && end == std::string_view::npos && line > 0) break;
    // An empty line empties its first cell.
    if (text.empty() && end != std::string_view::npos) text = " ";
    std::size_t start = 0;
    for (int field = 0; start <= text.size(); ++field) {
      const std::size_t stop = text.find_first_of("\t,\n", start);
      const std::string_view value = text.substr(start, stop == std::string_view::npos ? std::string_view::npos : stop - start);
      if (col + field >= m_cols) break;
      if (IsValid(row + line, col + field)) {
        SetCellText(row + line, col + field, Trimmed(value), 0x4);
        m_style |= grid_style::kModified;
        if (CGridCell* cell = GetCell(row + line, col + field)) cell->state &= ~cell_state::kSelected;
      }
      if (stop == std::string_view::npos) break;
      start = stop + 1;
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  Redraw();
  return true;
}

void CZQGridCtrl::OnEditSelectAll() { SelectAllCells(); }

bool CZQGridCtrl::CanEditCopy() const { return IsValidRange(GetSelectedCellRange()); }

bool CZQGridCtrl::CanEditCut() const { return HasStyle(grid_style::kEditable) && CanEditCopy(); }

bool CZQGridCtrl::CanEditPaste() const {
  const QClipboard* clipboard = Clipboard();
  const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
  return IsValid(m_focus) && IsCellEditable(m_focus.row, m_focus.col) && data != nullptr && data->hasText();
}

bool CZQGridCtrl::CanEditSelectAll() const { return HasStyle(grid_style::kSelection); }

}  // namespace grids
