#pragma once
// Formulas compiled with every built-in and calculated over fixture day bars, and panes to draw
// their output lines into: a painter laid out on a rectangle with a price scale, bar positions
// across its plot and colour items. Pictures are saved into "painter-pictures/" to be looked at.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <memory>
#include <string>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/painter/FormulaOutput.h"
#include "formula/builtins/LibraryBodies.h"
#include "formula/builtins/RuntimeBodies.h"
#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/CompileErrors.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/NameResolution.h"
#include "formula/compiler/SeriesSupport.h"
#include "marketdata/DayRecord.h"
#include "settings/CSysConfig.h"
#include "tests/charts/painter/PainterFixture.h"

namespace drawtest {

// The host allocator, every built-in and the published maps, set up once for the process.
inline void EnsureFormulaEnvironment() {
  static const bool ready = [] {
    static formula::ScopedHostAllocator allocator;
    formula::RegisterRuntimeBodies();
    formula::RegisterLibraryBodies();
    static formula::BuiltinRegistry registry;
    registry.Fill();
    static formula::CFormulaNameMap published;
    formula::SetPublishedMaps({&published, nullptr, &registry});
    return true;
  }();
  (void)ready;
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config->GetColorList().items.empty()) config->LoadDefaults();
}

// Day bars that swing around 100 (prices in whole units): close 100 + 10·sin, high and low 3
// apart from the body.
inline std::vector<marketdata::DayRecord> SwingBars(int count) {
  std::vector<marketdata::DayRecord> bars(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    marketdata::DayRecord& bar = bars[static_cast<std::size_t>(i)];
    bar.date = static_cast<std::uint32_t>(20240101 + i);
    bar.open = 100 + ((i * 7) % 13) - 6;
    bar.close = 100 + ((i * 5) % 17) - 8;
    bar.high = std::max(bar.open, bar.close) + 3;
    bar.low = std::min(bar.open, bar.close) - 3;
    bar.volume = static_cast<std::uint32_t>(1000 + 37 * i);
  }
  return bars;
}

// One calculated output line with its style word and attributes.
struct CompiledLine {
  std::string name;
  formula::FormulaLine line;
  charts::OutputLineStyle style;
};

// A formula text compiled and calculated over the bars; the lines in the formula's order.
class CompiledFormula {
 public:
  CompiledFormula(const std::string& text, const std::vector<marketdata::DayRecord>& bars) {
    EnsureFormulaEnvironment();
    m_source.Prepare(bars.data(), static_cast<std::int32_t>(bars.size()), 1, 1, 0, 1, 0);
    formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&m_source);
    m_errors = m_formula.CompileFormula(text);
    formula::ExchangeDefaultDataSource(previous);
    if (const formula::FormulaError* error = formula::GetCompileError(0); m_errors != 0 && error != nullptr) {
      m_firstError = std::to_string(error->GetCode()) + " " + error->GetText();
    }
    if (m_errors != 0 || m_formula.GetVariables() == nullptr) return;
    for (const formula::CFormulaNameMap::Entry& entry : m_formula.GetVariables()->Ordered()) {
      formula::CExpValue* value = formula::AsExpValue(entry.object);
      if (value == nullptr) continue;
      auto line = std::make_unique<CompiledLine>();
      line->name = entry.key;
      line->line.SetDataSource(&m_source);
      value->CalculateLine(&line->line, 0, 0, nullptr, nullptr);
      line->style = charts::ReadOutputLineStyle(value, line->line);
      m_lines.push_back(std::move(line));
    }
  }
  int Errors() const { return m_errors; }
  const std::string& FirstError() const { return m_firstError; }
  const std::vector<std::unique_ptr<CompiledLine>>& Lines() const { return m_lines; }
  const CompiledLine* Line(const std::string& name) const {
    for (const auto& line : m_lines) {
      if (line->name == name) return line.get();
    }
    return nullptr;
  }

 private:
  formula::CZQDataSource m_source;
  formula::CExpression m_formula;
  int m_errors = -1;
  std::string m_firstError;
  std::vector<std::unique_ptr<CompiledLine>> m_lines;
};

// A pane: a painter on the rectangle with the value range, bar positions `step` pixels apart
// from the plot's left edge, and the colour items every line of the pane uses.
struct Pane {
  Pane(const QRect& rect, double min, double max, int bars, float step) {
    painter = paintertest::MakePainter(owner, rect);
    painter->SetScale(min, max, (min + max) / 2, 1, 2);
    painter->SetRect(rect);
    const QRect plot = painter->PlotRect();
    painter->SetWorldRange(0, 0, plot.width(), plot.height());
    for (int i = 0; i < bars; ++i) positions.push_back(charts::BarX{static_cast<float>(plot.left()) + step / 2 + step * i, 0});
    barWidth = step * 0.6f;
    pitch = step;
  }
  charts::SeriesSpan<charts::BarX> Positions() const {
    return {positions.data(), 0, static_cast<std::int32_t>(positions.size())};
  }
  // Draws a compiled line over all its bars (the style's bits and `extra`).
  void Draw(const CompiledLine& line, std::uint32_t extra = 0, std::int32_t lineIndex = 1,
            const charts::GroupLayout* group = nullptr) {
    const charts::OutputSeries whole = charts::MakeOutputSeries(line.line, line.style.attributes);
    painter->DrawFormulaLine(line.style.style | extra, Positions(), {line.line.GetValues(), 0, line.line.GetCount()},
                             barWidth, pitch, colours, lineIndex, group, &whole);
  }
  void Draw(const std::vector<formula::FormulaValue>& values, std::uint32_t style, std::int32_t lineIndex = 1,
            const charts::GroupLayout* group = nullptr, const charts::OutputSeries* whole = nullptr) {
    painter->DrawFormulaLine(style, Positions(), {values.data(), 0, static_cast<std::int32_t>(values.size())}, barWidth,
                             pitch, colours, lineIndex, group, whole);
  }

  paintertest::FakeOwner* owner = nullptr;
  std::unique_ptr<charts::CIndicatorPainter> painter;
  std::vector<charts::BarX> positions;
  float barWidth = 0;
  float pitch = 0;
  settings::CColorItem lineItem{0x00FFFF, 0, 1};  // yellow
  settings::CColorItem upItem{0x0000FF, 0, 1};    // red
  settings::CColorItem downItem{0x00FF00, 0, 1};  // green
  settings::CColorItem upFillItem{0x0000FF, 0, 1};
  settings::CColorItem downFillItem{0x00FF00, 0, 1};
  charts::FormulaLineColours colours{&lineItem, &upItem, &downItem, &upFillItem, &downFillItem};
};

// A test with one pane of 400 by 200 pixels drawn into a black image: the plot runs from x = 66
// to 350, bar i stands at x = 76 + 20·i, bars are 12 pixels wide.
class PaneTest : public ::testing::Test {
 protected:
  // With `begin` the painter's drawing starts at once; Finish ends it.
  void StartPane(double min, double max, bool begin = true) {
    EnsureFormulaEnvironment();
    m_image = QImage(400, 200, QImage::Format_RGB32);
    m_image.fill(Qt::black);
    m_qp = std::make_unique<QPainter>(&m_image);
    m_dc = std::make_unique<charts::CChartDC>(*m_qp);
    m_pane = std::make_unique<Pane>(QRect(0, 0, 400, 200), min, max, 10, 20.0f);
    if (begin) ASSERT_TRUE(m_pane->painter->BeginDraw(*m_dc));
  }
  void TearDown() override {
    if (m_qp != nullptr && m_qp->isActive()) Finish();
  }
  QImage Finish() {
    m_pane->painter->EndDraw();
    m_qp->end();
    return m_image;
  }
  int X(int bar) const { return static_cast<int>(m_pane->positions[static_cast<std::size_t>(bar)].x); }

  QImage m_image;
  std::unique_ptr<QPainter> m_qp;
  std::unique_ptr<charts::CChartDC> m_dc;
  std::unique_ptr<Pane> m_pane;
};

inline void SavePicture(const QImage& image, const char* name) {
  const QString folder = QDir::currentPath() + QStringLiteral("/painter-pictures");
  QDir().mkpath(folder);
  ASSERT_TRUE(image.save(folder + QLatin1Char('/') + QLatin1String(name)));
}

// The pixels of the colour inside the rectangle.
inline int CountColour(const QImage& image, const QRect& rect, QRgb colour) {
  int n = 0;
  for (int y = std::max(0, rect.top()); y <= std::min(image.height() - 1, rect.bottom()); ++y) {
    for (int x = std::max(0, rect.left()); x <= std::min(image.width() - 1, rect.right()); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    }
  }
  return n;
}

// The pixels that are not black.
inline int CountInk(const QImage& image, const QRect& rect) {
  return rect.width() * rect.height() - CountColour(image, rect, qRgb(0, 0, 0));
}

// No value, for tables.
inline constexpr double kNone = formula::InvalidValue;
inline constexpr QRgb kYellow = 0xFFFFFF00;
inline constexpr QRgb kRed = 0xFFFF0000;
inline constexpr QRgb kGreen = 0xFF00FF00;

}  // namespace drawtest
