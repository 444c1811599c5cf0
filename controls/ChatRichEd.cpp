#include "controls/ChatRichEd.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>

#include "controls/dialogs/DialogTip.h"
#include "foundation/PackedDate.h"
#include "platform/WebLinks.h"

namespace controls {
namespace {

// Addresses the log marks as links, as a rich text control detects them.
const QRegularExpression& LinkPattern() {
  static const QRegularExpression pattern(
      QStringLiteral(R"((?:https?|ftp|file|mailto|news)://[^\s<>"]+|www\.[^\s<>"]+)"),
      QRegularExpression::CaseInsensitiveOption);
  return pattern;
}

}  // namespace

bool LoadRichEdit20() { return true; }

CChatRichEd::CChatRichEd(QWidget* parent) : QTextEdit(parent) {
  LoadRichEdit20();
  setReadOnly(true);
  setUndoRedoEnabled(false);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

CChatRichEd::~CChatRichEd() = default;

bool CChatRichEd::Create(const QRect& rect, QWidget* parent, int id) {
  if (!LoadRichEdit20()) return false;
  setParent(parent);
  setGeometry(rect);
  SetControlId(this, id);
  show();
  return true;
}

int CChatRichEd::TextLength() const { return document()->characterCount() - 1; }

void CChatRichEd::ClearAll() {
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
}

void CChatRichEd::AddLine(std::string_view text, ColorRef colour) { AppendText(text, colour); }

void CChatRichEd::InsertWithLinks(QTextCursor& cursor, const QString& line, const QTextCharFormat& format) {
  if (!m_detectLinks) {
    cursor.insertText(line, format);
    return;
  }
  qsizetype from = 0;
  QRegularExpressionMatchIterator matches = LinkPattern().globalMatch(line);
  while (matches.hasNext()) {
    const QRegularExpressionMatch match = matches.next();
    cursor.insertText(line.mid(from, match.capturedStart() - from), format);
    QTextCharFormat link = format;
    link.setAnchor(true);
    link.setAnchorHref(match.captured());
    link.setFontUnderline(true);
    cursor.insertText(match.captured(), link);
    from = match.capturedEnd();
  }
  cursor.insertText(line.mid(from), format);
}

void CChatRichEd::AppendText(std::string_view text, ColorRef colour) {
  QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (m_showTime) {
    const int now = foundation::GetNowNumber();
    line = QString::asprintf("%02d:%02d:%02d ", now / 10000, (now / 100) % 100, now % 100) + line;
  }
  const int start = TextLength();
  QWidget* focused = QApplication::focusWidget();

  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  QTextCharFormat format;
  format.setForeground(ToQColor(colour));
  InsertWithLinks(cursor, line, format);
  cursor.movePosition(QTextCursor::End);
  if (start > kTrimAbove) {
    QTextCursor trim(document());
    trim.setPosition(0);
    trim.setPosition(kTrimCount, QTextCursor::KeepAnchor);
    trim.removeSelectedText();
    cursor.setPosition(std::min(start, TextLength()));
  }
  setTextCursor(cursor);
  ensureCursorVisible();
  if (focused != nullptr && QApplication::focusWidget() != focused) focused->setFocus();
}

bool CChatRichEd::OnLink(QEvent::Type type, const QString& link) {
  if (type != QEvent::MouseButtonPress) return true;  // the release over a link does nothing more
  QString address = link;
  if (address.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) address.prepend(QStringLiteral("http://"));
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const bool opened = platform::OpenWebLink(address.toStdString());
  QGuiApplication::restoreOverrideCursor();
  Q_EMIT linkClicked(link, opened);
  return true;
}

void CChatRichEd::mousePressEvent(QMouseEvent* event) {
  const QString link = anchorAt(event->position().toPoint());
  if (m_reportLinks && event->button() == Qt::LeftButton && !link.isEmpty() &&
      OnLink(QEvent::MouseButtonPress, link)) {
    return;  // the selection stays as it was
  }
  QTextEdit::mousePressEvent(event);
}

void CChatRichEd::mouseReleaseEvent(QMouseEvent* event) {
  const QString link = anchorAt(event->position().toPoint());
  if (m_reportLinks && event->button() == Qt::LeftButton && !link.isEmpty() &&
      OnLink(QEvent::MouseButtonRelease, link)) {
    return;
  }
  QTextEdit::mouseReleaseEvent(event);
}

}  // namespace controls
