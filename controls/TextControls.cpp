#include "controls/TextControls.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include "controls/Resources.h"
#include "platform/WebLinks.h"

namespace controls {
namespace {

constexpr int kCaptureTipMargin = 10;
constexpr int kCaptureTipRightOffset = 180;

void SetColours(QWidget* widget, QPalette::ColorRole textRole, ColorRef text, QPalette::ColorRole backRole,
                ColorRef back) {
  QPalette colours = widget->palette();
  colours.setColor(textRole, ToQColor(text));
  colours.setColor(backRole, ToQColor(back));
  widget->setPalette(colours);
  widget->setAutoFillBackground(true);
  widget->repaint();
}

}  // namespace

// ---- CText ----

CText::CText(QWidget* parent)
    : COrvEdit(parent), m_back(GetSysColor(SysColor::Window)), m_text(GetSysColor(SysColor::ButtonText)) {
  setFont(DefaultGuiFont());
}

CText::~CText() = default;

void CText::ApplyColours() { SetColours(this, QPalette::Text, m_text, QPalette::Base, m_back); }

ColorRef CText::SetBkColor(ColorRef colour) {
  const ColorRef previous = m_back;
  m_back = colour;
  ApplyColours();
  return previous;
}

ColorRef CText::SetTextColor(ColorRef colour) {
  const ColorRef previous = m_text;
  m_text = colour;
  ApplyColours();
  return previous;
}

void CText::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  if (m_filter && typed.size() == 1 && typed.front().isPrint() && !m_filter(typed.front())) {
    QApplication::beep();
    return;
  }
  COrvEdit::keyPressEvent(event);
}

// ---- CHyperLinkStatic ----

CHyperLinkStatic::CHyperLinkStatic(QWidget* parent)
    : QLabel(parent), m_text(GetSysColor(SysColor::ButtonText)), m_back(GetSysColor(SysColor::ButtonFace)) {
  setFont(DefaultGuiFont());
  // The label opens its own links: the toolkit's link handling stays off.
  setOpenExternalLinks(false);
  setTextFormat(Qt::PlainText);
}

CHyperLinkStatic::~CHyperLinkStatic() = default;

void CHyperLinkStatic::ApplyColours() { SetColours(this, QPalette::WindowText, m_text, QPalette::Window, m_back); }

void CHyperLinkStatic::SetTextColor(ColorRef colour) {
  m_text = colour;
  ApplyColours();
}

void CHyperLinkStatic::SetBkColor(ColorRef colour) {
  m_back = colour;
  ApplyColours();
}

void CHyperLinkStatic::SetLinkCursor(const QCursor& cursor) { setCursor(cursor); }

bool CHyperLinkStatic::OpenLink() const {
  const QString target = m_link.isEmpty() ? text() : m_link;
  return platform::OpenWebLink(target.trimmed().toStdString());
}

void CHyperLinkStatic::mousePressEvent(QMouseEvent* event) {
  if (m_notify && event->button() == Qt::LeftButton) OpenLink();
  QLabel::mousePressEvent(event);
}

// ---- CSkinProgressCtrl ----

CSkinProgressCtrl::CSkinProgressCtrl(QWidget* parent)
    : QWidget(parent),
      m_barColour(GetSysColor(SysColor::Highlight)),
      m_backColour(GetSysColor(SysColor::Window)),
      m_textOverBack(GetSysColor(SysColor::Highlight)),
      m_textOverBar(GetSysColor(SysColor::Window)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

CSkinProgressCtrl::~CSkinProgressCtrl() = default;

void CSkinProgressCtrl::SetRange(int lower, int upper) {
  m_lower = lower;
  m_upper = upper;
}

int CSkinProgressCtrl::BarWidth() const {
  if (m_upper <= m_lower) return 0;
  return static_cast<int>(width() * (static_cast<double>(m_position - m_lower) / (m_upper - m_lower)));
}

int CSkinProgressCtrl::SetPos(int position) {
  const int previous = m_position;
  m_position = position;
  const int barWidth = BarWidth();
  if (barWidth != m_lastWidth) {
    m_lastWidth = barWidth;
    ++m_positionRepaints;
    repaint();
  }
  return previous;
}

void CSkinProgressCtrl::SetShowText(bool show) {
  if (show != m_showText) update();
  m_showText = show;
}

void CSkinProgressCtrl::SetWindowText(const QString& text) {
  if (text == m_text) return;
  m_text = text;
  update();
}

void CSkinProgressCtrl::resizeEvent(QResizeEvent*) { m_lastWidth = -1; }

QString CSkinProgressCtrl::ShownText() const {
  if (!m_showText || m_upper <= m_lower) return {};
  if (!m_text.isEmpty()) return m_text;
  const double fraction = static_cast<double>(m_position - m_lower) / (m_upper - m_lower);
  return QStringLiteral("%1%").arg(static_cast<int>(fraction * 100));
}

void CSkinProgressCtrl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (m_upper <= m_lower) return;
  const QRect client = rect();
  const int split = client.left() + BarWidth();
  const QRect bar(client.left(), client.top(), split - client.left(), client.height());
  const QRect rest(split, client.top(), client.right() + 1 - split, client.height());
  painter.fillRect(bar, ToQColor(m_barColour));
  painter.fillRect(rest, ToQColor(m_backColour));
  const QString text = ShownText();
  if (text.isEmpty()) return;
  // The text twice: over the bar in one colour, over the rest in the other.
  painter.save();
  painter.setClipRect(bar);
  painter.setPen(ToQColor(m_textOverBar));
  painter.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, text);
  painter.setClipRect(rest);
  painter.setPen(ToQColor(m_textOverBack));
  painter.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, text);
  painter.restore();
}

// ---- CCaptureTipEdit ----

CCaptureTipEdit::CCaptureTipEdit(QWidget* parent) : COrvEdit(parent) {
  setMouseTracking(true);
  setFrame(false);
  setReadOnly(true);
}

void CCaptureTipEdit::mouseMoveEvent(QMouseEvent* event) {
  // The box gets out of the way of the area being captured: to the other top corner.
  const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  const int screenWidth = screen != nullptr ? screen->geometry().width() : 0;
  move(m_atLeft ? QPoint(screenWidth - kCaptureTipRightOffset, kCaptureTipMargin)
                : QPoint(kCaptureTipMargin, kCaptureTipMargin));
  m_atLeft = !m_atLeft;
  COrvEdit::mouseMoveEvent(event);
}

void CCaptureTipEdit::focusInEvent(QFocusEvent* event) {
  COrvEdit::focusInEvent(event);
  setCursorMoveStyle(Qt::LogicalMoveStyle);
  deselect();
}

void CCaptureTipEdit::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QImage background = LoadBitmapResource(kBitmapCaptureTip);
  if (!background.isNull()) painter.drawImage(QPoint(0, 0), background, rect());
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
}

}  // namespace controls
