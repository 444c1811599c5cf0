#include "charts/objects/CZQGraphicFinanceFigure.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "charts/draw/CChartDC.h"
#include "platform/Gbk.h"

namespace charts {

const platform::CRuntimeClass CZQGraphicFinanceFigure::kRuntimeClass =
    platform::MakeRuntimeClass<CZQGraphicFinanceFigure>("CZQGraphicFinanceFigure", &CZQDrawObj::kRuntimeClass);

namespace {

// Rectangles here are edge pairs: right and bottom are the first pixel outside.
int RightOf(const QRect& r) { return r.x() + r.width(); }
int BottomOf(const QRect& r) { return r.y() + r.height(); }
QRect Edges(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// The size of a text in a font: its extent plus 3 pixels each way; nothing for no text.
QSize TextMeasure(const QFont& font, const std::string& text) {
  if (text.empty()) return {0, 0};
  const QFontMetrics metrics(font);
  return {metrics.horizontalAdvance(QString::fromStdString(text)) + 3, metrics.height() + 3};
}

settings::ColorRef DarkenColor(settings::ColorRef c) {
  return settings::MakeColorRef(settings::ColorRed(c) * 4 / 5, settings::ColorGreen(c) * 4 / 5,
                                settings::ColorBlue(c) * 4 / 5);
}

settings::ColorRef InvertColor(settings::ColorRef c) {
  return settings::MakeColorRef(255 - settings::ColorRed(c), 255 - settings::ColorGreen(c), 255 - settings::ColorBlue(c));
}

// One pixel row at a time, each channel linear from the top colour to the bottom one.
void FillGradient(QPainter& painter, const QRect& rect, settings::ColorRef from, settings::ColorRef to) {
  const int rows = rect.height();
  for (int i = 0; i < rows; ++i) {
    const auto mix = [&](int a, int b) { return rows > 1 ? a + (b - a) * i / (rows - 1) : a; };
    const settings::ColorRef colour = settings::MakeColorRef(mix(settings::ColorRed(from), settings::ColorRed(to)),
                                                             mix(settings::ColorGreen(from), settings::ColorGreen(to)),
                                                             mix(settings::ColorBlue(from), settings::ColorBlue(to)));
    painter.fillRect(QRect(rect.x(), rect.y() + i, rect.width(), 1), ColourOf(colour));
  }
}

float FloatAt(std::span<const std::byte> record, std::size_t at) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) bits |= std::to_integer<std::uint32_t>(record[at + i]) << (8 * i);
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

std::string FormatScaledValue(double x, double divisor) {
  if (x == 0) return "__";
  const double v = std::fabs(x) / divisor;
  const QString text = v < 1 ? QString::asprintf("%.5f", v) : QString::asprintf("%4.2f", v);
  return (x < 0 ? "-" : "") + text.toStdString();
}

CZQGraphicFinanceFigure::CZQGraphicFinanceFigure() {
  m_itemFont = QFont(QStringLiteral("FixedSys"));
  m_itemFont.setPointSize(12);
  m_titleFont = m_itemFont;
  SetName("[财务图示]");
}

CZQGraphicFinanceFigure::~CZQGraphicFinanceFigure() = default;

bool CZQGraphicFinanceFigure::SetRectInView(const QRect& rect, views::CZQView* view) {
  if (!CZQDrawObj::SetRectInView(rect, view)) return false;
  m_drawRect = rect;
  return true;
}

void CZQGraphicFinanceFigure::FreeStockRecord() {
  m_items.clear();
  CZQDrawObj::FreeStockRecord();
}

void CZQGraphicFinanceFigure::SetFinanceStock(const foundation::CStockRecord* record) {
  if (record != nullptr && record != m_financeStock) m_financeStock = record;
}

void CZQGraphicFinanceFigure::SetUnit(const FinanceUnitRecord* unit) {
  if (unit == nullptr) return;
  m_unit = *unit;
  m_unitText = unit->name;
}

void CZQGraphicFinanceFigure::SetData(const std::vector<std::span<const std::byte>>& records) {
  FreeStockRecord();
  for (const std::span<const std::byte> record : records) {
    if (record.size() < kRecordBytes) break;
    FinanceBarItem item;
    item.date = static_cast<std::int32_t>(std::to_integer<std::uint32_t>(record[0]) |
                                          std::to_integer<std::uint32_t>(record[1]) << 8 |
                                          std::to_integer<std::uint32_t>(record[2]) << 16 |
                                          std::to_integer<std::uint32_t>(record[3]) << 24);
    const int slot = m_column + 1;
    item.value = slot >= 1 && slot <= kRecordValues ? FloatAt(record, 4 * static_cast<std::size_t>(slot)) : 0.0;
    m_items.push_back(item);
  }
  Invalidate(OwnView());
}

void CZQGraphicFinanceFigure::SetTitle(const std::string& name) {
  m_title = name;
  if (m_title.empty()) return;
  ChooseDisplayUnit();
  if (!m_unitText.empty()) m_title += "(" + m_unitText + ")";
}

void CZQGraphicFinanceFigure::SetBarColors(int index, settings::ColorRef bar, settings::ColorRef front,
                                           settings::ColorRef side) {
  const auto colour = [&](FinanceBarItem& item) {
    item.bar = bar;
    item.front = front == settings::kNoColor ? bar : front;
    item.side = side == settings::kNoColor ? bar : side;
  };
  if (index == -1) {
    for (FinanceBarItem& item : m_items) colour(item);
  } else if (index >= 0 && index < static_cast<int>(m_items.size())) {
    colour(m_items[static_cast<std::size_t>(index)]);
  }
}

double CZQGraphicFinanceFigure::ChooseDisplayUnit() {
  if (m_items.empty()) return 1.0;
  double smallest = 0.0;
  for (const FinanceBarItem& item : m_items) {
    const double magnitude = std::fabs(item.value);
    if (magnitude != 0 && (smallest == 0 || magnitude < smallest)) smallest = magnitude;
  }
  double divisor = 1.0;
  if (QString::fromStdString(m_unitText).compare(QStringLiteral("%"), Qt::CaseInsensitive) == 0) {
    divisor = m_unit.base;
  } else if (m_unit.base == 1000) {
    if (smallest > 100000) {
      divisor = 100000;
      m_unitText = "亿元";
    } else if (smallest > 1000) {
      divisor = 1000;
      m_unitText = "百万元";
    } else {
      m_unitText = m_unit.name;
    }
  } else if (m_unit.base == 10000) {
    if (smallest > 10000) {
      divisor = 10000;
      m_unitText = "亿股";
    } else if (smallest > 100) {
      divisor = 100;
      m_unitText = "百万股";
    } else {
      m_unitText = m_unit.name;
    }
  }
  return divisor > 0 ? divisor : 1.0;
}

bool CZQGraphicFinanceFigure::GetItemTexts(int index, std::string& date, std::string& value) {
  if (index < 0 || index >= static_cast<int>(m_items.size())) return false;
  const FinanceBarItem& item = m_items[static_cast<std::size_t>(index)];
  // Reports up to the end of June show the whole date, later ones the year.
  date = std::to_string(item.date % 10000 > 700 ? item.date / 10000 : item.date);
  value = FormatScaledValue(item.value, ChooseDisplayUnit());
  return true;
}

QRect CZQGraphicFinanceFigure::GetItemRect(int index) const {
  const QRect area = m_drawRect.normalized();
  if (m_items.empty()) return area;
  const int w = area.width() / static_cast<int>(m_items.size());
  return Edges(area.left() + index * w, area.top() + m_bandHeight, area.left() + index * w + w, BottomOf(area));
}

void CZQGraphicFinanceFigure::GetBarDepth(int index, int& dx, int& dy) const {
  const FinanceBarItem& item = m_items[static_cast<std::size_t>(index)];
  dx = item.depthX;
  dy = item.depthY;
  if (dx <= 0) dx = GetItemRect(index).width() / 8;
  if (dy <= 0) dy = dx;
}

void CZQGraphicFinanceFigure::GetMagnitudeRange(double& max, double& min) const {
  max = 0.0;
  min = 0.0;
  if (m_items.empty()) return;
  max = min = std::fabs(m_items.front().value);
  for (const FinanceBarItem& item : m_items) {
    max = std::max(max, std::fabs(item.value));
    min = std::min(min, std::fabs(item.value));
  }
}

const QFont& CZQGraphicFinanceFigure::ValueFont(int index) const {
  const QFont* font = m_items[static_cast<std::size_t>(index)].valueFont;
  return font != nullptr ? *font : m_itemFont;
}

const QFont& CZQGraphicFinanceFigure::DateFont(int index) const {
  const QFont* font = m_items[static_cast<std::size_t>(index)].dateFont;
  return font != nullptr ? *font : m_itemFont;
}

CZQGraphicFinanceFigure::ItemLayout CZQGraphicFinanceFigure::LayoutItem(int index) const {
  const QRect cell = GetItemRect(index);
  const FinanceBarItem& item = m_items[static_cast<std::size_t>(index)];
  // A zero value keeps its row, so that its "__" label shows just above the bottom.
  const int dateHeight = item.date != 0 ? TextMeasure(DateFont(index), std::to_string(item.date / 10000)).height() : 0;
  const int valueHeight = TextMeasure(ValueFont(index), QString::asprintf("%f", item.value).toStdString()).height();
  ItemLayout layout;
  layout.dateRow = Edges(cell.left(), BottomOf(cell) - dateHeight, RightOf(cell), BottomOf(cell));
  layout.valueRow = Edges(cell.left(), cell.top(), RightOf(cell), cell.top() + valueHeight);
  const int bottom = layout.dateRow.top() - 1;
  int dx = 0;
  int dy = 0;
  GetBarDepth(0, dx, dy);
  const int room = cell.height() - dateHeight - valueHeight - dy;
  layout.bar = Edges(cell.left(), room >= 0 ? bottom - room + 1 : cell.top(), RightOf(cell), bottom);
  return layout;
}

void CZQGraphicFinanceFigure::DrawBar(QPainter& painter, int index, QRect& bar) {
  const FinanceBarItem& item = m_items[static_cast<std::size_t>(index)];
  int dx = 0;
  int dy = 0;
  GetBarDepth(index, dx, dy);
  const int w = bar.width() / 3;
  if (item.value == 0) {
    bar = Edges(bar.left(), BottomOf(bar) - 1, RightOf(bar), BottomOf(bar));
    return;
  }
  const int fullHeight = bar.height();
  double max = 0.0;
  double min = 0.0;
  GetMagnitudeRange(max, min);
  if (min > max) return;
  if (min > 0) min = 0;
  const int h = std::max(1, static_cast<int>((std::fabs(item.value) - min) * fullHeight / (max - min)));
  if (fullHeight - h < 0) return;
  const int top = bar.top() + fullHeight - h;
  if (top >= BottomOf(bar)) return;
  bar = Edges(bar.left(), top, RightOf(bar), BottomOf(bar));

  const bool positive = item.value > 0;
  const settings::ColorRef face = positive ? item.bar : 0xFFFFFF;
  const settings::ColorRef side = DarkenColor(face);
  const int left = bar.center().x() - (dx + w) / 2;
  const QRect front(left, bar.top(), w, std::max(bar.height(), 1));
  FillGradient(painter, front, positive ? face : 0xD4D4D4, positive ? 0x000000 : 0xFFFFFF);
  const int right = RightOf(front);
  const int frontTop = front.top();
  const int frontBottom = BottomOf(front);
  painter.setPen(QPen(ColourOf(side), 1));
  painter.setBrush(ColourOf(side));
  painter.drawPolygon(QPolygon({QPoint(left, frontTop), QPoint(left + dx, frontTop - dy), QPoint(right + dx, frontTop - dy),
                                QPoint(right, frontTop)}));
  painter.setPen(QPen(ColourOf(face), 1));
  painter.setBrush(ColourOf(face));
  painter.drawPolygon(QPolygon({QPoint(right, frontBottom), QPoint(right + dx, frontBottom - dy),
                                QPoint(right + dx, frontTop - dy), QPoint(right, frontTop)}));
  painter.setBrush(Qt::NoBrush);
  bar = Edges(bar.left(), bar.top() - dy, RightOf(bar), BottomOf(bar));
}

void CZQGraphicFinanceFigure::DrawItem(QPainter& painter, int index) {
  const QRect cell = GetItemRect(index);
  if (index < static_cast<int>(m_items.size()) - 1) {
    painter.setPen(QPen(ColourOf(m_frame), 1, Qt::DotLine));
    painter.drawLine(RightOf(cell) - 1, cell.top(), RightOf(cell) - 1, BottomOf(cell) - 1);
  }
  ItemLayout layout = LayoutItem(index);
  std::string date;
  std::string value;
  if (!GetItemTexts(index, date, value)) return;
  const FinanceBarItem& item = m_items[static_cast<std::size_t>(index)];
  const auto text = [&](const QRect& row, const QFont& font, settings::ColorRef colour, const std::string& label) {
    if (label.empty()) return;
    painter.setFont(font);
    painter.setPen(ColourOf(colour));
    painter.drawText(row, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(label));
  };
  if (layout.dateRow.top() >= cell.top() && BottomOf(layout.dateRow) <= BottomOf(cell)) {
    text(layout.dateRow, DateFont(index), index % 2 == 1 ? InvertColor(item.dateText) : item.dateText, date);
  }
  if (BottomOf(layout.bar) <= layout.dateRow.top() && layout.bar.top() >= cell.top() &&
      BottomOf(layout.valueRow) <= layout.bar.top()) {
    DrawBar(painter, index, layout.bar);
    const int height = layout.valueRow.height();
    layout.valueRow = Edges(layout.valueRow.left(), layout.bar.top() - height, RightOf(layout.valueRow), layout.bar.top());
    if (layout.valueRow.top() >= cell.top()) {
      text(layout.valueRow, ValueFont(index), item.value < 0 ? 0xFFFFFF : item.valueText, value);
    }
  }
}

void CZQGraphicFinanceFigure::DrawTitle(QPainter& painter, QRect& rect) {
  if (m_financeStock == nullptr && GetStockRecord() == nullptr) return;
  if (m_title.empty()) return;
  const QSize measured = TextMeasure(m_titleFont, m_title);
  m_bandHeight = measured.height() + 8;
  QRect band = Edges(rect.left(), rect.top(), RightOf(rect), rect.top() + m_bandHeight);
  rect = Edges(rect.left(), band.bottom() + 1, RightOf(rect), BottomOf(rect));
  const bool fits = m_drawRect.normalized().contains(band) && band.width() >= measured.width() &&
                    band.height() >= m_bandHeight;
  band = Edges(band.left() + 1, band.top(), RightOf(band), BottomOf(band));
  if (m_bandColour != m_background) painter.fillRect(band, ColourOf(m_bandColour));
  painter.setPen(QPen(ColourOf(m_background), 1));
  painter.drawLine(RightOf(band) - 1, band.top(), RightOf(band) - 1, BottomOf(band) - 1);
  if (!fits) return;
  painter.setFont(m_titleFont);
  painter.setPen(ColourOf(m_titleColour));
  painter.drawText(band, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(m_title));
}

void CZQGraphicFinanceFigure::OnDraw(CChartDC& dc, const QRect&) {
  QPainter* painter = dc.Painter();
  QRect rect = m_drawRect.normalized();
  if (painter == nullptr || rect.width() < 1 || rect.height() < 1) return;
  painter->save();
  painter->fillRect(rect, ColourOf(m_background));
  painter->setPen(QPen(ColourOf(m_frame), 1));
  painter->drawRect(rect.adjusted(0, 0, -1, -1));
  DrawTitle(*painter, rect);
  for (int i = 0; i < static_cast<int>(m_items.size()); ++i) DrawItem(*painter, i);
  painter->restore();
}

int CZQGraphicFinanceFigure::HitTestCell(QPoint point) const {
  if (!m_drawRect.normalized().contains(point)) return -2;
  for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
    if (GetItemRect(i).contains(point)) return i;
  }
  return -1;
}

int CZQGraphicFinanceFigure::GetTipText(std::string& out, QPoint point) const {
  out.clear();
  const int index = HitTestCell(point);
  if (index == -2) return 0;
  if (index == -1) {
    out = m_title;
    return 1;
  }
  const FinanceBarItem& item = m_items[static_cast<std::size_t>(index)];
  const std::size_t bracket = m_title.find('(');
  out = bracket != std::string::npos && bracket > 0 ? m_title.substr(0, bracket) : m_title;
  out += QString::asprintf("  日期：%8d", static_cast<int>(item.date)).toStdString();
  // The unit right-aligned in four bytes as stored (two characters of Chinese text fill them).
  const std::size_t stored = platform::Utf8ToGbk(m_unit.name).size();
  out += QString::asprintf("  数据：%f (", item.value).toStdString() + std::string(stored < 4 ? 4 - stored : 0, ' ') +
         m_unit.name + ")";
  return 1;
}

}  // namespace charts
