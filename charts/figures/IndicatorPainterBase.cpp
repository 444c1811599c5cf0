#include "charts/figures/IndicatorPainterBase.h"

#include "charts/figures/CZQMinuteFigure.h"

namespace charts {
namespace {

PainterMakerHook& PainterMaker() {
  static PainterMakerHook hook;
  return hook;
}

}  // namespace

QRect CIndicatorPainterBase::DrawingRect() const {
  if (m_figure == nullptr) return {};
  return m_figure->DataRect().marginsRemoved(m_margins);
}

void InstallPainterMaker(PainterMakerHook hook) { PainterMaker() = std::move(hook); }

std::unique_ptr<CIndicatorPainterBase> MakeFigurePainter(CZQMinuteFigure* figure) {
  if (PainterMaker()) {
    if (auto painter = PainterMaker()(figure)) return painter;
  }
  return std::make_unique<CIndicatorPainterBase>(figure);
}

}  // namespace charts
