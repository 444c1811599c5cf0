#include "controls/DataTip.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollBar>
#include <algorithm>

#include "controls/OrvButton.h"
#include "controls/Resources.h"
#include "foundation/MapObjects.h"

namespace controls {
namespace {

constexpr int kBodyEditId = 10001;
constexpr int kButtonSide = 14;
constexpr int kSlack = 10;

// Shared by every tip.
struct SharedTipState {
  int tipCount = 0;
  QPointer<CZQDataTip> shown;
  std::optional<ColorRef> bodyBackground, bodyText, titleBackground, titleText;
  QSize textCell{16, 16};
};

SharedTipState& Shared() {
  static SharedTipState state;
  return state;
}

QRect GlobalClientRect(const QWidget* widget) {
  return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

}  // namespace

platform::MessageId OpenDataTipMessage() {
  static const platform::MessageId id = [] {
    // Registered with it, though no window sends or handles them.
    for (const char* name : {"DataTip Explorer", "DataTip Pre", "DataTip Next", "DataTip Close"}) {
      platform::RegisterMessage(name);
    }
    return platform::RegisterMessage("Open DataTip");
  }();
  return id;
}

// Watches keys and clicks of the whole program while tips exist, as the tip hides on them.
class DataTipWatcher : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    CZQDataTip* tip = Shared().shown;
    if (tip == nullptr || tip->IsDestroyed() || !tip->isVisible()) return false;
    switch (event->type()) {
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_F1 && key != Qt::Key_Shift) tip->Hide();
        return false;
      }
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        break;
      default:
        return false;
    }
    if (tip->Flags() & (tip_flag::kPinned | tip_flag::kShowAtOnce)) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint point = mouse->globalPosition().toPoint();
    if (event->type() == QEvent::MouseMove) {
      if (!tip->LeaveZone().contains(point) && !tip->IsHidePending()) {
        tip->SetTimer(CZQDataTip::kHideTimer, CZQDataTip::kHideDelayMs);
      }
      return false;
    }
    if (!tip->frameGeometry().contains(point)) tip->Hide();
    return false;
  }
};

namespace {

DataTipWatcher*& Watcher() {
  static DataTipWatcher* watcher = nullptr;
  return watcher;
}

}  // namespace

CZQDataTip::CZQDataTip()
    : platform::Window(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                    Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("CZQDataTip"));
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  OpenDataTipMessage();
  if (Shared().tipCount++ == 0 && QCoreApplication::instance() != nullptr) {
    Watcher() = new DataTipWatcher;
    QCoreApplication::instance()->installEventFilter(Watcher());
  }
  m_titleFont = QFont(QStringLiteral("Arial"));
  m_titleFont.setPixelSize(12);
  m_titleFont.setBold(true);
  m_bodyFont = QFont(QStringLiteral("Arial"));
  m_bodyFont.setPixelSize(12);
}

CZQDataTip::~CZQDataTip() {
  DestroyButtons();
  if (--Shared().tipCount == 0 && Watcher() != nullptr) {
    delete Watcher();
    Watcher() = nullptr;
  }
}

CZQDataTip* CZQDataTip::ShownTip() { return Shared().shown; }

void CZQDataTip::ResetSharedStyle() {
  SharedTipState& shared = Shared();
  shared.bodyBackground.reset();
  shared.bodyText.reset();
  shared.titleBackground.reset();
  shared.titleText.reset();
}

bool CZQDataTip::Create(QWidget* placement, std::uint32_t flags) {
  m_placement = placement;
  m_flags = flags;
  m_width = kMinWidth;
  m_height = 0;
  resize(kMinWidth, 0);
  m_edit = new QPlainTextEdit(this);
  m_edit->setObjectName(QString::number(kBodyEditId));
  m_edit->setReadOnly(true);
  m_edit->setFrameStyle(QFrame::NoFrame);
  m_edit->setFont(m_bodyFont);
  m_edit->setFocusPolicy(Qt::NoFocus);
  m_edit->viewport()->setCursor(Qt::ArrowCursor);
  m_edit->viewport()->installEventFilter(this);
  QPalette palette = m_edit->palette();
  palette.setColor(QPalette::Base, ToQColor(GetBkColor()));
  palette.setColor(QPalette::Text, ToQColor(GetTextColor()));
  m_edit->setPalette(palette);
  Shared().textCell = QSize(QFontMetrics(m_bodyFont).horizontalAdvance(QLatin1Char('A')),
                            QFontMetrics(m_bodyFont).height());
  GetButton(kPinButton);
  GetButton(kCloseButton);
  m_created = true;
  return m_created;
}

ColorRef CZQDataTip::GetBkColor() const {
  return Shared().bodyBackground.value_or(GetSysColor(SysColor::InfoBackground));
}
ColorRef CZQDataTip::GetTextColor() const { return Shared().bodyText.value_or(GetSysColor(SysColor::InfoText)); }
ColorRef CZQDataTip::GetTitleBkColor() const {
  return Shared().titleBackground.value_or(GetSysColor(SysColor::InfoBackground));
}
ColorRef CZQDataTip::GetTitleTextColor() const {
  return Shared().titleText.value_or(GetSysColor(SysColor::InfoText));
}

void CZQDataTip::SetStyle(const QFont* bodyFont, const QFont* titleFont, const ColorRef* bodyBackground,
                          const ColorRef* bodyText, const ColorRef* titleBackground, const ColorRef* titleText) {
  SharedTipState& shared = Shared();
  if (bodyBackground) shared.bodyBackground = *bodyBackground;
  if (bodyText) shared.bodyText = *bodyText;
  if (titleBackground) shared.titleBackground = *titleBackground;
  if (titleText) shared.titleText = *titleText;
  if (titleFont) m_titleFont = *titleFont;
  if (bodyFont) {
    m_bodyFont = *bodyFont;
    setFont(m_bodyFont);
    if (m_edit) m_edit->setFont(m_bodyFont);
    const QFontMetrics metrics(m_bodyFont);
    shared.textCell = QSize(metrics.horizontalAdvance(QLatin1Char('A')), metrics.height());
  }
  if (m_edit) {
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, ToQColor(GetBkColor()));
    palette.setColor(QPalette::Text, ToQColor(GetTextColor()));
    m_edit->setPalette(palette);
  }
  update();
}

COrvButton* CZQDataTip::GetButton(std::uint32_t id) {
  const auto it = m_buttons.find(id);
  if (it != m_buttons.end()) return it->second;
  if (id != kPinButton && id != kCloseButton) return nullptr;
  auto* button = new COrvButton(this);
  button->setObjectName(QString::number(id));
  if (id == kPinButton) {
    button->setGeometry(0, 0, kButtonSide, kButtonSide);
    button->LoadBitmaps(kBitmapPinLying, 0);
    button->SetTooltipText(QStringLiteral("打开总是显示锁定"));
  } else {
    button->setGeometry(width() - kButtonSide, 0, kButtonSide, kButtonSide);
    button->LoadBitmaps(kBitmapTipClose, 0);
    button->SetTooltipText(QStringLiteral("关闭提示"));
  }
  connect(button, &QPushButton::clicked, this, [this, id] { OnButton(id); });
  button->show();
  m_buttons.emplace(id, button);
  return button;
}

void CZQDataTip::DestroyButtons() {
  foundation::DeleteMapObjects(m_buttons);
}

void CZQDataTip::ApplyPinLook() {
  COrvButton* pin = GetButton(kPinButton);
  if (pin == nullptr) return;
  const bool pinned = IsPinned();
  pin->LoadBitmaps(pinned ? kBitmapPinPushed : kBitmapPinLying, 0);
  pin->SetTooltipText(pinned ? QStringLiteral("取消总是显示锁定") : QStringLiteral("打开总是显示锁定"));
  pin->update();
}

void CZQDataTip::OnButton(std::uint32_t id) {
  if (id == kPinButton) {
    m_flags ^= tip_flag::kPinned;
    ApplyPinLook();
  } else if (id == kCloseButton) {
    m_flags &= ~tip_flag::kPinned;
    ApplyPinLook();
    Hide();
  }
}

bool CZQDataTip::BodyScrolls() const {
  return m_edit != nullptr && m_edit->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
}

QRect CZQDataTip::ScreenBounds() const {
  const QScreen* screen = QGuiApplication::screenAt(m_anchor);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QRect CZQDataTip::PlacementBounds() const {
  const QRect screen = ScreenBounds();
  if (!m_placement) return screen;
  const QRect placement = GlobalClientRect(m_placement);
  const QRect both = placement.intersected(screen);
  return both.isEmpty() ? screen : both;
}

void CZQDataTip::LayoutBody() {
  QString body = QString::fromStdString(m_body);
  body.remove(QLatin1Char('\n'));
  const QStringList lines = body.split(QLatin1Char('\r'));
  QString longest;
  for (const QString& line : lines) {
    if (line.size() > longest.size()) longest = line;
  }
  const int halfDesktop = ScreenBounds().width() / 2;
  m_width = std::min(std::max(QFontMetrics(m_bodyFont).horizontalAdvance(longest) + 16, kMinWidth),
                     std::max(halfDesktop, kMinWidth));
  int count = static_cast<int>(lines.size());
  if (m_edit) {
    m_edit->resize(m_width + 4, m_edit->height());
    m_edit->setPlainText(lines.join(QLatin1Char('\n')));
    m_edit->setVerticalScrollBarPolicy(count > kMaxLines ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  }
  m_lines = std::min(count, kMaxLines);
  m_height = Shared().textCell.height() * m_lines + kTitleHeight;
  if (!(m_flags & tip_flag::kFixedAnchor)) MoveTip(QPoint(0, 0));
}

void CZQDataTip::MoveTip(QPoint point) {
  const QSize size = WindowSize();
  if (IsPinned()) {
    resize(size);
  } else {
    const QPoint corner = (point.isNull() ? m_anchor : point) + m_offset;
    setGeometry(QRect(corner, size));
  }
  if (m_edit) m_edit->setGeometry(0, kTitleHeight, size.width(), std::max(0, size.height() - kTitleHeight));
}

void CZQDataTip::SetTip(int x, int y, const std::string& title, const std::string& body, int, int,
                        QWidget* owner, std::uint32_t flags) {
  const bool wasPinned = IsPinned();
  m_flags = (m_flags & tip_flag::kPinned) | (flags & ~tip_flag::kPinned);
  if ((flags & tip_flag::kShowAtOnce) && !wasPinned) OnButton(kPinButton);
  QPoint anchor(x, y);
  if (!(m_flags & tip_flag::kFixedAnchor) || x < 1) anchor = QCursor::pos();
  // A request at the same place changes nothing, unless it brings another title or body.
  if (anchor == m_anchor && !(m_flags & tip_flag::kShowAtOnce) && title == m_title && body == m_body) return;
  m_anchor = anchor;
  m_title = title;
  m_body = body;
  LayoutBody();
  if (m_flags & tip_flag::kShowAtOnce) {
    Show();
    return;
  }
  if (isVisible() && IsPinned()) return;

  KillTimer(kShowTimer);
  if (!(m_flags & tip_flag::kFixedAnchor)) {
    const QRect bounds = owner ? GlobalClientRect(owner) : ScreenBounds();
    const QSize size = WindowSize();
    const int right = m_anchor.x() + kDefaultOffset.x() + size.width();
    const int bottom = m_anchor.y() + kDefaultOffset.y() + size.height();
    const int ownerRight = bounds.x() + bounds.width();
    const int ownerBottom = bounds.y() + bounds.height();
    // Pulled in from an edge it would pass, the tip ends 12 pixels inside it, and the mouse may
    // then stray a little beyond its side before the tip hides.
    if (right > ownerRight) {
      m_offset.setX(ownerRight - 12 - size.width() - m_anchor.x());
      m_rightSlack = kSlack;
    } else {
      m_offset.setX(kDefaultOffset.x());
      m_rightSlack = 0;
    }
    if (bottom > ownerBottom) {
      m_offset.setY(ownerBottom - 12 - size.height() - m_anchor.y());
      m_bottomSlack = kSlack;
    } else {
      m_offset.setY(kDefaultOffset.y());
      m_bottomSlack = 0;
    }
  }
  KillTimer(kHideTimer);
  if (isVisible()) update();
  SetTimer(kShowTimer, (m_flags & tip_flag::kFixedAnchor) ? kFixedShowDelayMs : kShowDelayMs);
}

void CZQDataTip::Show() {
  SharedTipState& shared = Shared();
  if (shared.shown && shared.shown->isVisible()) {
    if (shared.shown == this) {
      update();
      return;
    }
    shared.shown->Hide();
  }
  const QSize size = WindowSize();
  QPoint corner = m_anchor + m_offset;
  if (m_flags & tip_flag::kFixedAnchor) {
    QWidget* main = MainFrameWidget();
    const QRect area = main ? GlobalClientRect(main) : ScreenBounds();
    int left = m_anchor.x();
    if (m_flags & tip_flag::kLeft) {
      left = m_anchor.x() - size.width();
    } else if (m_flags & tip_flag::kCentreHorizontal) {
      left = m_anchor.x() - size.width() / 2;
    }
    int top = m_anchor.y();
    if (m_flags & tip_flag::kAbove) {
      top = m_anchor.y() - size.height();
    } else if (m_flags & tip_flag::kCentreVertical) {
      top = m_anchor.y() - size.height() / 2;
    }
    if (left < area.left()) left = area.left() + 2;
    if (top < area.top()) top = area.top() + 2;
    if (left + size.width() > area.x() + area.width()) left = area.x() + area.width() - size.width() - 2;
    if (top + size.height() > area.y() + area.height()) top = area.y() + area.height() - size.height() - 2;
    m_offset = QPoint(left, top) - m_anchor;
    corner = QPoint(left, top);
  }
  // Whatever the placement, the tip stays inside its bounds.
  const QRect bounds = PlacementBounds();
  if (corner.x() + size.width() + 2 > bounds.x() + bounds.width()) {
    corner.setX(bounds.x() + bounds.width() - size.width() - 2);
  }
  if (corner.y() + size.height() > bounds.y() + bounds.height()) {
    corner.setY(bounds.y() + bounds.height() - size.height());
  }
  corner.setX(std::max(corner.x(), bounds.x()));
  corner.setY(std::max(corner.y(), bounds.y()));
  setGeometry(QRect(corner, size));
  if (m_edit) m_edit->setGeometry(0, kTitleHeight, size.width(), std::max(0, size.height() - kTitleHeight));
  show();
  raise();
  update();
  shared.shown = this;
}

void CZQDataTip::Hide() {
  hide();
  KillTimer(kShowTimer);
  KillTimer(kHideTimer);
  if (IsPinned()) {
    m_flags &= ~tip_flag::kPinned;
    ApplyPinLook();
  }
  if (Shared().shown == this) Shared().shown = nullptr;
}

QRect CZQDataTip::LeaveZone() const {
  QRect zone = frameGeometry();
  if (!(m_flags & tip_flag::kFixedAnchor)) {
    return zone.adjusted(-(m_offset.x() + 1), -(m_offset.y() + 1), m_rightSlack, m_bottomSlack);
  }
  if (m_flags & tip_flag::kAbove) return zone.adjusted(0, 0, 0, 20);
  return zone.adjusted(0, -20, 0, 0);
}

platform::LResult CZQDataTip::OnMessage(platform::MessageId message, platform::WParam wParam,
                                        platform::LParam lParam) {
  if (message == OpenDataTipMessage()) {
    const auto* record = reinterpret_cast<const OpenDataTipRecord*>(lParam);
    if (record == nullptr || record->body.empty()) return 0;
    platform::Window* owner = platform::Window::FromHandle(static_cast<platform::WindowHandle>(wParam));
    SetTip(0, 0, record->title, record->body, 20, 5, owner, 0);
    return 1;
  }
  if (message == platform::kMsgCommand && (wParam == kPinButton || wParam == kCloseButton)) {
    OnButton(static_cast<std::uint32_t>(wParam));
    return 1;
  }
  return platform::Window::OnMessage(message, wParam, lParam);
}

void CZQDataTip::OnTimer(platform::TimerId id) {
  if (id == kHideTimer) {
    Hide();
    return;
  }
  if (id != kShowTimer) return;
  KillTimer(kShowTimer);
  // Without a fixed anchor a moved mouse cancels the tip.
  if (!(m_flags & tip_flag::kFixedAnchor) && QCursor::pos() != m_anchor) return;
  Show();
}

void CZQDataTip::OnPaint(QPainter& painter, const QRect&) {
  painter.fillRect(rect(), ToQColor(GetTitleBkColor()));
  painter.setFont(m_titleFont);
  painter.setPen(ToQColor(GetTitleTextColor()));
  painter.drawText(QRect(0, 0, width(), kTitleHeight), Qt::AlignCenter | Qt::TextSingleLine,
                   QString::fromStdString(m_title));
  painter.setPen(ToQColor(GetSysColor(SysColor::InfoText)));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CZQDataTip::OnSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  const auto it = m_buttons.find(kCloseButton);
  if (it != m_buttons.end()) it->second->move(width - kButtonSide, 0);
}

void CZQDataTip::StartDrag(QPoint globalPoint) { m_dragFrom = globalPoint - pos(); }

void CZQDataTip::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers) {
  if (button == Qt::LeftButton) StartDrag(mapToGlobal(point));
}

void CZQDataTip::OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers) {
  if (!(buttons & Qt::LeftButton)) {
    m_dragFrom.reset();
    return;
  }
  if (m_dragFrom) move(mapToGlobal(point) - *m_dragFrom);
}

bool CZQDataTip::eventFilter(QObject* watched, QEvent* event) {
  // The body is part of the tip's face: a press there drags the tip too.
  if (m_edit && watched == m_edit->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) StartDrag(mouse->globalPosition().toPoint());
    } else if (event->type() == QEvent::MouseMove) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if ((mouse->buttons() & Qt::LeftButton) && m_dragFrom) move(mouse->globalPosition().toPoint() - *m_dragFrom);
    }
  }
  return platform::Window::eventFilter(watched, event);
}

void CZQDataTip::OnDestroy() {
  if (Shared().shown == this) Shared().shown = nullptr;
}

}  // namespace controls
