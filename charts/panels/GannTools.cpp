#include "charts/panels/GannTools.h"

#include "charts/panels/CDrawGannHexagon.h"
#include "charts/panels/CDrawGannSquare.h"

namespace charts {

void InstallGannTools() {
  InstallGannFigureMaker([](int kind) -> std::unique_ptr<CGannFigure> {
    if (kind == kGannSquareKind) return std::make_unique<CDrawGannSquare>();
    if (kind == kGannHexagonKind) return std::make_unique<CDrawGannHexagon>();
    return nullptr;
  });
}

}  // namespace charts
