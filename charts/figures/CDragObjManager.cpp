#include "charts/figures/CDragObjManager.h"

#include "charts/figures/CZQMinuteFigure.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

namespace charts {

CDragObjManager::CDragObjManager() { AddStyle(kStyleResizeHandles); }

CDragObjManager::CDragObjManager(const QRect& rect, views::CZQView* view, CZQBase* parentCut) : CZQBase(rect) {
  AddStyle(kStyleResizeHandles);
  m_view = view;
  m_parent = parentCut;
}

CZQMinuteFigure* CDragObjManager::FigureOf(std::uint32_t id) const {
  return m_parent != nullptr ? dynamic_cast<CZQMinuteFigure*>(m_parent->FindChild(id)) : nullptr;
}

int CDragObjManager::SetGroupRect(const QRect& rect) {
  if (!rect.isEmpty()) m_rect = rect;
  if (m_parent != nullptr) {
    for (std::uint32_t id : m_memberIds) {
      if (CZQBase* member = m_parent->FindChild(id)) member->SetRect(m_rect);
    }
  }
  return static_cast<int>(m_memberIds.size());
}

void CDragObjManager::AddObject(std::uint32_t id, bool unite) {
  if (m_parent == nullptr) return;
  QRect apply;
  if (unite) {
    if (CZQBase* first = GetFirstObject()) apply = first->GetObjectRect();
    if (CZQBase* added = m_parent->FindChild(id)) apply = apply.isEmpty() ? added->GetObjectRect() : apply | added->GetObjectRect();
  }
  m_memberIds.push_back(id);
  SetGroupRect(apply);
}

void CDragObjManager::RemoveObject(std::uint32_t id, bool reapply) {
  std::erase(m_memberIds, id);
  if (reapply) SetGroupRect(QRect());
}

bool CDragObjManager::Contains(std::uint32_t id) const {
  std::int16_t index = 0;
  return IndexOf(id, index);
}

bool CDragObjManager::IndexOf(std::uint32_t id, std::int16_t& index) const {
  for (std::size_t at = 0; at < m_memberIds.size(); ++at) {
    if (m_memberIds[at] == id) {
      index = static_cast<std::int16_t>(at);
      return true;
    }
  }
  return false;
}

CZQBase* CDragObjManager::GetObjectAt(std::int16_t index) const {
  if (m_parent == nullptr || index < 0 || index >= static_cast<int>(m_memberIds.size())) return nullptr;
  return m_parent->FindChild(m_memberIds[static_cast<std::size_t>(index)]);
}

CZQBase* CDragObjManager::GetFirstObject() const { return m_memberIds.empty() ? nullptr : GetObjectAt(0); }

CZQBase* CDragObjManager::GetLastObject() const {
  return m_memberIds.empty() ? nullptr : GetObjectAt(static_cast<std::int16_t>(m_memberIds.size() - 1));
}

void CDragObjManager::CopyFrom(const CDragObjManager* other) {
  if (other == nullptr || other == this) return;
  m_memberIds = other->m_memberIds;
  m_rect = other->m_rect;
  m_parent = other->m_parent;
}

void CDragObjManager::Scroll(const void* step, int position, const std::uint8_t* request) {
  for (std::uint32_t id : m_memberIds) {
    CZQMinuteFigure* figure = FigureOf(id);
    if (figure == nullptr || !figure->IsKLineFigure()) continue;
    bool allowed = request == nullptr || request[0] == kScrollAll;
    if (request != nullptr && (request[0] == kScrollLeaderA || request[0] == kScrollLeaderB)) {
      allowed = !figure->IsGroupFollower();
    }
    if (!allowed) continue;
    if (figure->ScrollFigure(step, position, request) != 0) {
      views::CZQView* view = GetView();
      platform::MessageBox(view != nullptr ? view->ViewWindow() : nullptr, "CDragObjManager::Scroll");
      return;
    }
  }
}

void CDragObjManager::SetPainterState(std::uint32_t bits) { SetPainterValue(1, static_cast<std::int32_t>(bits)); }

void CDragObjManager::ClearPainterState(std::uint32_t bits) { SetPainterValue(-1, static_cast<std::int32_t>(bits)); }

int CDragObjManager::SetPainterValue(int kind, std::int32_t value) {
  for (std::uint32_t id : m_memberIds) {
    CZQMinuteFigure* figure = FigureOf(id);
    if (figure == nullptr || figure->Painter() == nullptr) continue;
    CIndicatorPainterBase* painter = figure->Painter();
    if (kind == 2) painter->SetMode(value);
    if (kind == 1) painter->SetState(static_cast<std::uint32_t>(value));
    if (kind == -1) painter->ClearState(static_cast<std::uint32_t>(value));
  }
  return static_cast<int>(m_memberIds.size());
}

void CDragObjManager::ToggleOptionBit() {
  for (std::uint32_t id : m_memberIds) {
    if (CZQMinuteFigure* figure = FigureOf(id)) figure->SetOptionBits(figure->OptionBits() ^ 0x0008);
  }
}

std::int32_t CDragObjManager::FindByIndicator(const void* formula, bool exactOnly,
                                              bool (*sameStyle)(const void* a, const void* b)) const {
  std::int32_t found = -1;
  for (std::uint32_t id : m_memberIds) {
    CZQMinuteFigure* figure = FigureOf(id);
    if (figure == nullptr || !figure->IsKLineFigure() || figure->IndicatorFormula() == nullptr) continue;
    if (figure->IndicatorFormula() == formula) return static_cast<std::int32_t>(id);
    if (!exactOnly && sameStyle != nullptr && sameStyle(figure->IndicatorFormula(), formula)) {
      found = static_cast<std::int32_t>(id);
    }
  }
  return found;
}

std::int32_t CDragObjManager::FindByIndicatorFlag(std::uint32_t bits) const {
  for (std::uint32_t id : m_memberIds) {
    CZQMinuteFigure* figure = FigureOf(id);
    if (figure != nullptr && figure->IsKLineFigure() && (figure->IndicatorFlags() & bits) != 0) {
      return static_cast<std::int32_t>(id);
    }
  }
  return -1;
}

void CDragObjManager::BringToFront() {
  views::CZQView* view = GetView();
  if (m_memberIds.size() < 2 || view == nullptr) return;
  std::vector<views::CViewObject*> leaders;
  for (std::uint32_t id : m_memberIds) {
    CZQMinuteFigure* figure = FigureOf(id);
    if (figure == nullptr) continue;
    if (figure->IsKLineFigure() && figure->Painter() != nullptr) figure->Painter()->ClearHighlight();
    if (!figure->IsGroupFollower()) {
      view->RemoveObject(figure);
      leaders.push_back(figure);
    }
  }
  for (views::CViewObject* leader : leaders) view->InsertObjectAtHead(leader);
}

}  // namespace charts
