// The page view's part of the page file: the base view's part, the split mode, then either the
// content view of a unit container or the split layout words, the unit id and the two units of
// the page's own split. Loading reads into new objects and changes the page only when its whole
// part has been read, so a page file that does not fit leaves the page as it was.

#include <bit>
#include <memory>
#include <span>
#include <utility>

#include "grids/controls/CGridColumn.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/reports/CTableBaseWnd.h"
#include "pages/CViewCutPage.h"
#include "pages/PageChartPart.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/CZQSplitViewBase.h"
#include "pages/PageFile.h"
#include "platform/Archive.h"
#include "settings/CurrentStock.h"

namespace pages {
namespace {

// The parts that a version added.
constexpr std::uint16_t kContentByteVersion = 6;
constexpr std::uint16_t kTableBlockVersion = 4;
constexpr std::uint8_t kFirstPanePresent = 1;
constexpr std::uint8_t kSecondPanePresent = 2;

std::uint32_t PackSize(int size, int minimum) {
  return static_cast<std::uint32_t>(size & 0xFFFF) | (static_cast<std::uint32_t>(minimum & 0xFFFF) << 16);
}
int SizeOf(std::uint32_t word) { return static_cast<int>(word & 0xFFFF); }
std::uint32_t RatioBits(double ratio) { return std::bit_cast<std::uint32_t>(static_cast<float>(ratio)); }
double RatioOf(std::uint32_t bits) {
  const float ratio = std::bit_cast<float>(bits);
  // A ratio that is no number between 0 and 1 counts as an even split.
  return ratio >= 0.0f && ratio <= 1.0f ? ratio : 0.5;
}

// The quote report's window that the page shows as its table (not a detail or analysis window);
// null for none.
grids::CTableBaseWnd* ShownReportWindow(CPageTableWindow* table) {
  auto* window = table != nullptr ? dynamic_cast<grids::CTableBaseWnd*>(table->Window()) : nullptr;
  if (window == nullptr || window->GetRuntimeClass() != &grids::CTableBaseWnd::kRuntimeClass) return nullptr;
  return window;
}

}  // namespace

bool CViewCutPage::GetReportTabRecord(std::vector<std::string>& lines, int& activeTab) const {
  lines = m_reportTabLines;
  activeTab = m_reportActiveTab;
  return true;
}

void CViewCutPage::StoreReportTabRecord(const std::vector<std::string>& lines, int activeTab) {
  m_reportTabLines = lines;
  m_reportActiveTab = activeTab;
}

bool CViewCutPage::StoreTablePart(platform::Archive& archive) {
  grids::CTableBaseWnd* window = ShownReportWindow(GetTableWindow());
  if (window == nullptr) return false;
  window->SaveReportTabs(0, false);
  if (window->Page() != this) {
    // A window made in another page keeps its record there: this page saves what it shows.
    m_reportTabLines = window->TabLines();
    m_reportActiveTab = window->TabStrip() != nullptr ? window->TabStrip()->GetCurSel() : -1;
  }
  if (!archive.WriteLong(static_cast<std::int32_t>(m_reportTabLines.size()))) return false;
  for (const std::string& line : m_reportTabLines) {
    if (!archive.WriteString(line)) return false;
  }
  if (!archive.WriteShort(static_cast<std::int16_t>(m_reportActiveTab))) return false;
  // The window's own parts go in one counted block: a reader that cannot take them steps over it.
  platform::Archive block;
  if (!window->Serialize(block) || !window->SerializeTable(block)) return false;
  std::int32_t sortField = -1;
  bool ascending = true;
  if (grids::CZQGridTable* grid = window->GetGrid(); grid != nullptr && grid->GetSortColumn() >= 0) {
    if (grids::CGridColumn* column = grid->GetColumnDescriptor(grid->GetSortColumn())) {
      sortField = column->GetFieldId();
      ascending = grid->GetSortAscending();
    }
  }
  if (!block.WriteLong(sortField) || !block.WriteByte(ascending ? 1 : 0)) return false;
  const std::span<const std::byte> bytes = block.Bytes();
  return archive.WriteLong(static_cast<std::int32_t>(bytes.size())) && archive.WriteBytes(bytes);
}

bool CViewCutPage::ReadTablePart(platform::Archive& archive) {
  std::int32_t count = 0;
  // Each line takes at least its length byte.
  if (!archive.ReadLong(count) || count < 0 || static_cast<std::size_t>(count) > archive.Remaining()) return false;
  std::vector<std::string> lines(static_cast<std::size_t>(count));
  for (std::string& line : lines) {
    if (!archive.ReadString(line)) return false;
  }
  std::int16_t active = -1;
  std::int32_t size = 0;
  if (!archive.ReadShort(active) || !archive.ReadLong(size)) return false;
  if (size < 0 || static_cast<std::size_t>(size) > archive.Remaining()) return false;
  std::vector<std::byte> block;
  if (!archive.ReadBytes(static_cast<std::size_t>(size), block)) return false;
  m_reportTabLines = std::move(lines);
  m_reportActiveTab = active;
  m_savedTablePart = std::move(block);
  m_savedTableVersion = archive.LoadVersion();
  return true;
}

bool CViewCutPage::ShowSavedTable() {
  if (m_savedTablePart.empty() || IsTableMode() || !ShowsTableOfKind(m_record.kind)) return false;
  const settings::CodeRecord record = m_record;
  ChangeCode(record, true, true, 0, false);
  return IsTableMode();
}

bool CViewCutPage::ShowSavedChart() {
  // Only the page of an analysis unit: a page of its own asks for its chart as it opens.
  const views::CViewObject* main = GetMainObject();
  if (GetUnitId() == kNoUnitId || IsTableMode() || ShowsTableOfKind(m_record.kind) || m_record.code.IsNull() ||
      (main != nullptr && main->GetStockRecord() != nullptr)) {
    return false;
  }
  // A unit's tab read from the file steps through the instrument lists of the page's frame, as a
  // tab put in by hand does: without them it builds no chart.
  for (const QWidget* parent = parentWidget(); GetCodeListProvider() == nullptr && parent != nullptr;
       parent = parent->parentWidget()) {
    if (const CZQDoc* document = CZQDoc::OfFrame(parent)) SetCodeListProvider(document->CodeList());
  }
  const settings::CodeRecord record = m_record;
  const bool known = settings::GetStockInfo(&record.code, false) != nullptr;
  ChangeCode(record, known, true, 0, false);
  RecalcLayout(QRect(), -1);
  Refresh();
  main = GetMainObject();
  return main != nullptr && main->GetStockRecord() != nullptr;
}

void CViewCutPage::ApplySavedTablePart() {
  if (m_savedTablePart.empty()) return;
  grids::CTableBaseWnd* window = ShownReportWindow(GetTableWindow());
  if (window == nullptr || window->GetGrid() == nullptr) return;
  platform::Archive block(std::exchange(m_savedTablePart, {}));
  block.SetLoadVersion(m_savedTableVersion);
  // A window made before the page file was read took the tab files: the saved tabs replace them,
  // the saved one active.
  const int shownTab = window->TabStrip() != nullptr ? window->TabStrip()->GetCurSel() : -1;
  if (!m_reportTabLines.empty() && (window->TabLines() != m_reportTabLines || shownTab != m_reportActiveTab)) {
    window->SetCurrentTabLine(m_reportActiveTab);
    window->LoadReportTabs(2, "", m_reportTabLines);
  }
  if (!window->Serialize(block) || !window->SerializeTable(block)) return;
  std::int32_t sortField = -1;
  std::uint8_t ascending = 1;
  if (!block.ReadLong(sortField) || !block.ReadByte(ascending) || sortField < 0) return;
  grids::CZQGridTable* grid = window->GetGrid();
  const int column = grid != nullptr ? grid->FindColumnByField(sortField) : -1;
  if (column < grid->GetFixedColumnCount()) return;
  // As the header menu's sort commands do: the column first, then the sort in its direction.
  grid->SetSortColumn(column, ascending != 0);
  grid->OnTitleClick(grids::CGridCellId(0, column), ascending != 0 ? 1 : 0);
}

bool CViewCutPage::Serialize(platform::Archive& archive) {
  return archive.IsStoring() ? StorePagePart(archive) : LoadPagePart(archive);
}

void CViewCutPage::FillSplitInfo() {
  // Only a split that is laid out on the screen has sizes of its own; otherwise the words read from
  // the file stand.
  if (m_splitter == nullptr || !m_splitter->isVisible()) return;
  const QList<int> sizes = m_splitter->sizes();
  if (sizes.size() != 2 || sizes[0] + sizes[1] <= 0) return;
  const std::uint32_t first = PackSize(sizes[0], m_splitter->MinSize(0));
  const std::uint32_t second = PackSize(sizes[1], m_splitter->MinSize(1));
  if (m_splitMode == kSplitRows) {
    m_splitInfo = {RatioBits(m_splitter->Ratio()), first, PackSize(m_splitter->width(), 0), second};
  } else {
    m_splitInfo = {first, RatioBits(m_splitter->Ratio()), second, PackSize(m_splitter->height(), 0)};
  }
}

void CViewCutPage::ApplySplitInfo() {
  if (m_splitter == nullptr) return;
  if (m_splitMode == kSplitRows) {
    m_splitter->SetRatio(RatioOf(m_splitInfo[0]));
    m_splitter->setSizes({SizeOf(m_splitInfo[1]), SizeOf(m_splitInfo[3])});
  } else {
    m_splitter->SetRatio(RatioOf(m_splitInfo[1]));
    m_splitter->setSizes({SizeOf(m_splitInfo[0]), SizeOf(m_splitInfo[2])});
  }
}

bool CViewCutPage::StorePagePart(platform::Archive& archive) {
  // Only a split into two analysis units is saved; side panes and unit grids are made again by
  // their pages.
  const bool unitSplit = m_splitter != nullptr && qobject_cast<CZQSplitViewBase*>(m_firstPane.data()) != nullptr &&
                         qobject_cast<CZQSplitViewBase*>(m_secondPane.data()) != nullptr;
  const int mode = unitSplit ? m_splitMode : (m_splitMode == kSplitContainer ? kSplitContainer : kSplitNone);
  // A page with a side pane shows its chart in the chart pane.
  CViewCutPage* chartPane = SidePaneChart();
  views::CZQView& chartView = chartPane != nullptr ? static_cast<views::CZQView&>(*chartPane) : *this;
  const bool chart = mode == kSplitNone && ChartPartCut(chartView) >= 0;
  const bool table = mode == kSplitNone && !chart && ShownReportWindow(GetTableWindow()) != nullptr;
  // The page's record follows what its chart pane shows now (its kind, period and instrument).
  if (chartPane != nullptr) m_record = *chartPane->GetCodeRecord();
  const std::int32_t modeWord = (chart ? mode | kChartPartFlag : mode) | (table ? kTablePartFlag : 0);
  if (!views::CZQBaseView::Serialize(archive) || !archive.WriteLong(modeWord)) return false;
  if (mode == kSplitContainer) {
    views::CZQBaseView* content = m_content.data();
    if (!archive.WriteString(content != nullptr ? content->ClassName() : ClassName())) return false;
    if (!archive.WriteByte(content != nullptr ? 1 : 0)) return false;
    if (content != nullptr && !content->Serialize(archive)) return false;
    return SerializeContent(archive) && archive.WriteWord(GetUnitId());
  }
  if (unitSplit) FillSplitInfo();
  for (std::uint32_t word : m_splitInfo) {
    if (!archive.WriteDword(word)) return false;
  }
  if (!archive.WriteWord(GetUnitId())) return false;
  if (chart) return StoreChartPart(chartView, archive);
  if (table) return StoreTablePart(archive);
  if (!unitSplit) return true;
  for (auto [pane, present] : {std::pair{m_firstPane.data(), kFirstPanePresent}, std::pair{m_secondPane.data(), kSecondPanePresent}}) {
    auto* view = qobject_cast<views::CZQBaseView*>(pane);
    if (!archive.WriteByte(view != nullptr ? present : 0)) return false;
    if (view != nullptr && !view->Serialize(archive)) return false;
  }
  return true;
}

bool CViewCutPage::SerializeContent(platform::Archive& archive) {
  if (archive.IsStoring()) {
    // No table window saves its part yet: the block says none.
    return archive.WriteLong(m_layoutUnit) && archive.WriteByte(0);
  }
  std::int32_t layoutUnit = -1;
  if (!archive.ReadLong(layoutUnit)) return false;
  if (PageFileVersionInForce() >= kTableBlockVersion) {
    std::uint8_t table = 0;
    if (!archive.ReadByte(table)) return false;
    // A table block that nothing can read would leave the rest of the file out of step.
    if (table != 0) return false;
  }
  m_layoutUnit = layoutUnit;
  // The layout unit names the page on the tab of the analysis unit it stands in.
  ForwardLayoutUnitTitle();
  return true;
}

bool CViewCutPage::LoadPagePart(platform::Archive& archive) {
  // The part is taken whole or not at all: what the view part read (the record, the page mode and
  // the list state) goes back when a later field of the part is missing or wrong.
  const settings::CodeRecord record = m_record;
  const int pageMode = m_pageMode;
  const int listState = m_listState;
  if (ReadPagePart(archive)) return true;
  m_record = record;
  m_pageMode = pageMode;
  m_listState = listState;
  return false;
}

bool CViewCutPage::ReadPagePart(platform::Archive& archive) {
  PageNestingGuard nesting;
  if (!nesting.Entered()) return false;
  std::int32_t mode = 0;
  m_pageFileError.clear();
  if (!views::CZQBaseView::Serialize(archive) || !archive.ReadLong(mode)) return false;
  // Only a page that is not split keeps a chart part or a table part.
  const bool chart = mode == (kSplitNone | kChartPartFlag);
  const bool table = mode == (kSplitNone | kTablePartFlag);
  if (chart || table) mode = kSplitNone;
  if (mode == kSplitContainer) return ReadContainerPart(archive);
  if (mode < kSplitNone || mode > kSplitColumns) return false;
  std::array<std::uint32_t, 4> words{};
  std::uint16_t unitId = 0;
  for (std::uint32_t& word : words) {
    if (!archive.ReadDword(word)) return false;
  }
  if (!archive.ReadWord(unitId)) return false;
  if (chart && !LoadChartPart(*this, archive, m_pageFileError)) {
    NotePageFileRefusal(m_pageFileError);
    return false;
  }
  if (table && !ReadTablePart(archive)) return false;
  const std::array<std::uint32_t, 4> before = m_splitInfo;
  m_splitInfo = words;
  if (mode != kSplitNone && !RestoreSplit(archive, mode)) {
    m_splitInfo = before;
    return false;
  }
  if (mode == kSplitNone) {
    DropSplitter();
    delete m_content.data();
    m_splitMode = kSplitNone;
  }
  m_readUnitId = unitId;
  SetUnitId(unitId);
  // The table part waits for the table that shows the record read (ShowTableIn).
  return true;
}

bool CViewCutPage::ReadContainerPart(platform::Archive& archive) {
  std::unique_ptr<views::CZQBaseView> content;
  if (!CreateUnitFromArchive(archive, false, content)) return false;
  std::uint8_t present = content != nullptr ? 1 : 0;
  if (PageFileVersionInForce() >= kContentByteVersion && !archive.ReadByte(present)) return false;
  if (present != 0) {
    if (content == nullptr || !content->Serialize(archive)) return false;
  }
  std::uint16_t unitId = 0;
  const int layoutUnit = m_layoutUnit;
  if (!SerializeContent(archive) || !archive.ReadWord(unitId)) {
    m_layoutUnit = layoutUnit;
    return false;
  }
  DropSplitter();
  delete m_content.data();
  if (content != nullptr) {
    content->setParent(this);
    content->setGeometry(rect());
    content->show();
    m_content = content.release();
  }
  m_splitMode = kSplitContainer;
  m_readUnitId = unitId;
  SetUnitId(unitId);
  RebuildUnitList();
  return true;
}

bool CViewCutPage::CreateUnitFromArchive(platform::Archive& archive, bool keepCode,
                                         std::unique_ptr<views::CZQBaseView>& view) {
  std::string className;
  if (!archive.ReadString(className)) return false;
  view.reset();
  if (className == ClassName()) return true;
  // Only a page-view class: a page file names nothing else into being.
  view = CreatePageView(className);
  if (view == nullptr) return false;
  view->SetViewFlag(views::kViewFlagSplitA, false);
  if (!keepCode) view->AssignCodeRecord(m_record);
  return true;
}

bool CViewCutPage::RestoreSplit(platform::Archive& archive, int mode) {
  std::unique_ptr<controls::ST_SplitterWnd> splitter(MakeSplitter(mode));
  splitter->hide();
  std::array<CZQSplitViewBase*, 2> panes{};
  for (std::size_t side = 0; side < panes.size(); ++side) {
    panes[side] = new CZQSplitViewBase;
    splitter->AddPane(panes[side]);
    std::uint8_t present = 0;
    if (!archive.ReadByte(present)) return false;
    if (present != 0 && !panes[side]->Serialize(archive)) return false;
  }
  // The whole part has been read: the new split replaces the old one.
  DropSplitter();
  delete m_content.data();
  m_splitMode = mode;
  m_splitter = splitter.release();
  m_firstPane = panes[0];
  m_secondPane = panes[1];
  m_splitter->setGeometry(rect());
  ApplySplitInfo();
  m_splitter->show();
  RebuildUnitList();
  return true;
}

}  // namespace pages
