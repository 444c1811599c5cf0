// The K-line page's bars saved as text: the visible bars of the page's instrument with the output
// lines of every pane's main-chart object, then the same bars of each overlaid instrument, written
// as GBK text in one piece through a temporary file.

#include <algorithm>
#include <cstdio>

#include "charts/kline/CCutTechAnalysis.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "platform/Window.h"
#include "settings/CMainHost.h"
#include "views/CZQView.h"

namespace charts {
namespace {

constexpr const char* kTitleFormat = "股票名:%s\t股票代码:%s\r\n";
constexpr const char* kColumnHeader = "日期\t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t";
constexpr const char* kOverlaySection = "\r\n以下为叠加股票行情数据";
constexpr int kPictureExport = 2;
// The stored amount is written divided by ten thousand.
constexpr double kAmountDivisor = 10000.0;

std::string ExportTitleLine(const std::string& name, const std::string& code) {
  std::vector<char> line(name.size() + code.size() + 64);
  std::snprintf(line.data(), line.size(), kTitleFormat, name.c_str(), code.c_str());
  return line.data();
}

std::string PriceCell(std::int32_t value, int unit) {
  char cell[48];
  std::snprintf(cell, sizeof cell, "%-.3f\t", static_cast<double>(value) * 1.0 / unit);
  return cell;
}

// The seven columns of a bar, each followed by a tab.
std::string BarCells(const marketdata::DayRecord& bar, int unit) {
  std::string text = std::to_string(static_cast<std::int64_t>(bar.date)) + "\t";
  text += PriceCell(bar.open, unit) + PriceCell(bar.high, unit) + PriceCell(bar.low, unit) + PriceCell(bar.close, unit);
  text += std::to_string(bar.volume) + "\t";
  char amount[48];
  std::snprintf(amount, sizeof amount, "%-.3f\t", static_cast<double>(bar.amount) * 1.0 / kAmountDivisor);
  return text + amount;
}

int PriceUnitOf(const foundation::StockCode& code) { return std::max(1, marketdata::GetPriceUnitOfCode(&code)); }

}  // namespace

bool CCutTechAnalysis::BuildExportText(std::string& out) const {
  const foundation::CStockRecord* stock = GetStockRecord();
  if (stock == nullptr || m_pData == nullptr) return false;
  std::string text = ExportTitleLine(stock->GetName(), stock->GetCodeText());
  text += kColumnHeader;
  // The visible range of the first pane that shows the page's own bars (a first visible bar of 0
  // is a range like any other: an overlay's shorter window never cuts the page's); the columns of
  // every pane's object.
  int start = 0;
  int end = 0;
  bool ranged = false;
  std::vector<const CTechAnalysisObj*> objects;
  for (const auto& owned : m_panes) {
    const auto* pane = dynamic_cast<const CDrawTechKLine*>(owned.get());
    if (pane == nullptr) continue;
    if (!ranged && pane->GetKLineData() == m_pData && pane->GetTotalCount() > 0) {
      start = pane->GetStartIndex();
      end = pane->GetEndIndex();
      ranged = true;
    }
    if (const CTechAnalysisObj* chart = pane->MainChart()) {
      objects.push_back(chart);
      text += chart->GetHeaderText("\t");
    }
  }
  text += "\r\n";
  const std::span<const marketdata::DayRecord> bars = m_pData->Bars();
  start = std::max(start, 0);
  const int last = std::min(end, static_cast<int>(bars.size()));
  const int unit = PriceUnitOf(m_pData->Code());
  for (int i = start; i < last; ++i) {
    text += BarCells(bars[static_cast<std::size_t>(i)], unit);
    for (const CTechAnalysisObj* chart : objects) text += chart->GetRowText(i, "\t");
    text += "\r\n";
  }
  if (m_klineData.size() > 1) {
    text += kOverlaySection;
    for (std::size_t n = 1; n < m_klineData.size(); ++n) {
      const CKLineData& series = *m_klineData[n];
      foundation::StockCode code = series.Code();
      const foundation::CStockRecord* known = marketdata::FindStock(&code, false);
      if (known == nullptr) continue;
      text += "\r\n" + ExportTitleLine(known->GetName(), known->GetCodeText());
      text += std::string(kColumnHeader) + "\r\n";
      const std::span<const marketdata::DayRecord> own = series.Bars();
      const int ownLast = std::min(last, static_cast<int>(own.size()));
      const int ownUnit = PriceUnitOf(code);
      for (int i = start; i < ownLast; ++i) text += BarCells(own[static_cast<std::size_t>(i)], ownUnit) + "\r\n";
    }
  }
  out = std::move(text);
  return true;
}

int CCutTechAnalysis::SaveDataAsText(const std::string& fileName, int kind, platform::Window* window) {
  if (kind == kPictureExport) return CCutBase::SaveDataAsText(fileName, kind, window);
  if (window == nullptr && OwnView() != nullptr) window = OwnView()->ViewWindow();
  if (GetStockRecord() == nullptr || m_pData == nullptr) return SaveFailed(window);
  if (settings::GetMainHost() == nullptr) return -1;
  std::string text;
  if (!BuildExportText(text)) return SaveFailed(window);
  return WriteTextExport(fileName, text, window);
}

}  // namespace charts
