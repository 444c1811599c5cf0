#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <algorithm>

#include "charts/draw/CChartDC.h"
#include "charts/figures/CostDistribution.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {

constexpr int kBackgroundColour = 4;
constexpr int kCostTextFont = 2025;
constexpr int kFirstRowOffset = 9;

settings::ColorRef EntryColour(const CostColourTable& table, int k) {
  for (const CostColourEntry& entry : table.entries) {
    if (entry.index == k) return entry.colour;
  }
  return table.base.GetColor();
}

settings::ColorRef BackgroundColour() {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr ? config->Color(kBackgroundColour).GetColor() : 0;
}

// Where the lines of one row run: from x(value) to the base x.
struct CostGeometry {
  int baseX = 0;
  int top = 0;
  double length = 0.0;  // signed: negative lengths grow to the left
  double maximum = 1.0;
  int X(double value) const { return baseX + static_cast<int>(length * value / maximum); }
  int Y(int row) const { return top + row; }
};

}  // namespace

namespace {

QFont CostTextFont() {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr ? config->Font(kCostTextFont).GetFont() : QFont();
}

// One summary line: the font's height and a gap of two pixels.
int CostLineHeight(const QFontMetrics& metrics) { return metrics.height() + 2; }

constexpr int kCostSummaryLineCount = 4;

}  // namespace

int CostSummaryHeight(QPaintDevice* device) {
  const QFontMetrics metrics = device != nullptr ? QFontMetrics(CostTextFont(), device) : QFontMetrics(CostTextFont());
  return kCostSummaryLineCount * CostLineHeight(metrics) + 3;
}

std::vector<std::string> CostSummaryLines(const CostDistributionResult& result, double circulating) {
  std::vector<std::string> lines;
  lines.push_back(QString::asprintf("成本分布日期：%d", static_cast<int>(result.date)).toStdString());
  lines.push_back(QString::asprintf("获利盘：%.2f%%", result.profitable * 100.0).toStdString());
  lines.push_back(QString::asprintf("套牢盘：%.2f%%", (1.0 - result.profitable) * 100.0).toStdString());
  if (circulating == kCostMissingValue) {
    lines.emplace_back("流通盘：-");
  } else if (circulating > 10000) {
    lines.push_back(QString::asprintf("流通盘：%.2f亿", circulating / 1000000).toStdString());
  } else {
    lines.push_back(QString::asprintf("流通盘：%.2f万", circulating / 100).toStdString());
  }
  return lines;
}

int DrawCostDistribution(CChartDC& dc, const CostDistributionRecord& state, const CostColourTable& table,
                         const QRect& plot, const QRect& textRect, double circulating, std::uint32_t options,
                         const CostDistributionResult& result) {
  QPainter* painter = dc.Painter();
  if (!IsCostStateValid(state) || painter == nullptr) return 0;
  const CostMode mode = result.mode;
  const int rows = result.rows;
  CostGeometry geometry;
  geometry.maximum = std::max(state.maximum, 1.0);
  if ((options & kCostRightEdgeOption) != 0) {
    geometry.baseX = plot.x() + plot.width();
    geometry.length = -(plot.width() / 3);
    geometry.top = plot.top();
  } else {
    geometry.baseX = plot.left();
    geometry.length = plot.width();
    geometry.top = plot.top() + kFirstRowOffset;
  }

  std::array<QPen, 11> pens;
  for (int k = 0; k < 10; ++k) pens[static_cast<std::size_t>(k)] = StyledPen(EntryColour(table, k), table.base.penWidth, table.base.penStyle);
  pens[10] = StyledPen(EntryColour(table, 10), 1, table.base.penStyle);
  const settings::ColorRef contrastColour = ~BackgroundColour() & 0x00FFFFFF;
  const QPen contrast(ColourOf(contrastColour), 1, Qt::SolidLine);

  painter->save();
  painter->setClipRect(plot);
  const auto line = [&](const QPen& pen, double value, int row) {
    if (value <= 0) return;
    dc.SelectPen(pen);
    painter->drawLine(geometry.X(value), geometry.Y(row), geometry.baseX, geometry.Y(row));
  };
  const auto band = [&](int k, int row) { return result.bands[static_cast<std::size_t>(k)][static_cast<std::size_t>(row)]; };
  for (int r = 0; r < rows; ++r) {
    if (mode == CostMode::kActivity) {
      for (int k = 10; k >= 0; --k) {
        if (k == 10 && r % 3 != 0) continue;
        line(pens[static_cast<std::size_t>(k)], band(k, r), r);
      }
      continue;
    }
    for (int k = 0; k <= 10; ++k) {
      if (k == 0) {
        if (r % 3 == 0) line(r < result.closeRow ? pens[10] : contrast, band(0, r), r);
        continue;
      }
      line(pens[static_cast<std::size_t>(k - 1)], band(k, r), r);
    }
  }
  if (mode == CostMode::kFiveBands) {
    painter->restore();
    return 1;
  }

  // Outlines of the age groups; a row without volume of the group breaks the line.
  dc.SelectPen(contrast);
  for (int k = 9; k >= 0; --k) {
    const int shown = mode == CostMode::kActivity ? k : k + 1;
    QPolygon points;
    const auto flush = [&] {
      if (points.size() > 1) painter->drawPolyline(points);
      points.clear();
    };
    for (int r = 0; r < rows; ++r) {
      const double value = band(shown, r);
      if (value <= 0) {
        flush();
        continue;
      }
      points << QPoint(geometry.X(value), geometry.Y(r));
    }
    flush();
  }
  painter->restore();
  if (result.date == 0) return 1;

  painter->save();
  painter->setFont(CostTextFont());
  const QFontMetrics metrics(painter->font(), painter->device());
  const int w = metrics.horizontalAdvance(QStringLiteral("A"));
  const int lineHeight = CostLineHeight(metrics);
  const int textBottom = textRect.y() + textRect.height();
  const int boxRight = textRect.x() + textRect.width() - 5;
  const int boxLeft = std::max(boxRight - (16 * w + 5), 0);
  const auto groupBox = [&](int k, int slot, const QString& text) {
    const int bottom = textBottom - lineHeight * slot - 3;
    const QRect box(boxLeft, bottom - lineHeight, boxRight - boxLeft, lineHeight);
    painter->fillRect(box, ColourOf(EntryColour(table, k)));
    painter->setPen(ColourOf(contrastColour));
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    painter->setPen(ColourOf(0));
    painter->drawText(box.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
  };
  const int n = result.spanCount;
  if (mode == CostMode::kFlame) {
    for (int k = 1; k <= n && result.flame[static_cast<std::size_t>(k - 1)] != 0; ++k) {
      groupBox(k, k + 3, QString::asprintf("%d天前%.2f%%", result.spans[static_cast<std::size_t>(k - 1)],
                                           static_cast<double>(result.flame[static_cast<std::size_t>(k - 1)])));
    }
  } else if (mode == CostMode::kActivity) {
    for (int k = 0; k < n && result.activity[static_cast<std::size_t>(k)] != 0; ++k) {
      groupBox(k, k + 4, QString::asprintf("%d天内%.2f%%", result.spans[static_cast<std::size_t>(k)],
                                           static_cast<double>(result.activity[static_cast<std::size_t>(k)])));
    }
  }
  painter->setPen(ColourOf(contrastColour));
  const std::vector<std::string> lines = CostSummaryLines(result, circulating);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const QRect box(textRect.x(), textBottom - lineHeight * (kCostSummaryLineCount - static_cast<int>(i)),
                    std::max(boxRight - textRect.x(), 0), lineHeight);
    painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(lines[i]));
  }
  painter->restore();
  dc.SetTextColor(BackgroundColour());
  return 1;
}

}  // namespace charts
