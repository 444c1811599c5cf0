#include "controls/TabCtrl.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionTabWidgetFrame>
#include <QtWidgets/QStylePainter>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/DialogTip.h"

namespace controls {
namespace {

struct TabData {
  int image = -1;
  std::intptr_t param = 0;
  bool highlighted = false;
};

TabData DataOf(const QTabBar* strip, int index) {
  const QVariant value = strip->tabData(index);
  TabData data;
  if (value.canConvert<QVariantList>()) {
    const QVariantList list = value.toList();
    if (list.size() == 3) {
      data.image = list[0].toInt();
      data.param = static_cast<std::intptr_t>(list[1].toLongLong());
      data.highlighted = list[2].toBool();
    }
  }
  return data;
}

void SetDataOf(QTabBar* strip, int index, const TabData& data) {
  strip->setTabData(index, QVariantList{data.image, static_cast<qlonglong>(data.param), data.highlighted});
}

}  // namespace

CTabCtrl::CTabCtrl(QWidget* parent) : QWidget(parent) {
  m_strip = new QTabBar(this);
  m_strip->setDrawBase(false);
  m_strip->setUsesScrollButtons(true);
  m_strip->setExpanding(false);
  m_strip->installEventFilter(this);
  connect(m_strip, &QTabBar::currentChanged, this, [this](int index) { Q_EMIT selectionChanged(index); });
  for (QToolButton* arrow : m_strip->findChildren<QToolButton*>()) {
    arrow->installEventFilter(this);
    connect(arrow, &QToolButton::clicked, this, [this] { HandleArrowScroll(); });
  }
  LayoutStrip();
}

CTabCtrl::~CTabCtrl() = default;

bool CTabCtrl::Create(std::uint32_t style, const QRect& rect, QWidget* parent, int id) {
  return CreateControlWindow(this, style, rect, parent, id, [this] { return OnCreate(); });
}

int CTabCtrl::OnCreate() { return 0; }

int CTabCtrl::InsertItem(int index, const std::string& text, int image, std::intptr_t param) {
  const QSignalBlocker quiet(m_strip);
  const int at = m_strip->insertTab(index, QString::fromStdString(text));
  SetDataOf(m_strip, at, TabData{image, param, false});
  if (!OwnerDraws() && image >= 0 && image < static_cast<int>(m_images.size())) {
    m_strip->setTabIcon(at, QIcon(m_images[static_cast<std::size_t>(image)]));
  }
  // The strip's height follows its tabs at once: the display area below it is measured before
  // the control is first shown (a property sheet places its pages then).
  LayoutStrip();
  update();
  return at;
}

bool CTabCtrl::DeleteItem(int index) {
  if (index < 0 || index >= m_strip->count()) return false;
  const QSignalBlocker quiet(m_strip);
  m_strip->removeTab(index);
  LayoutStrip();
  update();
  return true;
}

void CTabCtrl::DeleteAllItems() {
  const QSignalBlocker quiet(m_strip);
  while (m_strip->count() > 0) m_strip->removeTab(0);
  LayoutStrip();
  update();
}

int CTabCtrl::GetItemCount() const { return m_strip->count(); }

int CTabCtrl::GetCurSel() const { return m_strip->currentIndex(); }

int CTabCtrl::SetCurSel(int index) {
  if (index < 0 || index >= m_strip->count()) return -1;
  const int previous = m_strip->currentIndex();
  const QSignalBlocker quiet(m_strip);
  m_strip->setCurrentIndex(index);
  update();
  return previous;
}

bool CTabCtrl::GetItem(int index, TabItem& item, int maxText) const {
  if (index < 0 || index >= m_strip->count()) return false;
  const TabData data = DataOf(m_strip, index);
  item.text = m_strip->tabText(index).left(maxText).toStdString();
  item.image = data.image;
  item.param = data.param;
  item.state = (index == m_strip->currentIndex() ? tab_state::kButtonPressed : 0u) |
               (data.highlighted ? tab_state::kHighlighted : 0u);
  return true;
}

bool CTabCtrl::SetItemText(int index, const std::string& text) {
  if (index < 0 || index >= m_strip->count()) return false;
  m_strip->setTabText(index, QString::fromStdString(text));
  update();
  return true;
}

bool CTabCtrl::SetItemImage(int index, int image) {
  if (index < 0 || index >= m_strip->count()) return false;
  TabData data = DataOf(m_strip, index);
  data.image = image;
  SetDataOf(m_strip, index, data);
  update();
  return true;
}

bool CTabCtrl::ItemRect(int index, QRect& rect) const {
  if (index < 0 || index >= m_strip->count()) return false;
  rect = m_strip->tabRect(index).translated(m_strip->pos());
  return true;
}

int CTabCtrl::TabAt(QPoint point) const { return m_strip->tabAt(point - m_strip->pos()); }

bool CTabCtrl::SetHighlight(int index, bool highlight) {
  if (index < 0 || index >= m_strip->count()) return false;
  TabData data = DataOf(m_strip, index);
  data.highlighted = highlight;
  SetDataOf(m_strip, index, data);
  update();
  return true;
}

void CTabCtrl::SetImageList(std::vector<QPixmap> images) {
  m_images = std::move(images);
  update();
}

QRect CTabCtrl::DisplayRect() const {
  const int top = m_strip->geometry().bottom() + 1;
  return QRect(0, top, width(), std::max(0, height() - top)).adjusted(2, 2, -2, -2);
}

std::uint32_t CTabCtrl::Style() const { return ItemStyleOf(this); }

void CTabCtrl::ModifyStyle(std::uint32_t remove, std::uint32_t add) {
  SetItemStyle(this, (Style() & ~remove) | add);
  update();
}

bool CTabCtrl::OwnerDraws() const { return (Style() & item_style::kOwnerDrawFixed) != 0; }

QToolButton* CTabCtrl::ArrowLeft() const {
  auto* arrow = m_strip->findChild<QToolButton*>(QStringLiteral("ScrollLeftButton"));
  return arrow != nullptr && arrow->isVisible() ? arrow : nullptr;
}

QToolButton* CTabCtrl::ArrowRight() const {
  auto* arrow = m_strip->findChild<QToolButton*>(QStringLiteral("ScrollRightButton"));
  return arrow != nullptr && arrow->isVisible() ? arrow : nullptr;
}

void CTabCtrl::LayoutStrip() {
  const int stripHeight = std::min(height(), m_strip->sizeHint().height());
  m_strip->setGeometry(0, 0, width(), stripHeight);
}

void CTabCtrl::PaintDefault(QPainter& painter) {
  // The default painting covers the whole control, as the desktop's tab control does: the strip
  // right of the tabs shows the control's face, not what was erased under it.
  painter.fillRect(rect(), palette().color(QPalette::Button));
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  frame.rect = DisplayRect().adjusted(-2, -2, 2, 2);
  frame.shape = QTabBar::RoundedNorth;
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

void CTabCtrl::HandlePaint(QPainter& painter) { PaintDefault(painter); }
void CTabCtrl::HandleSize(int, int) {}
bool CTabCtrl::HandleStripMouse(QEvent*) { return false; }
void CTabCtrl::HandleArrowsPlaced() {}
void CTabCtrl::HandleArrowScroll() {}

void CTabCtrl::MoveArrows(const QRect& leftArrow, const QRect& rightArrow) {
  QToolButton* left = ArrowLeft();
  QToolButton* right = ArrowRight();
  m_movingArrows = true;
  if (left != nullptr) left->setGeometry(leftArrow);
  if (right != nullptr) right->setGeometry(rightArrow);
  m_movingArrows = false;
  update();
}

void CTabCtrl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  HandlePaint(painter);
}

void CTabCtrl::resizeEvent(QResizeEvent*) {
  LayoutStrip();
  HandleSize(width(), height());
}

bool CTabCtrl::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_strip) {
    // One of the strip's arrows: placed by the strip whenever it lays its tabs out.
    const QEvent::Type type = event->type();
    if (!m_movingArrows && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)) {
      HandleArrowsPlaced();
    }
    return false;
  }
  switch (event->type()) {
    case QEvent::Paint:
      // The owner-drawn control paints the tabs itself, under the strip.
      return OwnerDraws();
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
      return HandleStripMouse(event);
    default:
      return false;
  }
}

}  // namespace controls
