#include "views/MainCutMakers.h"

#include <array>

#include "views/CViewObject.h"

namespace views {
namespace {

std::array<CutMaker, kMainCutCount>& CutMakerTable() {
  static std::array<CutMaker, kMainCutCount> makers;
  return makers;
}

std::array<CutMaker, kOwnedPanelCount>& PanelMakerTable() {
  static std::array<CutMaker, kOwnedPanelCount> makers;
  return makers;
}

}  // namespace

void InstallMainCutMaker(MainCut cut, CutMaker maker) {
  CutMakerTable()[static_cast<std::size_t>(cut)] = std::move(maker);
}

void InstallPanelMaker(OwnedPanel panel, CutMaker maker) {
  PanelMakerTable()[static_cast<std::size_t>(panel)] = std::move(maker);
}

std::unique_ptr<CViewObject> MakeMainCut(MainCut cut, const CutMakerArgs& args) {
  const CutMaker& maker = CutMakerTable()[static_cast<std::size_t>(cut)];
  return maker ? maker(args) : nullptr;
}

std::unique_ptr<CViewObject> MakePanel(OwnedPanel panel, const CutMakerArgs& args) {
  const CutMaker& maker = PanelMakerTable()[static_cast<std::size_t>(panel)];
  return maker ? maker(args) : nullptr;
}

}  // namespace views
