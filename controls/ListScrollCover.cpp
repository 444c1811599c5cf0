#include "controls/ListScrollCover.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSlider>

#include <algorithm>

namespace controls {
namespace {

constexpr int kBrushes = 32;
constexpr int kShortestThumbBar = 45;
const QColor kOuterFrame(130, 130, 130);
const QColor kInnerFrame(30, 30, 30);
const QColor kPenGrey(140, 140, 140);

QColor Brush(int index) {
  const int grey = CoverGrey(std::clamp(index, 0, kBrushes - 1));
  return QColor(grey, grey, grey);
}

void Frame(QPainter& painter, const QRect& part) {
  painter.setPen(kOuterFrame);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(part.adjusted(0, 0, -1, -1));
  painter.setPen(kInnerFrame);
  painter.drawRect(part.adjusted(1, 1, -2, -2));
}

// A part filled line by line inside its frames: across the bar (pixel columns of a vertical bar,
// rows of a horizontal one), light towards the right or the top on buttons and the thumb.
void Background(QPainter& painter, const QRect& part, bool vertical, bool button) {
  if (part.width() <= 0 || part.height() <= 0) return;
  if (vertical) {
    const int w = part.width();
    for (int x = 2; x < w - 2; ++x) {
      const int brush = button ? x * kBrushes / w : kBrushes - x * kBrushes / w;
      painter.fillRect(part.left() + x, part.top() + 2, 1, part.height() - 4, Brush(brush));
    }
  } else {
    const int h = part.height();
    for (int y = 2; y < h - 2; ++y) {
      const int brush = button ? kBrushes - y * kBrushes / h : y * kBrushes / h;
      painter.fillRect(part.left() + 2, part.top() + y, part.width() - 4, 1, Brush(brush));
    }
  }
  Frame(painter, part);
}

// A chevron whose tip is 7 pixels in from the button's outer edge, arms 4 pixels back and aside.
void Chevron(QPainter& painter, const QRect& button, Qt::ArrowType direction) {
  painter.setPen(QPen(kPenGrey, 2));
  const int midX = button.left() + button.width() / 2;
  const int midY = button.top() + button.height() / 2;
  QPoint tip;
  QPoint arm1;
  QPoint arm2;
  switch (direction) {
    case Qt::UpArrow:
      tip = {midX, button.top() + 7};
      arm1 = tip + QPoint(-4, 4);
      arm2 = tip + QPoint(4, 4);
      break;
    case Qt::DownArrow:
      tip = {midX, button.top() + button.height() - 1 - 7};
      arm1 = tip + QPoint(-4, -4);
      arm2 = tip + QPoint(4, -4);
      break;
    case Qt::LeftArrow:
      tip = {button.left() + 7, midY};
      arm1 = tip + QPoint(4, -4);
      arm2 = tip + QPoint(4, 4);
      break;
    default:
      tip = {button.left() + button.width() - 1 - 7, midY};
      arm1 = tip + QPoint(-4, -4);
      arm2 = tip + QPoint(-4, 4);
      break;
  }
  painter.drawLine(arm1, tip);
  painter.drawLine(tip, arm2);
}

bool BarDrawable(const ScrollBarPicture& bar) {
  return bar.size.width() > 0 && bar.size.height() > 0 && bar.lineButton > 0 && bar.thumbStart >= 0 &&
         bar.thumbEnd >= 0 && bar.thumbStart < bar.thumbEnd;
}

// The cover's window: paints the picture of the real bar, lets the pointer through.
class CoverWindow : public QWidget {
 public:
  CoverWindow(CListScrollCover* cover, QWidget* parent) : QWidget(parent), m_cover(cover) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    ScrollBarPicture bar;
    if (!m_cover->ReadBar(bar)) return;
    const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QImage picture = PaintScrollCover(bar, m_cover->Kind(), thickness, thickness);
    if (picture.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
  }

 private:
  CListScrollCover* m_cover;
};

}  // namespace

int CoverGrey(int brush) { return brush * 4 + 10; }

std::optional<ScrollCoverLayout> VerticalCoverLayout(const ScrollBarPicture& bar, int buttonWidth, int arrowLength) {
  if (!BarDrawable(bar)) return std::nullopt;
  const int w = bar.size.width();
  const int h = bar.size.height();
  int buttonHeight = arrowLength;
  if (h < 2 * arrowLength + 1) buttonHeight = (h - 1) / 2;
  ScrollCoverLayout layout;
  layout.firstButton = QRect(0, 0, buttonWidth, buttonHeight);
  layout.secondButton = QRect(0, h - buttonHeight, buttonWidth, buttonHeight);
  layout.track = QRect(0, buttonHeight, w, std::max(0, h - 2 * buttonHeight));
  if (h > kShortestThumbBar) layout.thumb = QRect(0, bar.thumbStart, bar.lineButton, bar.thumbEnd - bar.thumbStart);
  return layout;
}

std::optional<ScrollCoverLayout> HorizontalCoverLayout(const ScrollBarPicture& bar, int arrowLength, int buttonHeight) {
  if (!BarDrawable(bar)) return std::nullopt;
  const int w = bar.size.width();
  const int h = bar.size.height();
  int buttonWidth = arrowLength;
  if (w < 2 * arrowLength + 1) buttonWidth = (w - 1) / 2;
  ScrollCoverLayout layout;
  layout.firstButton = QRect(0, 0, buttonWidth, buttonHeight);
  // The narrowed width also places the right button and the track, so the two buttons never overlap.
  layout.secondButton = QRect(w - buttonWidth, 0, buttonWidth, buttonHeight);
  layout.track = QRect(buttonWidth, 0, std::max(0, w - 2 * buttonWidth), h);
  if (w > kShortestThumbBar) layout.thumb = QRect(bar.thumbStart, 0, bar.thumbEnd - bar.thumbStart, bar.lineButton);
  return layout;
}

QImage PaintScrollCover(const ScrollBarPicture& bar, int kind, int buttonThickness, int arrowLength) {
  const bool vertical = kind == 1;
  const auto layout = vertical ? VerticalCoverLayout(bar, buttonThickness, arrowLength)
                               : HorizontalCoverLayout(bar, arrowLength, buttonThickness);
  // Short bars keep the real bar in sight: the picture is shown only with its thumb.
  if (!layout || !layout->thumb) return {};
  QImage picture(bar.size, QImage::Format_RGB32);
  picture.fill(Qt::black);
  QPainter painter(&picture);
  Background(painter, layout->firstButton, vertical, true);
  Chevron(painter, layout->firstButton, vertical ? Qt::UpArrow : Qt::LeftArrow);
  Background(painter, layout->secondButton, vertical, true);
  Chevron(painter, layout->secondButton, vertical ? Qt::DownArrow : Qt::RightArrow);
  Background(painter, layout->track, vertical, false);
  const QRect thumb = *layout->thumb;
  Background(painter, thumb, vertical, true);
  painter.setPen(QPen(kPenGrey, 1));
  if (vertical) {
    const int mid = thumb.top() + thumb.height() / 2;
    for (const int y : {mid - 2, mid, mid + 2}) painter.drawLine(thumb.right() - 3, y, thumb.left() + 1, y);
  } else {
    const int mid = thumb.left() + thumb.width() / 2;
    for (const int x : {mid - 2, mid, mid + 2}) painter.drawLine(x, thumb.top() + 3, x, thumb.bottom() - 4);
  }
  return picture;
}

CListScrollCover::CListScrollCover() = default;

CListScrollCover::~CListScrollCover() { delete m_window.data(); }

bool CListScrollCover::Attach(QAbstractScrollArea* target, int kind) {
  if (target == nullptr || (kind != 0 && kind != 1) || target->parentWidget() == nullptr) return false;
  m_target = target;
  m_kind = kind;
  delete m_window.data();
  m_window = new CoverWindow(this, target->parentWidget());
  m_window->setGeometry(QRect());
  m_window->show();
  Reposition();
  return true;
}

bool CListScrollCover::ReadBar(ScrollBarPicture& bar, QRect* inParent) const {
  if (m_target == nullptr) return false;
  const QScrollBar* scrollBar = m_kind == 1 ? m_target->verticalScrollBar() : m_target->horizontalScrollBar();
  if (scrollBar == nullptr || !scrollBar->isVisibleTo(m_target)) {
    bar = {};
    if (inParent != nullptr) *inParent = QRect();
    return true;
  }
  QStyleOptionSlider option;
  option.initFrom(scrollBar);
  option.orientation = scrollBar->orientation();
  if (option.orientation == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
  option.minimum = scrollBar->minimum();
  option.maximum = scrollBar->maximum();
  option.sliderPosition = scrollBar->sliderPosition();
  option.sliderValue = scrollBar->value();
  option.singleStep = scrollBar->singleStep();
  option.pageStep = scrollBar->pageStep();
  option.upsideDown = scrollBar->invertedAppearance();
  option.rect = QRect(QPoint(0, 0), scrollBar->size());
  const QRect slider = scrollBar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, scrollBar);
  bar.size = scrollBar->size();
  if (m_kind == 1) {
    bar.thumbStart = slider.top();
    bar.thumbEnd = slider.bottom() + 1;
    bar.lineButton = scrollBar->width();
  } else {
    bar.thumbStart = slider.left();
    bar.thumbEnd = slider.right() + 1;
    bar.lineButton = scrollBar->height();
  }
  if (inParent != nullptr && m_window != nullptr) {
    *inParent = QRect(scrollBar->mapTo(m_window->parentWidget(), QPoint(0, 0)), scrollBar->size());
  }
  return true;
}

void CListScrollCover::Reposition() {
  if (m_window == nullptr || m_target == nullptr) return;
  ScrollBarPicture bar;
  QRect place;
  ReadBar(bar, &place);
  // The list stays below its cover in the sibling order.
  m_target->stackUnder(m_window);
  if (m_window->geometry() != place) m_window->setGeometry(place);
  if (!m_window->isVisible()) m_window->show();
  m_window->update();
}

}  // namespace controls
