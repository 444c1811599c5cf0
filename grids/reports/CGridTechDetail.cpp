#include "grids/reports/CGridTechDetail.h"

#include <algorithm>

#include "childframe/CZQChildFrame.h"
#include "foundation/SystemTests.h"
#include "grids/reports/DetailTexts.h"
#include "marketdata/QuoteHelpers.h"
#include "foundation/OutsideRecords.h"
#include "platform/VirtualKeys.h"

namespace grids {

const platform::CRuntimeClass CGridTechDetail::kRuntimeClass =
    platform::MakeRuntimeClass<CGridTechDetail>("CGridTechDetail", &CGridTableDetailBase::kRuntimeClass);

namespace {

[[maybe_unused]] const bool kTechDetailRegistered = platform::RegisterRuntimeClass(&CGridTechDetail::kRuntimeClass);

constexpr int kBarFieldDate = 11020;
constexpr int kBarFieldChange = 11021;
constexpr int kBarFieldOpen = 11022;
constexpr int kBarFieldHigh = 11023;
constexpr int kBarFieldLow = 11024;
constexpr int kBarFieldClose = 11025;
constexpr int kBarFieldVolume = 11026;
constexpr int kBarFieldAverageClose = 11027;
constexpr int kBarFieldAverageVolume = 11028;

std::int32_t BarDifference(std::int32_t a, std::int32_t b) {
  const std::int64_t d = std::int64_t{a} - b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(d, INT32_MIN, INT32_MAX));
}

}  // namespace

CGridTechDetail::CGridTechDetail(QWidget* host) : CGridTableDetailBase(host, foundation::IsSmallScreen() ? 1 : 2) {
  SetName(kTechDetailName);
}

CGridTechDetail::~CGridTechDetail() = default;

int CGridTechDetail::CreateTable(const QRect& rect, QWidget* parent, int id) {
  const int created = CGridTableDetailBase::CreateTable(rect, parent, id);
  if (created != 0 && foundation::IsSmallScreen()) {
    SetGridStyle(GetGridStyle() | grid_style::kFitColumns);
    SetColumnGroupCount(1);
  }
  return created;
}

void CGridTechDetail::SetCurrentMarket(const settings::CodeRecord& record) {
  CGridTableDetailBase::SetCurrentMarket(record);
  m_body.fromServer = -1;
  m_body.fromLocal = 0;
  m_moreHistory = true;
  m_kept = -1;
  m_period = record.flags & 0xFF;
  // A record without a K-line period shows day bars.
  if (m_period < 1 || m_period > 10) m_period = 6;
}

void CGridTechDetail::SetColumnSet(std::string_view name) {
  DeleteColumnObjects(-1, -1);
  for (const int field : {kBarFieldDate, kBarFieldChange, kBarFieldOpen, kBarFieldHigh, kBarFieldLow, kBarFieldClose, kBarFieldVolume}) {
    AddFieldColumn(field);
  }
  CZQGridTable::SetColumnSet(name);
}

childframe::RequestBuffer CGridTechDetail::MakeDataRequest(std::int8_t tag, int, childframe::StockItemList* stockList,
                                                           childframe::RequestList*) {
  if (m_stock == nullptr) return {};
  int units = m_body.unitsPerBar;
  int kind = m_body.baseKind;
  // The multi-day period keeps what the body held.
  if (m_period != marketdata::kPeriodMulti && marketdata::GetPeriodInfo(m_period, units, kind, &m_periodName) != 0) {
    m_body.unitsPerBar = static_cast<std::uint16_t>(units);
    m_body.baseKind = static_cast<std::uint16_t>(kind);
  }
  const bool first = m_body.fromServer <= 0;
  if (first) m_body.fromServer = 0;
  GridRect client;
  GetGridClientRect(client);
  m_body.wanted = detail::BarRequestCount(first, GetColumnGroupCount(), client.Height(), GetDefaultRowHeight(),
                                          GetRowCount() - GetFixedRowCount());
  m_body.code = m_stock->Code();
  if (stockList != nullptr) stockList->push_back(m_stock.get());
  return detail::BuildBarRequest(tag, RequestKey(), m_body);
}

void CGridTechDetail::OnCommData(const CommEvent& event) {
  std::span<const std::byte> answer;
  if (m_stock == nullptr || !detail_texts::CompleteAnswer(event, answer)) return;
  const std::uint16_t type = detail_texts::AnswerType(answer);
  if (type != 0x0400 && type != 0x0402) return;
  if (!IsOwnAnswer(answer) || !IsAnswerForMyStock(answer)) return;
  childframe::CZQChildFrame* frame = GetParentChildFrame();
  if (frame == nullptr) frame = childframe::GetActiveChildFrame();
  const bool local = frame != nullptr && frame->IsLocalSource(&event);
  TakeBars(detail::ReadBarAnswer(answer), local);
}

void CGridTechDetail::TakeBars(std::span<const marketdata::DayRecord> bars, bool fromLocal) {
  m_moreHistory = false;
  const auto count = static_cast<std::uint32_t>(bars.size());
  if (fromLocal) {
    m_body.fromLocal = static_cast<std::uint16_t>(m_body.fromLocal + count);
  } else {
    m_body.fromServer = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{m_body.fromServer} + count, INT32_MAX));
  }
  if (m_received.empty()) m_kept = -1;
  detail::MergeBars(m_received, bars);
  const int before = static_cast<int>(m_shown.size());
  if (m_stock != nullptr) {
    marketdata::PeriodRequest period;
    period.units = static_cast<std::int16_t>(m_body.unitsPerBar);
    period.kind = m_body.baseKind;
    period.code = m_stock->Code();
    detail::ComposeDetailBars(m_received, period, m_compressor, m_shown);
  }
  // The kept position is the first row of the page left; moved by the bars put before it, the row
  // before it is the last bar of the page on screen when paging back.
  if (m_kept != -1) m_kept += static_cast<int>(m_shown.size()) - before - 1;
  RebuildBarRows();
}

void CGridTechDetail::RebuildBarRows() {
  if (m_kept == -1 || m_shown.empty()) {
    RebuildPagedRows();
    return;
  }
  const int fixed = GetFixedRowCount();
  const int total = static_cast<int>(m_shown.size()) + fixed;
  const int row = std::clamp(m_kept, fixed, total - 1);
  if (!SetVirtualRowCount(total, row, 0)) SetRowCountReported(fixed);
}

void CGridTechDetail::OnPagedKey(int key) {
  const PageEntry* page = GetCurrentPage();
  m_kept = page != nullptr ? page->first : -1;
  const int last = GetPageCount() - 1;
  if (last < 0) return;
  int current = GetCurrentPageIndex();
  switch (key) {
    case platform::vk::kPrior:
      --current;
      if (current <= 1) m_moreHistory = true;
      current = std::max(0, current);
      break;
    case platform::vk::kNext: current = std::min(last, current + 1); break;
    case platform::vk::kEnd: current = last; break;
    case platform::vk::kHome:
      current = 0;
      m_moreHistory = true;
      break;
    default: break;
  }
  SetCurrentPageIndex(current);
  ShowRows(GetCurrentPage());
  SetScrollPos32(sb::kVert, current);
  OnRowsScrolled(0, 0);
}

void CGridTechDetail::OnRowsScrolled(int, int) {
  if (m_moreHistory) RequestData(-1, -1, 1, 0);
}

int CGridTechDetail::FillRow(int row, int position, int unit, int decimals, std::int32_t reference) {
  const int index = position - GetFixedRowCount();
  if (index < 0 || index >= static_cast<int>(m_shown.size())) return 0;
  const detail::DetailBar& shown = m_shown[static_cast<std::size_t>(index)];
  const marketdata::DayRecord& bar = shown.bar;
  const auto dec = static_cast<std::int16_t>(decimals);
  SetFieldText(row, kBarFieldDate, detail::BarDateText(m_period, bar.date), true);
  SetFieldText(row, kBarFieldChange, detail_texts::Signed(BarDifference(bar.close, bar.open), 0, unit, dec), true);
  SetFieldText(row, kBarFieldOpen, detail_texts::Signed(bar.open, reference, unit, dec), true);
  SetFieldText(row, kBarFieldHigh, detail_texts::Signed(bar.high, reference, unit, dec), true);
  SetFieldText(row, kBarFieldLow, detail_texts::Signed(bar.low, reference, unit, dec), true);
  SetFieldText(row, kBarFieldClose, detail_texts::Signed(bar.close, reference, unit, dec), true);
  SetFieldText(row, kBarFieldVolume, detail_texts::SignedDouble(static_cast<double>(bar.volume), 0, 1, 0), true);
  SetFieldText(row, kBarFieldAverageClose, detail_texts::Signed(shown.averageClose, 0, unit, dec), true);
  SetFieldText(row, kBarFieldAverageVolume, detail_texts::Signed(shown.averageVolume, 0, 1, 0), true);
  return 1;
}

void CGridTechDetail::SortRecords(int fieldId) {
  SortByKeys(m_shown, [fieldId](const detail::DetailBar& shown, std::size_t) -> double {
    const marketdata::DayRecord& bar = shown.bar;
    switch (fieldId) {
      case kBarFieldDate: return bar.date;
      case kBarFieldChange: return static_cast<double>(bar.close) - bar.open;
      case kBarFieldOpen: return bar.open;
      case kBarFieldHigh: return bar.high;
      case kBarFieldLow: return bar.low;
      case kBarFieldClose: return bar.close;
      case kBarFieldVolume: return bar.volume;
      case kBarFieldAverageClose: return shown.averageClose;
      case kBarFieldAverageVolume: return shown.averageVolume;
      default: return 0;
    }
  });
  ShowCurrentPage();
}

}  // namespace grids
