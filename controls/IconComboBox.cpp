#include "controls/IconComboBox.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QStylePainter>

namespace controls {
namespace {

// Item roles that hold the record.
constexpr int kHasRecordRole = Qt::UserRole + 100;
constexpr int kColourRole = Qt::UserRole + 101;
constexpr int kImageRole = Qt::UserRole + 102;
constexpr int kColumnsRole = Qt::UserRole + 103;
constexpr int kBoldRole = Qt::UserRole + 104;
constexpr int kValueRole = Qt::UserRole + 105;

class IconComboDelegate : public QStyledItemDelegate {
 public:
  explicit IconComboDelegate(CIconComboBox* combo) : QStyledItemDelegate(combo), m_combo(combo) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    m_combo->DrawItem(*painter, option.rect, index.row(), (option.state & QStyle::State_Selected) != 0);
  }

 private:
  CIconComboBox* m_combo;
};

}  // namespace

CIconComboBox::CIconComboBox(QWidget* parent)
    : QComboBox(parent), m_columnWidths(kDefaultColumns, kDefaultColumnWidth) {
  setItemDelegate(new IconComboDelegate(this));
}

std::optional<IconComboItem> CIconComboBox::RecordOf(int item) const {
  if (item < 0 || item >= count() || !itemData(item, kHasRecordRole).toBool()) return std::nullopt;
  IconComboItem record;
  record.textColour = itemData(item, kColourRole).toUInt();
  record.image = itemData(item, kImageRole).toInt();
  const QVariantMap columns = itemData(item, kColumnsRole).toMap();
  for (auto it = columns.begin(); it != columns.end(); ++it) record.columnTexts[it.key().toInt()] = it.value().toString();
  record.bold = itemData(item, kBoldRole).toBool();
  record.value = itemData(item, kValueRole).toUInt();
  return record;
}

void CIconComboBox::SetItemRecord(int item, const IconComboItem& record) {
  if (item < 0 || item >= count()) return;
  QVariantMap columns;
  for (const auto& [column, text] : record.columnTexts) columns.insert(QString::number(column), text);
  setItemData(item, true, kHasRecordRole);
  setItemData(item, record.textColour, kColourRole);
  setItemData(item, record.image, kImageRole);
  setItemData(item, columns, kColumnsRole);
  setItemData(item, record.bold, kBoldRole);
  setItemData(item, record.value, kValueRole);
}

std::optional<IconComboItem> CIconComboBox::GetItemRecord(int item) {
  if (item < 0 || item >= count()) return std::nullopt;
  if (!itemData(item, kHasRecordRole).toBool()) SetItemRecord(item, IconComboItem{});
  return RecordOf(item);
}

void CIconComboBox::SetColumnText(int item, int column, const QString& text) {
  std::optional<IconComboItem> record = GetItemRecord(item);
  if (!record) return;
  record->columnTexts[column] = text;
  SetItemRecord(item, *record);
}

QString CIconComboBox::GetColumnText(int item, int column) const {
  if (column == 0) return item >= 0 && item < count() ? itemText(item) : QString();
  const std::optional<IconComboItem> record = RecordOf(item);
  if (!record) return {};
  const auto it = record->columnTexts.find(column);
  return it == record->columnTexts.end() ? QString() : it->second;
}

int CIconComboBox::SetColumnWidth(int column, int width) {
  if (column < 0) return 0;
  if (column >= ColumnCount()) return ColumnCount();
  m_columnWidths[static_cast<std::size_t>(column)] = width;
  update();
  return width;
}

void CIconComboBox::SetColumnCount(int count) {
  m_columnWidths.resize(static_cast<std::size_t>(std::max(count, 0)), kDefaultColumnWidth);
  update();
}

void CIconComboBox::SetItemValue(int item, std::uint32_t value) {
  std::optional<IconComboItem> record = GetItemRecord(item);
  if (!record) return;
  record->value = value;
  SetItemRecord(item, *record);
}

std::uint32_t CIconComboBox::GetItemValue(int item) const {
  const std::optional<IconComboItem> record = RecordOf(item);
  return record ? record->value : 0;
}

void CIconComboBox::SetImageList(const std::vector<QIcon>& images, QSize imageSize) {
  m_images = images;
  m_imageSize = imageSize;
  update();
}

void CIconComboBox::DrawItem(QPainter& painter, const QRect& itemRect, int item, bool selected) const {
  if (count() == 0 || item < 0 || item >= count()) return;
  const std::optional<IconComboItem> record = RecordOf(item);
  const QString text = itemText(item);
  painter.save();
  ColorRef textColour = GetSysColor(SysColor::ButtonText);
  if (selected) {
    textColour = GetSysColor(SysColor::HighlightText);
    painter.fillRect(itemRect, ToQColor(GetSysColor(SysColor::Highlight)));
  } else {
    painter.fillRect(itemRect, ToQColor(GetSysColor(SysColor::Window)));
  }
  QRect rect = itemRect.adjusted(1, 0, -1, 0);
  const bool hasImages = m_showIcons && !m_images.empty();
  if (hasImages && record && record->image >= 0 && record->image < static_cast<int>(m_images.size())) {
    painter.drawPixmap(rect.topLeft(), m_images[static_cast<std::size_t>(record->image)].pixmap(m_imageSize));
  }
  // Every item leaves the room of a picture when the box has pictures, so the texts line up.
  if (hasImages) rect.setLeft(rect.left() + m_imageSize.width());
  std::optional<CBoldFontSelector> bold;
  if (record && record->bold) bold.emplace(painter, true);
  if (record) {
    if (!selected || record->textColour != 0) textColour = record->textColour;
  }
  painter.setPen(ToQColor(textColour));
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  if (ColumnCount() < 2) {
    painter.drawText(rect, flags, text);
  } else {
    int x = 0;
    for (int i = 0; i < ColumnCount(); ++i) {
      const int width = m_columnWidths[static_cast<std::size_t>(i)];
      const bool last = i == ColumnCount() - 1;
      if (!last) {
        painter.fillRect(QRect(rect.left() + x + width, rect.top(), 1, rect.height()), QColor(192, 192, 192));
      }
      const int cellLeft = rect.left() + x + 1;
      const int cellRight = last ? rect.left() + rect.width() : rect.left() + x + width;
      const QRect cell(cellLeft, rect.top(), cellRight - cellLeft, rect.height());
      const QString cellText = i == 0 ? text : GetColumnText(item, i);
      if (!cellText.isEmpty()) painter.drawText(cell, flags, cellText);
      x += width;
    }
  }
  bold.reset();
  painter.restore();
}

void CIconComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  DrawItem(painter, field, currentIndex(), hasFocus());
}

}  // namespace controls
