// The K-line page's pane areas: adding, deleting and moving panes, the drag of a pane onto another
// area and showing one area alone.

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/draw/CChartDC.h"
#include "charts/kline/CCutTechAnalysis.h"
#include "formula/compiler/CExpression.h"
#include "platform/MessageBox.h"
#include "views/CZQView.h"

namespace charts {
namespace {

// Painter states of a new pane: the absolute axis, and the states every K-line pane takes.
constexpr std::uint32_t kPaneAbsoluteAxis = 0x2000000;
constexpr std::uint32_t kPanePainterCleared = 0x40000;
constexpr std::uint32_t kPanePainterSet = 0x20100;
// The margins of a new pane and the zoom step it starts with.
constexpr int kPaneLeftMargin = 70;
constexpr int kPaneRightMargin = 1;
constexpr int kPaneStartZoom = 4;
// The height of the strip of top buttons.
constexpr int kTechButtonStripHeight = 20;
// The title-area buttons that tell whether one area is shown alone.
constexpr std::int32_t kGroupButtonRestore = 13;
constexpr std::int32_t kGroupButtonAlone = 11;

bool FormulaOverMain(const CDrawTechKLine* pane) {
  const CTechAnalysisObj* chart = pane != nullptr ? pane->MainChart() : nullptr;
  const formula::CExpression* expression = chart != nullptr ? chart->GetExpression() : nullptr;
  return expression != nullptr && expression->TestStyle(kFormulaOverMain) != 0;
}

}  // namespace

// --- Look-ups ---

CDrawTechKLine* CCutTechAnalysis::FindPane(std::uint32_t id) const {
  for (const auto& pane : m_panes) {
    if (pane != nullptr && pane->GetId() == id) return dynamic_cast<CDrawTechKLine*>(pane.get());
  }
  return nullptr;
}

CDragObjManager* CCutTechAnalysis::GetGroupOf(const CZQBase* figure) const {
  const std::uint32_t id = figure != nullptr ? figure->GetId() : kPaneKLine;
  for (const auto& group : m_paneAreas) {
    if (group->Contains(id)) return group.get();
  }
  return nullptr;
}

int CCutTechAnalysis::GroupIndexOf(const CDragObjManager* group) const {
  for (std::size_t i = 0; i < m_paneAreas.size(); ++i) {
    if (m_paneAreas[i].get() == group) return static_cast<int>(i);
  }
  return -1;
}

bool CCutTechAnalysis::IsInFirstGroup(const CZQBase* figure) const {
  const CDragObjManager* first = GetFirstGroup();
  return first != nullptr && figure != nullptr && first->Contains(figure->GetId());
}

bool CCutTechAnalysis::GetIndicatorNames(std::string& out) const {
  out.clear();
  for (const auto& group : m_paneAreas) {
    const std::vector<std::uint32_t>& ids = group->MemberIds();
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const CDrawTechKLine* pane = FindPane(ids[i]);
      if (pane == nullptr || pane->MainChart() == nullptr) continue;
      out += pane->Name();
      out += i + 1 == ids.size() ? ";" : ",";
    }
  }
  return !out.empty();
}

QRect CCutTechAnalysis::PaneArea() const {
  QRect area = m_rect.normalized();
  if (!m_buttons.Buttons().empty()) area.setTop(std::min(area.bottom(), area.top() + kTechButtonStripHeight));
  return area;
}

// --- Adding and deleting ---

CDrawTechKLine* CCutTechAnalysis::AddPane(const PaneRequest& request) {
  if (request.series == nullptr) return nullptr;
  CDrawTechKLine* main = FindPane(kPaneKLine);
  const QRect rect = main != nullptr ? main->GetObjectRect() : PaneArea();
  const bool absolute =
      main == nullptr || (main->Painter() != nullptr && (main->Painter()->State() & kPaneAbsoluteAxis) != 0);
  auto figure = std::make_unique<CDrawTechKLine>(rect, QMargins(kPaneLeftMargin, 0, kPaneRightMargin, 0), request.name,
                                                 kPaneStartZoom, main, request.formula);
  if (request.formula == nullptr && request.formulaKind != 1 && !request.name.empty()) {
    // A formula of another kind than the indicator kind the figure looked for.
    std::unique_ptr<CTechAnalysisObj> kind = CTechAnalysisObj::CreateByName(nullptr, false);
    if (kind != nullptr && kind->SetFormula(request.name, request.formulaKind)) figure->SetMainChart(std::move(kind));
  }
  if (CIndicatorPainterBase* painter = figure->Painter()) {
    if (absolute) painter->SetState(kPaneAbsoluteAxis);
    painter->ClearState(kPanePainterCleared);
    painter->SetState(kPanePainterSet);
  }
  if (request.storedId != 0) figure->SetFixedId(request.storedId);
  figure->SetKLineData(request.series);
  figure->SetName(request.name.c_str());
  figure->SetFormulaName(request.name);
  figure->SetParent(this);
  figure->SetWindowListener([this](CDrawTechKLine& leader) { FollowPaneWindow(leader); });
  figure->SetView(OwnView());
  if (GetStockRecord() != nullptr) figure->SetStockRecord(GetStockRecord());
  figure->SetDataSource(&m_dataSource);
  figure->SetPeriodType(m_nPeriod);
  if (request.name.find("VOL") != std::string::npos) {
    figure->SetPriceUnit(m_nVolumeUnit, 0, false);
  } else {
    figure->SetPriceUnit(m_nPriceUnit, m_nPriceDecimals, false);
  }
  CDrawTechKLine* added = figure.get();
  CCutBase::AddPane(std::move(figure));
  if (request.ownGroup) {
    auto group = std::make_unique<CDragObjManager>(rect, OwnView(), this);
    group->AddObject(added->GetId(), false);
    m_paneAreas.push_back(std::move(group));
  }
  if (request.divider) AddDivider(added->GetId());
  if (request.activate) ActivatePane(added);
  m_nPaneCount = static_cast<std::int16_t>(m_panes.size());
  m_pSecondPane = added;
  RelinkGroups();
  return added;
}

CDrawHorzSplitter* CCutTechAnalysis::AddDivider(std::uint32_t ownerId) {
  auto divider = std::make_unique<CDrawHorzSplitter>(QRect(), OwnView(), this);
  divider->SetExtent(2, 2);
  CDrawHorzSplitter* added = divider.get();
  m_dividers.push_back(added);
  m_dividerOwners.push_back(ownerId);
  AddDrawObject(std::move(divider));
  return added;
}

void CCutTechAnalysis::RemoveDivider(std::size_t index) {
  if (index >= m_dividers.size()) return;
  CDrawHorzSplitter* divider = m_dividers[index];
  m_dividers.erase(m_dividers.begin() + static_cast<std::ptrdiff_t>(index));
  m_dividerOwners.erase(m_dividerOwners.begin() + static_cast<std::ptrdiff_t>(index));
  if (m_editPane == divider) m_editPane = nullptr;
  RemoveChild(divider);
  std::erase_if(m_objects, [divider](const std::unique_ptr<CZQDrawObj>& object) { return object.get() == divider; });
}

int CCutTechAnalysis::DeletePane(std::int32_t id, int flags) {
  m_pHotPane = nullptr;
  if (id == -1) return 0;
  if (id == -2) {
    id = -1;
    for (const auto& owned : m_panes) {
      if (owned->IsActive()) {
        id = static_cast<std::int32_t>(owned->GetId());
        break;
      }
    }
  }
  CDrawTechKLine* pane = id >= 0 ? FindPane(static_cast<std::uint32_t>(id)) : nullptr;
  if (pane == nullptr) return 0;
  const bool isMain = pane == m_pMainPane || pane->GetId() == kPaneKLine;
  if (isMain && (flags & kDeleteMainAllowed) == 0) return 0;
  if ((flags & kDeleteAsk) != 0) {
    platform::MessageBoxStyle style;
    style.buttons = platform::MessageBoxButtons::YesNo;
    style.icon = platform::MessageBoxIcon::Question;
    if (platform::MessageBox(nullptr, "您真的确定删除？", style, "提示：") != platform::MessageBoxAnswer::Yes) return 0;
  }
  if (m_pData != nullptr && m_pData->Figure() == pane) m_pData->SetFigure(isMain ? nullptr : m_pMainPane);
  views::CZQView* view = OwnView();
  if (view != nullptr) view->RemoveObject(pane);
  const std::uint32_t paneId = pane->GetId();
  if (CDragObjManager* group = GetGroupOf(pane)) {
    group->RemoveObject(paneId, false);
    if (group->MemberIds().empty()) RemoveGroup(group);
  }
  // An overlaid instrument's series goes with the pane that draws it.
  for (std::size_t i = 1; i < m_klineData.size(); ++i) {
    if (m_klineData[i]->Figure() == pane) {
      m_klineData.erase(m_klineData.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  // The divider that came with this pane goes with it.
  for (std::size_t i = 0; i < m_dividerOwners.size(); ++i) {
    if (m_dividerOwners[i] == paneId) {
      RemoveDivider(i);
      break;
    }
  }
  ForgetPane(pane);
  RemoveChild(pane);
  std::erase_if(m_panes, [pane](const std::unique_ptr<CZQDrawObj>& owned) { return owned.get() == pane; });
  m_nPaneCount = static_cast<std::int16_t>(m_panes.size());
  RelinkGroups();
  // Without overlays a percent axis of the first area has nothing left to compare: absolute again.
  if (!HasOverlays()) {
    if (CDragObjManager* first = GetFirstGroup()) first->SetPainterState(kPaneAbsoluteAxis);
  }
  RecalcLayout(m_rect, view, 0);
  InvalidatePage();
  return 2;
}

void CCutTechAnalysis::ForgetPane(const CDrawTechKLine* pane) {
  if (m_pMainPane == pane) m_pMainPane = nullptr;
  if (m_pHotPane == pane) m_pHotPane = nullptr;
  if (m_pRightClickedPane == pane) m_pRightClickedPane = nullptr;
  if (m_editPane == pane) m_editPane = nullptr;
  if (m_maximisedPane == pane) m_maximisedPane = nullptr;
  if (m_pSecondPane == pane) {
    m_pSecondPane = nullptr;
    if (const CDragObjManager* last = GetLastGroup()) m_pSecondPane = dynamic_cast<CDrawTechKLine*>(last->GetFirstObject());
    if (m_pSecondPane == pane) m_pSecondPane = nullptr;
  }
  if (m_drag.id == static_cast<std::int32_t>(pane->GetId())) m_drag = PaneDrag{};
}

void CCutTechAnalysis::RemoveGroup(CDragObjManager* group) {
  std::erase_if(m_paneAreas, [group](const std::unique_ptr<CDragObjManager>& owned) { return owned.get() == group; });
}

void CCutTechAnalysis::DeleteAllPanes() {
  views::CZQView* view = OwnView();
  for (const auto& pane : m_panes) {
    if (view != nullptr) view->RemoveObject(pane.get());
    RemoveChild(pane.get());
  }
  for (const auto& series : m_klineData) series->SetFigure(nullptr);
  while (!m_dividers.empty()) RemoveDivider(m_dividers.size() - 1);
  m_editPane = nullptr;
  m_maximisedPane = nullptr;
  m_pMainPane = nullptr;
  m_pSecondPane = nullptr;
  m_pHotPane = nullptr;
  m_pRightClickedPane = nullptr;
  m_drag = PaneDrag{};
  m_panes.clear();
  m_paneAreas.clear();
  m_nPaneCount = 0;
}

void CCutTechAnalysis::RemoveOverlayPanes() {
  if (m_pData == nullptr || m_klineData.size() <= 1) return;
  std::vector<std::int32_t> ids;
  for (const auto& owned : m_panes) {
    const auto* pane = dynamic_cast<const CDrawTechKLine*>(owned.get());
    if (pane != nullptr && pane->GetKLineData() != m_pData) ids.push_back(static_cast<std::int32_t>(pane->GetId()));
  }
  for (std::int32_t id : ids) DeletePane(id, 0);
}

// --- Areas ---

void CCutTechAnalysis::JoinArea(CDrawTechKLine* pane, std::uint32_t targetId) {
  CDragObjManager* target = GetGroupOf(FindPane(targetId));
  CDragObjManager* own = GetGroupOf(pane);
  if (pane == nullptr || target == nullptr || own == target) return;
  if (own != nullptr) {
    own->RemoveObject(pane->GetId(), false);
    if (own->MemberIds().empty()) RemoveGroup(own);
  }
  target->AddObject(pane->GetId(), false);
  RelinkGroups();
}

void CCutTechAnalysis::RelinkGroups() {
  for (std::size_t i = 0; i < m_paneAreas.size(); ++i) {
    CDragObjManager* group = m_paneAreas[i].get();
    const std::vector<std::uint32_t>& ids = group->MemberIds();
    for (std::size_t k = 0; k < ids.size(); ++k) {
      CDrawTechKLine* pane = FindPane(ids[k]);
      if (pane == nullptr) continue;
      pane->SetPaneGroup(group, i == 0);
      pane->SetGroupFollower(k > 0);
      // A later member draws its lines over the first one, in its frame.
      if (k > 0) {
        pane->AddStyle(kOverlayPaneStyle);
      } else {
        pane->RemoveStyle(kOverlayPaneStyle);
      }
    }
  }
}

int CCutTechAnalysis::MovePane(std::int32_t source, std::int32_t target, bool insert) {
  if (source == target || source == -1 || target == -1 || m_paneAreas.empty()) return 0;
  CDrawTechKLine* moved = source >= 0 ? FindPane(static_cast<std::uint32_t>(source)) : nullptr;
  if (target < 0 || FindPane(static_cast<std::uint32_t>(target)) == nullptr) {
    if (target == kDropTop || target == kDropBottom) {
      const CDragObjManager* group = target == kDropTop ? GetFirstGroup() : GetLastGroup();
      if (group == nullptr || group->MemberIds().empty()) return 1;
      target = static_cast<std::int32_t>(group->MemberIds().front());
      insert = true;
    } else if (target >= 0) {
      // A divider redirects the move to the pane above it, or below it when that is the source.
      for (CDrawHorzSplitter* divider : m_dividers) {
        if (divider->GetId() != static_cast<std::uint32_t>(target)) continue;
        const std::int64_t above = divider->GetFirstPane(true);
        target = static_cast<std::int32_t>(above != source ? above : divider->GetFirstPane(false));
        insert = true;
        break;
      }
    }
  }
  CDrawTechKLine* onto = target >= 0 ? FindPane(static_cast<std::uint32_t>(target)) : nullptr;
  CDragObjManager* from = GetGroupOf(moved);
  CDragObjManager* to = GetGroupOf(onto);
  if (moved == nullptr || onto == nullptr || from == nullptr || to == nullptr) return 1;
  bool changed = false;
  if (insert) {
    if (from->MemberIds().size() > 1 && !FormulaOverMain(moved) && moved != m_pMainPane) {
      from->RemoveObject(moved->GetId(), false);
      auto group = std::make_unique<CDragObjManager>(moved->GetObjectRect(), OwnView(), this);
      group->AddObject(moved->GetId(), false);
      const int at = std::max(GroupIndexOf(to), 0);
      m_paneAreas.insert(m_paneAreas.begin() + at, std::move(group));
      changed = true;
    } else if (from != to) {
      std::iter_swap(m_paneAreas.begin() + GroupIndexOf(from), m_paneAreas.begin() + GroupIndexOf(to));
      changed = true;
    }
  } else if (from != to) {
    from->RemoveObject(moved->GetId(), false);
    // The pane's link to the area it leaves must not outlive that area, which may go now.
    moved->SetPaneGroup(nullptr, false);
    if (from->MemberIds().empty()) RemoveGroup(from);
    to->AddObject(moved->GetId(), false);
    changed = true;
  }
  if (changed) {
    RelinkGroups();
    RecalcLayout(m_rect, OwnView(), 0);
    InvalidatePage();
  }
  return 1;
}

std::int32_t CCutTechAnalysis::FindDropTarget(int x, int y, std::int32_t dragged, bool& insert,
                                             Qt::CursorShape* cursor) const {
  insert = false;
  const CDrawTechKLine* draggedPane = dragged > 0 ? FindPane(static_cast<std::uint32_t>(dragged)) : nullptr;
  if (draggedPane == nullptr) return kDropNone;
  const CDragObjManager* own = GetGroupOf(draggedPane);
  const auto setCursor = [cursor](Qt::CursorShape shape) {
    if (cursor != nullptr) *cursor = shape;
  };
  const int count = static_cast<int>(m_paneAreas.size());
  for (int i = 0; i < count; ++i) {
    const CDragObjManager* group = m_paneAreas[static_cast<std::size_t>(i)].get();
    const CZQBase* first = group->GetFirstObject();
    if (first == nullptr) continue;
    const QRect rect = first->GetObjectRect().normalized();
    if (!rect.contains(x, y)) continue;
    const auto firstId = static_cast<std::int32_t>(first->GetId());
    const bool topBand = y < rect.top() + kInsertBand;
    const bool bottomBand = y > rect.bottom() - kInsertBand;
    // Inserting before a group names that group, or the one above when the pane comes from above.
    const auto insertBefore = [&]() {
      insert = true;
      setCursor(Qt::SplitVCursor);
      if (draggedPane->GetObjectRect().top() > rect.top() || i == 0) return firstId;
      const CZQBase* above = m_paneAreas[static_cast<std::size_t>(i - 1)]->GetFirstObject();
      return above != nullptr ? static_cast<std::int32_t>(above->GetId()) : firstId;
    };
    if (i == 0 && topBand && group != own) {
      insert = true;
      setCursor(Qt::SplitVCursor);
      return kDropTop;
    }
    if (i == count - 1 && i > 0 && topBand && group != own) return insertBefore();
    if (i == count - 1 && bottomBand && group != own) {
      setCursor(Qt::SplitVCursor);
      return kDropBottom;
    }
    if (group == own) {
      setCursor(Qt::SizeAllCursor);
      return firstId;
    }
    if (topBand) return insertBefore();
    setCursor(Qt::DragCopyCursor);
    return firstId;
  }
  return kDropNone;
}

// --- The drag of a pane ---

bool CCutTechAnalysis::BeginPaneDrag(std::int32_t id, views::CZQView* view, int x, int y) {
  if (view == nullptr || !IsVisible() || id <= 0 || FindPane(static_cast<std::uint32_t>(id)) == nullptr) return false;
  m_drag = PaneDrag{};
  m_drag.id = id;
  m_drag.view = view;
  m_drag.press = QPoint(x, y);
  m_drag.cursor = Qt::SizeAllCursor;
  return true;
}

QRect CCutTechAnalysis::DragClientRect() const {
  QRect client;
  if (m_drag.view != nullptr) m_drag.view->GetDrawRect(client);
  return client.isEmpty() ? m_rect.normalized() : client.normalized();
}

void CCutTechAnalysis::DragPaneMove(int x, int y) {
  if (m_drag.id == 0) return;
  if (QPoint(x, y) != m_drag.press) m_drag.moved = true;
  Qt::CursorShape cursor = Qt::ForbiddenCursor;
  m_drag.target = DragClientRect().contains(x, y) ? FindDropTarget(x, y, m_drag.id, m_drag.insert, &cursor) : kDropNone;
  m_drag.cursor = m_drag.target == kDropNone ? Qt::ForbiddenCursor : cursor;
}

int CCutTechAnalysis::EndPaneDrag(int x, int y, bool cancel) {
  const PaneDrag drag = m_drag;
  m_drag = PaneDrag{};
  if (drag.id == 0) return 0;
  if (cancel || (!drag.moved && QPoint(x, y) == drag.press)) return 0;
  // A release outside the view cancels the drag: the pane stays where it was.
  int result = 0;
  if (DragClientRect().contains(x, y)) {
    bool insert = false;
    const std::int32_t target = FindDropTarget(x, y, drag.id, insert);
    if (target != kDropNone && target != drag.id) {
      MovePane(drag.id, target, insert);
      result = 1;
    }
  }
  InvalidatePage();
  return result;
}

// --- One area alone ---

PaneDefinition CCutTechAnalysis::NamesOfGroup(const CDragObjManager& group) const {
  PaneDefinition def;
  bool first = true;
  for (std::uint32_t id : group.MemberIds()) {
    const CDrawTechKLine* pane = FindPane(id);
    if (pane == nullptr) continue;
    if (first) {
      def.name = pane->Name();
      first = false;
    } else {
      def.overlays.push_back(pane->Name());
    }
  }
  return def;
}

void CCutTechAnalysis::ToggleGroupView(CDrawTechKLine* figure) {
  if (figure == nullptr) return;
  CDragObjManager* group = GetGroupOf(figure);
  const bool remembered = !m_rememberedLayout.empty();
  const bool price = figure->MainChart() != nullptr && figure->MainChart()->IsPriceChart();
  if (group == nullptr && !remembered) return;
  if (!price && m_paneAreas.size() <= 2 && !remembered) return;
  if (group != nullptr && !remembered) {
    std::vector<PaneDefinition> all;
    for (const auto& each : m_paneAreas) all.push_back(NamesOfGroup(*each));
    std::vector<PaneDefinition> alone{NamesOfGroup(*group)};
    if (!price && group != GetFirstGroup() && GetFirstGroup() != nullptr) alone.insert(alone.begin(), NamesOfGroup(*GetFirstGroup()));
    BuildPaneSet(true, &alone);
    m_rememberedLayout = std::move(all);
  } else {
    std::vector<PaneDefinition> restore = std::move(m_rememberedLayout);
    m_rememberedLayout.clear();
    BuildPaneSet(true, &restore);
  }
  UpdateGroupButtons();
}

void CCutTechAnalysis::UpdateGroupButtons() {
  if (m_paneAreas.size() < 2) return;
  const bool remembered = !m_rememberedLayout.empty();
  for (std::uint32_t id : m_paneAreas[1]->MemberIds()) {
    CDrawTechKLine* pane = FindPane(id);
    CButtonStrip* strip = pane != nullptr ? pane->GetButtonStrip() : nullptr;
    if (strip == nullptr) continue;
    strip->SetPressed(kGroupButtonRestore, remembered);
    strip->SetFlags(kGroupButtonAlone, remembered, kButtonHidden);
  }
}

}  // namespace charts
