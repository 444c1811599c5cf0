// The K-line page cut's requests: the K-line request of the page's instrument first, then those
// of its overlaid instruments, the right-hand panel's and the view's requests and the futures'
// own-code list, handed over as one batch with the instrument's real-time rows.

#include <algorithm>

#include "charts/cuts/PanelRequestMode.h"
#include "charts/kline/CCutTechAnalysis.h"
#include "charts/model/ListedRecords.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "marketdata/QuoteHelpers.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "views/CZQView.h"

namespace charts {
namespace {

void AddRequest(childframe::RequestList& requests, childframe::RequestBuffer buffer) {
  if (!buffer.empty()) requests.push_back(std::move(buffer));
}

}  // namespace

PeriodBlock CCutTechAnalysis::GetPeriodBlock() const {
  std::array<std::byte, PeriodBlock::kSize> bytes{};
  std::copy(m_periodBlock.begin(), m_periodBlock.end(), bytes.begin());
  platform::ByteReader reader(bytes);
  PeriodBlock block;
  block.Read(reader);
  return block;
}

void CCutTechAnalysis::SetPeriodBlock(const PeriodBlock& block) {
  platform::ByteWriter writer;
  block.Write(writer);
  const std::span<const std::byte> bytes = writer.Bytes();
  std::copy_n(bytes.begin(), std::min(bytes.size(), m_periodBlock.size()), m_periodBlock.begin());
}

childframe::RequestBuffer CCutTechAnalysis::BuildKLineRequest(const foundation::StockCode& code, std::int8_t tag,
                                                              bool main) {
  if (m_nPageMode == 1 || code.IsNull()) return {};
  PeriodBlock block = GetPeriodBlock();
  int units = 1;
  int kind = marketdata::kDataKindDay;
  if (IsSecondsPeriod()) {
    units = std::max(1, m_nCustomLength);
    kind = marketdata::kDataKindSecond;
  } else if (!PeriodBase(units, kind)) {
    return {};
  }
  block.units = static_cast<std::int16_t>(units);
  block.kind = static_cast<std::int16_t>(kind);
  if (main) {
    std::optional<int> missing;
    if (block.carriedOption < 1 && m_pMainPane != nullptr) missing = m_pMainPane->GetMissingBarCount();
    PrepareMainBlock(block, code, missing);
    SetPeriodBlock(block);
  }
  std::uint16_t flags = kKLineFlagBase;
  const std::uint32_t adjust = m_dataSource.GetOptions();
  if ((adjust & 0x40000) != 0) {
    flags |= kKLineFlagForward;
  } else if ((adjust & 0x20000) != 0) {
    flags |= kKLineFlagBackward;
  }
  return charts::BuildKLineRequest(tag, RequestKey(), code, block, flags);
}

childframe::RequestBuffer CCutTechAnalysis::BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag,
                                                         int mode, childframe::StockItemList& /*items*/) {
  if (m_nPageMode == 1) return {};
  if (stock == nullptr) stock = GetStockRecord();
  if (stock == nullptr) return {};
  childframe::RequestBuffer main = BuildKLineRequest(stock->Code(), tag, true);
  m_bRequested = 1;
  static_cast<void>(mode);
  return main;
}

void CCutTechAnalysis::RequestData() {
  if (m_nPageMode == 1 || GetStockRecord() == nullptr || m_pData == nullptr) return;
  m_bRequested = 0;
  PeriodBlock block = GetPeriodBlock();
  block.skip = 0;
  block.carriedOption = 0;
  SetPeriodBlock(block);
  SendDataRequest(0, -1);
}

void CCutTechAnalysis::OnCodeTablesBuilt() {
  if (m_nPageMode == 1 || GetStockRecord() == nullptr || m_pData == nullptr) return;
  const std::int32_t date = TablesDateOf(GetStockRecord());
  if (date <= 0 || m_requestedDate <= 0 || date == m_requestedDate) return;
  if (m_stockRecord != nullptr) TakeListedPreviousClose(*m_stockRecord);
  RequestData();
}

void CCutTechAnalysis::SendDataRequest(int kind, int tag) {
  if (m_nPageMode == 1 || m_bRequested != 0) return;
  const foundation::CStockRecord* stock = GetStockRecord();
  if (stock == nullptr) return;
  const std::int8_t useTag = tag == -1 ? childframe::AdvanceRequestTag(1) : static_cast<std::int8_t>(tag);
  m_requestTag = useTag;
  childframe::RequestList requests;
  childframe::StockItemList items;
  views::CZQView* view = OwnView();
  childframe::RequestBuffer main = BuildKLineRequest(stock->Code(), useTag, true);
  if (main.empty()) return;
  requests.insert(requests.begin(), std::move(main));
  // Overlaid instruments: the first request asks from the start for everything the page holds.
  for (const auto& series : m_klineData) {
    if (series == nullptr || series.get() == m_pData || series->Code().IsNull()) continue;
    childframe::RequestBuffer overlay = BuildKLineRequest(series->Code(), useTag, false);
    if (overlay.size() == kKLineRequestBytes && series->PageWord() == 0) {
      platform::ByteReader reader(std::span<const std::byte>(overlay).subspan(20));
      PeriodBlock block;
      block.Read(reader);
      block.wanted = static_cast<std::uint16_t>(std::clamp<std::int64_t>(
          static_cast<std::int64_t>(block.wanted) + std::max(0, block.carriedOption), 0, 0xFFFF));
      block.carriedOption = 0;
      platform::ByteWriter writer(std::span<std::byte>(overlay).subspan(20));
      block.Write(writer);
      series->PageWord() = 1;
    }
    AddRequest(requests, std::move(overlay));
  }
  std::uint32_t flags = 1;
  if (kind == 1) {
    flags = childframe::kBatchNoListPackets | 1;
  } else {
    if (view != nullptr) {
      // The view's own request is this cut's: only the right-hand panel adds one.
      if (views::CViewObject* panel = view->GetRightPanelManager()) {
        AddRequest(requests, panel->BuildRequest(stock, useTag, 0, items));
        // Bars carry no quote: the panel's quote table asks for its row in the same batch.
        AddRequest(requests, panel->BuildRequest(stock, useTag, kPanelQuoteRequestMode, items));
      }
    }
    // The instrument's after-close information list marks its bars (asked once per instrument).
    if (view != nullptr && !view->IsEmbedded() && m_infoGroups.empty()) {
      view->GetInfoMenu(stock, static_cast<std::uint8_t>(useTag), views::kKindKLine, requests);
    }
    for (childframe::RequestBuffer& referenced : BuildReferencedRequests(useTag)) AddRequest(requests, std::move(referenced));
    AddRequest(requests, BuildOwnCodeListRequest(useTag, IsFuturesMinutePeriod() ? &stock->Code() : nullptr));
    // A deferred batch keeps its own copies of the records it names: the cut's own may go first.
    if (!childframe::ContainsStockCode(stock, items)) items.push_back(stock);
  }
  childframe::SendRequestBatch(useTag, requests, items, flags, this);
  m_bRequested = 1;
  m_requestedDate = TablesDateOf(stock);
}

}  // namespace charts
