#include "charts/panels/GannTools.h"

#include "charts/panels/CDrawGannHexagon.h"
#include "charts/panels/CDrawGannSquare.h"
#include "settings/SharedStores.h"

namespace charts {

void InstallGannTools() {
  InstallGannFigureMaker([](int kind) -> std::unique_ptr<CGannFigure> {
    if (kind == kGannSquareKind) return std::make_unique<CDrawGannSquare>();
    if (kind == kGannHexagonKind) return std::make_unique<CDrawGannHexagon>();
    return nullptr;
  });
  // The one shared square of the page frames, made on first use and freed with their stores.
  settings::InstallGannSquareTool([]() -> void* { return new CDrawGannSquare(); },
                                  [](void* tool) { delete static_cast<CDrawGannSquare*>(tool); });
}

}  // namespace charts
