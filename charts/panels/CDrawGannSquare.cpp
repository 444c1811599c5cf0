#include "charts/panels/CDrawGannSquare.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "charts/draw/CChartDC.h"
#include "charts/model/ChartTipInfo.h"
#include "views/CZQView.h"

namespace charts {
namespace {

[[maybe_unused]] const bool kGannSquareRegistered = platform::RegisterRuntimeClass(&CDrawGannSquare::kRuntimeClass);

bool& ShowNumbersFlag() {
  static bool show = false;
  return show;
}

bool& PricesFitFlag() {
  static bool fit = true;
  return fit;
}

std::string Printf(const char* format, double value) {
  char text[512];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

const platform::CRuntimeClass CDrawGannSquare::kRuntimeClass =
    platform::MakeRuntimeClass<CDrawGannSquare>("CDrawGannSquare", &CDrawGannBase::kRuntimeClass);

bool CDrawGannSquare::ShowNumbers() { return ShowNumbersFlag(); }
void CDrawGannSquare::SetShowNumbers(bool show) { ShowNumbersFlag() = show; }
bool CDrawGannSquare::PricesFit() { return PricesFitFlag(); }

CDrawGannSquare::CDrawGannSquare() {
  m_axisColour = settings::MakeColorRef(0, 200, 200);
  m_diagonalColour = settings::MakeColorRef(0, 0, 200);
  m_centreColour = settings::MakeColorRef(200, 0, 0);
  m_selectionColour = settings::MakeColorRef(200, 100, 255);
  // The cut finds its tools by these ids among its children, however many objects came before.
  SetFixedId(kGannSquareId);
  SetDragMode(kDragFree);
  SetName("[江恩正方]");
}

CDrawGannSquare::~CDrawGannSquare() = default;

void CDrawGannSquare::SetCells(int count) {
  // Only odd counts have a centre cell and a spiral that closes on the bottom-right corner.
  int cells = std::clamp(count, kGannSquareMinCells, kGannSquareMaxCells);
  if (cells % 2 == 0) ++cells;
  m_columns = cells;
  m_rows = cells;
}

GannGridPoint CDrawGannSquare::GannSquareStart() const {
  if (m_normal != 0) return {0, m_rows - 1};
  return {m_columns / 2, m_rows / 2};
}

bool CDrawGannSquare::GannSquareNext(GannGridPoint& at, int& number) const {
  const int c = m_columns / 2;
  const int r = m_rows / 2;
  int x = at.x;
  int y = at.y;
  if (m_normal != 0) {
    if (x >= m_columns - 1 && y <= 0) return false;
    if (y > 0) {
      --y;
    } else {
      ++x;
      y = m_rows - 1;
    }
  } else if (x == c && y == r) {
    x = c + 1;
  } else {
    if (x >= m_columns - 1 && y >= m_rows - 1) return false;
    const int dx = std::abs(x - c);
    const int dy = std::abs(y - r);
    if (x >= c && y >= r) {
      if (dx <= dy) ++x; else --y;
    } else if (x >= c) {
      if (dx <= dy) --x; else --y;
    } else if (y >= r) {
      if (dx <= dy) ++x; else ++y;
    } else {
      if (dx < dy) --x; else ++y;
    }
  }
  at = {x, y};
  ++number;
  return true;
}

void CDrawGannSquare::FillGrid() {
  for (auto& column : m_grid) column.fill(0);
  GannGridPoint at = GannSquareStart();
  int number = 1;
  const int last = m_columns * m_rows;
  while (number <= last) {
    if (at.x < 0 || at.y < 0 || at.x >= m_columns || at.y >= m_rows) break;
    m_grid[static_cast<std::size_t>(at.x)][static_cast<std::size_t>(at.y)] = number;
    if (!GannSquareNext(at, number)) break;
  }
}

int CDrawGannSquare::NumberAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_columns || y >= m_rows) return 0;
  return m_grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

std::optional<GannGridPoint> CDrawGannSquare::FindCell(int number) const {
  if (number < 1 || number > m_columns * m_rows) return std::nullopt;
  for (int x = 0; x < m_columns; ++x) {
    for (int y = 0; y < m_rows; ++y) {
      if (NumberAt(x, y) == number) return GannGridPoint{x, y};
    }
  }
  return std::nullopt;
}

std::optional<QRect> CDrawGannSquare::GetCellRect(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_columns || y >= m_rows) return std::nullopt;
  const QRect area = GetScaledArea();
  const int w = area.width() / m_columns;
  const int h = area.height() / m_rows;
  const int left = area.left() + x * w + 2;
  const int top = area.top() + y * h + 2;
  // Right = left + w − 2 and bottom = top + h − 2: neighbouring cells lie 2 pixels apart.
  return QRect(left, top, w - 2, h - 2);
}

std::unique_ptr<GannSquareCell> CDrawGannSquare::CreateCell(int number) const {
  if (number < 1 || number > m_columns * m_rows) return nullptr;
  const std::optional<GannGridPoint> at = FindCell(number);
  if (!at) return nullptr;
  auto cell = std::make_unique<GannSquareCell>();
  cell->number = number;
  cell->rect = GetCellRect(at->x, at->y).value_or(QRect());
  const float p0 = m_startPrice;
  const float step = m_coefficient;
  const float base = p0 == 0.0f ? 1.0f : p0;
  const float offset = static_cast<float>(number - 1) * step;
  const float price = m_support != 0 ? p0 - offset : p0 + offset;
  const std::string text = Printf("%.3f", static_cast<double>(price));
  std::strncpy(cell->priceText, text.c_str(), sizeof cell->priceText - 1);
  cell->priceText[sizeof cell->priceText - 1] = '\0';
  cell->percentage = (price - base) * 100.0f / base;
  cell->angle = static_cast<float>(number - 1) * 0.36f;
  return cell;
}

int CDrawGannSquare::Layout() {
  if (CDrawGannBase::Layout() != 0) return 1;
  FillGrid();
  m_cells.clear();
  for (int number = 1;; ++number) {
    std::unique_ptr<GannSquareCell> cell = CreateCell(number);
    if (cell == nullptr) break;
    m_cells.push_back(std::move(cell));
  }
  return 1;
}

std::optional<GannGridPoint> CDrawGannSquare::CellFromPoint(QPoint point) const {
  const QRect area = GetScaledArea().translated(m_pan);
  if (!area.contains(point)) return std::nullopt;
  const double width = static_cast<double>(area.width()) / m_columns;
  const double height = static_cast<double>(area.height()) / m_rows;
  if (width == 0.0 || height == 0.0) return std::nullopt;
  const int x = std::clamp(static_cast<int>((point.x() - area.left()) / width), 0, m_columns - 1);
  const int y = std::clamp(static_cast<int>((point.y() - area.top()) / height), 0, m_rows - 1);
  return GannGridPoint{x, y};
}

const GannSquareCell* CDrawGannSquare::CellAt(QPoint point) const {
  const std::optional<GannGridPoint> at = CellFromPoint(point);
  if (!at) return nullptr;
  const int number = NumberAt(at->x, at->y);
  if (number < 1 || number > static_cast<int>(m_cells.size())) return nullptr;
  return m_cells[static_cast<std::size_t>(number - 1)].get();
}

settings::ColorRef CDrawGannSquare::CellColour(int x, int y, int number) const {
  const int c = m_columns / 2;
  const int r = m_rows / 2;
  if (x == c && y == r) return m_centreColour;
  if (number == m_selected) return m_selectionColour;
  if (x == c || y == r) return m_axisColour;
  if (std::abs(x - c) == std::abs(y - r)) return m_diagonalColour;
  return m_backColour;
}

void CDrawGannSquare::OnDraw(CChartDC& dc, const QRect&) {
  BeginDraw();
  QPainter* painter = dc.Painter();
  if (painter == nullptr) return;
  painter->save();
  // A zoomed or panned drawing stays inside the tool.
  painter->setClipRect(m_rect.normalized(), Qt::IntersectClip);
  painter->setBackgroundMode(Qt::TransparentMode);
  dc.FillSolidRect(m_rect.normalized(), m_backColour);

  const QRect area = GetScaledArea();
  const int columnWidth = m_columns > 0 ? area.width() / m_columns : 0;
  // The widest text: the last number, or the largest price.
  QFont axis = GannAxisFont();
  painter->setFont(axis);
  std::string widest;
  const int last = m_columns * m_rows;
  if (ShowNumbersFlag()) {
    widest = std::to_string(last);
  } else {
    const float largest = m_support != 0 ? m_startPrice : m_startPrice + static_cast<float>(last - 1) * m_coefficient;
    widest = Printf("%.3f", static_cast<double>(largest));
  }
  PricesFitFlag() = true;
  const int measured = QFontMetrics(axis).horizontalAdvance(QString::fromStdString(widest));
  m_numberFont = measured > columnWidth ? GannNarrowFont() : axis;
  painter->setFont(*m_numberFont);
  if (!ShowNumbersFlag()) {
    const int narrow = QFontMetrics(*m_numberFont).horizontalAdvance(QString::fromStdString(widest));
    PricesFitFlag() = narrow <= columnWidth - 2;
  }
  const settings::ColorRef oldText = dc.SetTextColor(m_textColour);
  const QRect drawing = DrawingArea();
  const QPen frame(ColourOf(m_lineColour), 1, Qt::SolidLine);
  const bool prices = PricesFitFlag() && !ShowNumbersFlag();
  for (int x = 0; x < m_columns; ++x) {
    for (int y = 0; y < m_rows; ++y) {
      const int number = NumberAt(x, y);
      if (number < 1 || number > static_cast<int>(m_cells.size())) continue;
      const GannSquareCell& cell = *m_cells[static_cast<std::size_t>(number - 1)];
      const QRect shown = cell.rect.translated(m_pan);
      // Touching the drawing area counts as inside.
      if (shown.left() > drawing.left() + drawing.width() || shown.left() + shown.width() < drawing.left() ||
          shown.top() > drawing.top() + drawing.height() || shown.top() + shown.height() < drawing.top()) {
        continue;
      }
      dc.FillSolidRect(shown, CellColour(x, y, number));
      const QString text = prices ? QString::fromUtf8(cell.priceText) : QString::number(number);
      dc.DrawText(shown, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
      dc.SelectPen(frame);
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(shown.adjusted(0, 0, -1, -1));
    }
  }
  dc.SetTextColor(oldText);
  DrawTitleBar(dc);
  painter->restore();
}

int CDrawGannSquare::OnToolClick(std::uint32_t, int x, int y) {
  const GannSquareCell* cell = CellAt(QPoint(x, y));
  if (cell == nullptr) return 0;
  m_selected = cell->number;
  Redraw();
  return 1;
}

std::string CDrawGannSquare::CellTip(const GannSquareCell& cell) {
  char text[256];
  std::snprintf(text, sizeof text, "编号：%d\r\n数据：%s\r\n度数：%.2f\r\n百分比：%.2f%%", cell.number, cell.priceText,
                static_cast<double>(cell.angle), static_cast<double>(cell.percentage));
  return text;
}

int CDrawGannSquare::GetTipInfo(ChartTipInfo* tip, QPoint point) {
  const GannSquareCell* cell = CellAt(point);
  if (tip == nullptr || cell == nullptr) return 0;
  tip->title = "江恩工具";
  tip->valueText = CellTip(*cell);
  return 1;
}

std::string CDrawGannSquare::GetTitleText() const {
  const std::string format = "江恩正方   起始价格:" + PriceFormat() + "   变换系数:%.3f   格数:%d   %s   %s   ";
  char text[1024];
  std::snprintf(text, sizeof text, format.c_str(), static_cast<double>(m_startPrice), static_cast<double>(m_coefficient),
                m_columns, m_support != 0 ? "支撑位" : "阻力位", m_normal != 0 ? "普通排列" : "逆时针螺旋排列");
  std::string title = text;
  title += PricesFitFlag() && !ShowNumbersFlag() ? "显示价格" : "显示编号";
  return title;
}

int CDrawGannSquare::ShowSettings() {
  if (m_view == nullptr) return 0;
  GannSquareParams params;
  params.startPrice = m_startPrice;
  params.step = m_coefficient;
  params.cellsPerSide = m_columns;
  params.normalArrangement = m_normal;
  params.support = m_support;
  params.showNumbers = ShowNumbersFlag() ? 1 : 0;
  if (m_view->ShowToolDialog(kGannSquareKind, &params) == 0) return 0;
  bool changed = false;
  const float price = GannFloat(params.startPrice);
  const float step = GannFloat(params.step);
  if (price != m_startPrice) {
    m_startPrice = price;
    changed = true;
  }
  if (step != m_coefficient) {
    m_coefficient = step;
    changed = true;
  }
  if ((params.support != 0) != (m_support != 0)) {
    m_support = params.support != 0 ? 1 : 0;
    changed = true;
  }
  const int columns = m_columns;
  SetCells(params.cellsPerSide);
  if (m_columns != columns) changed = true;
  if ((params.normalArrangement != 0) != (m_normal != 0)) {
    m_normal = params.normalArrangement != 0 ? 1 : 0;
    changed = true;
  }
  if ((params.showNumbers != 0) != ShowNumbersFlag()) {
    ShowNumbersFlag() = params.showNumbers != 0;
    changed = true;
  }
  if (changed) {
    m_laidOut = 0;
    Redraw();
  }
  return changed ? 1 : 0;
}

}  // namespace charts
