// The K-line page's pane areas: adding, deleting and moving panes, the drag of a pane onto another
// area, showing one area alone, and the layout of the areas with their dividers.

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
// Hit codes of a pane's press that end the handling, or only redraw.
constexpr int kPressCodesDone[] = {19, 20, 21};
constexpr int kPressCodesRedraw[] = {14, 15};
// Kind flags of main-chart objects that cannot be dragged.
constexpr std::uint32_t kUndraggableKinds = 2 | 4 | 8;
constexpr int kKeyEscape = 27;
constexpr std::uint32_t kReleaseMessage = 514;
// The title-area buttons that tell whether one area is shown alone.
constexpr std::int32_t kGroupButtonRestore = 13;
constexpr std::int32_t kGroupButtonAlone = 11;
// The band under the lowest pane that holds the time axis, its ticks and the gap before a text.
constexpr int kTimeAxisHeight = 18;
// The day period, labelled by month.
constexpr int kTimeLabelDaily = 6;
constexpr int kTimeTickLength = 5;
constexpr int kTimeTextOffset = 2;
constexpr int kTimeLabelGap = 4;
// The colours of the time axis: its texts and its ticks.
constexpr int kTimeAxisTextColour = 25;
constexpr int kTimeAxisTickColour = 21;

bool Contains(std::span<const int> codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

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

// --- Layout ---

int CCutTechAnalysis::RecalcLayout(const QRect& rect, views::CZQView* view, int mode) {
  const QRect area = PaneArea();
  const int n = static_cast<int>(m_paneAreas.size());
  if (n > 0 && n != m_ratioAreaCount) {
    // Shares are kept only while the number of areas stays.
    m_paneRatio.fill(0.0f);
    ResetPaneRatios(false);
  }
  if (n > 0 && area.height() > 0) {
    const std::array<float, kPaneRatioCount> defaults = DefaultPaneRatios(n);
    float sum = 0.0f;
    std::vector<float> shares(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const auto at = static_cast<std::size_t>(std::min(i, kPaneRatioCount - 1));
      const float ratio = i < kPaneRatioCount && m_paneRatio[at] > 0.0f ? m_paneRatio[at] : defaults[at];
      shares[static_cast<std::size_t>(i)] = ratio;
      sum += ratio;
    }
    // Only the panes of the lowest area keep a band under their plot: the time axis lies there.
    for (int i = 0; i < n; ++i) {
      for (std::uint32_t id : m_paneAreas[static_cast<std::size_t>(i)]->MemberIds()) {
        CDrawTechKLine* pane = FindPane(id);
        CIndicatorPainterBase* painter = pane != nullptr ? pane->Painter() : nullptr;
        if (painter == nullptr) continue;
        QMargins margins = painter->Margins();
        margins.setBottom(i == n - 1 ? kTimeAxisHeight : 0);
        painter->SetMargins(margins);
      }
    }
    int y = area.top();
    // Shares nobody set give way to the default heights in whole units of the cut.
    const std::vector<AreaSpan> spans = UsesDefaultShares() ? DefaultAreaSpans(area.height(), n) : std::vector<AreaSpan>{};
    // The panes take their new rectangles first; the price pane's window is followed after.
    const bool held = m_windowsHeld;
    m_windowsHeld = true;
    for (int i = 0; i < n; ++i) {
      if (!spans.empty()) y = area.top() + spans[static_cast<std::size_t>(i)].top;
      const int height = !spans.empty() ? spans[static_cast<std::size_t>(i)].height
                         : i == n - 1 ? area.bottom() + 1 - y
                                      : static_cast<int>(std::lround(area.height() * shares[static_cast<std::size_t>(i)] / sum));
      const QRect groupRect(area.left(), y, area.width(), std::max(height, 1));
      CDragObjManager* group = m_paneAreas[static_cast<std::size_t>(i)].get();
      group->SetGroupRect(groupRect);
      for (std::uint32_t id : group->MemberIds()) {
        if (CDrawTechKLine* pane = FindPane(id)) pane->SetRectInView(groupRect, view);
      }
      y += height;
    }
    m_windowsHeld = held;
    while (static_cast<int>(m_dividers.size()) < n - 1) AddDivider(0);
    for (std::size_t d = 0; d < m_dividers.size(); ++d) {
      CDrawHorzSplitter* divider = m_dividers[d];
      divider->ResetLinks();
      if (static_cast<int>(d) >= n - 1) continue;
      const CDragObjManager& upper = *m_paneAreas[d];
      const CDragObjManager& lower = *m_paneAreas[d + 1];
      for (std::uint32_t id : upper.MemberIds()) divider->AddUpperPane(id);
      for (std::uint32_t id : lower.MemberIds()) divider->AddLowerPane(id);
      // The divider lies under the upper area, 5 pixels high.
      const int boundary = upper.GetObjectRect().bottom() + 1;
      divider->SetRectInView(QRect(area.left(), boundary, area.width(), kDividerHeight), view);
    }
    // The time axis lies under the lowest area; its last pane is the second cursor pane.
    for (std::uint32_t id : m_paneAreas.back()->MemberIds()) {
      if (CDrawTechKLine* pane = FindPane(id)) m_pSecondPane = pane;
    }
  }
  FollowMainWindow();
  return CCutBase::RecalcLayout(rect, view, mode);
}

void CCutTechAnalysis::FollowPaneWindow(CDrawTechKLine& leader) {
  if (m_windowsHeld) return;
  m_windowsHeld = true;
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane != nullptr && pane != &leader) pane->FollowWindow(leader);
  }
  AlignGroupRanges();
  m_windowsHeld = false;
}

void CCutTechAnalysis::FollowMainWindow() {
  if (m_pMainPane != nullptr) {
    FollowPaneWindow(*m_pMainPane);
  } else {
    AlignGroupRanges();
  }
}

void CCutTechAnalysis::AlignGroupRanges() {
  // The panes of one area share one value axis: each takes the range of the whole area, in its
  // own units (prices in their unit, formula values as they are).
  for (const auto& group : m_paneAreas) {
    if (group->MemberIds().size() < 2) continue;
    std::vector<std::pair<CDrawTechKLine*, std::pair<double, double>>> ranges;
    for (std::uint32_t id : group->MemberIds()) {
      CDrawTechKLine* pane = FindPane(id);
      CTechAnalysisObj* chart = pane != nullptr ? pane->MainChart() : nullptr;
      if (chart == nullptr || chart->GetMaxValue() == kRangeMaxUnset) continue;
      ranges.push_back({pane, {chart->GetGroupMax(pane), chart->GetGroupMin(pane)}});
    }
    for (const auto& [pane, range] : ranges) {
      if (range.first > range.second) pane->SetRange(range.first, range.second);
    }
  }
}

int CCutTechAnalysis::NextTimeLabel(int start, std::string* text) const {
  if (m_pData == nullptr) return -1;
  const std::span<const marketdata::DayRecord> bars = m_pData->Bars();
  if (start < 0 || start >= static_cast<int>(bars.size())) return -1;
  // Day, week and multi-day bars label each new month, month bars each new year (a custom period
  // counted in minutes or seconds each new minute), minute bars each new time of day. Weeks and
  // multi-day bars by the year would leave the axis of a page that shows less than a year empty.
  enum class By { kMonth, kYear, kMinute, kSecond, kTimeOfDay };
  By by = By::kMonth;
  if (m_nPeriod == kTimeLabelDaily) {
    by = By::kMonth;
  } else if (m_nPeriod == 7 || m_nPeriod == 8 || m_nPeriod == 9) {
    by = m_nCustomPeriod == 1 ? By::kMinute
         : m_nCustomPeriod == 2 ? By::kSecond
         : m_nPeriod == 8       ? By::kYear
                                : By::kMonth;
  } else if ((m_nPeriod >= 1 && m_nPeriod <= 5) || m_nPeriod == 10) {
    by = By::kTimeOfDay;
  } else {
    return -1;
  }
  const auto section = [by](std::uint32_t date) -> std::int64_t {
    if (marketdata::IsMinuteDate(date)) {
      if (by == By::kTimeOfDay) return date % 10000;
      if (by == By::kMinute || by == By::kSecond) return date;
      const std::uint32_t day = marketdata::DayOfDateKey(date);
      return by == By::kMonth ? day / 100 : day / 10000;
    }
    if (date < 19000101 || date > 99991231) return -1;
    if (by == By::kMonth) return date / 100;
    if (by == By::kYear) return date / 10000;
    return date;
  };
  // Before the first bar lies an impossible time, so the first bar is labelled.
  std::int64_t previous = start > 0 ? section(bars[static_cast<std::size_t>(start - 1)].date) : -2;
  for (int i = start; i < static_cast<int>(bars.size()); ++i) {
    const std::uint32_t date = bars[static_cast<std::size_t>(i)].date;
    const std::int64_t current = section(date);
    if (current < 0 || current == previous) continue;
    if (text != nullptr) {
      char buffer[24];
      const std::uint32_t day = marketdata::DayOfDateKey(date);
      const std::uint32_t time = marketdata::IsMinuteDate(date) ? date % 10000 : 0;
      switch (by) {
        case By::kMonth:
          std::snprintf(buffer, sizeof buffer, "%04u/%02u", day / 10000, day / 100 % 100);
          break;
        case By::kYear:
          std::snprintf(buffer, sizeof buffer, "%04u", day / 10000);
          break;
        case By::kSecond:
          std::snprintf(buffer, sizeof buffer, "%02u:%02u:00", time / 100, time % 100);
          break;
        default:
          std::snprintf(buffer, sizeof buffer, "%02u/%02u:%02u", day % 100, time / 100, time % 100);
          break;
      }
      *text = buffer;
    }
    return i;
  }
  return -1;
}

int CCutTechAnalysis::NextTimeLabel(int from, int end) const {
  const int next = NextTimeLabel(from, static_cast<std::string*>(nullptr));
  return next >= 0 && next < end ? next : -1;
}

void CCutTechAnalysis::OnDraw(CChartDC& dc, const QRect& rect) {
  CCutBase::OnDraw(dc, rect);
  DrawThumb(dc);
  DrawTimeAxis(dc);
  DrawCaption(dc);
}

void CCutTechAnalysis::DrawTimeAxis(CChartDC& dc) const {
  QPainter* painter = dc.Painter();
  const CDrawTechKLine* lowest = m_pSecondPane;
  const CDrawTechKLine* main = m_pMainPane;
  if (painter == nullptr || lowest == nullptr || main == nullptr || lowest->Painter() == nullptr) return;
  const QRect plot = lowest->GetPainterRect();
  const QRect pane = lowest->GetObjectRect();
  const QRect axis(plot.left(), plot.top() + plot.height(), plot.width(), pane.top() + pane.height() - (plot.top() + plot.height()));
  if (axis.height() < 2 || axis.width() < 2) return;
  painter->save();
  painter->setClipRect(axis);
  const QFontMetrics metrics = painter->fontMetrics();
  const int first = main->GetStartIndex();
  const int end = std::min(main->GetTotalCount(), first + main->GetVisibleCount());
  const float barWidth = main->GetBarWidth();
  const int step = std::max(1, barWidth > 0 ? static_cast<int>(metrics.horizontalAdvance(QStringLiteral("12345")) / barWidth) : 1);
  int lastX = 0;
  bool drawn = false;
  for (int i = std::max(first, 0); i < end;) {
    std::string text;
    i = NextTimeLabel(i, &text);
    if (i < 0 || i >= end) break;
    const int x = main->GetBarX(i);
    if (x < 0) break;
    const QString label = QString::fromStdString(text);
    const int width = metrics.horizontalAdvance(label);
    if (!drawn || x - lastX >= width + kTimeLabelGap) {
      if (x + width >= axis.left() + axis.width()) break;
      dc.SelectPen(QPen(ColourOf(CDrawTechKLine::ItemColour(kTimeAxisTickColour)), 0));
      painter->drawLine(x, axis.top(), x, axis.top() + kTimeTickLength);
      dc.SetTextColor(CDrawTechKLine::ItemColour(kTimeAxisTextColour));
      dc.DrawText(QRect(x + kTimeTextOffset, axis.top(), width + 2, axis.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
      lastX = x + kTimeTextOffset;
      drawn = true;
    }
    i += step;
  }
  painter->restore();
}

bool CCutTechAnalysis::SetRectInView(const QRect& rect, views::CZQView* view) {
  CZQDrawObj::SetRectInView(rect, view);
  RecalcLayout(rect, view, 0);
  return true;
}

// --- Mouse and keys ---

int CCutTechAnalysis::OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (BeginRangeDrag(QPoint(x, y), view)) return 1;
  if (m_floatBox != nullptr && m_floatBox->IsVisible() && m_floatBox->OnLButtonDown(flags, x, y, view) != 0) return 1;
  if (OnStripPress(QPoint(x, y)) != 0) return 1;
  ClearPaneTips();
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    // Panes drawn over another one are passed over: the press belongs to the area's first pane.
    if (pane == nullptr || !pane->IsVisible() || pane->IsGroupFollower() || !pane->GetObjectRect().contains(x, y)) continue;
    // The pane the user pressed is the one a typed or chosen indicator goes to.
    m_chosenPaneId = pane->GetId();
    const int code = pane->OnLButtonDown(flags, x, y, view);
    if (code == 0) break;
    if (Contains(kPressCodesDone, code)) return 1;
    InvalidatePage();
    if (Contains(kPressCodesRedraw, code)) return 1;
    const CTechAnalysisObj* chart = pane->MainChart();
    if (chart == nullptr || !chart->TestKindFlags(kUndraggableKinds)) {
      BeginPaneDrag(static_cast<std::int32_t>(pane->GetId()), view, x, y);
    }
    return 1;
  }
  return CCutBase::OnLButtonDown(flags, x, y, view);
}

int CCutTechAnalysis::OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (OnStripPress(QPoint(x, y)) != 0) return 1;
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane == nullptr || !pane->IsVisible() || pane->IsGroupFollower() || !pane->GetObjectRect().contains(x, y)) continue;
    if (pane->OnLButtonDblClk(flags, x, y, view) != 0) return 1;
    // On the line study the press selected, the double click opens the study's properties.
    const auto* selected = pane->SelectedStudy();
    if (selected != nullptr && pane->FindStudyAt(QPoint(x, y), view) == selected) return 0;
    ToggleGroupView(pane);
    return 1;
  }
  return 0;
}

int CCutTechAnalysis::OnContextMenu(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (m_drag.id != 0 || IsDraggingRange()) return 0;
  // A released right button carries no button bits: the panes take it as the right button's menu.
  constexpr std::uint32_t kRightButtonMenu = 2;
  const std::uint32_t code = flags != 0 ? flags : kRightButtonMenu;
  const QPoint point(x, y);
  CZQBase* under = GetPaneAtPoint(point);
  if (under != nullptr && under->OnContextMenu(code, x, y, view) != 0) return 1;
  for (const auto& pane : m_panes) {
    if (pane == nullptr || pane.get() == under || !pane->IsVisible()) continue;
    if (!pane->GetObjectRect().contains(point)) continue;
    if (pane->OnContextMenu(code, x, y, view) != 0) return 1;
  }
  return 0;
}

int CCutTechAnalysis::OnKeyDown(int key, int flags, views::CZQView* view) {
  if (m_drag.id != 0) {
    // Esc cancels the drag; other keys are swallowed while it runs.
    if (key == kKeyEscape) EndPaneDrag(m_drag.press.x(), m_drag.press.y(), true);
    return 1;
  }
  if (OnPageKey(key, flags, view) != 0) return 1;
  return CCutBase::OnKeyDown(key, flags, view);
}

int CCutTechAnalysis::HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) {
  if (m_drag.id != 0 && !select) return kWholeHandle;
  // The range bar under the lowest pane: a press begins its drag, a hover shows its cursor.
  if (IsDraggingRange() && !select) return kWholeHandle;
  if (select && BeginRangeDrag(point, view)) {
    m_editPane = nullptr;
    return kWholeHandle;
  }
  if (!select && RangeModeAt(point) != RangeDragMode::kNone) {
    m_editPane = nullptr;
    m_rangeHover = RangeModeAt(point);
    return kWholeHandle;
  }
  m_rangeHover = RangeDragMode::kNone;
  const int handle = CCutBase::HitTest(point, view, select, mouseFlags);
  // A press that began a pane drag keeps the moves and the release coming to the cut.
  if (select && handle == 0 && m_drag.id != 0) {
    m_editPane = nullptr;
    return kWholeHandle;
  }
  return handle;
}

Qt::CursorShape CCutTechAnalysis::GetHandleCursor(int handle) const {
  if (m_drag.id != 0) return m_drag.cursor;
  const RangeDragMode range = IsDraggingRange() ? m_rangeDrag.mode : m_rangeHover;
  if (range == RangeDragMode::kBody) return Qt::OpenHandCursor;
  if (range != RangeDragMode::kNone) return Qt::SizeHorCursor;
  return CCutBase::GetHandleCursor(handle);
}

void CCutTechAnalysis::MoveHandleTo(int handle, QPoint point, views::CZQView* view, std::uint32_t message) {
  if (IsDraggingRange()) {
    if (message == kReleaseMessage) {
      EndRangeDrag(false);
    } else {
      DragRangeMove(point);
    }
    return;
  }
  if (m_drag.id != 0) {
    if (message == kReleaseMessage) {
      EndPaneDrag(point.x(), point.y(), false);
    } else {
      DragPaneMove(point.x(), point.y());
    }
    return;
  }
  const bool dividerDrag = dynamic_cast<CDrawHorzSplitter*>(m_editPane) != nullptr;
  CCutBase::MoveHandleTo(handle, point, view, message);
  if (dividerDrag && message == kReleaseMessage) {
    // The areas keep the heights the divider gave their panes.
    for (const auto& group : m_paneAreas) {
      if (const CZQBase* first = group->GetFirstObject()) group->SetGroupRect(first->GetObjectRect());
    }
    ResetPaneRatios(true);
  }
}

}  // namespace charts
