#pragma once
// The makers of a view's main chart cuts and owned panels. The cut classes live in the chart
// libraries above this one and install their makers at start-up (shell/Startup.cpp calls
// InstallTrendCutMakers, InstallKLineCutMakers and InstallMultiIndexMakers); a kind without a maker is not shown, and the view then answers that it showed
// nothing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"
#include "views/CZQView.h"

namespace views {

// What a maker receives: the view, the stock, the view's current record and the view's value.
struct CutMakerArgs {
  CZQView* view = nullptr;
  const foundation::CStockRecord* stock = nullptr;
  const settings::CodeRecord* record = nullptr;
  int value = 0;
  // The initial indicator combination of a new K-line cut (empty when none is configured).
  std::vector<std::string> indicators;
};
using CutMaker = std::function<std::unique_ptr<CViewObject>(const CutMakerArgs&)>;

// Installs (or with an empty maker removes) the maker of a kind.
void InstallMainCutMaker(MainCut cut, CutMaker maker);
void InstallPanelMaker(OwnedPanel panel, CutMaker maker);
// A new object of the kind; null when no maker is installed ("not available").
std::unique_ptr<CViewObject> MakeMainCut(MainCut cut, const CutMakerArgs& args);
std::unique_ptr<CViewObject> MakePanel(OwnedPanel panel, const CutMakerArgs& args);

}  // namespace views
