#include "charts/panels/CDrawOrderFlow.h"

#include <algorithm>

#include "charts/model/AnswerHelpers.h"
#include "charts/panels/COrderFlowPie.h"
#include "charts/trend/MinuteDay.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Profile.h"
#include "foundation/ProgramPaths.h"

namespace charts {
namespace {

constexpr std::size_t kFlowRecordBytes = 128;
constexpr std::size_t kFlowSingleRecord = 20;
constexpr std::size_t kFlowListCount = 20;
constexpr std::size_t kFlowListRecords = 24;
// The amounts of a side, small to super-large.
constexpr std::size_t kFlowBuyAmounts = 32;
constexpr std::size_t kFlowSellAmounts = 88;

OrderFlowSinkHook& FlowSink() {
  static OrderFlowSinkHook hook;
  return hook;
}

std::array<settings::ColorRef, 8>& FlowColours() {
  static std::array<settings::ColorRef, 8> colours = {
      settings::MakeColorRef(255, 84, 84), settings::MakeColorRef(191, 63, 63), settings::MakeColorRef(127, 42, 42),
      settings::MakeColorRef(63, 21, 21),  settings::MakeColorRef(84, 255, 255), settings::MakeColorRef(63, 191, 191),
      settings::MakeColorRef(42, 127, 127), settings::MakeColorRef(21, 63, 63)};
  return colours;
}

std::int32_t FlowI32(std::span<const std::byte> bytes, std::size_t offset) {
  platform::ByteReader reader(bytes);
  reader.Seek(offset);
  std::int32_t value = 0;
  return reader.ReadI32LE(value) ? value : 0;
}

}  // namespace

const std::array<const char*, 8> kOrderFlowCategories = {"特-买", "大-买", "中-买", "小-买",
                                                         "特-卖", "大-卖", "中-卖", "小-卖"};

void InstallOrderFlowSink(OrderFlowSinkHook hook) { FlowSink() = std::move(hook); }

const std::array<settings::ColorRef, 8>& OrderFlowColours() { return FlowColours(); }

void LoadOrderFlowColours(const std::string& path) {
  for (std::size_t n = 0; n < kOrderFlowCategories.size(); ++n) {
    const std::string value = platform::ReadProfileString(path, "龙虎榜颜色", kOrderFlowCategories[n], "");
    if (value.empty()) continue;
    int parts[3] = {0, 0, 0};
    std::size_t start = 0;
    for (int& part : parts) {
      if (start > value.size()) break;
      const std::size_t comma = std::min(value.find(',', start), value.size());
      part = std::clamp(std::atoi(value.substr(start, comma - start).c_str()), 0, 255);
      start = comma + 1;
    }
    FlowColours()[n] = settings::MakeColorRef(parts[0], parts[1], parts[2]);
  }
}

CDrawOrderFlow::CDrawOrderFlow(const QRect& rect) : CZQDrawObj(rect) {
  LoadOrderFlowColours(foundation::GetAdvanceFileCfgPath());
}

CDrawOrderFlow::~CDrawOrderFlow() { PlaceOrderFlowPie(OwnView(), QRect(), false); }

void CDrawOrderFlow::OnDraw(CChartDC&, const QRect&) { PlaceOrderFlowPie(OwnView(), m_rect, IsVisible()); }

void CDrawOrderFlow::SetVisible(bool visible, views::CZQView* view, bool recurse) {
  CZQDrawObj::SetVisible(visible, view, recurse);
  if (!visible) PlaceOrderFlowPie(view != nullptr ? view : OwnView(), QRect(), false);
}

childframe::RequestBuffer CDrawOrderFlow::BuildOne(std::uint16_t type, std::int8_t tag) const {
  return BuildMinuteRequest(type, tag, RequestKey(), m_stock.Code());
}

childframe::RequestBuffer CDrawOrderFlow::BuildRequest(const foundation::CStockRecord*, std::int8_t tag, int,
                                                       childframe::StockItemList& items) {
  if (m_stock.Code().IsNull()) return {};
  items.push_back(&m_stock);
  return BuildOne(kOrderFlowRequest, tag);
}

childframe::RequestBuffer CDrawOrderFlow::BuildRequests(std::int8_t tag, childframe::RequestList& extra) const {
  if (m_stock.Code().IsNull()) return {};
  extra.push_back(BuildOne(kOrderFlowRequest, tag));
  return BuildOne(kOrderFlowListRequest, tag);
}

std::span<const std::byte> CDrawOrderFlow::FindRecord(std::span<const std::byte> answer) const {
  if (IsAnswerType(answer, kOrderFlowRequest)) {
    if (answer.size() < kFlowSingleRecord + kFlowRecordBytes) return {};
    return answer.subspan(kFlowSingleRecord, kFlowRecordBytes);
  }
  if (!IsAnswerType(answer, kOrderFlowListRequest) || answer.size() < kFlowListRecords) return {};
  // The stated count is cut to the records the bytes hold.
  const auto stated = static_cast<std::uint32_t>(FlowI32(answer, kFlowListCount));
  const std::size_t present = (answer.size() - kFlowListRecords) / kFlowRecordBytes;
  const std::size_t count = std::min<std::size_t>(stated, present);
  for (std::size_t n = 0; n < count; ++n) {
    const auto record = answer.subspan(kFlowListRecords + n * kFlowRecordBytes, kFlowRecordBytes);
    const foundation::StockCode code = foundation::StockCode::FromBytes(record.first<8>());
    if (foundation::IsSameStockCode(&code, &m_stock.Code())) return record;
  }
  return {};
}

void CDrawOrderFlow::OnCommData(const CommEvent* event, views::CZQView* view) {
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr ||
      event->totalLength <= 0 || m_stock.Code().IsNull()) {
    return;
  }
  const std::span<const std::byte> answer(event->answer, static_cast<std::size_t>(event->totalLength));
  // An order-size answer of an earlier request (another instrument's page) is not taken.
  if (!IsCurrentAnswer(answer)) return;
  const std::span<const std::byte> record = FindRecord(answer);
  if (record.size() < kFlowRecordBytes) return;
  const foundation::StockCode code = foundation::StockCode::FromBytes(record.first<8>());
  if (!foundation::IsSameStockCode(&code, &m_stock.Code())) return;
  // Each side from the super-large amount (the highest offset) down to the small one.
  for (std::size_t n = 0; n < 4; ++n) {
    m_values[n] = FlowI32(record, kFlowBuyAmounts + (3 - n) * 4);
    m_values[n + 4] = FlowI32(record, kFlowSellAmounts + (3 - n) * 4);
  }
  Send(view, static_cast<std::uint16_t>(FlowI32(answer, 0) & 0xFFFF));
}

int CDrawOrderFlow::SetStock(const foundation::CStockRecord* stock, views::CZQView* view) {
  if (stock == nullptr) return 0;
  m_stock = *stock;
  m_values = {};
  Send(view, 0);
  return 0;
}

void CDrawOrderFlow::Send(views::CZQView* view, std::uint16_t type) const {
  if (view == nullptr || !FlowSink()) return;
  OrderFlowData data;
  const auto& colours = FlowColours();
  for (std::size_t n = 0; n < 4; ++n) {
    data.buy[n] = m_values[n];
    data.sell[n] = m_values[n + 4];
    data.buyColours[n] = colours[n];
    data.sellColours[n] = colours[n + 4];
  }
  FlowSink()(view, type, data);
}

}  // namespace charts
