#include "dialogs/tools/ReportListControls.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionViewItem>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "controls/dialogs/DialogTip.h"
#include "platform/Window.h"

namespace dialogs {
namespace {

const QColor kCaptionBlue(0, 0, 255);

}  // namespace

SystemColours SystemColours::Current() {
  const QPalette palette = QApplication::palette();
  SystemColours c;
  c.face = palette.color(QPalette::Button);
  c.highlight = palette.color(QPalette::Light);
  c.shadow = palette.color(QPalette::Mid);
  c.text = palette.color(QPalette::ButtonText);
  c.grayText = palette.color(QPalette::Disabled, QPalette::Text);
  c.selection = palette.color(QPalette::Highlight);
  c.selectionText = palette.color(QPalette::HighlightedText);
  c.window = palette.color(QPalette::Base);
  c.windowText = palette.color(QPalette::Text);
  return c;
}

// --- CRuxHeaderCtrl ---

const platform::CRuntimeClass CRuxHeaderCtrl::kRuntimeClass =
    platform::MakeRuntimeClass<CRuxHeaderCtrl>("CRuxHeaderCtrl", &platform::CObject::kRuntimeClass);

void CRuxHeaderCtrl::Register() {
  if (platform::FindRuntimeClass(kRuntimeClass.className) == nullptr) platform::RegisterRuntimeClass(&kRuntimeClass);
}

CRuxHeaderCtrl::CRuxHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_colours(SystemColours::Current()) {
  setSectionsClickable(false);
  setSectionsMovable(false);
  setHighlightSections(false);
  setStretchLastSection(false);
  SetLocked(true);
}

void CRuxHeaderCtrl::SetLocked(bool locked) {
  m_locked = locked ? 1 : 0;
  setSectionResizeMode(locked ? QHeaderView::Fixed : QHeaderView::Interactive);
  update();
}

void CRuxHeaderCtrl::SetImageList(std::vector<QPixmap> images) {
  m_images = std::move(images);
  m_imageSize = m_images.empty() ? QSize() : m_images.front().size();
  viewport()->update();
}

CRuxHeaderCtrl::Extra& CRuxHeaderCtrl::ExtraOf(int section) {
  if (section >= static_cast<int>(m_extras.size())) m_extras.resize(static_cast<std::size_t>(section) + 1);
  return m_extras[static_cast<std::size_t>(section)];
}

void CRuxHeaderCtrl::SetItemImage(int section, int image) {
  if (section < 0) return;
  ExtraOf(section).image = image;
  viewport()->update();
}

void CRuxHeaderCtrl::SetItemBitmap(int section, QPixmap bitmap) {
  if (section < 0) return;
  ExtraOf(section).bitmap = std::move(bitmap);
  viewport()->update();
}

void CRuxHeaderCtrl::SetItemOwnerDraw(int section, bool ownerDraw) {
  if (section < 0) return;
  ExtraOf(section).ownerDraw = ownerDraw;
  viewport()->update();
}

CRuxHeaderCtrl::ItemPlacement CRuxHeaderCtrl::LastPlacement(int section) const {
  if (section < 0 || section >= static_cast<int>(m_extras.size())) return {};
  return m_extras[static_cast<std::size_t>(section)].placement;
}

QSize CRuxHeaderCtrl::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  size.setHeight(std::max(size.height(), fontMetrics().height() + 8));
  return size;
}

void CRuxHeaderCtrl::paintEvent(QPaintEvent* event) {
  const QRect clip = event->rect();
  if (m_doubleBuffer != 0) {
    QPixmap buffer(clip.size());
    {
      QPainter painter(&buffer);
      painter.translate(-clip.topLeft());
      PaintAll(painter, clip);
    }
    QPainter target(viewport());
    target.drawPixmap(clip.topLeft(), buffer);
    return;
  }
  QPainter painter(viewport());
  PaintAll(painter, clip);
}

void CRuxHeaderCtrl::PaintAll(QPainter& painter, const QRect& clip) {
  painter.fillRect(clip, m_colours.face);
  painter.setFont(font());
  painter.setBackground(m_colours.face);
  painter.setPen(m_colours.text);
  const QRect client = viewport()->rect();
  int total = 0;
  for (int visual = 0; visual < count(); ++visual) {
    const int section = logicalIndex(visual);
    if (isSectionHidden(section)) continue;
    total += sectionSize(section);
    const QRect rect(sectionViewportPosition(section), 0, sectionSize(section), client.height());
    if (rect.right() < clip.left() || rect.left() > clip.right()) continue;
    Extra& extra = ExtraOf(section);
    extra.placement = {};
    if (extra.ownerDraw) {
      DrawItem(painter, rect.adjusted(0, 0, 0, -3), section);
    } else {
      DrawHeaderItem(painter, rect.adjusted(m_spacing, 0, 0, -3), section);
    }
    if (m_locked == 0 && visual + 1 < count()) {
      painter.setPen(m_colours.shadow);
      painter.drawLine(rect.right() - 1, rect.top() + 2, rect.right() - 1, rect.bottom() - 2);
      painter.setPen(m_colours.highlight);
      painter.drawLine(rect.right(), rect.top() + 2, rect.right(), rect.bottom() - 2);
    }
  }
  if (total > 0) {
    int right = client.right();
    if (parentWidget() != nullptr) right = std::max(right, parentWidget()->rect().right());
    right = std::max(right, total);
    painter.setPen(m_colours.shadow);
    painter.drawLine(0, client.bottom() - 1, right, client.bottom() - 1);
    painter.setPen(m_colours.highlight);
    painter.drawLine(0, client.bottom(), right, client.bottom());
  }
}

void CRuxHeaderCtrl::DrawHeaderItem(QPainter& painter, const QRect& itemRect, int section) {
  QRect rect = itemRect;
  Extra& extra = ExtraOf(section);
  if (!m_images.empty() && extra.image > 0 && extra.image < static_cast<int>(m_images.size()) && rect.width() > 0) {
    const QPixmap& image = m_images[static_cast<std::size_t>(extra.image)];
    const int width = std::min(image.width(), rect.width());
    const QRect place(rect.left(), rect.top() + (rect.height() - image.height()) / 2, width, image.height());
    painter.drawPixmap(place.topLeft(), image, QRect(0, 0, width, image.height()));
    extra.placement.image = place;
    rect.setLeft(rect.left() + image.width() + m_spacing);
  }
  if (!extra.bitmap.isNull() && rect.width() >= extra.bitmap.width()) {
    const QRect place(rect.right() + 1 - extra.bitmap.width(), rect.top() + (rect.height() - extra.bitmap.height()) / 2,
                      extra.bitmap.width(), extra.bitmap.height());
    painter.drawPixmap(place.topLeft(), extra.bitmap);
    extra.placement.bitmap = place;
    rect.setRight(rect.right() - extra.bitmap.width() - m_spacing);
  }
  const QVariant caption = model() != nullptr ? model()->headerData(section, orientation(), Qt::DisplayRole) : QVariant();
  const QString text = caption.toString();
  extra.placement.text = rect;
  if (text.isEmpty() || rect.width() <= 0) return;
  painter.setPen(kCaptionBlue);
  painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
  painter.setPen(m_colours.text);
}

void CRuxHeaderCtrl::DrawItem(QPainter&, const QRect&, int) {}

void CRuxHeaderCtrl::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
    m_colours = SystemColours::Current();
  }
  QHeaderView::changeEvent(event);
}

void CRuxHeaderCtrl::mouseMoveEvent(QMouseEvent* event) {
  // While locked the cursor stays as it is and no edge is dragged.
  if (m_locked != 0) {
    event->accept();
    return;
  }
  QHeaderView::mouseMoveEvent(event);
}

void CRuxHeaderCtrl::mousePressEvent(QMouseEvent* event) {
  if (m_locked != 0) {
    event->accept();
    return;
  }
  QHeaderView::mousePressEvent(event);
}

// --- CHeaderReportListCtrl ---

CHeaderReportListCtrl::CHeaderReportListCtrl(QWidget* parent) : controls::CListCtrl(parent), m_colours(SystemColours::Current()) {
  CRuxHeaderCtrl::Register();
  if (!m_headerSubclassed) {
    m_header = new CRuxHeaderCtrl(this);
    setHeader(m_header);
    m_headerSubclassed = true;
  }
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
}

CHeaderReportListCtrl::~CHeaderReportListCtrl() { FreeStyles(); }

void CHeaderReportListCtrl::FreeStyles() {
  for (int row = 0; row < GetItemCount(); ++row) SetItemData(row, 0);
  m_styles.clear();
}

int CHeaderReportListCtrl::GetColumnCount() const { return header() != nullptr ? header()->count() : 0; }

int CHeaderReportListCtrl::InsertItem(int row, const std::string& text) {
  if (row < 0) return -1;
  const int at = controls::CListCtrl::InsertItem(row, text);
  if (at < 0) return -1;
  auto styles = std::make_unique<std::vector<ReportCellStyle>>(static_cast<std::size_t>(std::max(GetColumnCount(), 0)));
  for (ReportCellStyle& style : *styles) {
    style.text = m_colours.windowText;
    style.background = m_colours.window;
  }
  SetItemData(at, reinterpret_cast<std::intptr_t>(styles.get()));
  m_styles.push_back(std::move(styles));
  return at;
}

std::vector<ReportCellStyle>* CHeaderReportListCtrl::RowStyles(int row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  return reinterpret_cast<std::vector<ReportCellStyle>*>(GetItemData(row));
}

ReportCellStyle* CHeaderReportListCtrl::CellStyle(int row, int column) const {
  std::vector<ReportCellStyle>* styles = RowStyles(row);
  if (styles == nullptr || column < 0 || column >= static_cast<int>(styles->size())) return nullptr;
  return &(*styles)[static_cast<std::size_t>(column)];
}

int CHeaderReportListCtrl::SetItemText(int row, int column, const std::string& text) {
  if (row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumnCount()) return 0;
  if (!controls::CListCtrl::SetItemText(row, column, text)) return 0;
  InvalidateCell(row, column);
  return 1;
}

int CHeaderReportListCtrl::SetItemFloat(int row, int column, float value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 20), static_cast<double>(value));
  return SetItemText(row, column, text);
}

void CHeaderReportListCtrl::DeleteAllItems() {
  FreeStyles();
  controls::CListCtrl::DeleteAllItems();
  viewport()->update();
}

int CHeaderReportListCtrl::GetCellRect(int row, int column, int, QRect& rect) const {
  if (row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumnCount()) return 0;
  QRect bounds;
  if (!ItemRect(row, bounds, controls::RowPart::Bounds)) return 0;
  const int left = header()->sectionViewportPosition(column);
  int right = left + header()->sectionSize(column) - 1;
  if (column == 0 && GetColumnCount() > 1) right = std::min(right, header()->sectionViewportPosition(1) - 1);
  rect = QRect(QPoint(left, bounds.top()), QPoint(right, bounds.bottom()));
  return 1;
}

void CHeaderReportListCtrl::InvalidateCell(int row, int column) {
  QRect rect;
  if (column == -1) {
    if (!ItemRect(row, rect, controls::RowPart::Bounds)) return;
    rect.setLeft(0);
    rect.setRight(viewport()->width());
  } else if (GetCellRect(row, column, 0, rect) == 0) {
    return;
  }
  viewport()->update(rect);
}

void CHeaderReportListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int row = index.row();
  for (int column = 0; column < GetColumnCount(); ++column) {
    QRect cell;
    if (GetCellRect(row, column, 0, cell) == 0) continue;
    cell.setTop(option.rect.top());
    cell.setBottom(option.rect.bottom());
    PaintCell(*painter, row, column, cell);
  }
}

void CHeaderReportListCtrl::PaintCell(QPainter& painter, int row, int column, const QRect& cell) const {
  QColor text = m_colours.windowText;
  QColor background = m_colours.window;
  int image = -1;
  bool bold = false;
  if (const ReportCellStyle* style = CellStyle(row, column)) {
    text = style->text;
    background = style->background;
    image = style->image;
    bold = style->bold != 0;
  }
  if (const ReportCellStyle* first = CellStyle(row, 0); first != nullptr && first->enabled == 0) text = m_colours.grayText;
  painter.fillRect(cell, background);
  const int spacing = m_header != nullptr ? m_header->Spacing() : 2;
  QRect textArea = cell;
  const std::vector<QPixmap>& images = ImageList();
  if (image >= 0 && image < static_cast<int>(images.size())) {
    const QPixmap& picture = images[static_cast<std::size_t>(image)];
    const int width = std::min(picture.width(), cell.width());
    const int height = std::min(picture.height(), cell.height());
    const QPoint at(cell.right() + 1 - spacing - picture.width(), cell.top() + (cell.height() - height) / 2);
    painter.drawPixmap(at, picture, QRect(0, 0, width, height));
    textArea.setRight(cell.right() - spacing - picture.width());
  } else {
    textArea.setRight(cell.right() - spacing - 8);
  }
  textArea.setBottom(textArea.bottom() - 2);
  painter.fillRect(textArea, background);
  const QString value = topLevelItem(row) != nullptr ? topLevelItem(row)->text(column) : QString();
  if (!value.isEmpty()) {
    const int alignment = model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (alignment & Qt::AlignRight) horizontal = Qt::AlignRight;
    if (alignment & Qt::AlignHCenter) horizontal = Qt::AlignHCenter;
    painter.save();
    if (bold) {
      QFont heavy = painter.font();
      heavy.setWeight(QFont::Bold);
      painter.setFont(heavy);
    }
    painter.setPen(text);
    painter.drawText(textArea.adjusted(2, 0, 0, 0), horizontal | Qt::AlignVCenter | Qt::TextSingleLine, value);
    painter.restore();
  }
  if (column == GetColumnCount() - 1 && HasDottedLine(row)) {
    painter.save();
    painter.setPen(QPen(DottedLineColour(), 1, Qt::DotLine));
    const int y = textArea.bottom() + 1;
    painter.drawLine(0, y, viewport()->width(), y);
    painter.restore();
  }
}

void CHeaderReportListCtrl::paintEvent(QPaintEvent* event) {
  controls::CListCtrl::paintEvent(event);
  if (GetItemCount() != 0) return;
  QPainter painter(viewport());
  painter.save();
  const QRect area(0, 10, viewport()->width(), std::max(0, viewport()->height() - 10));
  painter.fillRect(area, m_colours.window);
  painter.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  painter.setPen(m_colours.windowText);
  painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, QString::fromUtf8(kNoRecordsText));
  painter.restore();
}

void CHeaderReportListCtrl::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
    m_colours = SystemColours::Current();
  }
  controls::CListCtrl::changeEvent(event);
}

void CHeaderReportListCtrl::scrollContentsBy(int dx, int dy) {
  controls::CListCtrl::scrollContentsBy(dx, dy);
  if (dx == 0) return;
  QWidget* owner = parentWidget();
  if (owner == nullptr) return;
  NotifyHeader notice{this, controls::ControlId(this), kNotifyScrolledSideways};
  if (auto* window = qobject_cast<platform::Window*>(owner)) {
    platform::SendMessage(window->Handle(), kMsgNotify, static_cast<platform::WParam>(notice.id),
                          reinterpret_cast<platform::LParam>(&notice));
  }
}

// --- COptionMarketTree ---

COptionMarketTree::COptionMarketTree(QWidget* parent) : QTreeWidget(parent) { setHeaderHidden(true); }

void COptionMarketTree::SetCheckTree(QTreeWidgetItem* item, bool check, bool descendants) {
  if (item == nullptr) return;
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
  if (!descendants) return;
  for (int child = 0; child < item->childCount(); ++child) SetCheckTree(item->child(child), check, true);
}

QRect COptionMarketTree::CheckBoxRect(QTreeWidgetItem* item) const {
  if (item == nullptr) return {};
  const QModelIndex index = indexFromItem(item, 0);
  const QRect cell = visualRect(index);
  if (cell.isEmpty()) return {};
  QStyleOptionViewItem option;
  const_cast<COptionMarketTree*>(this)->initViewItemOption(&option);
  option.rect = cell;
  option.features |= QStyleOptionViewItem::HasCheckIndicator;
  option.checkState = item->checkState(0);
  return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
}

void COptionMarketTree::mousePressEvent(QMouseEvent* event) {
  m_lastPressOnBox = false;
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && item != nullptr && CheckBoxRect(item).contains(event->position().toPoint())) {
    m_lastPressOnBox = true;
    setCurrentItem(item);
    SetCheckTree(item, !IsChecked(item), true);
    event->accept();
    return;
  }
  QTreeWidget::mousePressEvent(event);
}

void COptionMarketTree::mouseReleaseEvent(QMouseEvent* event) {
  // The press on a box has toggled it already: the click is not handled again.
  if (m_lastPressOnBox) {
    event->accept();
    return;
  }
  QTreeWidget::mouseReleaseEvent(event);
}

void COptionMarketTree::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  if (item != nullptr && CheckBoxRect(item).contains(event->position().toPoint())) {
    // A second press on the box toggles it once more, as a press does.
    mousePressEvent(event);
    return;
  }
  QTreeWidget::mouseDoubleClickEvent(event);
}

void COptionMarketTree::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && currentItem() != nullptr) {
    SetCheckTree(currentItem(), !IsChecked(currentItem()), true);
    event->accept();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

}  // namespace dialogs
