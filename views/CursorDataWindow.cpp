#include "views/CursorDataWindow.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>
#include <algorithm>

#include "settings/CSysConfig.h"

namespace views {
namespace {

// How a line shows its value's direction character: dropped (plain), dropped with the value in
// the direction's colour (a price), or kept as its sign and colour (a change).
enum class Direction { kPlain, kColour, kSign };
struct CaptionRow {
  const char* caption;
  Direction direction;
};

constexpr Direction P = Direction::kPlain;
constexpr CaptionRow kIndexRows[] = {{"时间", P}, {"价格", Direction::kColour}, {"涨跌", Direction::kSign}, {"成交量", P}};
constexpr CaptionRow kForexRows[] = {
    {"日期", P}, {"时间", P}, {"价格", Direction::kColour}, {"涨跌", Direction::kSign}, {"跳动量", P}};
constexpr CaptionRow kStockRows[] = {{"日期", P},   {"时间", P},   {"价格", Direction::kColour}, {"涨跌", Direction::kSign},
                                     {"均价", Direction::kColour}, {"成交量", P}, {"持仓", P}};
// The stock rows without the open interest.
constexpr std::size_t kStockRowsPlain = 6;

std::vector<CaptionRow> RowsOf(int kind) {
  if (kind == kDataWindowIndex) return {std::begin(kIndexRows), std::end(kIndexRows)};
  if (kind == kDataWindowForex) return {std::begin(kForexRows), std::end(kForexRows)};
  if ((kind & ~kDataWindowOpenInterest) == kDataWindowStock) {
    const std::size_t count = (kind & kDataWindowOpenInterest) != 0 ? std::size(kStockRows) : kStockRowsPlain;
    return {std::begin(kStockRows), std::begin(kStockRows) + static_cast<std::ptrdiff_t>(count)};
  }
  return {};
}

// The colour items of a rise, a fall and an unchanged value, of the captions and the background.
constexpr int kRiseColour = 9;
constexpr int kFallColour = 10;
constexpr int kLevelColour = 11;
constexpr int kCaptionColour = 5;
constexpr int kBackgroundColour = 4;
constexpr int kFrameColour = 21;

QColor ItemColour(int id, QColor fallback) {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr ? config->Color(id).GetQColor() : fallback;
}

constexpr int kBoxPadding = 4;
constexpr int kCaptionGap = 8;

}  // namespace

std::vector<std::string> DataWindowCaptions(int kind) {
  std::vector<std::string> captions;
  for (const CaptionRow& row : RowsOf(kind)) captions.emplace_back(row.caption);
  return captions;
}

std::vector<DataWindowLine> DataWindowLines(const std::vector<std::string>& texts, int kind) {
  const std::vector<CaptionRow> rows = RowsOf(kind);
  std::vector<DataWindowLine> lines;
  lines.reserve(texts.size());
  for (std::size_t n = 0; n < texts.size(); ++n) {
    DataWindowLine line;
    line.value = texts[n];
    const char sign = line.value.empty() ? '\0' : line.value.front();
    const Direction shown = n < rows.size() ? rows[n].direction : Direction::kPlain;
    // The direction character tells above or below the reference, not the number's sign ("+10:31"
    // is the time 10:31, "-12.75" a price of 12.75 below the previous close); only a change keeps
    // a minus.
    const bool keepMinus = shown == Direction::kSign && sign == '-';
    if ((sign == '+' || sign == ' ' || sign == '-') && !keepMinus) line.value.erase(0, 1);
    if (n < rows.size()) line.caption = rows[n].caption;
    if (shown != Direction::kPlain) line.direction = sign == '+' ? 1 : (sign == '-' ? -1 : 0);
    lines.push_back(std::move(line));
  }
  return lines;
}

// The box itself: a frameless child of the view's window that paints the lines.
class CCursorDataWindow::Box : public QWidget {
 public:
  explicit Box(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("CursorDataWindow"));
  }

  void SetLines(const std::vector<DataWindowLine>& lines) {
    m_lines = lines;
    const QFontMetrics metrics(font());
    int captionWidth = 0, valueWidth = 0;
    for (const DataWindowLine& line : m_lines) {
      captionWidth = std::max(captionWidth, metrics.horizontalAdvance(QString::fromStdString(line.caption)));
      valueWidth = std::max(valueWidth, metrics.horizontalAdvance(QString::fromStdString(line.value)));
    }
    const int gap = captionWidth > 0 ? kCaptionGap : 0;
    resize(captionWidth + gap + valueWidth + 2 * kBoxPadding,
           metrics.height() * static_cast<int>(m_lines.size()) + 2 * kBoxPadding);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ItemColour(kBackgroundColour, Qt::black));
    painter.setPen(ItemColour(kFrameColour, Qt::darkRed));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFontMetrics metrics(font());
    int y = kBoxPadding;
    for (const DataWindowLine& line : m_lines) {
      const QRect row(kBoxPadding, y, width() - 2 * kBoxPadding, metrics.height());
      painter.setPen(ItemColour(kCaptionColour, Qt::lightGray));
      painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(line.caption));
      const int colour = line.direction > 0 ? kRiseColour : (line.direction < 0 ? kFallColour : kLevelColour);
      painter.setPen(ItemColour(colour, Qt::white));
      painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(line.value));
      y += metrics.height();
    }
  }

 private:
  std::vector<DataWindowLine> m_lines;
};

CCursorDataWindow::CCursorDataWindow() = default;

CCursorDataWindow::~CCursorDataWindow() { delete m_box.data(); }

void CCursorDataWindow::Show(QWidget* parent, const QRect& area, const std::vector<std::string>& texts, int kind) {
  m_kind = kind;
  m_lines = DataWindowLines(texts, kind);
  if (m_lines.empty()) {
    Hide();
    return;
  }
  if (parent == nullptr) return;
  if (m_box == nullptr || m_parent != parent) {
    delete m_box.data();
    m_box = new Box(parent);
    m_parent = parent;
  }
  static_cast<Box*>(m_box.data())->SetLines(m_lines);
  const QRect place = area.isEmpty() ? parent->rect() : area;
  m_box->move(std::max(place.left(), place.right() - m_box->width() - 1), place.top() + 1);
  m_box->raise();
  m_box->show();
}

void CCursorDataWindow::Hide() {
  if (m_box != nullptr) m_box->hide();
}

bool CCursorDataWindow::IsShown() const { return m_box != nullptr && !m_box->isHidden(); }

QRect CCursorDataWindow::Geometry() const { return IsShown() ? m_box->geometry() : QRect(); }

}  // namespace views
