// The K-line figure as the base of the intraday panes: an indicator chosen on a minute pane is
// calculated over the cut's minute bars and drawn over the pane's own scale; and the figure's
// title, its refreshes and its answer to a recompiled formula.

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

#include "charts/draw/CChartDC.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CKLineData.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "charts/kline/TechAnalysisKinds.h"
#include "charts/painter/CIndicatorPainter.h"
#include "formula/compiler/CExpression.h"
#include "marketdata/TradingSessions.h"
#include "platform/Messages.h"
#include "settings/CurrentStock.h"
#include "views/CZQView.h"

namespace charts {
namespace {

// The price unit of an instrument without one of its own.
constexpr int kTrendKindDefaultUnit = 1000;
// The refresh code that moves the selected line study's handle.
constexpr int kRefreshStudyHandle = -32000;
// No floor for an end of the range.
constexpr float kNoFloor = -1.0f;

}  // namespace

void CDrawTechKLine::SetTrendData(formula::CZQDataSource* source, const BarDataUpdate& update, views::CZQView* view,
                                  int mode) {
  (void)mode;
  if (source != nullptr) m_dataSource = source;
  if (m_mainChart == nullptr) {
    // A pane without an indicator keeps no view of bars that its cut may rebuild.
    m_updateBars = {};
    m_trendKindReady = false;
    return;
  }
  if (update.count < 1 || update.bars == nullptr) {
    m_updateBars = {};
    m_trendKindReady = false;
    InvalidateIn(this, view);
    return;
  }
  m_updateBars = std::span<const marketdata::DayRecord>(update.bars, static_cast<std::size_t>(update.count));
  // The points of an intraday pane are one-minute bars.
  SetPeriodType(1);
  if (m_mainChart->ValueLength() != update.count) m_mainChart->SetValueLength(update.count);
  // A day holds a few hundred points: every update calculates the kind over all of them, so that
  // look-back and recursive functions see the whole day.
  RecalcKind(0, update.count);
  m_trendKindReady = true;
  m_oldRect = m_rect;
  InvalidateIn(this, view);
}

bool CDrawTechKLine::CalcAxisScale(CChartDC& dc, const QRect& clip, const foundation::CStockRecord* stock,
                                   bool noCurves, int count, float maxFloor, float minFloor, float reference) {
  if (m_mainChart == nullptr || stock == nullptr) return false;
  const int first = std::max(m_firstPoint, 0);
  count = std::min({count, m_pointCount - first, m_visibleCount, m_mainChart->ValueLength() - first});
  const int unitOfCode = marketdata::GetPriceUnitOfCode(&stock->Code());
  const double q = unitOfCode > 0 ? unitOfCode : kTrendKindDefaultUnit;
  const int decimals = settings::GetPriceDecimals(stock->Code());
  double max = kRangeMaxUnset;
  double min = kRangeMinUnset;
  if (m_trendKindReady && count > 0) {
    m_mainChart->CalcRange(this, first, first + count, 1);
    m_mainChart->GetRange(max, min);
  }
  bool ranged = IsUsableRangeEnd(max) && IsUsableRangeEnd(min) && max >= min;
  if (ranged) {
    // The floors only ever raise an end.
    if (maxFloor != kNoFloor) max = std::max(max, maxFloor / q);
    if (minFloor != kNoFloor) min = std::max(min, minFloor / q);
    if (max < min) max = min;
    // Whole price units over the rows; a range narrower than one unit keeps its own span, and a
    // single value gets one unit, so that no value is divided by an empty range.
    double span = std::trunc(q * max - q * min);
    if (span < 1) span = q * max - q * min;
    if (!(span > 0)) span = 1;
    max = (q * min + span) / q;
    m_valuePerRow = m_rowCount > 0 ? span / m_rowCount : span;
    m_mainChart->SetRange(max, min);
    m_rangeMax = max;
    m_rangeMin = min;
    ranged = max > min;
  }
  QPainter* qp = dc.Painter();
  if (auto* painter = dynamic_cast<CIndicatorPainter*>(m_painter.get()); painter != nullptr && qp != nullptr) {
    const QRect laidOut = GetPainterRect();
    painter->Prepare(dc);
    if (GetPainterRect() != laidOut) RecalAxisScalePos(0);
    if (ranged) painter->SetScale(q * min, q * max, reference, static_cast<int>(q), decimals);
    if (!noCurves && painter->BeginDraw(dc)) {
      painter->DrawCurves();
      painter->DrawGrid();
      painter->EndDraw();
    }
  }
  DrawAreaFrame(dc, false);
  if (ranged && qp != nullptr) {
    qp->save();
    qp->setClipRect(GetPainterRect());
    m_mainChart->DrawLines(dc, GetPainterRect(), this, clip, count);
    qp->restore();
  }
  DrawCursorBox(dc, m_cursorBoxOffset);
  return true;
}

void CDrawTechKLine::Draw(QPainter& painter, const QRect& rect) {
  if (m_barFigure || m_mainChart == nullptr) {
    CZQMinuteFigure::Draw(painter, rect);
    return;
  }
  if (!IsVisible()) return;
  CChartDC dc(painter);
  const foundation::CStockRecord* stock = GetStockRecord();
  if (stock == nullptr && m_parent != nullptr) stock = m_parent->GetStockRecord();
  CalcAxisScale(dc, rect, stock, false, m_pointCount, kNoFloor, kNoFloor, 0.0f);
}

std::string CDrawTechKLine::GetTitle(const std::string& name) const {
  if (m_mainChart == nullptr) return name;
  if (m_mainChart->IsPriceChart()) {
    if (!name.empty()) return name;
    return GetKLineData() != nullptr ? GetKLineData()->GetName() : std::string();
  }
  const ChartFormulaRecord& formula = m_mainChart->Formula();
  return (formula.title.empty() ? formula.name : formula.title) + formula.parameterText;
}

void CDrawTechKLine::OnFormulaChanged(CChartDC* dc, int code, formula::CExpression* formula) {
  (void)dc;
  if (m_mainChart == nullptr) return;
  static const platform::MessageId kUpdateNotice = platform::RegisterMessage("Compile Update Data");
  const bool notice = code == static_cast<int>(kUpdateNotice) || code == static_cast<int>(kUpdateNotice) - 1;
  if (!notice) {
    if (formula == nullptr) return;
    const bool same = m_mainChart->GetExpression() == formula || m_mainChart->Formula().name == formula->GetName();
    if (!same) return;
    if (m_mainChart->GetExpression() != formula) m_mainChart->SetFormulaFromExpression(formula);
  }
  const int start = m_firstPoint;
  const int bars = static_cast<int>(FigureBars().size());
  if (m_barFigure) {
    SetDataCount(m_pointCount);
    RecalcKind(0, bars);
    views::CZQView* view = OwnView();
    if (!(view != nullptr && view->MainObjectHasStyle(0x8000))) SetStartIndex(nullptr, start, true);
  } else if (m_trendKindReady) {
    if (m_mainChart->ValueLength() != bars) m_mainChart->SetValueLength(bars);
    RecalcKind(0, bars);
  }
  m_oldRect = m_rect;
  InvalidateIn(this, OwnView());
}

void CDrawTechKLine::OnRefresh(int code, views::CZQView* view) {
  if (code == kRefreshStudyHandle && SelectedStudy() != nullptr) {
    m_oldRect = m_rect;
    InvalidateIn(this, view);
    return;
  }
  if (m_mainChart == nullptr || !m_mainChart->IsFullRecalc()) return;
  const int bars = static_cast<int>(FigureBars().size());
  RecalcKind(0, bars);
  if (m_barFigure && m_firstPoint >= 0) TakeKindRange(m_firstPoint, std::min(m_pointCount, m_firstPoint + m_visibleCount));
  m_oldRect = m_rect;
  InvalidateIn(this, view);
}

}  // namespace charts
