// The right-hand area of a chart page: the side pane with the right-hand panels that a chart page
// alone in its frame splits off, and the hand-over of the page's instrument and kind to it.

#include <QtCore/QTimer>

#include <algorithm>

#include "childframe/CZQChildFrame.h"
#include "pages/CViewCutPage.h"
#include "pages/CViewRight.h"
#include "pages/PageChartPart.h"
#include "settings/CSysConfig.h"
#include "settings/DisplayFlags.h"

namespace pages {

bool CViewCutPage::CanShowSidePane() const {
  // Only the frame's own page: a unit, a pane or a linked page never splits again.
  if (qobject_cast<childframe::CZQChildFrame*>(parentWidget()) == nullptr) return false;
  if (m_splitter != nullptr || m_grid != nullptr || m_splitMode != kSplitNone || m_linkedPage != nullptr) return false;
  if (IsRightHandPage() || IsTableMode() || !IsChartPage()) return false;
  return HasViewFlag(kViewFlagLayoutUnit) == 0 && !IsInSplitPage();
}

bool CViewCutPage::IsEmbedded() const {
  if (m_sidePaneHalf) return HasViewFlag(views::kViewFlagSplitA | views::kViewFlagSplitB) != 0;
  return views::CZQBaseView::IsEmbedded();
}

views::CViewObject* CViewCutPage::GetRightPanelManager() const {
  if (views::CViewObject* own = OwnedPanelObject(views::OwnedPanel::kRightManager)) return own;
  if (m_linkedPage != nullptr && m_linkedPage->IsRightHandPage()) {
    return m_linkedPage->OwnedPanelObject(views::OwnedPanel::kRightManager);
  }
  return nullptr;
}

bool CViewCutPage::ShowRightArea(bool chart, int kind) {
  if (GetPageFrame() == nullptr || !chart) return false;
  if (kind == 0) kind = GetPageType();
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr || !config->TestFlags(settings::display_flag::kWantRightInfoBar, 0)) return false;
  if (!CanShowSidePane()) return false;
  if (!SplitWithSidePane(kSplitColumns)) return false;
  // The chart pane goes on with the chart the page showed (a page read from a page file shows
  // the areas the file brought).
  if (CViewCutPage* chart = SidePaneChart()) CopyChartRecord(*this, *chart);
  // The chart pane shows the page from now on: the page's own objects stay (the page file keeps
  // its chart) but no longer draw behind the panes.
  RemoveAllObjects();
  return true;
}

CViewCutPage* CViewCutPage::SidePaneOwner() const {
  if (!m_sidePaneHalf) return nullptr;
  for (QWidget* parent = parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
    if (auto* page = qobject_cast<CViewCutPage*>(parent); page != nullptr && page->m_splitter != nullptr) return page;
  }
  return nullptr;
}

void CViewCutPage::ShowRightInfoBar(bool show) {
  CViewCutPage* owner = SidePaneOwner();
  if (owner == nullptr) owner = this;
  auto* side = qobject_cast<CViewRight*>(owner->m_secondPane.data());
  if (owner->m_splitter == nullptr || side == nullptr) {
    if (show) owner->ShowRightArea(owner->IsChartPage(), 0);
    return;
  }
  side->setVisible(show);
  if (show) {
    const int bar = owner->m_splitter->handleWidth();
    owner->m_splitter->setSizes({std::max(owner->width() - views::kSidePaneWidth - bar, 0), views::kSidePaneWidth});
  }
  owner->update();
}

bool RunRightInfoBarCommand(childframe::CZQChildFrame& frame, std::uint32_t) {
  CViewCutPage* page = FramePageView(frame);
  settings::CSysConfig* config = settings::GetSysConfig();
  if (page == nullptr || config == nullptr) return false;
  page->ShowRightInfoBar(config->TestFlags(settings::display_flag::kRightInfoBar, 0));
  return true;
}

bool CViewCutPage::OnMainObjectShown(views::CViewObject* object, const foundation::CStockRecord* stock, int value) {
  const bool result = views::CZQBaseView::OnMainObjectShown(object, stock, value);
  // A chart made after the page had its size (a pane of a grid, given its instrument later) has
  // no place yet: it takes the page's now, as a resize would give it.
  if (object != nullptr && object == GetMainObject() && object->GetObjectRect().isEmpty() && width() > 0 && height() > 0) {
    RecalcLayout(QRect(), -1);
  }
  ShowFrameToolBar();
  if (m_rightAreaPending || GetPageFrame() == nullptr) return result;
  if (m_linkedPage == nullptr && !CanShowSidePane()) {
    // The indicator tabs below the chart follow once the switch is over (its record is final then),
    // and so does the instrument of the pages the page hosts (the panels of its bars).
    QTimer::singleShot(0, this, [this] {
      UpdateIndicatorStrip();
      if (!m_childPages.empty() && IsChartPage()) SwitchRightPanel(GetPageType(), nullptr, false);
    });
    return result;
  }
  // The switch that showed the object may still change the page's record: the side pane follows
  // once it is over.
  m_rightAreaPending = true;
  QTimer::singleShot(0, this, [this] {
    m_rightAreaPending = false;
    if (m_linkedPage != nullptr) {
      if (IsChartPage()) SwitchRightPanel(GetPageType(), nullptr, false);
    } else {
      ShowRightArea(IsChartPage(), 0);
    }
    UpdateIndicatorStrip();
  });
  return result;
}

}  // namespace pages
