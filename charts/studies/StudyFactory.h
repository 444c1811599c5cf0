#pragma once
// The tool factory of the line studies: installed at start-up, it makes the study of a tool of
// the "画线工具" menu for the figures, which know the studies only through their base.

#include <cstdint>
#include <memory>

#include "charts/figures/LineStudy.h"

namespace charts::studies {

// The study of the tool; null for a tool whose class is not built (the trading line also while
// no order panel can be made).
std::unique_ptr<CLineStudy> MakeLineStudy(std::uint32_t toolId, const QRect& rect, CZQMinuteFigure* figure);
// Installs MakeLineStudy as the figures' study maker.
void InstallLineStudyTools();

}  // namespace charts::studies
