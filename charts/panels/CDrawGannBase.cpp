#include "charts/panels/CDrawGannBase.h"

#include <QtCore/QDateTime>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "charts/draw/CChartDC.h"
#include "charts/model/ChartTipInfo.h"
#include "settings/CSysConfig.h"
#include "views/CZQView.h"

namespace charts {
namespace {

[[maybe_unused]] const bool kGannBaseRegistered = platform::RegisterRuntimeClass(&CDrawGannBase::kRuntimeClass);

settings::ColorRef ConfigColour(int id, settings::ColorRef fallback) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr || config->FindColorItem(id) == nullptr) return fallback;
  return config->Color(id).GetColor();
}

}  // namespace

float GannFloat(double value) {
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  constexpr double kLargest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

QFont GannAxisFont() {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr || config->FindFontItem(kGannNumberFontItem) == nullptr) return QFont();
  return config->Font(kGannNumberFontItem).GetFont();
}

QFont GannNarrowFont() {
  QFont font = GannAxisFont();
  font.setPixelSize(12);
  // Characters about 4 pixels wide: the font is narrowed by its measured average width.
  const int average = QFontMetrics(font).averageCharWidth();
  if (average > 0) font.setStretch(std::clamp(400 / average, 1, 4000));
  return font;
}

const platform::CRuntimeClass CDrawGannBase::kRuntimeClass =
    platform::MakeRuntimeClass<CDrawGannBase>("CDrawGannBase", &CZQDrawObj::kRuntimeClass);

CDrawGannBase::CDrawGannBase() {
  const QDateTime now = QDateTime::currentDateTime();
  m_startDate = now.date().year() * 10000 + now.date().month() * 100 + now.date().day();
  m_startTime = now.time().hour() * 10000 + now.time().minute() * 100 + now.time().second();
  m_textColour = ConfigColour(kGannTextColour, settings::MakeColorRef(229, 229, 229));
  m_backColour = ConfigColour(kGannBackgroundColour, settings::MakeColorRef(0, 0, 0));
  m_lineColour = ConfigColour(kGannLineColour, settings::MakeColorRef(128, 0, 0));
  m_selectionColour = settings::MakeColorRef(200, 100, 255);
}

CDrawGannBase::~CDrawGannBase() = default;

void CDrawGannBase::SetDecimals(int decimals) { m_decimals = static_cast<std::int16_t>(std::clamp(decimals, 0, 10)); }

void CDrawGannBase::SetGannMode(int mode) {
  if (mode == 0) m_laidOut = 0;
}

void CDrawGannBase::SetCellCount(int count) {
  const int zoom = std::clamp(count, kGannZoomMin, kGannZoomMax);
  if (zoom != m_zoom) m_laidOut = 0;
  m_zoom = zoom;
}

void CDrawGannBase::ZoomStep(bool in) {
  m_zoom = in ? std::min(kGannZoomMax, m_zoom + 1) : std::max(kGannZoomMin, m_zoom - 1);
  m_laidOut = 0;
  Layout();
  Redraw();
}

void CDrawGannBase::MoveBy(QPoint delta, bool resetPan, bool resetZoom) {
  m_pan = resetPan ? QPoint(0, 0) : m_pan + delta;
  if (resetZoom && m_zoom != kGannZoomDefault) {
    m_zoom = kGannZoomDefault;
    m_laidOut = 0;
    Layout();
  }
  Redraw();
}

int CDrawGannBase::Layout() {
  if (m_laidOut != 0 || DrawingArea().isEmpty()) return 1;
  m_laidOut = 1;
  return 0;
}

int CDrawGannBase::GetTipInfo(ChartTipInfo* tip, QPoint) {
  if (tip == nullptr) return 0;
  tip->valueText = "江恩分析工具";
  return 1;
}

QRect CDrawGannBase::DrawingArea() const {
  QRect area = m_rect.normalized();
  area.setTop(area.top() + kGannTitleHeight);
  return area;
}

QRect CDrawGannBase::GetScaledArea() const {
  const QRect area = DrawingArea();
  if (area.isEmpty()) return QRect(area.topLeft(), QSize(0, 0));
  const int width = static_cast<int>(static_cast<std::int64_t>(area.width()) * m_zoom / 10);
  const int height = static_cast<int>(static_cast<std::int64_t>(area.height()) * m_zoom / 10);
  return QRect(area.left(), area.top(), width, height);
}

void CDrawGannBase::BeginDraw() {
  const QRect rect = m_rect.normalized();
  m_titleRect = QRect(rect.left(), rect.top(), rect.width(), std::min(rect.height(), kGannTitleHeight));
  Layout();
}

void CDrawGannBase::Redraw() {
  if (m_view != nullptr) m_view->InvalidateObject(this);
}

std::string CDrawGannBase::PriceFormat() const { return "%." + std::to_string(m_decimals) + "f"; }

void CDrawGannBase::DrawTitleBar(CChartDC& dc) {
  QPainter* painter = dc.Painter();
  if (painter == nullptr || m_titleRect.isEmpty()) return;
  painter->save();
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config != nullptr && config->FindFontItem(kGannTitleFontItem) != nullptr) {
    painter->setFont(config->Font(kGannTitleFontItem).GetFont());
  }
  dc.FillSolidRect(m_titleRect, m_backColour);
  // The title reads in the complement of the background colour.
  const settings::ColorRef back = ConfigColour(kGannBackgroundColour, m_backColour);
  const settings::ColorRef old = dc.SetTextColor(back ^ 0x00FFFFFFu);
  const QRect text(m_titleRect.left() + 1, m_titleRect.top(), std::max(0, m_titleRect.width() - 1), m_titleRect.height());
  dc.DrawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(GetTitleText()));
  QPen dotted(ColourOf(ConfigColour(kGannLineColour, m_lineColour)), 1, Qt::DotLine);
  dc.SelectPen(dotted);
  const int y = m_titleRect.top() + m_titleRect.height() - 1;
  painter->drawLine(m_titleRect.left() + 1, y, m_titleRect.left() + m_titleRect.width() - 1, y);
  dc.SetTextColor(old);
  painter->restore();
}

int CDrawGannBase::OnLButtonDown(std::uint32_t, int x, int y, views::CZQView*) {
  if (m_view == nullptr && !m_rect.normalized().contains(x, y)) return 0;
  m_panning = 1;
  m_lastPoint = QPoint(x, y);
  return 1;
}

int CDrawGannBase::OnLButtonUp(std::uint32_t, int, int, views::CZQView*) {
  m_panning = 0;
  return 1;
}

int CDrawGannBase::OnMouseMove(std::uint32_t, int x, int y, views::CZQView*) {
  if (m_view == nullptr) return 0;
  if (m_panning != 0) {
    m_pan += QPoint(x, y) - m_lastPoint;
    Redraw();
    m_lastPoint = QPoint(x, y);
  }
  return 1;
}

int CDrawGannBase::OnLButtonDblClk(std::uint32_t, int x, int y, views::CZQView*) {
  if (m_titleRect.contains(x, y)) {
    ShowSettings();
  } else {
    OnToolClick(1, x, y);
  }
  return 0;
}

}  // namespace charts
