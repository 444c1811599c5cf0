#include "charts/studies/StudyMarks.h"

#include <QtGui/QFocusEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <QtGui/QRegion>
#include <algorithm>

#include "charts/draw/CChartDC.h"
#include "childframe/FrameKeys.h"
#include "platform/Archive.h"
#include "platform/Gbk.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

namespace charts::studies {
namespace {

constexpr int kArrowWidth = 12;
constexpr int kArrowHeight = 18;
constexpr std::size_t kTextField = 256;
constexpr QPoint kUpArrow[] = {{4, 10}, {4, 6}, {0, 6}, {6, 0}, {12, 6}, {8, 6}, {8, 10}};
constexpr QPoint kDownArrow[] = {{8, 0}, {8, 4}, {11, 4}, {6, 9}, {1, 4}, {4, 4}, {4, 0}};

// The four sides of the box between the anchors, pieces 1, 3, 5 and 7.
CStudySegment BoxSide(const CDrawLBase& study, int piece) {
  const StudyAnchors& r = study.GetCurrentRecord();
  const std::uint32_t style = study.GetStyle();
  switch (piece) {
    case 1: return study.MakeSegment(r.firstTime, r.firstValue, r.secondTime, r.firstValue, style);
    case 3: return study.MakeSegment(r.secondTime, r.firstValue, r.secondTime, r.secondValue, style);
    case 5: return study.MakeSegment(r.secondTime, r.secondValue, r.firstTime, r.secondValue, style);
    case 7: return study.MakeSegment(r.firstTime, r.secondValue, r.firstTime, r.firstValue, style);
    default: return {};
  }
}

// Inside the rectangle, its right and bottom edges excluded.
bool InsideBox(const QRect& rect, QPoint point) {
  const QRect box = rect.normalized();
  return point.x() >= box.x() && point.x() < box.x() + box.width() && point.y() >= box.y() &&
         point.y() < box.y() + box.height();
}

Qt::CursorShape MarkCursor(int handle) {
  return (handle >= 1 && handle <= 8) || handle < 0 ? Qt::SizeAllCursor : Qt::ArrowCursor;
}

bool Trimmed(char c) { return c == ' '; }

}  // namespace

bool IsPrintableKey(int key) {
  return key == platform::vk::kSpace || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') ||
         (key >= 0x60 && key <= 0x6F) || (key >= 0xBA && key <= 0xC0) || (key >= 0xDB && key <= 0xDF) || key == 0xE2;
}

// --- Arrows ---

CDrawLArrow::CDrawLArrow(const QRect& rect, CZQMinuteFigure* figure, std::uint32_t toolId) : CDrawLBase(rect, figure) {
  SetToolId(toolId);
  LoadSettings(TypeKey());
}

std::string CDrawLArrow::TypeKey() const { return IsUp() ? "UpArrow" : "DownArrow"; }

void CDrawLArrow::FitBox() { m_rect = QRect(m_rect.topLeft(), QSize(kArrowWidth, kArrowHeight)); }

Qt::CursorShape CDrawLArrow::GetHandleCursor(int handle) const { return MarkCursor(handle); }

void CDrawLArrow::DrawStudyHandles(CChartDC& dc, int mode, const QRect& clip) {
  if (mode == 1 || mode == 2) MarkHandles(dc, clip, 1);
  if (mode == 3) MarkHandles(dc, clip, GetHandleCount());
}

int CDrawLArrow::HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) {
  if (ViewMessageIs(view, views::kMessageLButtonUp)) InvalidateStudy(view);
  if (InsideBox(m_rect, point)) {
    SetStartPoint(point);
    return -1;
  }
  return CDrawLBase::HitTest(point, view, select, 0);
}

int CDrawLArrow::MoveHandle(int handle, QPoint point, views::CZQView* view) { return MoveMark(handle, point, view); }

void CDrawLArrow::ShowProperties(int, views::CZQView* view) {
  std::string key = TypeKey();
  RequestProperties(view, {{32, this, 0}, {1, GetFigure(), 0}, {2, &m_pen, sizeof m_pen}, {3, &key, key.size()}});
}

CStudySegment CDrawLArrow::CalcShape(int piece) { return BoxSide(*this, piece); }

void CDrawLArrow::DrawShape(CChartDC& dc) {
  QPainter* painter = dc.Painter();
  if (painter == nullptr) return;
  const QRect box = CurrentRect();
  QPolygon polygon;
  for (QPoint point : IsUp() ? std::span<const QPoint>(kUpArrow) : std::span<const QPoint>(kDownArrow)) polygon << point;
  const QPoint origin(box.x() - box.width() / 2, box.y() + (IsUp() ? 4 : 2));
  dc.FillRgn(QRegion(polygon.translated(origin), Qt::OddEvenFill), QBrush(settings::ToQColor(m_pen.colour)));
}

// --- Text ---

CDrawLText::CDrawLText(const QRect& rect, CZQMinuteFigure* figure)
    : CDrawLBase(rect, figure), m_text(platform::Utf8ToGbk(kStudyTextPlaceholder)) {
  LoadSettings(TypeKey());
  LoadFontSettings(TypeKey());
}

CDrawLText::~CDrawLText() {
  if (m_editor != nullptr) {
    m_editor->Detach();
    delete m_editor.data();
  }
}

std::unique_ptr<CLineStudy> CDrawLText::Clone() const {
  std::unique_ptr<CLineStudy> copy = CDrawLBase::Clone();
  if (auto* text = dynamic_cast<CDrawLText*>(copy.get())) text->m_text = m_text;
  return copy;
}

bool CDrawLText::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) {
    if (!CDrawLBase::Serialize(archive)) return false;
    archive.WriteLong(0);
    std::vector<std::byte> field(kTextField);
    std::transform(m_text.begin(), m_text.end(), field.begin(), [](char c) { return static_cast<std::byte>(c); });
    archive.WriteBytes(field);
    return archive.Ok();
  }
  if (!CDrawLBase::Serialize(archive)) return false;
  std::int32_t reserved = 0;
  std::vector<std::byte> field;
  if (!archive.ReadLong(reserved) || !archive.ReadBytes(kTextField, field)) return false;
  std::string bytes(reinterpret_cast<const char*>(field.data()), field.size());
  bytes = bytes.substr(0, std::min(bytes.find('\0'), kStudyTextBytes));
  m_text = bytes.substr(0, platform::GbkPrefixLength(bytes, kStudyTextBytes));
  m_reserved = 0;
  return true;
}

std::string CDrawLText::Text() const { return platform::GbkToUtf8(m_text); }

std::string CDrawLText::DisplayText() const {
  std::string text = Text();
  const auto first = std::find_if_not(text.begin(), text.end(), Trimmed);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), Trimmed).base();
  std::string shown(" ");
  if (first < last) shown.append(first, last);
  return shown;
}

void CDrawLText::FitBox() {
  const QFontMetrics metrics(StudyFont());
  const QString text = QString::fromStdString(Text());
  m_rect = QRect(m_rect.topLeft(), QSize(metrics.horizontalAdvance(text) + 16, metrics.height()));
}

Qt::CursorShape CDrawLText::GetHandleCursor(int handle) const { return MarkCursor(handle); }

int CDrawLText::HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t) {
  if (InsideBox(m_rect, point)) {
    SetStartPoint(point);
    return -1;
  }
  // A press on the chart outside the text ends an edit in progress.
  if (select && m_editor != nullptr && m_editor->isVisible()) m_editor->Commit();
  return CDrawLBase::HitTest(point, view, select, 0);
}

int CDrawLText::MoveHandle(int handle, QPoint point, views::CZQView* view) { return MoveMark(handle, point, view); }

int CDrawLText::OnCursorKey(int key, int, std::uint32_t, views::CZQView* view) {
  // Keys while the editor is open belong to it.
  if (m_editor != nullptr && m_editor->isVisible()) return 1;
  QPoint step;
  switch (key) {
    case platform::vk::kLeft: step = {-m_keyStep, 0}; break;
    case platform::vk::kRight: step = {m_keyStep, 0}; break;
    case platform::vk::kUp: step = {0, -m_keyStep}; break;
    case platform::vk::kDown: step = {0, m_keyStep}; break;
    default:
      if (!IsPrintableKey(key)) return 0;
      OpenEditor(key, view);
      return 1;
  }
  return SetRectInView(m_rect.translated(step), view) ? 1 : 0;
}

void CDrawLText::OpenEditor(int key, views::CZQView* view) {
  if (!IsPrintableKey(key) || view == nullptr) return;
  auto* window = dynamic_cast<QWidget*>(view->ViewWindow());
  if (window == nullptr) return;
  const QFont font = StudyFont();
  const QFontMetrics metrics(font);
  const int space = std::max(1, metrics.horizontalAdvance(QLatin1Char(' ')));
  const int width = std::max({static_cast<int>(m_text.size()) * space, 18 * space, std::abs(m_rect.width())});
  QRect box(m_rect.topLeft(), QSize(width, metrics.height()));
  view->LogicalToDeviceRect(box);
  if (m_editor == nullptr) {
    m_editor = new CDrawLEdit(this, window);
    m_editor->setFont(font);
  }
  m_editor->setGeometry(box.normalized());
  const std::string text = Text();
  m_editor->setText(QString::fromStdString(text).compare(QString::fromUtf8(kStudyTextPlaceholder), Qt::CaseInsensitive) == 0
                        ? QString()
                        : QString::fromStdString(text));
  m_editor->show();
  m_editor->setFocus();
  m_editor->selectAll();
  m_editor->deselect();
  m_editor->end(false);
  // The key press goes on to the page frame's keyboard entry, which lets it pass unseen; its
  // character is not typed in the view either (the focus left it).
  childframe::SetSkipNextCharacter(true);
}

void CDrawLText::CommitText(const std::string& utf8) {
  const std::string gbk = platform::Utf8ToGbkField(utf8, kStudyTextBytes);
  // Every change is taken over, one of letter case alone too.
  if (gbk == m_text) return;
  m_text = gbk;
  views::CZQView* view = GetView();
  const QFontMetrics metrics(StudyFont());
  const QString measured = QStringLiteral(" ") + QString::fromStdString(Text());
  const QRect box(m_rect.topLeft(), QSize(metrics.horizontalAdvance(measured) + 16, metrics.height()));
  // A text of the same width leaves the box where it was: the file is still rewritten.
  if (!SetRectInView(box, view)) {
    InvalidateStudy(view);
    Redraw();
  }
}

void CDrawLText::ShowProperties(int, views::CZQView* view) {
  std::string key = TypeKey();
  std::vector<char> text(kTextField, '\0');
  std::copy(m_text.begin(), m_text.end(), text.begin());
  views::PropertyFontRecord font{&m_fontName, &m_fontSize, &m_fontType};
  const int confirmed = RequestProperties(view, {{32, this, 0},
                                                 {1, GetFigure(), 0},
                                                 {2, &m_pen, sizeof m_pen},
                                                 {3, &key, key.size()},
                                                 {16, &m_style, sizeof m_style},
                                                 {48, text.data(), text.size()},
                                                 {96, &font, sizeof font}});
  if (confirmed != 0) {
    const std::string edited(text.data(), std::find(text.begin(), text.end(), '\0') - text.begin());
    CommitText(platform::GbkToUtf8(edited));
  }
}

CStudySegment CDrawLText::CalcShape(int piece) { return BoxSide(*this, piece); }

void CDrawLText::DrawShape(CChartDC& dc) {
  QPainter* painter = dc.Painter();
  const CStudySegment top = CalcShape(1);
  if (painter == nullptr || top.IsNull()) return;
  painter->save();
  painter->setPen(settings::ToQColor(m_pen.colour));
  const QPoint at = top.First() + QPoint(0, 1);
  painter->drawText(QRect(at, QSize(4000, 400)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    QString::fromStdString(DisplayText()));
  painter->restore();
}

// --- Editor ---

CDrawLEdit::CDrawLEdit(CDrawLText* study, QWidget* parent) : QLineEdit(parent), m_study(study) {
  setObjectName("CDrawLEdit");
}

void CDrawLEdit::Commit() {
  if (m_committing) return;
  m_committing = true;
  const std::string text = this->text().toStdString();
  hide();
  if (m_study != nullptr) m_study->CommitText(text);
  m_committing = false;
}

void CDrawLEdit::Cancel() {
  if (m_committing) return;
  // Hidden without handing anything over: leaving the editor then commits nothing either.
  m_committing = true;
  hide();
  m_committing = false;
}

void CDrawLEdit::keyPressEvent(QKeyEvent* event) {
  // Enter ends the edit with what was typed; Esc ends it leaving the text as it was.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
    if (event->key() == Qt::Key_Escape) {
      Cancel();
    } else {
      Commit();
    }
    if (parentWidget() != nullptr) parentWidget()->setFocus();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void CDrawLEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (isVisible()) Commit();
}

}  // namespace charts::studies
