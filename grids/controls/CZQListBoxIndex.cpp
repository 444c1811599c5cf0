#include "grids/controls/CZQListBoxIndex.h"

#include <QtCore/QPointer>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionFocusRect>

#include "grids/controls/COrvCoolTab.h"
#include "grids/controls/CoolTabHosts.h"
#include "platform/Window.h"
#include "settings/CColorItem.h"
#include "settings/CFontItem.h"
#include "settings/CSysConfig.h"

namespace grids {

const platform::CRuntimeClass CZQListBoxIndex::kRuntimeClass =
    platform::MakeRuntimeClass<CZQListBoxIndex>("CZQListBoxIndex", &platform::CObject::kRuntimeClass);

namespace {

[[maybe_unused]] const bool kListBoxIndexRegistered = platform::RegisterRuntimeClass(&CZQListBoxIndex::kRuntimeClass);

constexpr int kListInfoBackColour = 83;  // "资讯背景颜色"
constexpr int kListInfoTextColour = 84;  // "资讯前景颜色"
constexpr int kListSelectedBack = 89;    // "加亮背景颜色"
constexpr int kListInfoFont = 2009;      // "资讯浏览"
// The text starts this far right of the row's left edge.
constexpr int kListTextIndent = 2;
// Where a row keeps the address of its record copy.
constexpr int kListRecordRole = Qt::UserRole + 1;

QColor ListBoxColour(int id, QColor fallback) {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr ? config->Color(id).GetQColor() : fallback;
}

QFont ListBoxFont(const QFont& fallback) {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr ? config->Font(kListInfoFont).GetFont() : fallback;
}

// The longest prefix of at most `bytes` bytes that does not cut a UTF-8 character.
std::string ListRowText(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return std::string(text.substr(0, text.find('\0')));
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  const std::string_view kept = text.substr(0, end);
  return std::string(kept.substr(0, kept.find('\0')));
}

}  // namespace

CZQListBoxIndex::CZQListBoxIndex(QWidget* parent) : QListWidget(parent) {
  setObjectName(QString::number(kCoolTabListBoxId));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setUniformItemSizes(true);
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  ApplyColours();
}

CZQListBoxIndex::~CZQListBoxIndex() { FreeItems(); }

void CZQListBoxIndex::ApplyColours() {
  QPalette shades = palette();
  const QColor back = ListBoxColour(kListInfoBackColour, Qt::black);
  shades.setColor(QPalette::Base, back);
  shades.setColor(QPalette::Window, back);
  shades.setColor(QPalette::Text, ListBoxColour(kListInfoTextColour, Qt::yellow));
  setPalette(shades);
  viewport()->setAutoFillBackground(true);
  setFont(ListBoxFont(font()));
}

int CZQListBoxIndex::AddItem(std::string_view text, std::uintptr_t data) {
  auto record = std::make_unique<ListRowRecord>();
  record->text = ListRowText(text, kListRowRecordBytes - 1);
  record->data = data;
  auto* row = new QListWidgetItem(QString::fromStdString(record->text));
  row->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
  // The copy is the row's own: rows taken out before FreeItems leave the others' copies in place.
  row->setData(kListRecordRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(record.get())));
  row->setSizeHint(QSize(0, MeasureItem()));
  m_rows.push_back(std::move(record));
  addItem(row);
  return count() - 1;
}

void CZQListBoxIndex::FreeItems() {
  clear();
  while (!m_rows.empty()) m_rows.pop_back();
}

const ListRowRecord* CZQListBoxIndex::RowRecord(int row) const {
  const QListWidgetItem* shown = row >= 0 && row < count() ? item(row) : nullptr;
  if (shown == nullptr) return nullptr;
  return reinterpret_cast<const ListRowRecord*>(shown->data(kListRecordRole).value<quintptr>());
}

int CZQListBoxIndex::MeasureItem() const {
  const QFontMetrics metrics(ListBoxFont(font()));
  return metrics.height() + 4 * metrics.leading();
}

void CZQListBoxIndex::DrawItem(QPainter& painter, int row, const QRect& rect, bool selected) const {
  const ListRowRecord* record = RowRecord(row);
  if (record == nullptr) return;
  painter.save();
  if (selected) painter.fillRect(rect, ListBoxColour(kListSelectedBack, Qt::black));
  if (!record->text.empty()) {
    painter.setFont(ListBoxFont(font()));
    painter.setPen(selected ? QColor(Qt::white) : ListBoxColour(kListInfoTextColour, Qt::yellow));
    const QRect text = rect.adjusted(kListTextIndent, 0, 0, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::fromStdString(record->text));
  }
  if (selected) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect;
    focus.backgroundColor = ListBoxColour(kListSelectedBack, Qt::black);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
  painter.restore();
}

void CZQListBoxIndex::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect dirty = event->rect();
  painter.fillRect(dirty, ListBoxColour(kListInfoBackColour, Qt::black));
  // Without rows the list shows nothing but its background.
  if (m_rows.empty() || count() == 0) return;
  for (int row = 0; row < count(); ++row) {
    const QRect rect = visualItemRect(item(row));
    if (!rect.intersects(dirty)) continue;
    DrawItem(painter, row, rect, item(row)->isSelected());
  }
}

void CZQListBoxIndex::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool closing = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
  // With a row chosen, Enter and Esc stay here: they neither close the page's dialog nor reach it.
  if (closing && currentRow() >= 0 && currentItem() != nullptr && currentItem()->isSelected()) {
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void CZQListBoxIndex::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  ActivateRow(currentRow());
}

void CZQListBoxIndex::ActivateRow(int row) {
  QWidget* strip = parentWidget();
  auto* receiver = strip != nullptr ? dynamic_cast<platform::Window*>(strip->parentWidget()) : nullptr;
  if (receiver == nullptr) return;
  CoolTabNotify notify{cool_tab::kNotifySelected, qobject_cast<COrvCoolTab*>(strip)};
  const QPointer<CZQListBoxIndex> alive(this);
  platform::SendMessage(receiver->Handle(), CoolTabChangeMessage(), static_cast<platform::WParam>(row),
                        reinterpret_cast<platform::LParam>(&notify));
  // The receiver may have closed the page (and this list with it).
  if (alive == nullptr) return;
  // The nearest information page folds the list away so that its other panes take the room.
  const InfoTabListFolder& fold = InfoTabListFolderSlot();
  if (!fold) return;
  for (QWidget* window = parentWidget(); window != nullptr; window = window->parentWidget()) {
    if (fold(*window)) return;
  }
}

}  // namespace grids
