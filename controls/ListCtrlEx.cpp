#include "controls/ListCtrlEx.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyledItemDelegate>

#include "controls/ListKitItem.h"

namespace controls {

const platform::CRuntimeClass CListCtrlEx::kRuntimeClass =
    platform::MakeRuntimeClass<CListCtrlEx>("CListCtrlEx", &platform::CObject::kRuntimeClass);
const platform::CRuntimeClass CListViewEx::kRuntimeClass =
    platform::MakeRuntimeClass<CListViewEx>("CListViewEx", &platform::CObject::kRuntimeClass);

namespace {

[[maybe_unused]] const bool kListExRegistered = platform::RegisterRuntimeClass(&CListCtrlEx::kRuntimeClass) &&
                                                platform::RegisterRuntimeClass(&CListViewEx::kRuntimeClass);

// Gives an owner-drawn list the row height of its font.
class RowHeightDelegate : public QStyledItemDelegate {
 public:
  RowHeightDelegate(const CListCtrlEx* list, const int* height) : QStyledItemDelegate(const_cast<CListCtrlEx*>(list)), m_list(list), m_height(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (m_list->OwnerDraws() && *m_height > 0) size.setHeight(*m_height);
    return size;
  }

 private:
  const CListCtrlEx* m_list;
  const int* m_height;
};

bool LineOrPageAction(int action) {
  return action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderSingleStepSub ||
         action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderPageStepSub;
}

}  // namespace

CListCtrlEx::CListCtrlEx(QWidget* parent) : CListCtrlEx(parent, false) {}

CListCtrlEx::CListCtrlEx(QWidget* parent, bool asView)
    : CListCtrl(parent), m_kit(std::make_unique<CListCtrlImpl>(this)), m_asView(asView) {
  Wire();
}

CListCtrlEx::~CListCtrlEx() {
  // The rows and their records go before the window does.
  m_kit->DeleteAllItems();
}

void CListCtrlEx::Wire() {
  setItemDelegate(new RowHeightDelegate(this, &m_rowHeight));
  FollowFont();
  QHeaderView* head = header();
  head->setSectionsClickable(true);
  head->setStretchLastSection(false);
  head->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(head, &QHeaderView::sectionClicked, this, [this](int displayed) {
    const int column = m_kit->OnColumnClick(displayed);
    if (column >= 0) Q_EMIT columnClicked(column);
  });
  connect(head, &QHeaderView::sectionMoved, this,
          [this](int displayed, int, int newOrder) { m_kit->OnHeaderDragged(displayed, newOrder); });
  connect(head, &QHeaderView::sectionHandleDoubleClicked, this, [this](int displayed) { m_kit->OnDividerDoubleClick(displayed); });
  connect(head, &QHeaderView::sectionResized, this, [this] {
    if (m_kit->SortColumnTinted()) viewport()->update();
  });
  connect(head, &QHeaderView::customContextMenuRequested, this,
          [this](const QPoint& at) { m_kit->TrackHeaderMenu(header()->mapToGlobal(at)); });
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int action) { m_lastScrollAction = action; });
}

bool CListCtrlEx::AttachScrollCover() {
  if (m_cover.HasWindow() || parentWidget() == nullptr) return false;
  return m_cover.Attach(this, 1);
}

int CListCtrlEx::InsertColumn(int column, const std::string& heading, int width, int format) {
  ListColumn record;
  record.mask = lvcf::kFormat | lvcf::kWidth | lvcf::kText;
  record.format = format;
  record.width = width;
  record.text = heading;
  return m_kit->InsertColumn(column, record);
}

int CListCtrlEx::InsertItem(int row, const std::string& text, int image) {
  ListItem record;
  record.mask = lvif::kText | (image >= 0 ? lvif::kImage : 0);
  record.item = row;
  record.text.text = text;
  record.image = image;
  return m_kit->InsertItem(record);
}

bool CListCtrlEx::SetItemText(int row, int column, const std::string& text) {
  return m_kit->SetItemText(row, column, ListText{text, false});
}

bool CListCtrlEx::SetItemData(int row, std::intptr_t data) {
  ListItem record;
  record.mask = lvif::kParam;
  record.item = row;
  record.param = data;
  return m_kit->SetItem(record);
}

std::intptr_t CListCtrlEx::GetItemData(int row) const {
  const ListItemRecord* record = m_kit->Record(row);
  return record != nullptr ? record->userData : 0;
}

void CListCtrlEx::ModifyStyle(std::uint32_t remove, std::uint32_t add) {
  CListCtrl::ModifyStyle(remove, add);
  m_kit->HeaderStyleChanged();
}

void CListCtrlEx::SetBackColour(const QColor& colour) {
  QPalette colours = palette();
  colours.setColor(QPalette::Base, colour);
  setPalette(colours);
  m_kit->BackgroundChanged();
}

void CListCtrlEx::SetTextColour(const QColor& colour) {
  QPalette colours = palette();
  colours.setColor(QPalette::Text, colour);
  setPalette(colours);
  viewport()->update();
}

void CListCtrlEx::FollowFont() {
  if (m_asView) return;
  const QFont& current = font();
  // A font given by its character height in pixels gets rows of twice that height.
  m_rowHeight = current.pixelSize() > 0 ? 2 * current.pixelSize() : QFontMetrics(current).height();
  scheduleDelayedItemsLayout();
}

void CListCtrlEx::DrawItem(QPainter& painter, int row, const QRect& rect, std::uint32_t state) {
  m_kit->DrawItem(painter, row, rect, state);
  if (!m_asView) m_cover.Reposition();
}

void CListCtrlEx::OnItemStateChanged(int row, std::uint32_t oldState, std::uint32_t newState) {
  CListCtrl::OnItemStateChanged(row, oldState, newState);
  if (!m_asView && m_kit->EventSink() != nullptr) m_kit->EventSink()->OnListChildNotify(kListItemChangedNotice, row, 0);
}

bool CListCtrlEx::event(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) m_kit->BackgroundChanged();
  return CListCtrl::event(event);
}

void CListCtrlEx::changeEvent(QEvent* event) {
  CListCtrl::changeEvent(event);
  if (event->type() == QEvent::FontChange) FollowFont();
}

void CListCtrlEx::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && m_kit->OnButtonDown(event->position().toPoint())) {
    event->accept();
    return;
  }
  CListCtrl::mousePressEvent(event);
  m_kit->TrackHot(event->position().toPoint());
}

void CListCtrlEx::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && m_kit->OnButtonDown(event->position().toPoint())) {
    event->accept();
  } else {
    CListCtrl::mouseDoubleClickEvent(event);
  }
  if (!OwnerDraws() || m_kit->EventSink() == nullptr) return;
  const QPoint at = event->position().toPoint();
  m_kit->EventSink()->OnListDblClk(this, at.x(), at.y(), HitTest(at));
}

void CListCtrlEx::mouseMoveEvent(QMouseEvent* event) {
  CListCtrl::mouseMoveEvent(event);
  const QPoint at = event->position().toPoint();
  m_kit->TrackHot(at);
  if (m_kit->EventSink() != nullptr) m_kit->EventSink()->OnListMouseMove(this, at.x(), at.y());
}

void CListCtrlEx::keyPressEvent(QKeyEvent* event) {
  const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
  const bool keypad = (event->modifiers() & Qt::KeypadModifier) != 0;
  if (m_kit->OnKeyDown(event->key(), control, keypad)) {
    event->accept();
    return;
  }
  CListCtrl::keyPressEvent(event);
}

void CListCtrlEx::keyReleaseEvent(QKeyEvent* event) {
  m_kit->OnKeyUp(event->key());
  CListCtrl::keyReleaseEvent(event);
}

void CListCtrlEx::focusInEvent(QFocusEvent* event) {
  CListCtrl::focusInEvent(event);
  viewport()->update();
}

void CListCtrlEx::focusOutEvent(QFocusEvent* event) {
  CListCtrl::focusOutEvent(event);
  viewport()->update();
}

void CListCtrlEx::contextMenuEvent(QContextMenuEvent* event) {
  if (m_kit->EventSink() != nullptr) m_kit->EventSink()->OnListContextMenu(this, event->globalPos());
}

void CListCtrlEx::paintEvent(QPaintEvent* event) {
  const QRect band = m_kit->TintBand().intersected(event->rect());
  if (!band.isEmpty()) {
    QPainter painter(viewport());
    painter.fillRect(band, m_kit->TintColour());
  }
  CListCtrl::paintEvent(event);
}

void CListCtrlEx::scrollContentsBy(int dx, int dy) {
  CListCtrl::scrollContentsBy(dx, dy);
  if (dy != 0 && !m_asView && LineOrPageAction(m_lastScrollAction)) {
    viewport()->update();
    ++m_fullScrollRepaints;
  }
  if (dx != 0 && m_kit->SortColumnTinted()) viewport()->update();
  m_lastScrollAction = 0;
}

CListViewEx::CListViewEx(QWidget* parent) : CListCtrlEx(parent, true) {}

CListViewEx::~CListViewEx() = default;

}  // namespace controls
