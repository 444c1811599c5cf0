// The K-line page's pane sets: panes built from definitions, indicator panes added over the main
// pane, the main chart's kind by name, and the main bars of page mode 1 made from an indicator.

#include <algorithm>

#include "charts/kline/CCutTechAnalysis.h"
#include "foundation/MarketType.h"
#include "views/CZQView.h"

namespace charts {
namespace {

// The close of a bar that carries no price.
constexpr std::int32_t kNoPrice = 2147483647;
// The zoom level page mode 1 starts with.
constexpr std::int32_t kDerivedZoomLevel = 2;

bool ShowsNetValue(const foundation::CStockRecord* stock) {
  return stock != nullptr && CCutTechAnalysis::IsFundInstrument(stock->Code().marketType);
}

}  // namespace

void CarryKindParameters(const ChartFormulaRecord& from, ChartFormulaRecord& to) {
  to.title = from.title;
  to.parameterText = from.parameterText;
  to.paneFlags = from.paneFlags;
  to.colour = from.colour;
}

int CCutTechAnalysis::BuildPaneSet(bool keepExtras, std::vector<PaneDefinition>* defs) {
  if (defs == nullptr) return 0;
  int cursor = m_cursorBar;
  if (const CDrawTechKLine* main = FindPane(kPaneKLine)) cursor = main->GetEndIndex() - 1;
  RemoveOverlayPanes();
  DeleteAllPanes();
  if (defs->empty() || (*defs)[0].name != "KLINE") defs->insert(defs->begin(), PaneDefinition{"KLINE", {"MA", "净值"}});
  const std::size_t count = defs->size();
  bool firstPane = true;
  for (std::size_t i = 0; i < count; ++i) {
    PaneDefinition& def = (*defs)[i];
    if (def.name.empty()) continue;
    std::erase(def.overlays, std::string("KLINE"));
    const bool lastDefinition = i + 1 == count;
    CDrawTechKLine* areaPane = nullptr;
    for (std::size_t j = 0; j <= def.overlays.size(); ++j) {
      const std::string& text = j == 0 ? def.name : def.overlays[j - 1];
      PaneRequest request;
      SplitPaneName(text, request.name, request.formulaKind);
      request.storedId = firstPane ? kPaneKLine : text == "净值" ? kPaneNetValue : 0;
      request.series = m_pData;
      request.ownGroup = true;
      request.divider = !(lastDefinition && count > 1);
      CDrawTechKLine* pane = AddPane(request);
      if (pane == nullptr) continue;
      if (firstPane) {
        m_pMainPane = pane;
        if (m_pData != nullptr) m_pData->SetFigure(pane);
        firstPane = false;
      }
      if (lastDefinition && pane != m_pMainPane) m_pSecondPane = pane;
      if (j == 0) {
        areaPane = pane;
      } else if (areaPane != nullptr) {
        JoinArea(pane, areaPane->GetId());
      }
    }
  }
  if (m_pMainPane == nullptr || m_pSecondPane == nullptr) {
    auto* last = m_panes.empty() ? nullptr : dynamic_cast<CDrawTechKLine*>(m_panes.back().get());
    if (m_pMainPane == nullptr) m_pMainPane = last;
    if (m_pSecondPane == nullptr) m_pSecondPane = last;
  }
  views::CZQView* view = OwnView();
  if (CDrawTechKLine* net = FindPane(kPaneNetValue)) net->SetVisibleByte(ShowsNetValue(GetStockRecord()) ? 1 : 0);
  if (view != nullptr) {
    view->RemoveAllObjects();
    AttachToView(view, true);
  }
  m_paneRatio.fill(0.0f);
  ResetPaneRatios(false);
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane == nullptr) continue;
    if (pane->Name().find("VOL") != std::string::npos) {
      pane->SetPriceUnit(m_nVolumeUnit, 0, false);
    } else {
      pane->SetPriceUnit(m_nPriceUnit, m_nPriceDecimals, false);
    }
    if (pane->MainChart() != nullptr && pane->MainChart()->IsPriceChart() && pane == m_pMainPane) {
      pane->LoadSaveDrawLines(GetStockRecord(), false);
      // The placed order lines went with the old panes: they come back over the new main pane.
      if (GetStockRecord() != nullptr && view != nullptr) LoadOrderLines(*GetStockRecord(), pane);
    }
  }
  HandBarsToPanes();
  if (cursor >= 0) {
    for (const auto& owned : m_panes) {
      if (auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get())) pane->SetCurrentBar(cursor, nullptr, nullptr);
    }
  }
  RecalcLayout(m_rect, view, 0);
  if (!keepExtras) m_objects.erase(std::remove_if(m_objects.begin(), m_objects.end(), [this](const auto& object) {
                                     const bool divider = dynamic_cast<CDrawHorzSplitter*>(object.get()) != nullptr;
                                     if (!divider) RemoveChild(object.get());
                                     return !divider;
                                   }),
                                   m_objects.end());
  return 1;
}

void CCutTechAnalysis::SetMainChartKind(const std::string& name, views::CZQView* view) {
  if (m_pMainPane == nullptr) return;
  std::unique_ptr<CTechAnalysisObj> kind = CTechAnalysisObj::CreateByName(name.c_str(), true);
  if (kind == nullptr) return;
  ApplyMainChartKind(std::move(kind), view, m_pMainPane);
  // The panes of overlaid instruments draw their bars in the same kind.
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane == nullptr || pane == m_pMainPane || pane->GetKLineData() == m_pData || !pane->HasStyle(kOverlayPaneStyle)) {
      continue;
    }
    ApplyMainChartKind(CTechAnalysisObj::CreateByName(name.c_str(), true), view, pane);
  }
}

int CCutTechAnalysis::ApplyMainChartKind(std::unique_ptr<CTechAnalysisObj> kind, views::CZQView* view,
                                         CDrawTechKLine* pane) {
  if (kind == nullptr) return 0;
  if (pane == nullptr && kind->IsPriceChart()) pane = m_pMainPane;
  if (pane == nullptr) {
    // The first selected pane other than the main one.
    for (const auto& owned : m_panes) {
      auto* candidate = dynamic_cast<CDrawTechKLine*>(owned.get());
      if (candidate != nullptr && candidate != m_pMainPane && candidate->IsActive()) {
        pane = candidate;
        break;
      }
    }
  }
  if (pane == nullptr) {
    // No pane takes the kind: the cut is asked to make one for its formula, and the kind goes.
    FormulaPaneNotice notice;
    notice.formula = kind->GetExpression();
    notice.record = &kind->Formula();
    const DropItem* item = &notice;
    OnViewNotify(kNoticeMakeFormulaPane, reinterpret_cast<std::intptr_t>(item));
    return 1;
  }
  // A price kind takes over the titles, flag word and colour of the price kind it replaces.
  if (kind->IsPriceChart() && pane->MainChart() != nullptr && pane->MainChart()->IsPriceChart()) {
    CarryKindParameters(pane->MainChart()->Formula(), kind->MutableFormula());
  }
  pane->SetMainKind(std::move(kind), view);
  if (pane->Name().find("VOL") != std::string::npos) {
    pane->SetPriceUnit(m_nVolumeUnit, 0, false);
  } else {
    pane->SetPriceUnit(m_nPriceUnit, m_nPriceDecimals, true);
  }
  if (m_pMainPane != nullptr) {
    const int start = m_pMainPane->GetStartIndex();
    for (const auto& owned : m_panes) {
      if (auto* each = dynamic_cast<CDrawTechKLine*>(owned.get()); each != nullptr && each != m_pMainPane) {
        each->SetStartIndex(view, start, false);
      }
    }
  }
  if (m_nPageMode == 1) BuildDerivedMainData();
  InvalidatePage();
  return 1;
}

int CCutTechAnalysis::AddIndicatorPanes(const std::vector<std::string>& names) {
  views::CZQView* view = OwnView();
  if (!m_paneAreas.empty() && m_paneAreas.front()->MemberIds().size() < 2) {
    for (const std::string& name : names) {
      if (name.empty()) continue;
      if (m_pMainPane == nullptr) break;
      const CDrawTechKLine* selected = nullptr;
      for (const auto& owned : m_panes) {
        auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
        if (pane != nullptr && pane != m_pMainPane && pane->IsActive()) {
          selected = pane;
          break;
        }
      }
      if (selected != nullptr && selected->Name().find(name) != std::string::npos) continue;
      PaneRequest request;
      request.name = name;
      request.series = m_pData;
      CDrawTechKLine* pane = AddPane(request);
      if (pane == nullptr) continue;
      if (CDragObjManager* mainGroup = GetGroupOf(m_pMainPane)) mainGroup->AddObject(pane->GetId(), false);
      RelinkGroups();
    }
    HandBarsToPanes();
  }
  if (view == nullptr) return 0;
  view->RemoveAllObjects();
  return AttachToView(view, true);
}

void CCutTechAnalysis::BuildDerivedMainData() {
  if (m_nPageMode != 1 || m_pData == nullptr) return;
  m_nZoomLevel = kDerivedZoomLevel;
  PrepareSourceForBars();
  CDrawTechKLine* source = nullptr;
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane != nullptr && pane->GetKLineData() == m_pData && pane->MainChart() != nullptr) {
      source = pane;
      break;
    }
  }
  if (source == nullptr) return;
  const std::span<const marketdata::DayRecord> bars = m_pData->Bars();
  int mode = 0;
  source->MainChart()->Calculate(bars, 0, static_cast<int>(bars.size()), mode, source, &m_dataSource);
  const formula::FormulaLine* line = source->MainChart()->LineCount() > 0 ? source->MainChart()->GetLine(0) : nullptr;
  if (line == nullptr || line->GetValues() == nullptr || line->GetCount() <= 0) return;
  std::vector<marketdata::DayRecord> derived(static_cast<std::size_t>(line->GetCount()));
  for (std::size_t i = 0; i < derived.size(); ++i) {
    const double value = line->GetValues()[i].GetValue();
    derived[i].date = value >= 0.0 && value < 4294967296.0 ? static_cast<std::uint32_t>(value) : 0;
    derived[i].close = kNoPrice;
  }
  if (m_pData->SetBars(derived) == nullptr) return;
  m_pData->SetCount(static_cast<std::int32_t>(derived.size()));
  source->RemoveStyle(kOverlayPaneStyle);
  HandBarsToPanes();
  if (m_pMainPane != nullptr && m_pMainPane != source) m_pMainPane->AddStyle(kOverlayPaneStyle);
  m_oldRect = m_rect;
  InvalidatePage();
}

}  // namespace charts
