// The K-line page cut's periods, instrument changes and answers: bars received are merged into the
// series' bars as read, real-time quotes move the last bar, and every pane of the series is handed
// the shown bars again.

#include <QtGui/QGuiApplication>
#include <algorithm>
#include <cstring>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/KLineShared.h"
#include "charts/kline/TechOrderLines.h"
#include "charts/model/AnswerHelpers.h"
#include "childframe/RequestSender.h"
#include "foundation/PacketTypes.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/MarketTables.h"
#include "marketdata/QuoteHelpers.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "settings/CSysConfig.h"
#include "views/CZQView.h"

namespace charts {
namespace {

// The option that keeps the zoom level from one instrument to the next.
constexpr std::uint32_t kKeepZoomOption = 26217;
constexpr std::uint16_t kTrendBarMode = 28749;
// The now data of a real-time row starts after the code and the 24-byte base data.
constexpr std::size_t kRowNowAt = 32;

bool IsFuturesClass(foundation::MarketType type) {
  return foundation::GetMarketClass(type) == foundation::kMarketClassFutures;
}

}  // namespace

// --- Periods and instruments ---

TechPeriod CCutTechAnalysis::CurrentPeriod() const { return {m_nPeriod, m_nCustomPeriod, std::max(1, m_nCustomLength)}; }

bool CCutTechAnalysis::IsFuturesMinutePeriod() const {
  const foundation::CStockRecord* stock = GetStockRecord();
  if (stock == nullptr || !IsFuturesClass(stock->Code().marketType)) return false;
  return (m_nPeriod >= 1 && m_nPeriod <= 5) ||
         (m_nPeriod == kPeriodCustom && (m_nCustomPeriod == kCustomMinutes || m_nCustomPeriod == kCustomSeconds));
}

bool CCutTechAnalysis::IsFundInstrument(foundation::MarketType type) {
  const foundation::MarketType sub = foundation::GetMarketSubType(type);
  return foundation::GetMarketClass(type) == foundation::kMarketClassStock && (sub == 4 || sub == 8);
}

void CCutTechAnalysis::SetCustomPeriod(int unitKind, int length) {
  m_nCustomPeriod = std::clamp(unitKind, 0, 2);
  m_nCustomLength = std::max(1, length);
}

int CCutTechAnalysis::SetPeriod(int period, const foundation::CStockRecord* stock, views::CZQView* view,
                                bool reloadAll) {
  if (m_bReloadAll == 0) m_bReloadAll = reloadAll ? 1 : 0;
  if (period != -1) {
    const int previous = m_nPeriod;
    m_nPeriod = period;
    if (view != nullptr) view->SetPeriod(static_cast<std::uint16_t>(period));
    if (period != kPeriodCustom) {
      if (period < 1 || period > kPeriod180Min) m_nPeriod = kPeriodDay;
      m_strPeriodName = PeriodCaption(m_nPeriod);
      m_nCustomPeriod = 0;
    } else if (previous != kPeriodCustom) {
      // Stepping onto the user's multi-period takes it from the profile ("多日线天数"), with its
      // own caption: the caption of the period before ("月线") would name bars it is not.
      int units = 1;
      int dataKind = 0;
      int unitKind = 0;
      std::string caption;
      marketdata::GetMultiPeriodInfo(kPeriodCustom, units, dataKind, caption, &unitKind);
      SetCustomPeriod(unitKind, units);
      m_strPeriodName = caption;
    }
    m_nVolumeUnit = 1;
  }
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane == nullptr) continue;
    pane->SetPeriodType(m_nPeriod);
    if (pane->Name().find("VOL") != std::string::npos) pane->SetPriceUnit(m_nVolumeUnit, 0, false);
  }
  if (stock == nullptr) stock = GetStockRecord();
  return ChangeStock(stock);
}

int CCutTechAnalysis::ChangeStock(const foundation::CStockRecord* stock) {
  if (stock == nullptr) return 0;
  views::CZQView* view = OwnView();
  const foundation::CStockRecord* shown = GetStockRecord();
  if (m_bReloadAll == 0 && shown != nullptr && shown->Code() == stock->Code() && m_pData != nullptr &&
      m_pData->Code() == stock->Code()) {
    if (view != nullptr) view->OnStockShown(*stock);
    return 0;
  }
  const foundation::CStockRecord copy = *stock;
  SetStockRecord(&copy);
  if (m_bReloadAll != 0) {
    for (const auto& series : m_klineData) {
      if (series != nullptr) series->Clear();
    }
    m_liveBaselines.clear();
    m_bReloadAll = 0;
  }
  if (m_pData != nullptr) {
    m_pData->Clear();
    m_pData->SetCount(0);
    m_pData->SetSavedCount(0);
    m_pData->SetCode(&copy.Code());
    m_pData->SetUpdateTime(0);
    m_liveBaselines.erase(m_pData);
    m_tickStates.erase(m_pData);
  }
  // The data source's blocks and tick list belong to the instrument shown.
  m_dataSource.SetSeriesRecord(0, nullptr, 0);
  m_dataSource.OpenTickList();
  m_bRequested = 0;
  m_bFirstRequest = 1;
  m_infoGroups.clear();
  FollowMarketIndex(copy.Code());
  m_nReceivedCount = 0;
  PeriodBlock block = GetPeriodBlock();
  block.carriedOption = 0;
  block.skip = 0;
  SetPeriodBlock(block);

  const foundation::StockCode code = copy.Code();
  m_nPriceDecimals = static_cast<std::int16_t>(marketdata::GetCodeDecimals(&code));
  m_nPriceUnit = std::max(1, marketdata::GetPriceUnitOfCode(&code));
  // The small quote box of the instrument's market floats over the chart while the cross cursor
  // moves.
  SetFloatBoxMode(SmallQuoteKind());
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane == nullptr) continue;
    if (pane->GetKLineData() == m_pData) {
      // The pane holds no bars until the new ones come: the next bars, however many, are laid
      // out and calculated afresh.
      pane->ResetData(0);
      pane->SetDataCount(0);
    }
    if (pane->Name().find("VOL") != std::string::npos) {
      pane->SetPriceUnit(m_nVolumeUnit, 0, false);
    } else {
      pane->SetPriceUnit(m_nPriceUnit, m_nPriceDecimals, true);
    }
  }
  m_cursorBar = -1;
  // Nothing of the instrument shown before stays: the cursor lines and their labels go, the small
  // quote box with the values of the bar they stood on waits for the cursor's next bar, and the
  // cost-distribution pane beside the page forgets its bars until the new ones come.
  HideCursor();
  if (m_floatBox != nullptr && (m_floatBoxMode & kFloatBoxPinned) == 0) m_floatBox->SetVisibleByte(0);
  if (m_pMainPane != nullptr && m_pMainPane->FeedsCostPane()) m_pMainPane->FeedCostPane(-1);
  const bool keepZoom = (settings::GetSysConfig() != nullptr && settings::GetSysConfig()->GetOptionInt(kKeepZoomOption) != 0) ||
                        (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
  if (!keepZoom) m_nZoomLevel = -1;
  if (CDrawTechKLine* netValue = FindPane(kPaneNetValue)) {
    netValue->SetVisible(IsFundInstrument(code.marketType), view);
  }
  if (view != nullptr) view->OnStockShown(copy);
  // Bars held locally show at once; the server's answers merge into them.
  LoadLocalBars();
  // Every pane takes the bar width of the zoom level: the first level of a new page (or the level
  // kept), so that the bars of the period fill the panes from the width they open with.
  StepZoom(0, view, true);
  return 1;
}

int CCutTechAnalysis::LoadOrderLines(const foundation::CStockRecord& stock, CDrawTechKLine* pane) {
  const OrderLineEntryHook& hook = OrderLineEntries();
  if (pane == nullptr || !hook) return 0;
  std::vector<std::vector<std::byte>> entries;
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kDrawLineExchange);
  if (ReadOrderLineFile(folder, stock.GetCodeText(), entries) != OrderLineFileState::Loaded) return 0;
  int number = 0;
  for (const std::vector<std::byte>& entry : entries) hook(pane, ++number, entry);
  return number;
}

void CCutTechAnalysis::SetCutStock(const foundation::CStockRecord* stock) {
  if (ChangeStock(stock) != 0) RequestData();
}

void CCutTechAnalysis::SetCutPeriod(int period, const foundation::CStockRecord* stock) {
  SetPeriod(period, stock, nullptr, true);
  RequestData();
}

// --- Answers ---

void CCutTechAnalysis::TakeAnswer(std::span<const std::byte> answer, views::CZQView* view) {
  CommEvent event;
  event.state = comm_event::kAnswerComplete;
  event.answer = answer.data();
  event.totalLength = static_cast<std::int32_t>(answer.size());
  event.receivedLength = event.totalLength;
  OnCommData(&event, view);
}

void CCutTechAnalysis::OnCommData(const CommEvent* event, views::CZQView* view) {
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr ||
      event->totalLength <= 0 || m_nPageMode == 1) {
    return;
  }
  const AnswerBytes answer(event->answer, static_cast<std::size_t>(event->totalLength));
  if (answer.size() < foundation::RequestHeader::kSize || !IsCurrentAnswer(answer)) return;
  if (view == nullptr) view = OwnView();
  const std::uint16_t type = foundation::PacketTypeOf(answer);
  const foundation::CStockRecord* stock = GetStockRecord();
  if ((type == 0x0501 || type == 0x0502) && TakeInfoList(answer, view)) return;
  switch (type) {
    case 0x0A11:
      TakeTicks(answer, view);
      return;
    case kCodeListRequestType:
      if (m_pData != nullptr && stock != nullptr && IsFuturesMinutePeriod()) TakeListQuotes(answer, view);
      return;
    case 0x0A01: {
      if (!TakesRealtimeRows()) return;
      AnswerBytes row;
      if (CollectInAnswer(answer, &row, nullptr, nullptr) < 0) return;
      TakeRealtimeRow(row, view);
      return;
    }
    case kReferenceDataType: {
      // The referenced data changed: every pane of the page's series calculates its kinds again.
      if (m_pData == nullptr) return;
      const std::uint8_t incremental = m_bIncremental;
      m_bIncremental = 1;
      Recalculate(m_pData, view, false, nullptr);
      m_bIncremental = incremental;
      RedrawCut(view);
      return;
    }
    default: break;
  }
  if (!IsAnswerForMe(answer) || !IsAnswerForStock(answer, nullptr)) return;
  switch (type) {
    case 0x0201: {
      TakeBaseData(answer);
      // The row of the page's own instrument is today's quote as the pushed rows are: where no
      // row is pushed (a market answered from the local store) it is the only one.
      AnswerBytes row;
      if (TakesRealtimeRows() && CollectInAnswer(answer, &row, nullptr, nullptr) >= 0) TakeRealtimeRow(row, view);
      return;
    }
    case 0x020C: {
      PeriodBlock block = GetPeriodBlock();
      block.carriedOption = ReadAnswerI32(answer, 16).value_or(block.carriedOption);
      SetPeriodBlock(block);
      return;
    }
    case 0x0206: {
      PeriodBlock block = GetPeriodBlock();
      block.carriedOption = -1;
      SetPeriodBlock(block);
      return;
    }
    case 0x0509:
    case 0x0B0B: OnDataSourceAnswer(answer, view); return;
    default: break;
  }
  if (IsKLineAnswerType(type)) {
    const bool local = childframe::GetLocalProviderHandle() != 0 && event->handle == childframe::GetLocalProviderHandle();
    TakeKLineAnswer(answer, local, view);
  }
}

void CCutTechAnalysis::OnInfoData(const CommEvent* event, views::CZQView* view) {
  if (event != nullptr && event->state == comm_event::kAnswerComplete && event->answer != nullptr &&
      event->totalLength > 0) {
    TakeInfoAnswer(AnswerBytes(event->answer, static_cast<std::size_t>(event->totalLength)), view);
  }
  CCutBase::OnInfoData(event, view);
}

bool CCutTechAnalysis::IsAnswerForStock(AnswerBytes answer, const foundation::CStockRecord* stock) const {
  if (stock != nullptr) return CCutBase::IsAnswerForStock(answer, stock);
  if (answer.size() < foundation::RequestHeader::kCountOffset) return false;
  const foundation::StockCode code = foundation::StockCode::FromBytes(answer.subspan<8, 8>());
  if (code.marketType == 0) return false;
  if (SeriesOfCode(code) != nullptr) return true;
  const foundation::CStockRecord* found = marketdata::FindStock(&code, false);
  return found != nullptr && SeriesOfCode(found->Code()) != nullptr;
}

CKLineData* CCutTechAnalysis::SeriesOfCode(const foundation::StockCode& code) const {
  for (const auto& series : m_klineData) {
    if (series != nullptr && series->Code() == code) return series.get();
  }
  return nullptr;
}

void CCutTechAnalysis::TakeKLineAnswer(std::span<const std::byte> answer, bool local, views::CZQView* view) {
  const std::optional<KLineAnswer> read = ReadKLineAnswer(answer, local ? 0u : kBarFromServer);
  if (!read) return;
  CRedrawSuspender suspension;
  PeriodBlock block = GetPeriodBlock();
  if (!local) {
    if (read->start) {
      block.carriedOption = *read->start;
    } else {
      block.carriedOption += static_cast<std::int32_t>(read->bars.size());
    }
    SetPeriodBlock(block);
  }
  CKLineData* data = SeriesOfCode(read->code);
  if (data == nullptr) return;
  if (read->bars.empty()) {
    if (read->time > data->UpdateTime()) data->SetUpdateTime(read->time);
    return;
  }
  if (local) {
    if (DropsLocalAnswer()) return;
    m_nReceivedCount += static_cast<std::int32_t>(read->bars.size());
  }
  MergeBars(data, read->bars, view, true);
  if (!local) {
    if (read->time > data->UpdateTime()) {
      data->SetUpdateTime(read->time);
    } else if (const marketdata::DayRecord* last = data->BarAt(data->Count() - 1)) {
      data->SetUpdateTime(foundation::PackedDateToTime(last->date, m_nPeriod, m_nCustomPeriod));
    }
  }
  suspension.Release();
  RedrawCut(view);
}

bool CCutTechAnalysis::TakesRealtimeRows() const {
  if (m_pData == nullptr || GetStockRecord() == nullptr || IsFuturesMinutePeriod()) return false;
  return m_nPeriod != kPeriod180Min && m_bInversePrice == 0;
}

LiveMarket CCutTechAnalysis::MarketOfPage() const {
  LiveMarket market;
  const foundation::CStockRecord* stock = GetStockRecord();
  if (stock == nullptr) return market;
  const foundation::StockCode code = stock->Code();
  market.type = code.marketType;
  const marketdata::CMarketTable* table = marketdata::GetMarketTable(code.marketType);
  market.date = table != nullptr ? static_cast<int>(table->Head().date) : foundation::GetTodayNumber();
  market.entry = marketdata::GetMarketTypeEntry(code.marketType);
  market.lotSize = std::max(1, marketdata::GetVolumeUnit(&code, 0));
  market.priceUnit = m_nPriceUnit;
  return market;
}

void CCutTechAnalysis::TakeRealtimeRow(std::span<const std::byte> row, views::CZQView* view) {
  // A quote makes today's bar even where no bar is held yet (an instrument without stored bars).
  if (row.size() < kRowNowAt + 24) return;
  LiveQuote quote;
  quote.minute = ReadWordAt<std::uint16_t>(row, 8);
  quote.open = ReadWordAt<std::int32_t>(row, kRowNowAt);
  quote.high = ReadWordAt<std::int32_t>(row, kRowNowAt + 4);
  quote.low = ReadWordAt<std::int32_t>(row, kRowNowAt + 8);
  quote.price = ReadWordAt<std::int32_t>(row, kRowNowAt + 12);
  quote.volume = ReadWordAt<std::uint32_t>(row, kRowNowAt + 16);
  quote.amount = ReadWordAt<float>(row, kRowNowAt + 20);
  quote.amountWord = ReadWordAt<std::int32_t>(row, kRowNowAt + 20);
  quote.accrued = ReadWordAt<std::int32_t>(row, kRowNowAt + 108);
  if (quote.price <= 0) return;
  ++m_nRowsTaken;
  UpdateFromQuote(m_pData, quote, view);
}

void CCutTechAnalysis::TakeListQuotes(std::span<const std::byte> answer, views::CZQView* view) {
  if (answer.size() < foundation::RequestHeader::kSize || ReadWordAt<std::uint32_t>(answer, 4) != 0) return;
  const foundation::StockCode code = foundation::StockCode::FromBytes(answer.subspan<8, 8>());
  if (!(code == GetStockRecord()->Code()) || !m_pData->HasUpdateTime()) return;
  const auto records = ReadListQuotes(answer);
  if (!records) return;
  for (const ListQuoteRecord& record : *records) {
    if (record.time < m_pData->UpdateTime()) continue;
    LiveQuote quote;
    quote.minute = record.first;
    quote.price = record.values[0];
    quote.open = quote.high = quote.low = record.values[0];
    quote.dayRange = false;
    quote.volume = static_cast<std::uint32_t>(record.values[1]);
    quote.amountWord = record.values[2];
    quote.amount = static_cast<float>(record.values[2]);
    quote.stamp = record.time;
    if (quote.price > 0) UpdateFromQuote(m_pData, quote, view);
  }
}

void CCutTechAnalysis::TakeBaseData(std::span<const std::byte> answer) {
  // Real-time rows of the series' instruments: the price unit of a series follows its code.
  for (const auto& series : m_klineData) {
    if (series == nullptr) continue;
    const foundation::CStockRecord* found = marketdata::FindStockOrDefault(&series->Code());
    if (found == nullptr) continue;
    AnswerBytes row;
    if (CollectInAnswer(answer, &row, found, nullptr) < 0) continue;
    if (row.size() < kRowNowAt) continue;
    series->PageWords()[0] = ReadWordAt<std::int32_t>(row, kRowNowAt + 16);
    series->PageWords()[1] = ReadWordAt<std::int32_t>(row, kRowNowAt + 20);
  }
}

// --- Bars ---

void CCutTechAnalysis::MergeBars(CKLineData* data, std::span<const marketdata::DayRecord> bars, views::CZQView* view,
                                 bool incremental) {
  if (data == nullptr || bars.empty()) return;
  const std::vector<marketdata::DayRecord> merged = charts::MergeBars(data->SavedBars(), bars);
  if (data->SetSavedBars(merged) == nullptr && !merged.empty()) return;
  data->SetSavedCount(static_cast<std::int32_t>(merged.size()));
  m_bIncremental = incremental ? 1 : 0;
  Recalculate(data, view, true, nullptr);
}

LiveApply CCutTechAnalysis::UpdateFromQuote(CKLineData* data, const LiveQuote& quote, views::CZQView* view) {
  if (data == nullptr || GetStockRecord() == nullptr) return LiveApply::Unchanged;
  std::vector<marketdata::DayRecord> held(data->SavedBars().begin(), data->SavedBars().end());
  int index = -1;
  const LiveApply result = ApplyQuoteToBars(held, quote, CurrentPeriod(), MarketOfPage(), m_liveBaselines[data], &index);
  if (result == LiveApply::Baseline) return result;
  if (data->SetSavedBars(held) == nullptr) return LiveApply::Unchanged;
  data->SetSavedCount(static_cast<std::int32_t>(held.size()));
  if (result == LiveApply::Changed) {
    CRedrawSuspender suspension;
    const std::uint8_t incremental = m_bIncremental;
    m_bIncremental = 0;
    Recalculate(data, view, true, &held[static_cast<std::size_t>(index)]);
    m_bIncremental = incremental;
    suspension.Release();
    RedrawCut(view);
  }
  return result;
}

void CCutTechAnalysis::PrepareDataSource(CKLineData* data) {
  if (data == nullptr) return;
  std::vector<marketdata::DayRecord> shown(data->SavedBars().begin(), data->SavedBars().end());
  if (data == m_pData) {
    MarkBars(nullptr, shown);
  } else {
    for (marketdata::DayRecord& bar : shown) {
      bar.flags = 0;
      bar.attachment = 0;
    }
  }
  if (m_nBarMode == kTrendBarMode) shown.resize(static_cast<std::size_t>(MergeTrendBars(shown)));
  const int before = data->Count();
  if (data->SetBars(shown) == nullptr && !shown.empty()) return;
  data->SetCount(static_cast<std::int32_t>(shown.size()));
  if (m_bIncremental != 0 && m_cursorBar >= 0) {
    m_cursorBar = std::min(m_cursorBar + data->Count() - before, data->Count() - 1);
  }
  if (data == m_pData) PrepareSourceForBars();
}

void CCutTechAnalysis::Recalculate(CKLineData* data, views::CZQView* view, bool prepare,
                                   const marketdata::DayRecord* live) {
  if (data == nullptr) return;
  if (view == nullptr) view = OwnView();
  if (prepare) PrepareDataSource(data);
  // An overlaid instrument's own answer is laid on the page's dates too.
  if (data != m_pData && data->Count() > 0) data->AlignTo(m_pData);
  const std::span<const marketdata::DayRecord> bars = data->Bars();
  if (bars.empty()) return;
  BarDataUpdate update;
  update.kind = m_bIncremental == 0 ? kLiveBarUpdate : 0;
  update.count = static_cast<std::int32_t>(bars.size());
  update.bars = bars.data();
  // Overlaid instruments follow the page's own dates.
  if (data == m_pData) {
    for (const auto& series : m_klineData) {
      if (series == nullptr || series.get() == m_pData || series->Count() == 0) continue;
      series->AlignTo(m_pData);
    }
  }
  const int cursor = m_cursorState != 0 ? -1 : update.count - 1;
  const bool held = m_windowsHeld;
  m_windowsHeld = true;
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane == nullptr || pane->GetKLineData() == nullptr) continue;
    const CKLineData* shown = pane->GetKLineData();
    if (shown != data && !(data == m_pData && shown->Count() > 0)) continue;
    BarDataUpdate own = update;
    if (shown != data) {
      own.count = shown->Count();
      own.bars = shown->Bars().data();
    }
    pane->SetDataSource(&m_dataSource);
    pane->SetPeriodType(m_nPeriod);
    pane->SetBarData(own, view, live != nullptr, shown == data ? cursor : -1);
    if (m_bIncremental != 0 && m_cursorState == 0) pane->SetCurrentBar(own.count - 1, view, nullptr);
  }
  m_windowsHeld = held;
  KeepRightMargin(view);
  FollowMainWindow();
  if (m_cursorState == 0) m_cursorBar = -1;
}

void CCutTechAnalysis::KeepRightMargin(views::CZQView*) {
  CDrawTechKLine* main = m_pMainPane;
  if (main == nullptr || main->GetBarWidth() <= 0) return;
  const int count = main->GetTotalCount();
  const int visible = main->GetVisibleCount();
  if (visible <= 0 || visible >= count) return;
  // Only a window that shows the last bar keeps the margin after it: one the user moved back
  // through the history stays where it is.
  if (main->GetStartIndex() + visible < count) return;
  // "K线右边边界宽度": the pixels left free after the last bar.
  const int margin = std::max(0, settings::GetSysConfig()->GetOptionInt(kOptionRightMargin));
  // A margin wider than the window still leaves the last bar in it.
  const int free = std::min(static_cast<int>(static_cast<float>(margin) / main->GetBarWidth()), visible - 1);
  const int start = free + count - visible;
  for (const auto& owned : m_panes) {
    if (auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get())) pane->SetStartIndex(nullptr, start, false);
  }
}

void CCutTechAnalysis::RedrawCut(views::CZQView* view) {
  if (view == nullptr) view = OwnView();
  if (view != nullptr) Invalidate(view);
}

}  // namespace charts
