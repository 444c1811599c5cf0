#include "charts/draw/CChartDC.h"

#include <QtGui/QPaintDevice>
#include <algorithm>
#include <optional>

namespace charts {
namespace {

constexpr settings::ColorRef kChartDcWhite = 0xFFFFFF;
constexpr settings::ColorRef kChartDcBlack = 0;

struct PrintObjects {
  QBrush whiteBrush;
  QPen blackPen;
};

std::optional<PrintObjects>& ChartDcPrintObjects() {
  static std::optional<PrintObjects> objects;
  return objects;
}

// The print pen and brush, made on first use when the start-up has not made them.
const PrintObjects& EnsurePrintObjects() {
  if (!ChartDcPrintObjects()) CChartDC::InitPrintObjects();
  return *ChartDcPrintObjects();
}

bool IsPrinterDevice(const QPainter& painter) {
  return painter.device() != nullptr && painter.device()->devType() == QInternal::Printer;
}

}  // namespace

QColor ColourOf(settings::ColorRef colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

QPen StyledPen(settings::ColorRef colour, int width, std::int32_t penStyle) {
  QPen pen(ColourOf(colour));
  pen.setWidth(std::max(1, width));
  switch (penStyle) {
    case 1: pen.setStyle(Qt::DashLine); break;
    case 2: pen.setStyle(Qt::DotLine); break;
    case 3: pen.setStyle(Qt::DashDotLine); break;
    case 4: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
  }
  return pen;
}

settings::ColorRef ColourRefOf(const QColor& colour) {
  return settings::MakeColorRef(colour.red(), colour.green(), colour.blue());
}

CChartDC::CChartDC() = default;

CChartDC::CChartDC(QPainter& painter)
    : m_painter(&painter), m_ownsHandles(false), m_printing(IsPrinterDevice(painter)) {}

CChartDC::CChartDC(CChartDC& other)
    : m_painter(other.m_painter), m_ownsHandles(false), m_printing(other.m_printing) {}

CChartDC::~CChartDC() {
  // A borrowing context forgets the painter; only an owned one is ended.
  if (m_owned != nullptr && m_owned->isActive()) m_owned->end();
}

void CChartDC::InitPrintObjects() {
  ChartDcPrintObjects() = PrintObjects{QBrush(ColourOf(kChartDcWhite)), QPen(ColourOf(kChartDcBlack), 1)};
}

bool CChartDC::PrintObjectsReady() { return ChartDcPrintObjects().has_value(); }

bool CChartDC::Begin(QPaintDevice* device) {
  if (!m_ownsHandles || device == nullptr) return false;
  m_owned = std::make_unique<QPainter>();
  if (!m_owned->begin(device)) {
    m_owned.reset();
    m_painter = nullptr;
    return false;
  }
  m_painter = m_owned.get();
  m_printing = IsPrinterDevice(*m_painter);
  return true;
}

settings::ColorRef CChartDC::SetBkColor(settings::ColorRef colour) {
  const settings::ColorRef previous = m_bkColour;
  m_bkColour = IsMonoPrinting() ? kChartDcWhite : colour;
  if (m_painter != nullptr) m_painter->setBackground(ColourOf(m_bkColour));
  return previous;
}

settings::ColorRef CChartDC::SetTextColor(settings::ColorRef colour) {
  const settings::ColorRef previous = m_textColour;
  const bool black = IsMonoPrinting() || (m_printing && (colour & 0xFFFFFF) == kChartDcWhite);
  m_textColour = black ? kChartDcBlack : colour;
  return previous;
}

QPen CChartDC::PrintPen(const QPen& pen) const {
  if (!m_printing) return pen;
  const bool white = ColourRefOf(pen.color()) == kChartDcWhite;
  if (!IsMonoPrinting() && !white) return pen;
  QPen black = EnsurePrintObjects().blackPen;
  return black;
}

QBrush CChartDC::PrintBrush(const QBrush& brush) const {
  if (!m_printing || brush.style() == Qt::NoBrush) return brush;
  const bool black = ColourRefOf(brush.color()) == kChartDcBlack;
  if (!IsMonoPrinting() && !black) return brush;
  return EnsurePrintObjects().whiteBrush;
}

void CChartDC::SelectPen(const QPen& pen) {
  if (m_painter != nullptr) m_painter->setPen(PrintPen(pen));
}

void CChartDC::SelectBrush(const QBrush& brush) {
  if (m_painter != nullptr) m_painter->setBrush(PrintBrush(brush));
}

void CChartDC::FillRect(const QRect& rect, const QBrush& brush) {
  if (m_painter != nullptr) m_painter->fillRect(rect, PrintBrush(brush));
}

void CChartDC::FillSolidRect(const QRect& rect, settings::ColorRef colour) {
  const bool white = IsMonoPrinting() || (m_printing && (colour & 0xFFFFFF) == kChartDcBlack);
  if (m_painter != nullptr) m_painter->fillRect(rect, ColourOf(white ? kChartDcWhite : colour));
}

void CChartDC::FillRgn(const QRegion& region, const QBrush& brush) {
  if (m_painter == nullptr) return;
  const QBrush fill = IsMonoPrinting() ? EnsurePrintObjects().whiteBrush : brush;
  for (const QRect& part : region) m_painter->fillRect(part, fill);
}

void CChartDC::DrawText(const QRect& rect, int flags, const QString& text) {
  if (m_painter == nullptr) return;
  m_painter->save();
  m_painter->setPen(ColourOf(m_textColour));
  m_painter->drawText(rect, flags, text);
  m_painter->restore();
}

}  // namespace charts
