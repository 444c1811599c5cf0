#include "charts/cuts/CDrawTipText.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include "charts/draw/CChartDC.h"
#include "settings/CSysConfig.h"
#include "views/CZQView.h"

namespace charts {
namespace {

// The font item "图元顶部标题".
constexpr int kLabelFontItem = 2013;
// The colour item "图形边框线": the pen of the box's edges.
constexpr int kLabelEdgeItem = 21;
// The display-option bit "日线图, 纵坐标右边显示": value labels keep their text on the left.
constexpr std::uint32_t kValueTextLeft = 0x100000;
constexpr settings::ColorRef kLabelFill = 0xFF0000;  // RGB(0, 0, 255)
constexpr settings::ColorRef kLabelText = 0xFFFFFF;
// The blank the text keeps from the box's sides.
constexpr int kLabelPadding = 2;

bool IsValueLabel(std::uint32_t style) { return (style & kTipValueLabel) != 0; }

bool TextRightAligned(std::uint32_t style) {
  if (!IsValueLabel(style)) return (style & kTipAlignRight) != 0;
  settings::CSysConfig* config = settings::GetSysConfig();
  return config == nullptr || !config->TestFlags(kValueTextLeft, 0);
}

}  // namespace

CDrawTipText::CDrawTipText(const QRect& rect) : CZQDrawObj(rect) { m_anchor = rect; }

QFont CDrawTipText::LabelFont() {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config != nullptr) return config->Font(kLabelFontItem).GetFont();
  QFont font;
  font.setPixelSize(12);
  return font;
}

QRect CDrawTipText::PlaceBox(std::uint32_t style, const std::string& text, const QRect& anchor) {
  if (text.empty()) return {};
  const QFontMetrics metrics(LabelFont());
  const int width = metrics.horizontalAdvance(QString::fromStdString(text)) + 2 * kLabelPadding;
  const int height = metrics.height();
  if (IsValueLabel(style)) {
    // Spans the anchor's width; below the anchor's bottom it goes above the anchor's top.
    QRect box(anchor.left(), anchor.top(), anchor.width(), height);
    if (box.bottom() > anchor.bottom()) box.moveBottom(anchor.top() - 1);
    return box;
  }
  QRect box(anchor.left(), anchor.top(), width, height);
  if ((style & kTipAlignRight) != 0) box.moveRight(anchor.right());
  // Beyond the anchor's right edge it goes to the left of the anchor.
  if (box.right() > anchor.right()) box.moveRight(anchor.left() - 1);
  return box;
}

QRect CDrawTipText::CoveredRect(std::uint32_t style, const QRect& box) {
  if (box.isEmpty()) return {};
  return IsValueLabel(style) ? box.adjusted(0, -1, 0, 2) : box.adjusted(-1, 0, 2, 1);
}

void CDrawTipText::SetAnchor(const QRect& anchor) {
  m_anchor = anchor;
  m_rect = CoveredRect(GetStyle(), PlaceBox(GetStyle(), text, anchor));
  m_oldRect = m_rect;
}

bool CDrawTipText::SetRectInView(const QRect& anchor, views::CZQView* view) {
  if (view == nullptr) {
    // The box comes off the window: what lies under it comes back from the view's back buffer.
    if (views::CZQView* own = OwnView(); own != nullptr && !m_rect.isEmpty()) {
      QRect device = m_rect;
      own->LogicalToDeviceRect(device);
      own->RestoreFromBitmap(device.adjusted(-1, -1, 1, 1));
    }
    return false;
  }
  SetAnchor(anchor);
  if (!m_rect.isEmpty()) {
    QRect device = m_rect;
    view->LogicalToDeviceRect(device);
    view->RestoreFromBitmap(device.adjusted(-1, -1, 1, 1));
  }
  return true;
}

void CDrawTipText::OnDraw(CChartDC& dc, const QRect&) {
  QPainter* painter = dc.Painter();
  if (painter == nullptr || !IsVisible() || text.empty()) return;
  const std::uint32_t style = GetStyle();
  const QRect box = PlaceBox(style, text, m_anchor);
  if (box.isEmpty()) return;
  painter->save();
  painter->setFont(LabelFont());
  painter->setBackgroundMode(Qt::TransparentMode);
  dc.FillSolidRect(box, kLabelFill);
  settings::CSysConfig* config = settings::GetSysConfig();
  const settings::CColorItem edge =
      config != nullptr ? config->Color(kLabelEdgeItem) : settings::CColorItem(0x000080, 0, 1);
  QPen pen = StyledPen(edge.colour, edge.penWidth, edge.penStyle);
  pen.setCapStyle(Qt::FlatCap);
  dc.SelectPen(pen);
  // A pen of width w covers the w pixels from the edge line inwards.
  const double inset = (pen.width() - 1) / 2.0;
  const double left = box.left() + inset, right = box.right() - inset;
  const double top = box.top() + inset, bottom = box.bottom() - inset;
  if (IsValueLabel(style)) {
    painter->drawLine(QPointF(box.left(), top), QPointF(box.right() + 1, top));
    painter->drawLine(QPointF(box.left(), bottom), QPointF(box.right() + 1, bottom));
  } else {
    painter->drawLine(QPointF(left, box.top()), QPointF(left, box.bottom() + 1));
    painter->drawLine(QPointF(right, box.top()), QPointF(right, box.bottom() + 1));
    painter->drawLine(QPointF(box.left(), bottom), QPointF(box.right() + 1, bottom));
  }
  dc.SetTextColor(kLabelText);
  const int align = Qt::TextWordWrap | Qt::AlignVCenter | (TextRightAligned(style) ? Qt::AlignRight : Qt::AlignLeft);
  dc.DrawText(box.adjusted(kLabelPadding, 0, -kLabelPadding, 0), align, QString::fromStdString(text));
  painter->restore();
  // The next erase covers the edges too.
  m_rect = CoveredRect(style, box);
}

}  // namespace charts
