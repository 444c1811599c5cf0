// The K-line page in a page file: its own record after the cut's, the daily defaults a plain
// K-line page leaves in the profile when saved, and the layout it hands to a unit descriptor.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "charts/kline/CCutTechAnalysis.h"
#include "platform/Archive.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "frame/AppProfile.h"
#include "views/CZQView.h"

namespace charts {
namespace {

constexpr const char* kDefaultsSection = "日线初始指标组合";
constexpr const char* kCombinationKey = "日线初始指标组合";
constexpr const char* kRatiosKey = "日线初始比例";
constexpr const char* kNetValueName = "净值";
// Where the user-defined period's count and unit code lie in the period block.
constexpr std::size_t kBlockCountOffset = 0;
constexpr std::size_t kBlockUnitOffset = 10;
// Views whose pages leave no daily defaults: a view of page kind 2, of style 0x1000000, inside a
// split view.
constexpr int kExcludedPageKind = 2;
constexpr std::uint32_t kExcludedViewStyle = 0x1000000;
// Only a cut under the technical-analysis section leaves them: the graphic-analysis, arbitrage and
// comparison pages show their panes under a section of their own, and their pane lists stay theirs.
constexpr const char* kDailyDefaultsCutName = "[技术分析]";

std::uint16_t WordAt(const std::array<std::byte, 20>& block, std::size_t at) {
  return static_cast<std::uint16_t>(std::to_integer<unsigned>(block[at]) | (std::to_integer<unsigned>(block[at + 1]) << 8));
}

void PutWord(std::array<std::byte, 20>& block, std::size_t at, std::uint16_t value) {
  block[at] = static_cast<std::byte>(value & 0xFF);
  block[at + 1] = static_cast<std::byte>(value >> 8);
}

// Shares that are no numbers, negative or summing far beyond the whole are not used.
bool RatiosUsable(const std::array<float, kTechMaxAreas>& ratios, int areas) {
  float sum = 0.0f;
  for (int i = 0; i < areas; ++i) {
    const float ratio = ratios[static_cast<std::size_t>(i)];
    if (!std::isfinite(ratio) || ratio <= 0.0f) return false;
    sum += ratio;
  }
  return sum <= 2.0f;
}

}  // namespace

TechPageRecord CCutTechAnalysis::MakePageRecord() const {
  TechPageRecord record;
  record.setting = m_bytePageFlag;
  record.periodType = m_nPeriod;
  record.caption = m_strPeriodName;
  record.zoomStep = m_nZoomLevel;
  record.multiType = m_nCustomPeriod;
  record.unitCode = WordAt(m_periodBlock, kBlockUnitOffset);
  record.multiCount = WordAt(m_periodBlock, kBlockCountOffset);
  record.hasRatios = true;
  record.ratios = m_paneRatio;
  for (const auto& group : m_paneAreas) {
    std::vector<TechPageMember> area;
    for (std::uint32_t id : group->MemberIds()) {
      const CDrawTechKLine* pane = FindPane(id);
      // Overlaid instruments are not saved: their panes show another series.
      if (pane == nullptr || pane->GetKLineData() != m_pData) continue;
      TechPageMember member;
      if (const CTechAnalysisObj* chart = pane->MainChart()) {
        member.present = true;
        member.name = pane->Name();
        member.kind = chart->Formula().Kind();
        member.id = pane->GetId();
      }
      area.push_back(std::move(member));
    }
    if (!area.empty()) record.areas.push_back(std::move(area));
  }
  return record;
}

bool CCutTechAnalysis::ApplyPageRecord(const TechPageRecord& record) {
  if (m_pData == nullptr || record.areas.empty()) return false;
  RemoveOverlayPanes();
  DeleteAllPanes();
  m_bytePageFlag = record.setting;
  m_nPeriod = record.periodType >= 1 && record.periodType <= kPeriodCustom ? record.periodType : kPeriodDay;
  // Only the user's multi-period is named by its record; a fixed period always by its own name.
  m_strPeriodName = m_nPeriod == kPeriodCustom ? record.caption : std::string(PeriodCaption(m_nPeriod));
  m_nZoomLevel = record.zoomStep;
  m_nCustomPeriod = std::clamp(record.multiType, 0, 2);
  PutWord(m_periodBlock, kBlockUnitOffset, record.unitCode);
  PutWord(m_periodBlock, kBlockCountOffset, record.multiCount);
  m_nCustomLength = std::max<int>(1, record.multiCount);
  const int areas = static_cast<int>(record.areas.size());
  m_paneRatio.fill(0.0f);
  if (record.hasRatios && RatiosUsable(record.ratios, areas)) m_paneRatio = record.ratios;
  const foundation::CStockRecord* stock = GetStockRecord();
  const bool fund = stock != nullptr && IsFundInstrument(stock->Code().marketType);
  CDrawTechKLine* last = nullptr;
  for (int g = 0; g < areas; ++g) {
    std::uint32_t firstId = 0;
    for (const TechPageMember& member : record.areas[static_cast<std::size_t>(g)]) {
      if (!member.present) continue;
      PaneRequest request{member.name, m_pData, member.id, g + 1 < areas, true, false, nullptr};
      request.formulaKind = member.kind > 0 ? member.kind : 1;
      CDrawTechKLine* pane = AddPane(request);
      if (pane == nullptr) continue;
      last = pane;
      if (pane->GetId() == kPaneKLine) {
        m_pMainPane = pane;
        m_pData->SetFigure(pane);
      } else if (g + 1 == areas) {
        m_pSecondPane = pane;
      }
      if (firstId == 0) {
        firstId = pane->GetId();
      } else {
        JoinArea(pane, firstId);
      }
      if (member.name == kNetValueName && !fund) pane->SetVisibleByte(0);
    }
  }
  if (m_pMainPane == nullptr) m_pMainPane = last;
  if (m_pSecondPane == nullptr) m_pSecondPane = last;
  if (m_pData->Figure() == nullptr) m_pData->SetFigure(m_pMainPane);
  m_cursorState = 0;
  // The view draws the panes the record brought, as it draws those the page was made with.
  if (views::CZQView* view = OwnView()) {
    for (const auto& pane : m_panes) view->AddObject(pane.get());
  }
  RelinkGroups();
  if (m_paneRatio[0] <= 0.0f) ResetPaneRatios(false);
  m_ratioAreaCount = static_cast<int>(m_paneAreas.size());
  LoadLocalBars();
  RequestData();
  RecalcLayout(m_rect, OwnView(), 0);
  InvalidatePage();
  return true;
}

bool CCutTechAnalysis::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) {
    const TechPageRecord record = MakePageRecord();
    if (!CCutBase::Serialize(archive) || !WriteTechPageRecord(archive, record)) return false;
    views::CZQView* view = OwnView();
    const bool excluded = Name() != kDailyDefaultsCutName ||
                          (view != nullptr && (view->IsPageMode(kExcludedPageKind) || view->HasViewFlag(kExcludedViewStyle) != 0 ||
                                               view->IsInSplitView()));
    if (!excluded) {
      const std::string profile = frame::AppProfilePath();
      const std::string combination = IndicatorCombinationText(record);
      if (!combination.empty()) platform::WriteProfileString(profile, kDefaultsSection, kCombinationKey, combination);
      platform::WriteProfileString(profile, kDefaultsSection, kRatiosKey,
                                   RatioProfileText(static_cast<int>(record.areas.size()), record.ratios));
    }
    return true;
  }
  const int version = archive.LoadVersion() > 0 ? archive.LoadVersion() : kTechPageFileVersion;
  // The whole part is read once from a copy first: a record that does not fit leaves the page,
  // its instrument and its fields as they were.
  const std::span<const std::byte> input = archive.Bytes();
  platform::Archive probe(std::vector<std::byte>(input.begin() + static_cast<std::ptrdiff_t>(archive.Position()), input.end()));
  probe.SetLoadVersion(version);
  TechPageRecord record;
  CCutBase scratch;
  if (!scratch.Serialize(probe)) {
    m_recordError = "页面记录不完整";
    return false;
  }
  if (!ReadTechPageRecord(probe, version, record, m_recordError)) return false;
  if (!CCutBase::Serialize(archive) || !ReadTechPageRecord(archive, version, record, m_recordError)) return false;
  m_recordError.clear();
  return ApplyPageRecord(record);
}

void CCutTechAnalysis::ExportLayout(TechUnitLayout& out, bool skip) const {
  if (skip) return;
  out.setting = m_bytePageFlag;
  out.periodType = m_nPeriod;
  out.caption = m_strPeriodName;
  out.zoomStep = m_nZoomLevel;
  out.areaCount = static_cast<std::int32_t>(m_paneAreas.size());
  out.areas.resize(m_paneAreas.size());
  for (std::size_t g = 0; g < m_paneAreas.size(); ++g) {
    const std::vector<std::uint32_t>& ids = m_paneAreas[g]->MemberIds();
    std::vector<UnitMemberRecord>& area = out.areas[g];
    area.resize(ids.size());
    for (std::size_t h = 0; h < ids.size(); ++h) {
      const CDrawTechKLine* pane = FindPane(ids[h]);
      const CTechAnalysisObj* chart = pane != nullptr ? pane->MainChart() : nullptr;
      // A member without a main-chart object keeps what the descriptor held.
      if (chart == nullptr) continue;
      UnitMemberRecord& entry = area[h];
      entry.kind = chart->Formula().Kind();
      entry.name.fill('\0');
      const std::string name = platform::Utf8ToGbkField(pane->Name(), entry.name.size());
      std::memcpy(entry.name.data(), name.data(), std::min(name.size(), entry.name.size()));
    }
  }
}

}  // namespace charts
