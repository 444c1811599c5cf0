#include "dialogs/settings/LineColorComboBox.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QStylePainter>
#include <algorithm>

#include "foundation/GbkWidth.h"
#include "settings/PenStyles.h"

namespace dialogs {

const std::array<NamedLineColour, 16> kLineColours = {{
    {"黑色", settings::MakeColorRef(0, 0, 0)},
    {"蓝色", settings::MakeColorRef(0, 0, 255)},
    {"藏青色", settings::MakeColorRef(0, 255, 255)},
    {"绿色", settings::MakeColorRef(0, 255, 0)},
    {"粉红色", settings::MakeColorRef(255, 0, 255)},
    {"红色", settings::MakeColorRef(255, 0, 0)},
    {"黄色", settings::MakeColorRef(255, 255, 0)},
    {"白色", settings::MakeColorRef(255, 255, 255)},
    {"深蓝色", settings::MakeColorRef(0, 0, 128)},
    {"深青色", settings::MakeColorRef(0, 128, 128)},
    {"深绿色", settings::MakeColorRef(0, 128, 0)},
    {"深粉红色", settings::MakeColorRef(128, 0, 128)},
    {"深红色", settings::MakeColorRef(128, 0, 0)},
    {"褐色", settings::MakeColorRef(128, 128, 0)},
    {"灰色", settings::MakeColorRef(128, 128, 128)},
    {"亮灰色", settings::MakeColorRef(192, 192, 192)},
}};

namespace {

// Draws the entries of the drop-down list through the box.
class LineComboDelegate : public QStyledItemDelegate {
 public:
  explicit LineComboDelegate(CLineColorComboBox* box) : QStyledItemDelegate(box), m_box(box) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->fillRect(option.rect, Qt::white);
    const bool hot = (option.state & QStyle::State_Selected) != 0 || (option.state & QStyle::State_MouseOver) != 0;
    m_box->DrawItem(*painter, option.rect, index.row(), hot);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {option.rect.width() > 0 ? option.rect.width() : 60, m_box->ItemHeight()};
  }

 private:
  CLineColorComboBox* m_box;
};

}  // namespace

CLineColorComboBox::CLineColorComboBox(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new LineComboDelegate(this));
}

CLineColorComboBox::~CLineColorComboBox() = default;

int CLineColorComboBox::AddItem(const LineComboItem& item) {
  auto copy = std::make_unique<LineComboItem>(item);
  copy->text.resize(foundation::Utf8PrefixForGbkWidth(copy->text, kLineComboTextBytes));
  const LineComboItem* record = copy.get();
  m_records.push_back(std::move(copy));
  // Adding must not select: a list box with fixed entries starts without a selection.
  const int keep = currentIndex();
  addItem(QString(), QVariant::fromValue(reinterpret_cast<quintptr>(record)));
  setCurrentIndex(keep);
  return count() - 1;
}

void CLineColorComboBox::DeleteItem(int index) {
  const LineComboItem* record = ItemRecord(index);
  if (record == nullptr) return;
  removeItem(index);
  std::erase_if(m_records, [record](const auto& owned) { return owned.get() == record; });
}

void CLineColorComboBox::ResetContent() {
  clear();
  m_records.clear();
}

void CLineColorComboBox::FillWidths(int widest) {
  ResetContent();
  SetMode(kWidths);
  for (int width = 1; width <= widest; ++width) AddItem({width, {}, 0});
}

void CLineColorComboBox::FillPenStyles() {
  ResetContent();
  SetMode(kPenStyles);
  for (const int style : kPenStyleOrder) AddItem({style, {}, 0});
}

void CLineColorComboBox::FillLineColours() {
  ResetContent();
  SetMode(kColours);
  for (const NamedLineColour& colour : kLineColours) AddItem({static_cast<std::int32_t>(colour.colour), colour.label, 0});
}

int CLineColorComboBox::SelectByValue(std::int32_t value) {
  for (int i = 0; i < count(); ++i) {
    const LineComboItem* record = ItemRecord(i);
    if (record != nullptr && record->value == value) {
      setCurrentIndex(i);
      return i;
    }
  }
  setCurrentIndex(-1);
  return -1;
}

int CLineColorComboBox::SelectByData(std::uint32_t data) {
  for (int i = 0; i < count(); ++i) {
    const LineComboItem* record = ItemRecord(i);
    if (record != nullptr && record->data == data) {
      setCurrentIndex(i);
      return i;
    }
  }
  setCurrentIndex(-1);
  return -1;
}

const LineComboItem* CLineColorComboBox::ItemRecord(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return reinterpret_cast<const LineComboItem*>(itemData(index).value<quintptr>());
}

int CLineColorComboBox::ItemHeight() const {
  const QFontMetrics metrics(font());
  return metrics.height() + metrics.leading();
}

void CLineColorComboBox::DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) const {
  const LineComboItem* record = ItemRecord(index);
  if (record == nullptr) return;
  painter.save();
  painter.setBackgroundMode(Qt::TransparentMode);
  const int height = rect.height();
  const bool labelled = !record->text.empty();
  const int sample = labelled ? height - 2 : rect.width() - 2;
  switch (m_mode) {
    case kWidths: {
      const int bar = std::max(1, static_cast<int>(record->value));
      const QRect shape(rect.left() + 1, rect.top() + (height - bar) / 2, sample, bar);
      painter.fillRect(shape, Qt::black);
      break;
    }
    case kColours: {
      const QRect swatch = QRect(rect.left(), rect.top(), sample, height).adjusted(1, 1, -1, -1);
      painter.setPen(Qt::black);
      painter.setBrush(settings::ToQColor(static_cast<settings::ColorRef>(record->value)));
      painter.drawRect(swatch.adjusted(0, 0, -1, -1));
      break;
    }
    case kPenStyles: {
      QPen pen(Qt::black, 1, settings::ToQtPenStyle(record->value));
      painter.setPen(pen);
      const int middle = rect.top() + height / 2;
      painter.drawLine(rect.left() + 1, middle, rect.left() + sample, middle);
      break;
    }
    default: break;
  }
  if (labelled) {
    const QRect textRect(rect.left() + height, rect.top(), std::max(0, rect.width() - height), height);
    painter.setFont(font());
    painter.setPen(Qt::black);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(record->text));
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(settings::ToQColor(selected ? kSelectionFrameColour : settings::MakeColorRef(255, 255, 255)), 1));
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  painter.restore();
}

int CLineColorComboBox::CompareItems(const LineComboItem& a, const LineComboItem& b) {
  return a.value < b.value ? -1 : a.value > b.value ? 1 : 0;
}

void CLineColorComboBox::paintEvent(QPaintEvent* event) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  if (currentIndex() >= 0) {
    painter.fillRect(field, Qt::white);
    DrawItem(painter, field, currentIndex(), hasFocus());
  }
}

}  // namespace dialogs
