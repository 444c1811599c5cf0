// The cross cursor of a cut: switching it on with a press, following the mouse, its lines and
// axis labels drawn over the view's back buffer, and the strips of the window it repaints.

#include <algorithm>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <cstdio>
#include <ctime>
#include <tuple>

#include "charts/cuts/CCutBase.h"
#include "charts/draw/CChartDC.h"
#include "marketdata/TradingSessions.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {

// The colour item of the cursor lines ("移动光标线").
constexpr int kCursorLineColourId = 55;

int CursorRight(const QRect& rect) { return rect.x() + rect.width(); }
int CursorBottom(const QRect& rect) { return rect.y() + rect.height(); }

bool CrossCursorOn() {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr && config->TestFlags(kCrossCursorOn, 0);
}

void SetCrossCursor(bool on) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return;
  if (on) {
    config->SetFlags(kCrossCursorOn, 0);
  } else {
    config->ClearFlags(kCrossCursorOn, 0);
  }
}

bool ValueAxisOnRight() {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr && config->TestFlags(kValueAxisRight, 0);
}

// The width of the floating quote box where nothing gives it another.
constexpr int kFloatBoxWidth = 64;

QMargins PaneMargins(const CZQMinuteFigure* pane) {
  return pane != nullptr && pane->Painter() != nullptr ? pane->Painter()->Margins() : QMargins();
}

}  // namespace

bool CCutBase::IsCrossCursorOn() { return CrossCursorOn(); }

void CCutBase::SwitchCrossCursor(bool on) { SetCrossCursor(on); }

QRect CCutBase::GetCursorArea() const {
  const CZQMinuteFigure* main = GetCursorPane();
  const CZQMinuteFigure* second = GetSecondCursorPane();
  if (main == nullptr || second == nullptr) return {};
  const QMargins mainMargins = PaneMargins(main), secondMargins = PaneMargins(second);
  return QRect(QPoint(m_rect.x() + mainMargins.left(), m_rect.y()),
               QPoint(CursorRight(m_rect) - mainMargins.right() - 1, CursorBottom(m_rect) - secondMargins.bottom() - 1));
}

int CCutBase::OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (m_floatBox != nullptr && m_floatBox->IsVisible() && m_floatBox->OnLButtonDown(flags, x, y, view) != 0) return 1;
  if (OnStripPress(QPoint(x, y)) != 0) return 1;
  CZQMinuteFigure* main = GetCursorPane();
  if (!CrossCursorOn() && main != nullptr && GetSecondCursorPane() != nullptr) {
    const int index = main->PointFromPosition(x, y, true);
    if (index >= 0 && index <= GetLastPoint() && GetCursorArea().contains(x, y)) {
      SetCrossCursor(true);
      PlaceFloatBox(true, QRect());
      SetCursorPoint(index - 1, y, view);
      m_cursorState = 1;
      m_cursorBar = index;
      MoveCursorTo(QPoint(static_cast<int>(main->GetPointX(index)), y), view);
      return 1;
    }
  }
  for (CZQBase* child : m_children) {
    if (child != nullptr && child->IsVisible() && (child->State() & (0x01 | 0x08)) != 0 &&
        child->GetObjectRect().contains(x, y)) {
      return child->OnLButtonDown(flags, x, y, view);
    }
  }
  return 0;
}

int CCutBase::OnMouseMove(std::uint32_t, int x, int y, views::CZQView* view) {
  if (OnStripHover(QPoint(x, y)) == 0 && GetCursorArea().contains(x, y)) {
    // Inside the cursor area the cross cursor follows the mouse while it is on.
    if (m_cursorState != 0 && CrossCursorOn()) MoveCursorTo(QPoint(x, y), view);
    return 0;
  }
  HideCursor();
  return 1;
}

CZQBase* CCutBase::ResetCursor() {
  views::CZQView* view = OwnView();
  const int previous = m_cursorState;
  m_cursorState = 0;
  if (view != nullptr) {
    SetCursorPoint(-1, -1, view);
    HideCursor();
    SetCrossCursor(false);
  }
  return previous != 0 && previous != 2 ? this : nullptr;
}

int CCutBase::HideCursor() {
  EraseCursorLines();
  m_cursorPoint = QPoint(-1, -1);
  // The labels erase the boxes they last covered.
  for (CDrawTipText* label : {m_timeLabel.get(), m_valueLabel.get()}) {
    if (label != nullptr) {
      label->SetRectInView(QRect(), nullptr);
      label->text.clear();
    }
  }
  EraseCursorRect(m_timeLabelRect);
  EraseCursorRect(m_valueLabelRect);
  m_timeLabelRect = m_valueLabelRect = QRect();
  m_timeLabelText.clear();
  m_valueLabelText.clear();
  return 1;
}

int CCutBase::TrackCursor() {
  views::CZQView* view = OwnView();
  if (view == nullptr || view->ViewWindow() == nullptr || GetCursorPane() == nullptr || GetSecondCursorPane() == nullptr) {
    return 0;
  }
  QPoint mouse = view->ViewWindow()->mapFromGlobal(QCursor::pos());
  view->DeviceToLogical(mouse);
  if (!GetCursorArea().contains(mouse)) HideCursor();
  return 1;
}

std::vector<QRect> CCutBase::CursorStrips(QPoint point) const {
  std::vector<QRect> strips;
  const CZQMinuteFigure* main = GetCursorPane();
  const CZQMinuteFigure* second = GetSecondCursorPane();
  if (main == nullptr || second == nullptr) return strips;
  const QMargins mainMargins = PaneMargins(main);
  if (point.y() != -1) {
    const int left = m_rect.x() + mainMargins.left();
    strips.emplace_back(QPoint(left, point.y() - 1), QPoint(CursorRight(m_rect) - mainMargins.right(), point.y() + 1));
  }
  if (point.x() != -1) {
    strips.emplace_back(QPoint(point.x() - 1, m_rect.y()), QPoint(point.x() + 1, CursorBottom(second->GetObjectRect())));
  }
  if (!m_timeLabelRect.isEmpty()) strips.push_back(m_timeLabelRect);
  if (!m_valueLabelRect.isEmpty()) strips.push_back(m_valueLabelRect);
  views::CZQView* view = OwnView();
  for (QRect& strip : strips) {
    if (view != nullptr) view->LogicalToDeviceRect(strip);
    strip.adjust(-1, -1, 1, 1);
  }
  return strips;
}

void CCutBase::EraseCursorRect(const QRect& rect) {
  views::CZQView* view = OwnView();
  if (view == nullptr || rect.isEmpty()) return;
  QRect device = rect;
  view->LogicalToDeviceRect(device);
  view->RestoreFromBitmap(device.adjusted(-1, -1, 1, 1));
}

void CCutBase::EraseCursorLines() {
  views::CZQView* view = OwnView();
  if (view == nullptr || GetCursorPane() == nullptr || GetSecondCursorPane() == nullptr) return;
  if (m_cursorPoint.x() != -1 && EraseCursorLineHook(m_cursorPoint.x() - 1, m_cursorPoint.x() + 2, 0) != 0) {
    // The cut erased its vertical line itself; only the horizontal strip is left.
    if (m_cursorPoint.y() != -1) {
      const std::vector<QRect> strips = CursorStrips(QPoint(-1, m_cursorPoint.y()));
      if (!strips.empty()) view->RestoreFromBitmap(strips.front());
    }
    return;
  }
  const QRect keepTime = m_timeLabelRect, keepValue = m_valueLabelRect;
  m_timeLabelRect = m_valueLabelRect = QRect();
  for (const QRect& strip : CursorStrips(m_cursorPoint)) view->RestoreFromBitmap(strip);
  m_timeLabelRect = keepTime;
  m_valueLabelRect = keepValue;
}

void CCutBase::MoveCursorTo(QPoint point, views::CZQView* view) {
  if (view == nullptr) return;
  // What the old cursor covered comes back from the back buffer ...
  for (const QRect& strip : CursorStrips(m_cursorPoint)) view->RestoreFromBitmap(strip);
  m_cursorPoint = point;
  CZQMinuteFigure* main = GetCursorPane();
  m_timeLabelText.clear();
  m_valueLabelText.clear();
  if (main != nullptr) {
    const int index = main->PointFromPosition(point.x(), main->DataRect().y(), true);
    m_cursorBar = index;
    FormatAxisText(m_timeLabelText, index, 0.0, kLabelTime);
    if (main->GetObjectRect().contains(point)) {
      double value = 0.0;
      main->ValueAtPoint(value, point.x(), point.y());
      char text[48];
      std::snprintf(text, sizeof text, "%.*f", std::max(0, std::min(main->PriceDecimals(), 6)), value);
      m_valueLabelText = text;
    }
  }
  // The labels take their texts and anchors ...
  for (const auto& [kind, labelText, covered] : {std::tuple{kLabelTime, &m_timeLabelText, &m_timeLabelRect},
                                                 std::tuple{kLabelValueRight, &m_valueLabelText, &m_valueLabelRect}}) {
    CDrawTipText* label = LabelOfKind(kind);
    label->text = *labelText;
    // The strips below repaint the boxes with the rest of the cursor.
    label->SetAnchor(LabelAnchor(point, *labelText, kind));
    *covered = label->GetObjectRect();
  }
  // ... and the window repaints only the strips of the new cursor.
  for (const QRect& strip : CursorStrips(m_cursorPoint)) view->RestoreFromBitmap(strip);
}

void CCutBase::DrawCrossLines(CChartDC& dc, QPoint point) {
  CZQMinuteFigure* main = GetCursorPane();
  CZQMinuteFigure* second = GetSecondCursorPane();
  QPainter* painter = dc.Painter();
  if (m_cursorState == 0 || !CrossCursorOn() || main == nullptr || second == nullptr || painter == nullptr) return;
  const QMargins mainMargins = PaneMargins(main), secondMargins = PaneMargins(second);
  const int m = secondMargins.right();
  painter->save();
  settings::CSysConfig* config = settings::GetSysConfig();
  const QColor colour = config != nullptr ? config->Color(kCursorLineColourId).GetQColor() : QColor(Qt::gray);
  painter->setPen(QPen(colour, 0));
  painter->setCompositionMode(QPainter::CompositionMode_Difference);
  if (point.x() != -1 && DrawCursorLineHook(dc, point, 0) == 0) {
    painter->drawLine(point.x(), m_rect.y() + mainMargins.top() + 1, point.x(),
                      CursorBottom(second->GetObjectRect()) - secondMargins.bottom());
  }
  if (point.y() != -1) {
    const int y = std::min(point.y(), CursorBottom(second->GetObjectRect()));
    painter->drawLine(m_rect.x() + mainMargins.left() + 1, y, CursorRight(m_rect) - m, y);
  }
  painter->restore();
}

QRect CCutBase::LabelAnchor(QPoint point, const std::string& text, int kind) const {
  const CZQMinuteFigure* second = GetSecondCursorPane();
  if (text.empty() || GetCursorPane() == nullptr || second == nullptr) return {};
  const QRect pane = second->GetObjectRect();
  const QMargins margins = PaneMargins(second);
  // The value labels stay above the bottom of the cursor area.
  const int bottom = CursorBottom(pane) - margins.bottom() - 1;
  if (kind == kLabelTime) {
    return QRect(QPoint(point.x(), CursorBottom(pane) - margins.bottom() + 1),
                 QPoint(CursorRight(pane) - margins.right() - 1, CursorBottom(pane) - 1));
  }
  const int width = QFontMetrics(CDrawTipText::LabelFont()).horizontalAdvance(QString::fromStdString(text)) + 4;
  if (kind == kLabelValueLeft) {
    return QRect(QPoint(pane.x(), point.y()), QPoint(pane.x() + std::max(margins.left() - 1, width) - 1, bottom));
  }
  if (kind == kLabelValueRight || ValueAxisOnRight()) {
    return QRect(QPoint(CursorRight(pane) - margins.right(), point.y()), QPoint(CursorRight(pane) - 1, bottom));
  }
  return QRect(QPoint(pane.x() + margins.left(), point.y()), QPoint(pane.x() + margins.left() + width - 1, bottom));
}

CDrawTipText* CCutBase::LabelOfKind(int kind) {
  if (m_timeLabel == nullptr || m_valueLabel == nullptr) CreateCursorLabels(OwnView());
  return kind == kLabelTime ? m_timeLabel.get() : m_valueLabel.get();
}

QRect CCutBase::CalcLabelRect(CChartDC*, QPoint point, const std::string& text, int kind) const {
  const std::uint32_t style = kind == kLabelTime ? kTipTimeLabel : kTipValueLabel;
  return CDrawTipText::CoveredRect(style, CDrawTipText::PlaceBox(style, text, LabelAnchor(point, text, kind)));
}

void CCutBase::DrawAxisCursorLabels(CChartDC& dc, QPoint point, const std::string& text, int kind) {
  CDrawTipText* label = LabelOfKind(kind);
  label->text = text;
  // Painting over the back buffer: the anchor is taken without asking the view to repaint.
  label->SetAnchor(LabelAnchor(point, text, kind));
  label->OnDraw(dc, label->GetObjectRect());
  (kind == kLabelTime ? m_timeLabelRect : m_valueLabelRect) = label->GetObjectRect();
}

void CCutBase::DrawDirect(QPainter& painter, const QRect&) {
  if (m_cursorState == 0 || !CrossCursorOn() || m_cursorPoint == QPoint(-1, -1)) return;
  CChartDC dc(painter);
  DrawCrossLines(dc, m_cursorPoint);
  DrawAxisCursorLabels(dc, m_cursorPoint, m_timeLabelText, kLabelTime);
  DrawAxisCursorLabels(dc, m_cursorPoint, m_valueLabelText, kLabelValueRight);
}

QRect CCutBase::FloatBoxPlace(const QRect& rect) const {
  const int height = m_floatBox->GetObjectRect().height();
  if ((m_floatBoxMode & kFloatBoxBesidePane) == 0) return QRect(0, rect.y() + 14, kFloatBoxWidth, height);
  const CZQMinuteFigure* main = GetCursorPane();
  if (main == nullptr) return QRect(QPoint(CursorRight(rect) - 70, rect.y()), QPoint(CursorRight(rect) - 2, rect.y() + height - 1));
  const QMargins margins = PaneMargins(main);
  // Over the value axis, never narrower than the box's own width: a pane whose painter keeps a
  // narrow margin would leave room for two characters of each price.
  return QRect(rect.x(), rect.y(), std::max(ValueAxisOnRight() ? margins.right() : margins.left(), kFloatBoxWidth), height);
}

void CCutBase::PlaceFloatBox(bool show, const QRect& rect) {
  if (m_floatBox == nullptr) return;
  const bool pinned = (m_floatBoxMode & kFloatBoxPinned) != 0;
  if (pinned) show = true;
  if (!rect.isEmpty() && !pinned) m_floatBox->SetRectInView(FloatBoxPlace(rect), OwnView());
  m_floatBox->SetVisibleByte(show ? 1 : 0);
}

QRect CCutBase::PlacePinnedFloatBox(const QRect& rect, views::CZQView* view, bool wholeWidth) {
  if ((m_floatBoxMode & kFloatBoxPinned) == 0 || m_floatBox == nullptr || !m_floatBox->IsVisible()) return rect;
  const QRect box = m_floatBox->GetObjectRect();
  m_floatBox->SetRectInView(QRect(rect.x(), rect.y(), wholeWidth ? rect.width() : box.width(), box.height()), view);
  QRect panes = rect;
  panes.setTop(rect.y() + box.height() + 1);
  return panes;
}

void CCutBase::ShowFloatBox(QPoint, std::uint32_t mode, bool show) {
  if ((m_floatBoxMode & kFloatBoxPinned) == 0 && !CrossCursorOn()) return;
  if ((mode != 0 && mode != m_floatBoxMode) || m_floatBox == nullptr) {
    if (m_floatBox != nullptr && OwnView() != nullptr) OwnView()->RemoveObject(m_floatBox.get());
    m_floatBox.reset();
    m_floatBoxMode = mode;
    if (OwnView() != nullptr) {
      OwnView()->RemoveAllObjects();
      AttachToView(OwnView(), true);
    }
    RecalcLayout(m_rect, OwnView(), 0);
  }
  if (m_floatBox == nullptr) return;
  if (show) {
    PlaceFloatBox(m_cursorState != 0, QRect());
  } else if (OwnView() != nullptr) {
    OwnView()->InvalidateObject(m_floatBox.get());
  }
}

std::string CCutBase::FormatAxisText(std::string& out, int position, double, int kind) {
  out.clear();
  if (position < 0 || m_stockRecord == nullptr) return out;
  foundation::CalendarTime when = 0;
  if (marketdata::TrendIndexToCTime(when, m_stockRecord->Code().marketType, position, kind == 4, 0) == 0) return out;
  const std::time_t seconds = static_cast<std::time_t>(when);
  std::tm parts{};
  localtime_r(&seconds, &parts);
  char text[32];
  if (kind == 1) {
    std::snprintf(text, sizeof text, "%02d/%02d-%02d:%02d", parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min);
  } else if (kind == 3 || kind == 4) {
    std::snprintf(text, sizeof text, "%02d:%02d", parts.tm_hour, parts.tm_min);
  } else {
    std::snprintf(text, sizeof text, "%02d%02d%02d%02d", parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min);
  }
  out = text;
  return out;
}

}  // namespace charts
