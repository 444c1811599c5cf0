#include "pages/rightpanels/CWndPieChart.h"

namespace pages::rightpanels {

const platform::CRuntimeClass CWndPieChart::kRuntimeClass =
    platform::MakeRuntimeClass<CWndPieChart>("CWndPieChart", &CDefRightBase::kRuntimeClass);

CWndPieChart::CWndPieChart() {
  setObjectName(QStringLiteral("CWndPieChart"));
  // What lies beneath shows through.
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setAttribute(Qt::WA_NoSystemBackground, true);
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

CWndPieChart::~CWndPieChart() = default;

}  // namespace pages::rightpanels
