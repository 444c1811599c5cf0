// The unit part of a page view for the units of layouts, the titles that layout units give the
// analysis units their pages stand in, and the test that tells a page file of one plain page from
// the file of a split page.


#include <memory>

#include "childframe/CZQChildFrame.h"
#include "grids/controls/COrvCoolTab.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQSplitViewBase.h"
#include "pages/CZQTabManagerView.h"
#include "pages/LayoutUnits.h"
#include "pages/PageFile.h"
#include "platform/Archive.h"
#include "views/ViewTypes.h"

namespace pages {

bool CViewCutPage::SerializeUnit(platform::Archive& archive) {
  if (archive.IsStoring()) {
    settings::CodeRecord record = m_record;
    if (const foundation::CStockRecord* stock = GetCurrentStock()) record.code = stock->Code();
    return views::SerializeCodeRecord(archive, record) && archive.WriteString(ClassName()) &&
           SerializeContent(archive) && archive.WriteWord(GetUnitId());
  }
  std::unique_ptr<views::CZQBaseView> unit;
  if (!LoadUnitPart(archive, unit)) return false;
  // A unit of another class is no part of this page.
  return unit == nullptr;
}

bool CViewCutPage::LoadUnitPart(platform::Archive& archive, std::unique_ptr<views::CZQBaseView>& unit) {
  settings::CodeRecord record = m_record;
  if (!views::SerializeCodeRecord(archive, record)) return false;
  std::unique_ptr<views::CZQBaseView> made;
  if (!CreateUnitFromArchive(archive, true, made)) return false;
  // Only a page view keeps a content part; the page's own class reads into the page itself.
  CViewCutPage* target = made != nullptr ? qobject_cast<CViewCutPage*>(made.get()) : this;
  if (target == nullptr) return false;
  const int layoutUnit = target->m_layoutUnit;
  std::uint16_t unitId = 0;
  if (!target->SerializeContent(archive) || !archive.ReadWord(unitId)) {
    target->m_layoutUnit = layoutUnit;
    return false;
  }
  // The whole part has been read: the unit keeps its record, shows it and takes its id.
  target->AssignCodeRecord(record);
  target->ChangeCode(record, true, true, 0, false);
  target->SetUnitId(unitId);
  unit = std::move(made);
  return true;
}

LayoutUnit* CViewCutPage::FindLayoutUnit(int number) { return FindLayoutUnitRecord(number); }

int CViewCutPage::ForwardToSplitView(const std::string& title, CViewCutPage* page) {
  for (QWidget* parent = parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
    if (auto* unit = qobject_cast<CZQSplitViewBase*>(parent)) return unit->SetTabCaptionOf(page, title) ? 1 : 0;
    if (qobject_cast<childframe::CZQChildFrame*>(parent) != nullptr) break;
  }
  return 0;
}

void CViewCutPage::ForwardLayoutUnitTitle() {
  if (m_layoutUnit < 0) return;
  pages::LayoutUnit* unit = FindLayoutUnit(m_layoutUnit);
  if (unit == nullptr) return;
  ForwardToSplitView(LayoutUnitTitle(*unit), this);
  OnLayoutUnit(*unit);
}

bool CViewCutPage::IsPlainPagePart(platform::Archive& archive) {
  std::int32_t pageMode = 0;
  std::int32_t listState = 0;
  settings::CodeRecord record;
  std::int32_t mode = -1;
  if (!archive.ReadLong(pageMode) || !archive.ReadLong(listState) || !views::SerializeCodeRecord(archive, record) ||
      !archive.ReadLong(mode)) {
    return false;
  }
  // An analysis unit writes its view flags here, which always hold the bar-position bit 0x20; a
  // plain page writes its split mode, with the chart flag only when it is not split.
  if ((mode & kChartPartFlag) != 0) return mode == (kSplitNone | kChartPartFlag);
  return mode >= kSplitNone && mode <= kSplitContainer;
}

bool CViewCutPage::IsPlainPageFile(const std::string& path) {
  platform::Archive archive = platform::Archive::LoadFile(path);
  std::uint16_t count = 0;
  std::uint16_t version = 0;
  if (!archive.Ok() || !archive.ReadWord(count) || !archive.ReadWord(version)) return false;
  if (count != 1 || version == 0 || version > kPageFileVersion) return false;
  archive.SetLoadVersion(version);
  return IsPlainPagePart(archive);
}

CViewCutPage* CViewCutPage::SidePaneChart() const {
  auto* chart = qobject_cast<CViewCutPage*>(m_firstPane.data());
  return chart != nullptr && chart->m_sidePaneHalf ? chart : nullptr;
}

bool CZQTabManagerView::SetTabCaptionOf(const QWidget* view, const std::string& caption) {
  if (view == nullptr) return false;
  for (std::size_t i = 0; i < m_tabs.size(); ++i) {
    QWidget* tab = m_tabs[i].view.data();
    if (tab == nullptr || (tab != view && !tab->isAncestorOf(view))) continue;
    m_tabs[i].caption = caption;
    const int index = static_cast<int>(i);
    if (m_strip != nullptr && index < m_strip->GetItemCount()) {
      m_strip->GetItemPtr(index)->text = caption;
      m_strip->update();
    }
    return true;
  }
  return false;
}

}  // namespace pages
