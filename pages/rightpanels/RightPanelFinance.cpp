// The rights-issue, finance and value panels: ex-rights events of the local data, the finance
// figures of the local data, and the limit prices and the day's statistics from the server,
// followed by the real-time records.

#include <algorithm>
#include <cstring>

#include "charts/model/AnswerHelpers.h"
#include "childframe/CommDataWindows.h"
#include "foundation/StockCode.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/RealTimeRows.h"
#include "marketdata/TradingSessions.h"
#include "foundation/OutsideRecords.h"
#include "platform/ByteReader.h"
#include "pages/rightpanels/BigOrderData.h"
#include "pages/rightpanels/RightPanels.h"
#include "settings/CurrentStock.h"
#include "settings/ValueFormat.h"

namespace pages::rightpanels {

const platform::CRuntimeClass CGridRightPlacing::kRuntimeClass =
    platform::MakeRuntimeClass<CGridRightPlacing>("CGridRightPlacing", &CGridRightBase::kRuntimeClass);
const platform::CRuntimeClass CDefRightPlacing::kRuntimeClass =
    platform::MakeRuntimeClass<CDefRightPlacing>("CDefRightPlacing", &CDefRightBase::kRuntimeClass);
const platform::CRuntimeClass CGridFinance::kRuntimeClass =
    platform::MakeRuntimeClass<CGridFinance>("CGridFinance", &CGridRightBase::kRuntimeClass);
const platform::CRuntimeClass CDefFinance::kRuntimeClass =
    platform::MakeRuntimeClass<CDefFinance>("CDefFinance", &CDefRightBase::kRuntimeClass);
const platform::CRuntimeClass CDefRightChartValue::kRuntimeClass =
    platform::MakeRuntimeClass<CDefRightChartValue>("CDefRightChartValue", &CDefRightBase::kRuntimeClass);

namespace {

constexpr int kDateField = 11090;
constexpr int kCaptionField = 11080;
constexpr int kValueField = 11081;
constexpr std::int32_t kCellFormat = 0x15;
constexpr int kPlacingGridId = 1003;
constexpr int kFinanceGridId = 1002;
constexpr int kCaptionWidthChars = 10;
constexpr int kEarningsField = 11195;

// Sets a row's text in a column, appending rows up to it.
void PutCell(grids::CZQGridTable& grid, int row, int col, const std::string& text) {
  if (col < 0) return;
  while (grid.GetRowCount() <= row) grid.InsertRow("");
  grid.SetCellText(row, col, text);
  grid.SetItemFormat(row, col, kCellFormat);
}

double FinanceOrZero(const marketdata::FinanceRecord* record, int fieldId) {
  if (record == nullptr) return 0;
  const double value = marketdata::GetFinanceFloat(record, fieldId);
  if (std::isnan(value) || value <= -2147483648.0 || static_cast<long long>(value) == -2147483648LL) return 0;
  return value;
}

}  // namespace

// --- 配 ---

CGridRightPlacing::CGridRightPlacing() { setObjectName(QStringLiteral("[个股-右小图配]")); }

void CGridRightPlacing::SetColumnSet(std::string_view name) {
  DeleteColumnObjects(0, -1);
  AddFieldColumn(kDateField);
  CGridRightBase::SetColumnSet(name);
}

CDefRightPlacing::~CDefRightPlacing() { DeleteGrid(); }

grids::CZQGridTable* CDefRightPlacing::GetGrid() {
  if (m_pGrid == nullptr) InitGrid(new CGridRightPlacing, kPlacingGridId, 1, 0);
  return m_pGrid;
}

void CDefRightPlacing::SetStock(const foundation::CStockRecord* stock) {
  CDefRightBase::SetStock(stock);
  grids::CZQGridTable* grid = m_pGrid;
  if (m_pStock == nullptr || grid == nullptr) return;
  const int oldRows = grid->GetRowCount();
  grid->SetFocusCell(-1, -1);
  std::vector<const marketdata::ExRightsItem*> items;
  if ((m_pStock->Code().marketType & 0xF000) == 0x1000) marketdata::CopyExRightsRecords(&m_pStock->Code(), items);
  const int col = grid->FindColumnByField(kDateField);
  int row = grid->GetFixedRowCount();
  for (const marketdata::ExRightsItem* item : items) {
    if (item == nullptr) continue;
    PutCell(*grid, row, col, PlacingText(*item));
    grid->AutoSizeRowByExtent(row, false);
    ++row;
  }
  for (int r = std::max(oldRows, grid->GetRowCount()) - 1; r >= row; --r) grid->DeleteRow(r);
  grid->ResetScrollBars();
  grid->Redraw();
}

// --- 财 and 值 ---

CGridFinance::CGridFinance() {
  setObjectName(QStringLiteral("[个股-右小图财]"));
  childframe::AddCommDataWindow(this);
}

CGridFinance::~CGridFinance() { childframe::RemoveCommDataWindow(this); }

void CGridFinance::SetColumnSet(std::string_view name) {
  DeleteColumnObjects(0, -1);
  AddFieldColumn(kCaptionField);
  AddFieldColumn(kValueField);
  CGridRightBase::SetColumnSet(name);
}

void CGridFinance::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  // The report table's path: the panel is asked first; "+" and "-" are nothing special here.
  grids::CZQGridTable::OnKeyDown(key, modifiers, autoRepeat);
}

bool CGridFinance::UnderValuePanel() const { return dynamic_cast<const CDefRightChartValue*>(parentWidget()) != nullptr; }

const foundation::CStockRecord* CGridFinance::RequestStock() const {
  if (const foundation::CStockRecord* stock = GetCurrentStock()) return stock;
  const CDefRightBase* panel = ParentPanel();
  return panel != nullptr ? panel->Stock() : nullptr;
}

childframe::RequestBuffer CGridFinance::MakeDataRequest(std::int8_t tag, int, childframe::StockItemList*,
                                                        childframe::RequestList* requests) {
  const foundation::CStockRecord* stock = RequestStock();
  if (stock == nullptr) return {};
  const std::uint32_t key = GetIdentity();
  childframe::RequestBuffer limits = BuildValueRequest(kLimitPriceRequest, tag, key, stock->Code());
  if (requests != nullptr) requests->push_back(std::move(limits));
  return BuildValueRequest(kDayStatisticsRequest, tag, key, stock->Code());
}

void CGridFinance::SetRow(int row, const std::string& caption, const std::string& text) {
  PutCell(*this, row, FindColumnByField(kCaptionField), caption);
  PutCell(*this, row, FindColumnByField(kValueField), text);
}

void CGridFinance::OnCommData(const CommEvent& event) {
  const std::span<const std::byte> answer = CurrentAnswer(event);
  if (answer.empty()) return;
  if (AnswerType(answer) == 0x0A01) {
    if (IsTradeStream(answer)) return;
    std::span<const std::byte> record;
    const foundation::CStockRecord* stock = RequestStock();
    if (stock != nullptr && FindStockInAnswer(answer, &record, stock, nullptr) >= 0) OnDataList(answer, record, 1, &event);
    return;
  }
  if (IsOwnAnswer(answer)) OnValueAnswer(answer);
}

void CGridFinance::OnDataList(std::span<const std::byte>, std::span<const std::byte> records, int count, const CommEvent*) {
  if (count >= 1) OnValuePush(records);
}

void CGridFinance::OnValueAnswer(std::span<const std::byte> answer) {
  if (!UnderValuePanel()) return;
  const foundation::CStockRecord* stock = RequestStock();
  switch (AnswerType(answer)) {
    case kLimitPriceRequest: {
      std::int32_t upper = 0;
      std::int32_t lower = 0;
      if (!ReadLimitPrices(answer, upper, lower)) return;
      const std::int32_t unit = stock != nullptr ? std::max(1, marketdata::GetPriceUnitOfCode(&stock->Code())) : 1;
      const std::int16_t decimals = stock != nullptr ? settings::GetPriceDecimals(stock->Code()) : 2;
      const std::int32_t previous = stock != nullptr ? stock->PreviousClose() : 0;
      const auto text = [&](std::int32_t price) {
        std::array<char, settings::kValueTextSize> out{};
        const std::size_t n = settings::FormatSignedDouble(price, previous, unit, decimals, out, 0);
        return std::string(out.data(), n);
      };
      SetRow(0, "涨停价", text(upper));
      SetRow(1, "跌停价", text(lower));
      Redraw();
      return;
    }
    case kDayStatisticsRequest: {
      DayStatistics stats;
      if (!ReadDayStatistics(answer, stats)) return;
      if (m_pValues == nullptr) m_pValues = std::make_unique<DayStatistics>();
      *m_pValues = stats;
      RewriteValueRows();
      return;
    }
    default: return;
  }
}

void CGridFinance::OnValuePush(std::span<const std::byte> record) {
  if (!UnderValuePanel() || m_pValues == nullptr || record.size() < marketdata::kRealTimeCommonBytes) return;
  const foundation::CStockRecord* stock = RequestStock();
  if (stock == nullptr) return;
  platform::ByteReader reader(record);
  foundation::StockCode code;
  if (!foundation::ReadStockCode(reader, code) || !(code == stock->Code())) return;
  const std::span<const std::byte> now = record.subspan(marketdata::kRealTimeCommonBytes);
  if (now.size() < 24) return;
  const auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, now.data() + at, sizeof v);
    return v;
  };
  float amount = 0;
  const std::uint32_t amountBits = u32(20);
  std::memcpy(&amount, &amountBits, sizeof amount);
  if (!TakePushIntoStatistics(*m_pValues, u32(16), amount, static_cast<std::int32_t>(u32(12)),
                              marketdata::GetTradingMinutesElapsed(code.marketType))) {
    return;
  }
  RewriteValueRows();
}

void CGridFinance::RewriteValueRows() {
  if (m_pValues == nullptr) return;
  const foundation::CStockRecord* stock = RequestStock();
  ValueContext context;
  if (stock != nullptr) {
    context.priceUnit = std::max(1, marketdata::GetPriceUnitOfCode(&stock->Code()));
    context.decimals = settings::GetPriceDecimals(stock->Code());
    const marketdata::FinanceRecord* finance = marketdata::FindFinanceRecord(&stock->Code());
    context.earnings = FinanceOrZero(finance, kEarningsField);
    const double capital = finance != nullptr ? marketdata::GetFinanceValue(finance, &stock->Code()) : 0;
    context.capital = std::isnan(capital) || capital <= 0.0001 ? 0 : capital;
    context.currentMinute = marketdata::GetTradingMinutesElapsed(stock->Code().marketType);
  }
  int row = 2;
  for (const ValueRow& value : ValueRows(*m_pValues, context)) SetRow(row++, value.caption, value.text);
  ResetScrollBars();
  Redraw();
}

CDefFinance::~CDefFinance() { DeleteGrid(); }

grids::CZQGridTable* CDefFinance::GetGrid() {
  if (m_pGrid == nullptr) InitGrid(new CGridFinance, kFinanceGridId, 0, 0);
  return m_pGrid;
}

void CDefFinance::SetStock(const foundation::CStockRecord* stock) {
  CDefRightBase::SetStock(stock);
  auto* grid = dynamic_cast<CGridFinance*>(m_pGrid);
  if (m_pStock == nullptr || grid == nullptr) return;
  const marketdata::FinanceRecord* found = marketdata::FindFinanceRecord(&m_pStock->Code());
  m_finance = found != nullptr ? std::optional<marketdata::FinanceRecord>(*found) : std::nullopt;
  const marketdata::FinanceRecord* finance = m_finance ? &*m_finance : nullptr;
  const int captionCol = grid->FindColumnByField(kCaptionField);
  const int valueCol = grid->FindColumnByField(kValueField);
  int row = 0;
  for (const int field : FinanceRowFields()) {
    const std::string caption = FinanceCaption(field);
    if (caption.empty()) continue;
    PutCell(*grid, row, captionCol, caption);
    PutCell(*grid, row, valueCol, FinanceValueText(field, FinanceOrZero(finance, field)));
    ++row;
  }
  grid->ResetScrollBars();
  grid->Redraw();
}

CDefRightChartValue::~CDefRightChartValue() { DeleteGrid(); }

grids::CZQGridTable* CDefRightChartValue::GetGrid() {
  if (m_pGrid != nullptr) return m_pGrid;
  auto* grid = new CGridFinance;
  grid->setObjectName(QStringLiteral("[个股-右小图值]"));
  InitGrid(grid, kFinanceGridId, 0, 0);
  if (const int col = grid->FindColumnByField(kCaptionField); col >= 0) {
    grid->SetColumnWidth(col, grids::CZQGridCtrl::CharsToPixels(kCaptionWidthChars,
                                                                 grids::CZQGridCtrl::CharWidthOf(*grid->GetCustomFont())));
  }
  return m_pGrid;
}

void CDefRightChartValue::SetStock(const foundation::CStockRecord* stock) {
  CDefRightBase::SetStock(stock);
  auto* grid = dynamic_cast<CGridFinance*>(m_pGrid);
  if (m_pStock == nullptr || grid == nullptr) return;
  grid->ResetScrollBars();
  grid->Redraw();
}

platform::LResult CDefRightChartValue::OnParentMsg(platform::WParam wParam, platform::LParam lParam) {
  if (!IsOwnRequest(wParam, lParam) || m_pGrid == nullptr) return CDefRightBase::OnParentMsg(wParam, lParam);
  auto* record = reinterpret_cast<views::PanelPageCommand*>(lParam);
  record->request = m_pGrid->MakeDataRequest(record->tag, 0, nullptr, record->requests);
  return record->request.empty() ? 0 : 1;
}

}  // namespace pages::rightpanels
