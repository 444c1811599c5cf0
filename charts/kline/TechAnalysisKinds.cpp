#include "charts/kline/TechAnalysisKinds.h"

#include <QtCore/QString>
#include <algorithm>

#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CKLineData.h"

namespace charts {
namespace {

// The MIKE parameter N at construction.
constexpr std::int32_t kMikeDefaultN = 25;
// Widening of the price range above and below.
constexpr double kPriceRangeMargin = 0.05;

}  // namespace

bool RegisterMainChartClasses() {
  for (const platform::CRuntimeClass* record :
       {&CTechAnalysisObj::kRuntimeClass, &CTechAnalysisKLine::kRuntimeClass, &CTechAnalysisMIKE::kRuntimeClass}) {
    platform::RegisterRuntimeClass(record);
  }
  return platform::FindRuntimeClass("CTechAnalysisMIKE") == &CTechAnalysisMIKE::kRuntimeClass;
}

const MainChartKind* FindMainChartKind(std::string_view name) {
  const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  for (const MainChartKind& kind : kMainChartKinds) {
    if (wanted.compare(QString::fromUtf8(kind.name.data(), static_cast<qsizetype>(kind.name.size())),
                       Qt::CaseInsensitive) == 0) {
      return &kind;
    }
  }
  return nullptr;
}

const MainChartKind* FindMainChartKindById(int id) {
  const auto found = std::find_if(kMainChartKinds.begin(), kMainChartKinds.end(),
                                  [id](const MainChartKind& kind) { return kind.id == id; });
  return found != kMainChartKinds.end() ? &*found : nullptr;
}

std::unique_ptr<CTechAnalysisObj> CTechAnalysisObj::CreateByName(const char* name, bool strict) {
  if (name == nullptr) return std::make_unique<CTechAnalysisObj>();
  if (const MainChartKind* kind = FindMainChartKind(name)) {
    auto chart = std::make_unique<CTechAnalysisKLine>();
    chart->SetKindId(kind->id);
    return chart;
  }
  if (strict) return nullptr;
  return std::make_unique<CTechAnalysisObj>();
}

// --- CTechAnalysisKLine ---

const platform::CRuntimeClass CTechAnalysisKLine::kRuntimeClass =
    platform::MakeRuntimeClass<CTechAnalysisKLine>("CTechAnalysisKLine", &CTechAnalysisObj::kRuntimeClass);

CTechAnalysisKLine::CTechAnalysisKLine() {
  m_formula.name = "KLINE";
  m_typeNumber = 3;
}

void CTechAnalysisKLine::CalcRange(CDrawTechKLine* figure, int first, int end, int reset) {
  if (!BeginRange(first, end, reset)) return;
  double high = kRangeMaxUnset;
  double low = kRangeMinUnset;
  if (figure != nullptr && figure->PriceRange(first, end, high, low)) {
    m_max = high;
    m_min = low;
  }
  if (m_max != kRangeMaxUnset) m_max += (m_max - m_min) * kPriceRangeMargin;
  if (m_min != kRangeMinUnset) m_min -= (m_max - m_min) * kPriceRangeMargin;
  if (figure == nullptr) return;
  if (reset == 2) {
    OnRangeCalculated(figure, first, end);
  } else {
    OnRangeCalculated(figure, figure->GetStartIndex(), figure->GetEndIndex());
  }
}

void CTechAnalysisKLine::OnRangeCalculated(CDrawTechKLine* figure, int first, int end) {
  m_highMark = BarMark();
  m_lowMark = BarMark();
  if (figure != nullptr) figure->FindHighLow(first, end, m_highMark, m_lowMark);
}

void CTechAnalysisKLine::DrawLines(CChartDC& dc, const QRect& area, CDrawTechKLine* figure, const QRect& clip,
                                   int count) {
  if (figure != nullptr && m_shown) figure->DrawPriceBars(dc, area, count, m_barDrawFlags, m_kindId, m_max, m_min);
}

int CTechAnalysisKLine::HitTest(CDrawTechKLine* figure, int x, int y, int first, int count, std::uint32_t flags,
                                double value, const formula::FormulaLine** out) {
  if (first < 0 || count <= 0 || first + count > m_valueLength) return -1;
  if (figure != nullptr && !figure->IsSpecialMode()) {
    const int hit = figure->HitTestBars(x, y, first, count, m_max, m_min);
    if (hit != -1) return hit;
  }
  return CTechAnalysisObj::HitTest(figure, x, y, first, count, flags, value, out);
}

// --- CTechAnalysisMIKE ---

const platform::CRuntimeClass CTechAnalysisMIKE::kRuntimeClass =
    platform::MakeRuntimeClass<CTechAnalysisMIKE>("CTechAnalysisMIKE", &CTechAnalysisObj::kRuntimeClass);

CTechAnalysisMIKE::CTechAnalysisMIKE() {
  m_typeNumber = 5;
  m_formula.name = "MIKE";
  m_ownName = "MIKE";
  m_parameters = {kMikeDefaultN};
  m_arrays.resize(kMikeLines);
}

void CTechAnalysisMIKE::Calculate(std::span<const marketdata::DayRecord> bars, int first, int end, int& mode,
                                  CDrawTechKLine* figure, formula::CZQDataSource* data) {
  if (!RangeHolds(first, end) || m_parameters.empty()) return;
  if (std::any_of(m_parameters.begin(), m_parameters.end(), [](std::int32_t p) { return p < 1; })) return;
  const std::int64_t n = m_parameters.front();
  // Bars the series does not hold are left out rather than read.
  const int last = std::min(end, static_cast<int>(bars.size()));
  for (int i = first; i < last; ++i) {
    std::array<std::int64_t, kMikeLines> values{};
    if (i >= n) {
      std::int64_t high = bars[static_cast<std::size_t>(i - n)].high;
      std::int64_t low = bars[static_cast<std::size_t>(i - n)].low;
      std::int64_t sum = 0;
      for (std::int64_t k = i - n; k < i; ++k) {
        const marketdata::DayRecord& bar = bars[static_cast<std::size_t>(k)];
        high = std::max<std::int64_t>(high, bar.high);
        low = std::min<std::int64_t>(low, bar.low);
        sum += (static_cast<std::int64_t>(bar.high) + bar.low + bar.close) / 3;
      }
      values = {(2 * sum - n * low) / n,          (n * high - n * low + sum) / n, (2 * n * high - n * low) / n,
                (2 * sum - n * high) / n,         (sum - (n * high - n * low)) / n, (2 * n * low - n * high) / n,
                bars[static_cast<std::size_t>(i)].close};
    }
    for (int k = 0; k < kMikeLines; ++k) {
      std::vector<std::int32_t>& array = m_arrays[static_cast<std::size_t>(k)];
      if (i < static_cast<int>(array.size())) {
        array[static_cast<std::size_t>(i)] =
            static_cast<std::int32_t>(std::clamp<std::int64_t>(values[static_cast<std::size_t>(k)], -2147483647, 2147483646));
      }
    }
  }
  mode = 0;
}

}  // namespace charts
