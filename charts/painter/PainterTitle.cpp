#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/painter/CIndicatorPainter.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {

constexpr int kTitleHighlightItem = 89;
constexpr int kTitleBackgroundItem = 4;

settings::ColorRef TitleItemColour(int id) {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr ? config->Color(id).GetColor() : 0;
}

// A parameter's value with "%f", trailing zeros and a trailing point removed: 5 -> "5", 5.5 -> "5.5".
std::string TitleParameterText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  std::string out = text;
  if (out.find('.') != std::string::npos) {
    while (!out.empty() && out.back() == '0') out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
  }
  return out;
}

bool TitleEndsWith(const std::string& text, const std::string& end) {
  return !end.empty() && text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string CIndicatorPainter::LineLabel(const std::string& name, std::span<const TitleParameter> parameters) {
  for (const TitleParameter& p : parameters) {
    if ((p.style & 0x1000000) != 0 && TitleEndsWith(name, p.name)) {
      return name.substr(0, name.size() - p.name.size()) + TitleParameterText(p.value) + ":";
    }
  }
  return name + ":";
}

std::string CIndicatorPainter::TitleValueText(double value, int lineDecimals, int paneDecimals) {
  return FormatValue(lineDecimals >= 0 ? lineDecimals : TitleDecimals({&value, 1}, paneDecimals), value);
}

int CIndicatorPainter::TitleDecimals(std::span<const double> values, int paneDecimals) {
  // A value that would read as 0 gets two significant digits, up to the precision a title value
  // can carry; the title's other values take the same places, so that one title never mixes them.
  constexpr int kMostPlaces = 6;
  const int least = std::max(0, paneDecimals);
  int shared = least;
  for (const double value : values) {
    int places = least;
    const double size = std::fabs(value);
    if (std::isfinite(value) && value != 0 && value != kPainterInvalid && size * std::pow(10.0, places) < 0.5) {
      while (places < kMostPlaces && size * std::pow(10.0, places) < 10.0) ++places;
    }
    shared = std::max(shared, places);
  }
  return shared;
}

int CIndicatorPainter::DrawIndicator(const PaneTitle& title, std::span<const TitleLine> lines, int cursorBar,
                                     int decimals, int arrowOption, int cornerOption, int iconOptions,
                                     int startOffset) {
  if (m_painter == nullptr) return 0;
  if (lines.empty() && title.name.empty()) return 0;
  const QFont oldFont = m_painter->font();
  m_painter->setFont(GetFont(11));
  SetTextAlign(0, 4);
  const QRect titleRect = GetTitleRect();
  const int titleRight = titleRect.left() + titleRect.width();
  // The middle of the title band, low enough that a font taller than the band stays in the pane.
  const int y = std::max((m_region.top() + m_plot.top()) / 2, m_region.top() + TextHeight() / 2);
  const int startX = startOffset + m_plot.left() + 1;
  int x = startX;
  bool iconPending = false;
  const int previous = m_owner != nullptr ? m_owner->PreviousTitleEnd() : -1;
  if (previous >= 0) {
    x = startOffset + previous + 1;
    iconPending = true;
  }
  SetTextColour(title.colour);
  auto room = [&](int w, int m) { return titleRight >= x + w + m; };
  int icon = 12;
  if (m_owner != nullptr && (m_owner->StyleBits() & 0x40000) != 0) icon = 6;
  else if ((iconOptions & 0x2) != 0) icon = 22;
  else if ((iconOptions & 0x4) != 0) icon = 24;
  else if ((iconOptions & 0x8) != 0) icon = 21;
  const std::uint16_t flags = title.flags;
  if ((flags & 0x0100) == 0) {
    if (iconPending) {
      DrawIcon(icon, x, m_region.top());
      x += 16;
      iconPending = false;
    }
    const std::string& name = (flags & 0x0800) != 0 ? title.second : title.name;
    const int w = TextWidth(name);
    if (room(w, 10)) {
      DrawTextAt(x, y, name);
      // A gap keeps the name off what follows it.
      x += w + (name.empty() ? 0 : 4);
    }
    const bool period = (flags & 0x2000) != 0;
    const bool noRight = (flags & 0x4000) != 0;
    if (period || noRight) {
      // The message is centred on the plot itself, wherever the pane lies in the view.
      char text[512];
      if (period) std::snprintf(text, sizeof text, "\"%s\" 指标不能用于当前周期！", name.c_str());
      else std::snprintf(text, sizeof text, "您无权限使用 \"%s\" 指标,请和软件供应商联系！", name.c_str());
      if (noRight && !period) SetTextColour(0x0000FF);
      SetTextAlign(1, 0);
      DrawTextAt(m_plot.left() + m_plot.width() / 2, m_plot.top() + m_plot.height() / 2, text);
      m_painter->setFont(oldFont);
      return x;
    }
  }
  if ((flags & 0x0200) == 0) {
    if (iconPending) {
      DrawIcon(icon, x, m_region.top());
      x += 16;
      iconPending = false;
    }
    const int w = TextWidth(title.parameters);
    if (!title.parameters.empty() && room(w, 10)) {
      if ((flags & 0x0100) != 0 && m_owner != nullptr && m_owner->IsViewActive()) {
        m_painter->fillRect(QRect(x, titleRect.top(), w, titleRect.height()), ColourOf(TitleItemColour(kTitleHighlightItem)));
      }
      DrawTextAt(x, y, title.parameters);
      x += w + 4;
    }
  }
  if (!lines.empty()) {
    const std::vector<TitleParameter> parameters =
        m_owner != nullptr ? m_owner->FormulaParameters(title.name, static_cast<std::uint8_t>(flags & 0xFF))
                           : std::vector<TitleParameter>{};
    // The places of the values that carry no decimals of their own, shared by all of them.
    std::vector<double> undecorated;
    for (const TitleLine& line : lines) {
      if (line.decimals < 0 && cursorBar >= 0 && static_cast<std::size_t>(cursorBar) < line.values.size()) {
        undecorated.push_back(line.values[static_cast<std::size_t>(cursorBar)]);
      }
    }
    const int shared = TitleDecimals(undecorated, decimals);
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const TitleLine& line = lines[n];
      if ((line.style & 0x200000) == 0 || (line.style & 0x20000) != 0 || line.name.rfind("DEFAULTDRAWLINE", 0) == 0) {
        continue;
      }
      SetTextColour(line.colour);
      if (!line.name.empty()) {
        const std::string label = LineLabel(line.name, parameters);
        const int w = TextWidth(label);
        if (!room(w, 10)) break;
        DrawTextAt(x, y, label);
        x += w;
      }
      if (!line.values.empty() && cursorBar >= 0 && static_cast<std::size_t>(cursorBar) < line.values.size() &&
          line.values[static_cast<std::size_t>(cursorBar)] != kPainterInvalid) {
        const std::string value = TitleValueText(line.values[static_cast<std::size_t>(cursorBar)], line.decimals, shared);
        if ((arrowOption & 0x1) != 0) {
          x += 4;
          if (x > titleRight) break;
          const QPen oldPen = m_painter->pen();
          const QBrush oldBrush = m_painter->brush();
          m_painter->setPen(QPen(ColourOf(line.colour), std::max(1, line.penWidth)));
          m_painter->setBrush(ColourOf(line.colour));
          DrawSymbol(x, y, !value.empty() && value[0] == '-' ? 4096 : 256, 6);
          m_painter->setPen(oldPen);
          m_painter->setBrush(oldBrush);
          x += 8;
        }
        const int w = TextWidth(value);
        if (!room(w, 16)) break;
        DrawTextAt(x, y, value);
        x += w;
      }
      if (n + 1 < lines.size()) x += 8;
    }
  }
  if ((cornerOption & 0x800) != 0) {
    settings::CSysConfig* config = settings::GetSysConfig();
    const bool right = config != nullptr && config->TestFlags(0x100000, 0);
    DrawIcon(25, right ? PlotRight() + 1 : m_plot.left() - 1, m_region.top() - 1);
  }
  if (!lines.empty() && (m_owner == nullptr || m_owner->ObjectId() != 0x20000)) {
    SetHighlight(QRect(QPoint(startX - 1, titleRect.top()), QPoint(x - 1, titleRect.top() + titleRect.height() - 1)), 1);
  }
  m_painter->setFont(oldFont);
  m_titleEnd = x;
  return x;
}

int CIndicatorPainter::DrawTitle(std::span<const IndicatorTitleItem> items) { return DrawTitleLine(items, false); }

int CIndicatorPainter::DrawTitleItems(std::span<const IndicatorTitleItem> items) { return DrawTitleLine(items, true); }

int CIndicatorPainter::DrawTitleLine(std::span<const IndicatorTitleItem> items, bool itemsForm) {
  if (m_painter == nullptr) return 0;
  const QFont oldFont = m_painter->font();
  const QPen oldPen = m_painter->pen();
  const QBrush oldBrush = m_painter->brush();
  m_painter->setFont(GetFont(11));
  SetTextAlign(0, 4);
  const QRect titleRect = GetTitleRect();
  const int titleRight = titleRect.left() + titleRect.width();
  int x = m_plot.left() + 1;
  const int y = std::max((m_region.top() + m_plot.top()) / 2 + 1, m_region.top() + TextHeight() / 2);
  for (const IndicatorTitleItem& item : items) {
    SetTextColour(item.colour);
    const int tw = TextWidth(item.text);
    if (titleRight < x + tw + 20) break;
    const int w = tw + 4;
    if ((item.flags & 0x2) != 0) {
      const QRect back = itemsForm ? QRect(x, m_region.top(), w, TextHeight()) : QRect(x, titleRect.top(), w, titleRect.height());
      m_painter->fillRect(back, ColourOf(TitleItemColour(kTitleHighlightItem)));
    }
    DrawTextAt(x, y, item.text);
    x += w;
    if (item.value == 0) continue;
    const std::string value = FormatValue(item.decimals, item.value);
    if ((item.flags & 0x1) != 0) {
      x += 4;
      m_painter->setPen(ColourOf(item.colour));
      m_painter->setBrush(ColourOf(item.colour));
      DrawSymbol(x, y, !value.empty() && value[0] == '-' ? 4096 : 256, 6);
      x += 8;
    }
    const int vw = TextWidth(value);
    if (itemsForm && titleRight < x + vw + 20) break;
    DrawTextAt(x, y, value);
    x += vw + 4;
  }
  m_painter->setPen(oldPen);
  m_painter->setBrush(oldBrush);
  m_painter->setFont(oldFont);
  return x;
}

QRect CIndicatorPainter::GetButtonArea(int kind) const {
  if (TestState(0x40000) != 0) return QRect(QPoint(PlotRight(), m_region.top()), QPoint(PlotRight() - 1, m_region.top() + m_margins.top - 1));
  if (TestState(0x10000) != 0) {
    QRect r(QPoint(m_region.left(), m_region.top()), QPoint(m_plot.left() - 1, m_region.top() + m_margins.top - 1));
    if (kind == 2) r = QRect(QPoint(m_region.left() + 1, r.top()), QPoint(m_region.left(), r.bottom()));
    return r;
  }
  return {};
}

void CIndicatorPainter::DrawPaneButtons(std::uint32_t buttons) {
  const QRect area = GetButtonArea(1);
  if (m_painter == nullptr || area.isEmpty()) return;
  if ((buttons & 0x800) != 0) {
    const QPen old = m_painter->pen();
    settings::CSysConfig* config = settings::GetSysConfig();
    m_painter->setPen(ColourOf(config != nullptr ? config->Color(kTitleBackgroundItem).GetInverseColor() : 0xFFFFFF));
    m_painter->drawRect(area.adjusted(0, 0, -1, -1));
    m_painter->setPen(old);
  }
  // The icons start at the area's own left edge, so the buttons are where they are hit.
  int x = area.left();
  const int top = area.top() - 1;
  if ((buttons & 0x20) != 0) {
    DrawIcon(12, x, top);
    x += 16;
  }
  if ((buttons & 0x100) != 0 || (buttons & 0x200) != 0) {
    DrawIcon((buttons & 0x100) != 0 ? 9 : 70, x, top);
    x += 16;
  }
  settings::CSysConfig* config = settings::GetSysConfig();
  if ((buttons & 0x80) != 0) DrawIcon(config != nullptr && config->TestFlags(128, 0) ? 66 : 67, x, top);
  else if ((buttons & 0x40) != 0) DrawIcon(49, x, top);
}

int CIndicatorPainter::HitTestPaneButtons(int x, int y, std::uint32_t buttons) const {
  QRect area = GetButtonArea(1);
  if (area.isEmpty()) return -1;
  int cell = area.left();
  auto hit = [&](int left) { return x >= left && x < left + 16 && y >= area.top() && y < area.top() + area.height(); };
  if ((buttons & 0x20) != 0) {
    if (hit(cell)) return 0x20;
    cell += 16;
  }
  if ((buttons & 0x100) != 0 || (buttons & 0x200) != 0) {
    if (hit(cell)) return (buttons & 0x100) != 0 ? 0x100 : 0x200;
    cell += 16;
  }
  if ((buttons & 0x80) != 0 || (buttons & 0x40) != 0) {
    if (hit(cell)) return (buttons & 0x80) != 0 ? 0x80 : 0x40;
  }
  return -1;
}

}  // namespace charts
