// The intraday cut in a page file (the ids of its first line set and the indicator names of its
// five panes) and its minute series written as a text file.

#include <algorithm>
#include <cstdio>

#include "charts/trend/CCutStockTrend.h"
#include "platform/Archive.h"
#include "settings/CMainHost.h"
#include "settings/FormulaHostTable.h"

namespace charts {
namespace {

// Page files from this version on carry the panes' indicators.
constexpr int kPaneFormulaVersion = 3;

}  // namespace

bool CCutStockTrend::Serialize(platform::Archive& archive) {
  if (!CCutBase::Serialize(archive)) return false;
  const bool withPanes = archive.LoadVersion() >= kPaneFormulaVersion || archive.IsStoring();
  if (archive.IsStoring()) {
    const std::vector<std::int16_t> ids = LineSetIds();
    archive.WriteLong(static_cast<std::int32_t>(ids.size()));
    for (std::int16_t id : ids) archive.WriteWord(static_cast<std::uint16_t>(id));
    archive.WriteLong(kSavedPaneCount);
    for (std::size_t n = 0; n < m_paneFormulas.size(); ++n) {
      const std::string& name = m_paneFormulas[n];
      archive.WriteLong(name.empty() ? 0 : 1);
      if (!name.empty()) {
        archive.WriteString(name);
        // The kind finds the formula again when the page is read.
        archive.WriteLong(m_paneFormulaKinds[n]);
      }
    }
    return archive.Ok();
  }
  // A count beyond what the cut can hold marks a damaged page: it is refused.
  std::int32_t count = 0;
  if (!archive.ReadLong(count) || count < 0 || count > kEtfLineStyleCount) return false;
  std::vector<int> ids;
  for (std::int32_t n = 0; n < count; ++n) {
    std::uint16_t id = 0;
    if (!archive.ReadWord(id)) return false;
    ids.push_back(static_cast<std::int16_t>(id));
  }
  // Ids outside the 29 line styles are skipped.
  m_series.LineSet(1).AddLines(ids);
  m_series.LineSet(1).SetCapacity(m_series.Capacity());
  if (!withPanes) return true;
  std::int32_t paneCount = 0;
  if (!archive.ReadLong(paneCount) || paneCount < 0 || paneCount > kSavedPaneCount) return false;
  // Only a full one-day trend takes the panes' indicators back.
  const bool restore = !HasStyle(kTrendStyleTick | kTrendStyleMultiDay | kTrendStyleCompact);
  CZQMinuteFigure* const panes[kSavedPaneCount] = {m_pTrendFigure, m_pVolumeFigure, m_pVolumeRatioFigure,
                                                   m_pBuySellFigure, m_pTotalHoldFigure};
  for (std::int32_t n = 0; n < paneCount; ++n) {
    std::int32_t present = 0;
    if (!archive.ReadLong(present)) return false;
    if (present != 1) continue;
    std::string name;
    std::int32_t kind = 0;
    if (!archive.ReadString(name) || !archive.ReadLong(kind)) return false;
    if (!restore) continue;
    SetPaneFormula(static_cast<int>(n), name, static_cast<std::uint8_t>(kind & 0xFF));
    // A formula that is no longer there is passed over.
    TrendViewNotice notice;
    notice.kind = kNoticeSavedIndicator;
    notice.pane = panes[n];
    notice.expression = static_cast<formula::CExpression*>(settings::FindFormula(name, static_cast<std::uint8_t>(kind & 0xFF)));
    if (notice.expression != nullptr) OnTrendNotice(0, &notice);
  }
  return true;
}

std::vector<std::int16_t> CCutStockTrend::LineSetIds() const {
  std::vector<std::int16_t> ids;
  for (const auto& [id, line] : m_series.LineSet(1).Lines()) ids.push_back(id);
  return ids;
}

std::string CCutStockTrend::ExportText(int format) {
  std::string text;
  if (m_stockRecord == nullptr) return text;
  const char* head = format == 1 ? "股票名称:\t%s\t股票代码:\t%s\r\n\r\n" : "股票名称:%s\t股票代码:%s\r\n\r\n";
  std::vector<char> line(512);
  std::snprintf(line.data(), line.size(), head, m_stockRecord->GetName().c_str(),
                m_stockRecord->GetCodeText().c_str());
  text += line.data();
  text += "时间\t最新价\t涨跌幅\t均价\t量\t\r\n";
  const bool index = foundation::IsIndexOrOtherStock(m_stockRecord->Code().marketType);
  const int divisor = index || m_nVolumeUnit <= 0 ? 1 : m_nVolumeUnit;
  const int count = std::min(m_series.Count(), static_cast<int>(m_series.Points().size()));
  for (int n = 0; n < count; ++n) {
    const auto at = static_cast<std::size_t>(n);
    std::string time;
    FormatAxisText(time, n, 0.0, 0);
    const std::int32_t price = m_series.Points()[at].price;
    // The change keeps its sign: a fall never reads as a rise.
    const std::string change = price > 0 ? PriceText(price - m_nPrevClose) : "";
    const std::int32_t average = at < m_series.Averages().size() ? m_series.Averages()[at] : 0;
    const std::int32_t volume = at < m_series.Volumes().size() ? m_series.Volumes()[at] : 0;
    text += time + "\t" + PriceText(price) + "\t" + change + "\t" +
            (average != kMissingPoint ? PriceText(average) : "") + "\t" +
            std::to_string(volume == kMissingPoint ? 0 : volume / divisor) + "\t\r\n";
  }
  return text;
}

int CCutStockTrend::SaveDataAsText(const std::string& fileName, int kind, platform::Window* window) {
  if (kind == 2) return CCutBase::SaveDataAsText(fileName, kind, window);
  if (window == nullptr && OwnView() != nullptr) window = OwnView()->ViewWindow();
  if (m_stockRecord == nullptr || settings::GetMainHost() == nullptr) return SaveFailed(window);
  return WriteTextExport(fileName, ExportText(kind), window);
}

}  // namespace charts
