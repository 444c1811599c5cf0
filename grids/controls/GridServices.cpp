// The grid's small services: text extents for sizing, the windows around the grid, clicks on
// name and price cells, the in-place editor slot, and the codes of the user's own sector that the
// cell painters mark.

#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <set>

#include "childframe/CZQChildFrame.h"
#include "foundation/ProgramPaths.h"
#include "grids/controls/CGridColumn.h"
#include "grids/controls/CZQGridCtrl.h"
#include "grids/controls/GridHosts.h"
#include "platform/Profile.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"

namespace grids {
namespace {

QSize TextExtent(const QFont& font, std::string_view text) {
  const QFontMetrics metrics(font);
  return QSize(metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))), metrics.height());
}

// Price fields whose text a click can take (the last price, the bid and the ask).
bool IsPriceField(int field) { return field == 10158 || field == 10159 || field == 10049; }

// "报价点击名称是否打开F10" in section "选项" of the filter-menu file, read once per process.
bool NameClickOpensInformation() {
  static const bool option = [] {
    const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + "FilterMenu.cfg";
    return platform::ReadProfileInt(path, "选项", "报价点击名称是否打开F10", 0) != 0;
  }();
  return option;
}

constexpr std::uint32_t kCommandStockInformation = 30014;  // "个股资料"

}  // namespace

// ---- Cells ----

int CZQGridCtrl::FindFirstEmptyValueRow(int col) const {
  for (int r = m_fixedRows; r < m_rows; ++r) {
    const std::string text = GetItemText(r, col);
    if (!text.empty() && text == settings::kEmptyValueText) return r;
  }
  return m_rows;
}

void CZQGridCtrl::OnEndEditCell(int row, int col, std::string_view text) { SetCellText(row, col, text, 0x4); }

CGridInPlaceEdit* CZQGridCtrl::CreateInPlaceEdit(const QRect&, std::uint32_t, int, int, int, const std::string&, int) {
  // The grid's cell editor is not available yet: no cell can be edited in place.
  return nullptr;
}

int CZQGridCtrl::FindFieldColumn(int, std::string_view, int, std::string* showValue) const {
  if (showValue != nullptr) showValue->clear();
  return -1;
}

// ---- Extents (all with the cell margin) ----

QSize CZQGridCtrl::GetCellExtent(int row, int col) const {
  if (!IsValid(row, col)) return QSize(GetDefaultColumnWidth(col), GetDefaultRowHeight());
  const QSize text = TextExtent(GetCellFont(row, col), GetItemText(row, col));
  return QSize(text.width() + 4 * kCellMargin, text.height() + 2 * kCellMargin);
}

QSize CZQGridCtrl::GetCharsCellExtent(int row, int col, int n) const {
  const QFontMetrics metrics(GetCellFont(row, col));
  const int a = metrics.horizontalAdvance(QChar('A'));
  return QSize((std::max(0, n) + 1) * a + 4 * kCellMargin, metrics.height() + 2 * kCellMargin);
}

QSize CZQGridCtrl::GetTextCellExtent(int row, int col, std::string_view text) const {
  if (text.empty()) return QSize(0, 0);
  const QSize extent = TextExtent(GetCellFont(row, col), text);
  return QSize(extent.width() + 2 * kCellMargin, extent.height() + 2 * kCellMargin);
}

QSize CZQGridCtrl::GetTextExtentWithMargin(std::string_view text, bool semiBold) const {
  QFont font = GetGridFont(kFontHeader);
  if (semiBold) {
    font = QApplication::font("QMessageBox");
    font.setWeight(QFont::DemiBold);
  }
  const QSize extent = TextExtent(font, text);
  return QSize(extent.width() + 2 * kCellMargin, extent.height() + 2 * kCellMargin);
}

// ---- The windows around the grid ----

CGridPageHost* CZQGridCtrl::FindParentCutPage() const {
  if (!HasWindow()) return nullptr;
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* page = dynamic_cast<CGridPageHost*>(w)) return page;
  }
  return nullptr;
}

childframe::CZQChildFrame* CZQGridCtrl::GetParentChildFrame() const {
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* frame = dynamic_cast<childframe::CZQChildFrame*>(w)) return frame;
  }
  return nullptr;
}

void CZQGridCtrl::ActivateOwnerPage() {
  if (CGridPageHost* page = GetOwnerPage()) page->ActivateGridPage();
}

// ---- Clicks on name and price cells ----

bool CZQGridCtrl::OnNameClick(std::uint32_t, QPoint point) {
  childframe::CZQChildFrame* frame = GetParentChildFrame();
  if (frame == nullptr) return true;
  const CGridCellId cell = HitTest(point);
  const CGridColumn* column = IsValid(cell) ? GetColumnDescriptor(cell.col) : nullptr;
  if (column == nullptr || column->GetFieldId() != kFieldName || !NameClickOpensInformation()) return true;
  platform::SendMessage(frame->Handle(), platform::kMsgCommand, kCommandStockInformation, 0);
  return false;
}

bool CZQGridCtrl::IsOnPriceText(QPoint point, CGridCellId* out) const {
  const CGridCellId cell = HitTest(point);
  if (out != nullptr) *out = cell;
  if (!IsValid(cell) || !IsCellVisible(cell.row, cell.col) || cell.row < m_fixedRows) return false;
  CGridColumn* column = GetColumnDescriptor(cell.col);
  if (column == nullptr || !IsPriceField(column->GetFieldId())) return false;
  const std::string text = GetItemText(cell.row, cell.col);
  if (text.empty() || text == settings::kEmptyValueText) return false;
  GridRect rect;
  if (!GetCellRect(cell.row, cell.col, rect)) return false;
  const std::int32_t* format = column->GetCellFormat();
  const std::uint32_t align = format != nullptr ? static_cast<std::uint32_t>(*format) & 0x3 : dt::kLeft;
  const int textWidth = TextExtent(GetGridFont(kFontCell), text).width();
  int left = rect.left;
  int right = rect.right;
  if (align == dt::kRight) {
    left = rect.right - textWidth - 4;
    right = rect.right + 2;
  } else if (align == dt::kLeft) {
    left = rect.left - 2;
    right = left + textWidth + 2;
  }
  return point.x() >= left && point.x() < right && point.y() >= rect.top && point.y() < rect.bottom;
}

// ---- The user's own sector ----

namespace {

struct UserSector {
  std::set<std::string, std::less<>> codes;
  bool built = false;
  std::uint64_t changeCount = 0;
};

UserSector& UserSectorCodes() {
  static UserSector sector;
  return sector;
}

}  // namespace

void RebuildUserSectorCodes() {
  UserSector& sector = UserSectorCodes();
  sector.codes.clear();
  sector.built = true;
  sector.changeCount = settings::GetBlockChangeCount();
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return;
  std::string name = config->GetFavouritesName();
  if (name.empty()) name = std::string(settings::kFavouritesBlockName);
  std::vector<foundation::CStockRecord*> members;
  config->ReadBlockMembers(&members, name, 0);
  for (const foundation::CStockRecord* record : members) {
    if (record != nullptr) sector.codes.insert(record->GetCodeText());
  }
}

bool IsUserSectorCode(std::string_view code) {
  UserSector& sector = UserSectorCodes();
  // A sector change since the last build makes the set stale: it is built again on first use.
  if (!sector.built || sector.changeCount != settings::GetBlockChangeCount()) RebuildUserSectorCodes();
  return sector.codes.find(code) != sector.codes.end();
}

}  // namespace grids
