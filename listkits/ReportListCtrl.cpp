#include "listkits/ReportListCtrl.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyledItemDelegate>
#include <algorithm>
#include <cstring>

#include "controls/TradeColorScheme.h"
#include "controls/dialogs/DialogTemplate.h"
#include "frame/AppProfile.h"
#include "listkits/ReportListColour.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"

namespace listkits {
namespace {

// The one list font of the program and whether the profile gave it.
struct ReportListFontBuffer {
  settings::LogFont logical;
  bool loaded = false;
};

ReportListFontBuffer& ReportListFontStore() {
  static ReportListFontBuffer buffer;
  return buffer;
}

settings::LogFont ReportSystemFixedFont() {
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  settings::LogFont logical;
  logical.height = -(fixed.pixelSize() > 0 ? fixed.pixelSize() : 12);
  logical.weight = 400;
  logical.faceName = fixed.family().toStdString();
  return logical;
}

QFont ReportFontOf(const settings::LogFont& logical) {
  if (std::unique_ptr<settings::CItemFont> made = settings::CItemFont::Create(logical)) {
    QFont font = made->Font();
    font.setUnderline(logical.underline != 0);
    font.setItalic(logical.italic != 0);
    if (logical.weight == 0) font.setWeight(QFont::Normal);
    return font;
  }
  return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

// Rows get the list's row height.
class ReportRowDelegate : public QStyledItemDelegate {
 public:
  explicit ReportRowDelegate(CReportListCtrl* list) : QStyledItemDelegate(list), m_list(list) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(m_list->RowHeightInUse());
    return size;
  }

 private:
  CReportListCtrl* m_list;
};

std::int32_t ReportReadInt32(const unsigned char* bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[i];
  return static_cast<std::int32_t>(value);
}

void ReportWriteInt32(std::string& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFFu));
}

Qt::Alignment ReportAlignmentOf(int format) {
  switch (format & 0x3) {
    case controls::column_align::kRight: return Qt::AlignRight | Qt::AlignVCenter;
    case controls::column_align::kCentre: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}


}  // namespace

// ---- The list font ----

bool CReportListCtrl::ParseListFontValue(std::string_view value, settings::LogFont& out) {
  // The profile keeps binary values as hex digits, two per byte.
  if (value.size() != 2 * kListFontBytes) return false;
  unsigned char bytes[kListFontBytes];
  for (std::size_t i = 0; i < kListFontBytes; ++i) {
    int byte = 0;
    for (std::size_t k = 0; k < 2; ++k) {
      const char c = value[2 * i + k];
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0) return false;
      byte = byte * 16 + digit;
    }
    bytes[i] = static_cast<unsigned char>(byte);
  }
  settings::LogFont logical;
  logical.height = ReportReadInt32(bytes);
  logical.width = ReportReadInt32(bytes + 4);
  logical.escapement = ReportReadInt32(bytes + 8);
  logical.orientation = ReportReadInt32(bytes + 12);
  logical.weight = ReportReadInt32(bytes + 16);
  logical.italic = bytes[20];
  logical.underline = bytes[21];
  logical.strikeOut = bytes[22];
  logical.charSet = bytes[23];
  logical.outPrecision = bytes[24];
  logical.clipPrecision = bytes[25];
  logical.quality = bytes[26];
  logical.pitchAndFamily = bytes[27];
  logical.faceName = platform::GbkFieldToUtf8(std::string_view(reinterpret_cast<const char*>(bytes + 28), 32));
  out = logical;
  return true;
}

std::string CReportListCtrl::ListFontValue(const settings::LogFont& logical) {
  std::string bytes;
  ReportWriteInt32(bytes, logical.height);
  ReportWriteInt32(bytes, logical.width);
  ReportWriteInt32(bytes, logical.escapement);
  ReportWriteInt32(bytes, logical.orientation);
  ReportWriteInt32(bytes, logical.weight);
  for (std::uint8_t b : {logical.italic, logical.underline, logical.strikeOut, logical.charSet, logical.outPrecision,
                         logical.clipPrecision, logical.quality, logical.pitchAndFamily}) {
    bytes.push_back(static_cast<char>(b));
  }
  std::string face = platform::Utf8ToGbkField(logical.faceName, 32);
  face.resize(32, '\0');
  bytes += face;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : bytes) {
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 0xF]);
  }
  return hex;
}

settings::LogFont CReportListCtrl::ListFont() {
  ReportListFontBuffer& buffer = ReportListFontStore();
  if (!buffer.loaded) {
    const std::string path = frame::AppProfilePath();
    const std::optional<std::string> value =
        path.empty() ? std::nullopt : platform::ReadProfileValue(path, kListFontSection, kListFontKey);
    settings::LogFont logical;
    if (value && ParseListFontValue(*value, logical)) {
      buffer.logical = logical;
      buffer.loaded = true;
    }
  }
  return buffer.loaded ? buffer.logical : ReportSystemFixedFont();
}

void CReportListCtrl::ForgetListFont() { ReportListFontStore() = ReportListFontBuffer{}; }

// ---- Creation ----

CReportListCtrl::CReportListCtrl(QWidget* parent) : controls::CListCtrl(parent) {
  m_header = new CReportHeaderCtrl(this);
  setHeader(m_header);
  setItemDelegate(new ReportRowDelegate(this));
  ModifyStyle(0, controls::item_style::kOwnerDrawFixed);
  setObjectName(QStringLiteral("reportList"));
  groupRowColor = ReportColourRef(QApplication::palette().color(QPalette::Button));
  separatorPen = QPen(QColor(128, 128, 128), 1);
  // The scheme loads itself once, with the first list.
  static const bool schemeLoaded = [] {
    controls::CTradeColorScheme::Instance().LoadScheme();
    return true;
  }();
  (void)schemeLoaded;
  UseSchemeColors(true);
  SetListFont(ListFont(), false);
  m_header->SetColumnMoveHandler(&CReportListCtrl::MoveColumn, this);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ConnectHeaderSignals();
}

CReportListCtrl::~CReportListCtrl() = default;

int CReportListCtrl::OnCreate() {
  if (!m_attached) AttachHeader();
  return 0;
}

int CReportListCtrl::AttachHeader() {
  if (m_attached) return 0;
  tipWnd.Create(this);
  m_attached = true;
  clientWidth = viewport()->width();
  return 0;
}

// ---- Appearance ----

void CReportListCtrl::SetListFont(const settings::LogFont& logical, bool updateRowHeight) {
  font = ReportFontOf(logical);
  settings::LogFont bold = logical;
  bold.weight = 700;
  boldFont = ReportFontOf(bold);
  settings::LogFont underline = logical;
  underline.weight = 0;
  underline.underline = 1;
  underlineFont = ReportFontOf(underline);
  settings::LogFont italic = logical;
  italic.weight = 0;
  italic.underline = 0;
  italic.italic = 1;
  italicFont = ReportFontOf(italic);
  setFont(font);
  m_fontLogical = logical;
  m_hasFont = true;
  if (updateRowHeight && IsWindowCreated()) SetRowHeight(0, false);
}

bool CReportListCtrl::GetListFont(settings::LogFont& out) const {
  if (!m_hasFont) return false;
  out = m_fontLogical;
  return true;
}

void CReportListCtrl::SetRowHeight(int height, bool forGrouping) {
  if (IsWindowCreated()) height = QFontMetrics(font).boundingRect(QStringLiteral("列表字体")).height() + 8;
  if (forGrouping) {
    groupRowHeight = height;
  } else {
    rowHeight = height;
  }
  if (IsWindowCreated()) Remeasure();
}

int CReportListCtrl::RowHeightInUse() const { return groupSet ? groupRowHeight : rowHeight + rowGap; }

void CReportListCtrl::Remeasure() {
  doItemsLayout();
  viewport()->update();
}

void CReportListCtrl::UseSchemeColors(bool on) {
  useSchemeColors = on;
  std::uint32_t grid = 0;
  if (on) {
    const controls::CTradeColorScheme& scheme = controls::CTradeColorScheme::Instance();
    textColor = scheme.listText;
    textBkColor = scheme.listTextBackground;
    bkColor = scheme.listBackground;
    selectionColor = scheme.listSelectedBackground;
    grid = scheme.listGridLines;
  } else {
    const QPalette colours = QApplication::palette();
    textColor = ReportColourRef(colours.color(QPalette::WindowText));
    textBkColor = ReportColourRef(colours.color(QPalette::Base));
    bkColor = ReportColourRef(colours.color(QPalette::Base));
    selectionColor = ReportColourRef(colours.color(QPalette::Highlight));
    grid = ReportColourRef(QColor(192, 192, 192));
  }
  gridPen = QPen(ReportColour(grid), 1);
  viewport()->update();
}

void CReportListCtrl::RefreshSchemeColors() {
  if (!useSchemeColors) return;
  UseSchemeColors(true);
}

void CReportListCtrl::ModifyListStyle(std::uint32_t remove, std::uint32_t add, std::uint32_t) {
  listStyle = (listStyle & ~remove) | add;
  viewport()->update();
}

void CReportListCtrl::ModifyExtendedStyle(std::uint32_t remove, std::uint32_t add, std::uint32_t) {
  SetExtendedStyle((GetExtendedStyle() & ~remove) | add);
  viewport()->update();
}

void CReportListCtrl::SetTextColor(std::uint32_t colour) {
  textColor = colour;
  viewport()->update();
}

void CReportListCtrl::SetTextBkColor(std::uint32_t colour) {
  textBkColor = colour;
  viewport()->update();
}

void CReportListCtrl::SetBkColor(std::uint32_t colour) {
  bkColor = colour;
  viewport()->update();
}

bool CReportListCtrl::SetBkImage(int resource) {
  if (resource == -1) {
    bkBitmap = QPixmap();
    viewport()->update();
    return true;
  }
  return SetBkImage(QString::number(resource));
}

bool CReportListCtrl::SetBkImage(const QString& name) {
  bkBitmap = QPixmap();
  QPixmap picture;
  if (!picture.load(name) || picture.isNull()) {
    viewport()->update();
    return false;
  }
  bkBitmap = picture;
  viewport()->update();
  return true;
}

// ---- Notifications ----

QWidget* CReportListCtrl::GetNotifyOwner() const { return notifyOwner != nullptr ? notifyOwner : parentWidget(); }

int CReportListCtrl::NotifyOwner(ReportCellNotify* record) {
  if (notifyCallback) return notifyCallback(parentWidget(), record);
  int answer = 0;
  Q_EMIT OwnerNotify(record, &answer);
  return answer;
}

bool CReportListCtrl::QueryCellFormat(ReportCellNotify* record, QPainter* painter) {
  record->flags = 0;
  if (NotifyOwner(record) == 0) return false;
  if (painter != nullptr) {
    const std::uint32_t flags = record->flags;
    if ((flags & report_answer::kOwnFont) != 0 && record->fontHandle != nullptr) {
      painter->setFont(*record->fontHandle);
    } else if ((flags & report_answer::kBold) != 0) {
      painter->setFont(boldFont);
    } else if ((flags & report_answer::kItalic) != 0) {
      painter->setFont(italicFont);
    } else if ((flags & report_answer::kUnderline) != 0) {
      painter->setFont(underlineFont);
    } else {
      painter->setFont(font);
    }
    if ((flags & report_answer::kTextColour) != 0) painter->setPen(ReportColour(record->color));
  }
  return true;
}

// ---- Columns ----

void CReportListCtrl::ApplyColumnFlags(int id, std::uint32_t flags, int logical) {
  const std::uint32_t bit = CReportHeaderCtrl::ColumnBit(id);
  auto apply = [&](std::uint32_t flag, std::uint32_t& mask) {
    if ((flags & flag) != 0) mask |= bit;
  };
  apply(report_column::kDropList, dropListColumns);
  apply(report_column::kCombo, comboColumns);
  apply(report_column::kTextEdit, textEditColumns);
  apply(report_column::kNumericSort, numericSortColumns);
  apply(report_column::kDottedSort, dottedSortColumns);
  apply(report_column::kImage, imageColumns);
  apply(report_column::kDescendingFirst, m_header->ascendingMask);
  apply(report_column::kNoArrow, m_header->noArrowMask);
  apply(report_column::kFixedWidth, m_header->fixedWidthMask);
  if ((flags & report_column::kFixedWidth) != 0 && logical >= 0) {
    m_header->setSectionResizeMode(logical, QHeaderView::Fixed);
  }
}

int CReportListCtrl::InsertColumnEx(int index, const std::string& caption, int format, int width,
                                    std::uint32_t flags) {
  const int at = InsertColumn(index, caption, width);
  QTreeWidgetItem* head = headerItem();
  // The ids of the columns right of the new one move with them.
  for (int c = columnCount() - 1; c > at; --c) {
    head->setData(c, controls::kHeaderColumnIdRole, head->data(c - 1, controls::kHeaderColumnIdRole));
    head->setData(c, controls::kHeaderColumnFormatRole, head->data(c - 1, controls::kHeaderColumnFormatRole));
  }
  head->setData(at, controls::kHeaderColumnIdRole, index);
  head->setData(at, controls::kHeaderColumnFormatRole, format);
  head->setTextAlignment(at, ReportAlignmentOf(format));
  ApplyColumnFlags(index, flags, at);
  return at;
}

int CReportListCtrl::GetColumnCount() const { return m_header != nullptr ? m_header->count() : 0; }

int CReportListCtrl::LogicalColumn(int displayIndex) const {
  if (displayIndex < 0 || displayIndex >= GetColumnCount()) return -1;
  return m_header->logicalIndex(displayIndex);
}

int CReportListCtrl::GetColumnId(int displayIndex) const { return m_header->ItemParameter(displayIndex); }

void CReportListCtrl::DeleteAllColumns() {
  for (int c = columnCount() - 1; c >= 0; --c) setColumnCount(c);
}

void CReportListCtrl::CreateColumnStore() { columnStore = std::make_unique<controls::CListColumnSet>(); }

void CReportListCtrl::LoadColumns(std::vector<std::unique_ptr<ReportColumnDef>>& definitions,
                                  const std::string& storeName, bool attach, int height, bool marker) {
  if (definitions.empty()) return;
  CreateColumnStore();
  columnStore->AddColumn(0, std::string(), std::nullopt, 0, marker ? 20 : 0,
                         report_column::kNoArrow | report_column::kFixedWidth, -1, std::nullopt);
  std::vector<int> order{0};
  int id = 1;
  for (const auto& definition : definitions) {
    if (!definition) continue;
    columnStore->AddColumn(id, definition->name, std::nullopt, definition->format, definition->width,
                           definition->flags, -1, std::nullopt);
    order.push_back(id);
    ++id;
  }
  columnStore->SetVisibleColumns(order);
  columnStore->SetListName(storeName);
  if (!storeName.empty()) columnStore->LoadColumns(storeName);
  // A damaged stored layout that leaves no column shown gives the definitions' own order back.
  if (columnStore->VisibleOrder().empty()) columnStore->SetVisibleColumns(order);
  definitions.clear();
  ApplyColumnStore();
  if (attach) {
    AttachHeader();
    ModifyListStyle(0, 0x000F, 0);
    SetRowHeight(height, false);
  }
}

void CReportListCtrl::ApplyColumnStore() {
  if (!columnStore) return;
  controls::ReportListMasks masks;
  if (!columnStore->InsertColumns(this, masks)) return;
  dropListColumns = masks.dropList;
  comboColumns = masks.dropDown;
  textEditColumns = masks.edit;
  numericSortColumns = masks.numeric;
  dottedSortColumns = masks.currency;
  imageColumns = masks.image;
  m_header->ascendingMask = masks.header20;
  m_header->noArrowMask = masks.header80;
  m_header->fixedWidthMask = masks.fixedWidth;
  for (int display = 0; display < GetColumnCount(); ++display) {
    const int logical = LogicalColumn(display);
    m_header->setSectionResizeMode(logical, (m_header->fixedWidthMask & CReportHeaderCtrl::ColumnBit(GetColumnId(display))) != 0
                                                ? QHeaderView::Fixed
                                                : QHeaderView::Interactive);
    const int definition = columnStore->FindColumn(GetColumnId(display));
    if (definition < 0) continue;
    const controls::ListColumnDef& def = columnStore->Columns()[static_cast<std::size_t>(definition)];
    if ((def.flags & report_column::kHeaderPicture) != 0 && def.image >= 0) SetHeaderPicture(display, def.image);
  }
}

void CReportListCtrl::ReadColumnLayout() {
  if (columnStore) columnStore->ReadHeaderLayout(this);
}

void CReportListCtrl::SetHeaderPicture(int displayIndex, int image) {
  const int logical = LogicalColumn(displayIndex);
  if (logical < 0) return;
  headerItem()->setText(logical, QString::number(image) + QLatin1Char('_'));
  headerItem()->setIcon(logical, QIcon());
}

void CReportListCtrl::SetHeaderImageList(const std::vector<QPixmap>* images) {
  m_header->imageList = images;
  m_header->viewport()->update();
}

void CReportListCtrl::EnableColumnDrag(bool on) { m_header->dragEnabled = on; }

// ---- Cells and rows ----

bool CReportListCtrl::GetCellText(int row, int displayIndex, std::string& text, const std::intptr_t* itemData) const {
  text.clear();
  if (cellTextCallback) {
    const std::intptr_t data = itemData != nullptr ? *itemData : GetItemData(row);
    cellTextCallback(GetNotifyOwner(), row, displayIndex, data, text);
    return true;
  }
  const int logical = LogicalColumn(displayIndex);
  if (logical < 0 || row < 0 || row >= GetItemCount()) return false;
  text = GetItemText(row, logical, 1 << 20);
  return true;
}

bool CReportListCtrl::SetCellImage(int row, int displayIndex, int image) {
  if ((listStyle & report_style::kImageCells) == 0) return false;
  return SetItemText(row, LogicalColumn(displayIndex), std::to_string(image));
}

int CReportListCtrl::InsertCallbackRow(int row, std::intptr_t itemData) {
  if (groupSet) return groupSet->AddCategorizedRow(*this, itemData);
  const int at = InsertItem(row, std::string());
  if (at < 0) return -1;
  SetItemData(at, itemData);
  viewport()->update();
  return at;
}

void CReportListCtrl::DeleteRowsByData(int row, std::intptr_t itemData) {
  if (!groupSet) {
    DeleteItem(row);
    return;
  }
  if (groupSet->CategoryOf(GetItemData(row)) >= 0) return;
  for (int r = 0; r < GetItemCount();) {
    if (GetItemData(r) == itemData) {
      DeleteItem(r);
    } else {
      ++r;
    }
  }
}

void CReportListCtrl::SetEmptyText(const std::string& text) {
  if (GetItemCount() > 0) return;
  if (QString::fromStdString(text).compare(QString::fromStdString(emptyText), Qt::CaseInsensitive) == 0) return;
  emptyText = text;
  viewport()->update();
}

void CReportListCtrl::DeleteAllRows() {
  m_header->sortColumn = -1;
  DeleteAllItems();
  m_header->viewport()->update();
}

// ---- Selection ----

int CReportListCtrl::GetSelectedRow() const {
  for (int row = 0; row < GetItemCount(); ++row) {
    if (GetItemState(row, controls::lvis::kSelected) != 0) return row;
  }
  return -1;
}

namespace {
void ReportSelectRow(CReportListCtrl& list, int row) {
  if (!list.hasFocus()) list.setFocus();
  list.SetItemState(row, controls::lvis::kSelected | controls::lvis::kFocused,
                    controls::lvis::kSelected | controls::lvis::kFocused);
  list.scrollToItem(list.topLevelItem(row));
}
}  // namespace

void CReportListCtrl::SelectFirstRow() {
  if (GetItemCount() > 0) ReportSelectRow(*this, 0);
}

void CReportListCtrl::SelectLastRow() {
  if (GetItemCount() > 0) ReportSelectRow(*this, GetItemCount() - 1);
}

void CReportListCtrl::SelectNextRow() {
  const int row = GetSelectedRow();
  if (row < 0 || row >= GetItemCount() - 1) return;
  ReportSelectRow(*this, row + 1);
}

void CReportListCtrl::SelectPreviousRow() {
  const int row = GetSelectedRow();
  if (row <= 0) return;
  ReportSelectRow(*this, row - 1);
}

bool CReportListCtrl::CanSelectPreviousRow() const { return GetItemCount() > 0 && GetSelectedRow() > 0; }

bool CReportListCtrl::CanSelectNextRow() const {
  return GetItemCount() > 0 && GetSelectedRow() < GetItemCount() - 1;
}

// ---- Grouping ----

void CReportListCtrl::EnableGrouping(bool on) {
  const bool hadFocus = hasFocus();
  if (on) {
    if (!groupSet) groupSet = std::make_unique<controls::CListCategorySet>();
    groupSet->SetUserValue(parentWidget());
    if (recordsetMode) {
      groupSet->SetBulkCallback(groupListClassifier);
    } else {
      groupSet->SetRowCallback(groupRowClassifier);
    }
    const int logical = LogicalColumn(0);
    if (logical >= 0 && GetColumnId(0) == 0 && columnWidth(logical) == 0) setColumnWidth(logical, 18);
    groupSet->BuildCategories(*this);
  } else if (groupSet) {
    const int logical = LogicalColumn(0);
    if (logical >= 0 && GetColumnId(0) == 0 && columnWidth(logical) == 18) setColumnWidth(logical, 0);
    groupSet->RestoreRows(*this);
    groupSet.reset();
  }
  Remeasure();
  if (hadFocus && !hasFocus()) setFocus();
}

// ---- Text ----

QString CReportListCtrl::ShortenText(const QFontMetrics& metrics, const QString& text, int width, int offset) {
  if (text.isEmpty() || offset + metrics.horizontalAdvance(text) <= width) return text;
  // The whole text is shortened (no fixed buffer): a long text still ends in "...".
  const QString dots = QStringLiteral("...");
  const int dotsWidth = metrics.horizontalAdvance(dots);
  int length = static_cast<int>(text.size()) - 1;
  // Start from the length that could fit at best, so that very long texts are quick.
  const int average = std::max(1, metrics.averageCharWidth());
  length = std::min(length, std::max(1, (width - offset - dotsWidth) / average + 2));
  for (; length > 1; --length) {
    if (offset + metrics.horizontalAdvance(text.left(length)) + dotsWidth <= width) break;
  }
  return text.left(std::max(length, 1)) + dots;
}

void CReportListCtrl::UpdateScrollBars() {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  const int perPage = std::max(1, viewport()->height() / std::max(1, RowHeightInUse()));
  verticalScrollBar()->setEnabled(GetItemCount() >= perPage);
  if (GetItemCount() == 0) {
    horizontalScrollBar()->setEnabled(false);
  } else {
    horizontalScrollBar()->setEnabled(m_header->length() >= clientWidth);
  }
}

// ---- Geometry ----

int CReportListCtrl::HitTestCell(QPoint point, int* column) const {
  if (column != nullptr) *column = -1;
  const int rows = GetItemCount();
  for (int row = 0; row < rows; ++row) {
    const QRect bounds = RowRect(row);
    if (bounds.bottom() < 0) continue;
    if (bounds.top() > viewport()->height()) break;
    if (!bounds.contains(point)) continue;
    int left = bounds.left();
    for (int display = 0; display < GetColumnCount(); ++display) {
      const int width = columnWidth(LogicalColumn(display));
      if (left <= point.x() && point.x() <= left + width) {
        if (column != nullptr) *column = display;
        return row;
      }
      left += width;
    }
    return -1;
  }
  return -1;
}

int CReportListCtrl::HitTestVisibleCell(QPoint point, QRect* cell, int* column) const {
  if (column != nullptr) *column = -1;
  if (point.x() > viewport()->width()) return -1;
  const int rows = GetItemCount();
  for (int row = 0; row < rows; ++row) {
    QRect bounds = RowRect(row);
    if (bounds.bottom() < 0) continue;
    if (bounds.top() > viewport()->height()) break;
    bounds.setBottom(bounds.bottom() - rowGap);
    if (!bounds.contains(point)) continue;
    int left = bounds.left();
    for (int display = 0; display < GetColumnCount(); ++display) {
      const int width = columnWidth(LogicalColumn(display));
      if (left <= point.x() && point.x() <= left + width) {
        if (column != nullptr) *column = display;
        if (cell != nullptr) {
          *cell = QRect(left, bounds.top(), width, bounds.height());
          if (cell->right() >= viewport()->width()) cell->setRight(viewport()->width() - 1);
        }
        return row;
      }
      left += width;
    }
    return -1;
  }
  return -1;
}

bool CReportListCtrl::GetCellRect(int row, int displayIndex, QRect& rect) const {
  const int logical = LogicalColumn(displayIndex);
  if (logical < 0 || columnWidth(logical) <= 4) return false;
  const QRect bounds = RowRect(row);
  if (bounds.isNull()) return false;
  int left = bounds.left();
  for (int display = 0; display < displayIndex; ++display) left += columnWidth(LogicalColumn(display));
  rect = QRect(left, bounds.top(), columnWidth(logical), bounds.height() - 1);
  return true;
}

bool CReportListCtrl::EnsureColumnVisible(int displayIndex) {
  const int logical = LogicalColumn(displayIndex);
  if (logical < 0 || columnWidth(logical) < 5) return false;
  int x = -horizontalOffset();
  for (int display = 0; display < displayIndex; ++display) x += columnWidth(LogicalColumn(display));
  QScrollBar* bar = horizontalScrollBar();
  if (x < 0) {
    bar->setValue(bar->value() + x);
  } else if (x + columnWidth(logical) > viewport()->width()) {
    bar->setValue(bar->value() + (x + columnWidth(logical) - viewport()->width()));
  }
  return true;
}

QRect CReportListCtrl::RowRect(int row) const {
  QRect bounds;
  if (!ItemRect(row, bounds, controls::RowPart::Bounds)) return {};
  return bounds;
}

QRect CReportListCtrl::LabelRect(int row) const {
  QRect label;
  if (!ItemRect(row, label, controls::RowPart::Label)) return {};
  return label;
}

// ---- Events ----

void CReportListCtrl::resizeEvent(QResizeEvent* event) {
  controls::CListCtrl::resizeEvent(event);
  clientWidth = viewport()->width();
  if ((listStyle & report_style::kScrollBarsAlways) != 0) UpdateScrollBars();
}

void CReportListCtrl::mouseMoveEvent(QMouseEvent* event) {
  controls::CListCtrl::mouseMoveEvent(event);
  if ((listStyle & report_style::kCellTips) == 0 || event->buttons() != Qt::NoButton || !hasFocus()) return;
  if (tipWnd.isVisible()) return;
  QRect cell;
  int column = -1;
  const int row = HitTestVisibleCell(event->position().toPoint(), &cell, &column);
  if (row < 0 || column < 0) return;
  // No tips over the group boxes and group rows, nor over picture cells.
  if (groupSet && (column == 0 || IsGroupRow(row))) return;
  if ((listStyle & report_style::kImageCells) != 0 &&
      (imageColumns & CReportHeaderCtrl::ColumnBit(GetColumnId(column))) != 0) {
    return;
  }
  std::string text;
  GetCellText(row, column, text);
  if (text.empty()) return;
  if (column == 0) {
    cell = LabelRect(row);
    tipWnd.Show(cell, QString::fromStdString(text), 2);
  } else {
    tipWnd.Show(cell, QString::fromStdString(text), 6);
  }
}

}  // namespace listkits
