// Other instruments drawn over the intraday cut's trend pane: at most three overlays, each with
// its own minute series (asked with the cut's request, keyed by the overlay), colour and name in
// the title strip.

#include <algorithm>

#include "charts/trend/CCutStockTrend.h"
#include "charts/trend/MinuteDay.h"
#include "childframe/CodeListRequest.h"
#include "foundation/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/MessageBox.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {

constexpr const char* kOverlayLimitText = "超出最大叠加支数，不能再叠加！";
constexpr const char* kOverlayLimitTitle = "叠加提示";
// The first colour item of the overlays; the n-th overlay takes the item n further on.
constexpr int kOverlayFirstColour = 7;
// The painter state of an overlay (its percentage scale) and its object style.
constexpr std::uint32_t kOverlayPainterState = 64;
constexpr std::uint32_t kOverlayObjectStyle = 0x40000;
// The minute answer of an overlay: point count, previous close, points of 8 bytes.
constexpr std::size_t kOverlayCountAt = 16;
constexpr std::size_t kOverlayPreCloseAt = 44;
constexpr std::size_t kOverlayPointsAt = 156;
constexpr std::size_t kOverlayPointBytes = 8;

settings::ColorRef OverlayColour(int number) {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr ? config->Color(kOverlayFirstColour + number).GetColor() : settings::ColorRef{0xFFFFFF};
}

}  // namespace

CDrawTOverlayTrend* CCutStockTrend::FindOverlay(const foundation::CStockRecord* record) const {
  if (record == nullptr) return nullptr;
  const auto found = m_mapOverlays.find(record->GetCodeText());
  return found != m_mapOverlays.end() ? found->second : nullptr;
}

CDrawTOverlayTrend* CCutStockTrend::AddOverlay(const foundation::CStockRecord* record, views::CZQView* view) {
  if (record == nullptr) return nullptr;
  // The cut's own instrument is never laid over itself.
  if (m_stockRecord != nullptr && record->Code().marketType == m_stockRecord->Code().marketType &&
      record->Code().code == m_stockRecord->Code().code) {
    return nullptr;
  }
  CDrawTOverlayTrend* existing = FindOverlay(record);
  if (existing == nullptr && static_cast<int>(m_mapOverlays.size()) >= kMaxOverlays) {
    platform::MessageBoxStyle style;
    style.icon = platform::MessageBoxIcon::Warning;
    platform::MessageBox(view != nullptr ? view->ViewWindow() : nullptr, kOverlayLimitText, style, kOverlayLimitTitle);
    return nullptr;
  }
  // The price panes share one scale while overlays are shown (the fixed range gives way).
  m_scaleShare.mode = m_scaleShare.mode == 2 ? 0 : 1;
  m_scaleShare.percent = 0.0;
  if (existing != nullptr) return existing;
  const int number = static_cast<int>(m_mapOverlays.size());
  auto overlay = std::make_unique<CDrawTOverlayTrend>(QRect(), QMargins(0, 0, m_bPaneRightMargin, 0), 0);
  CDrawTOverlayTrend* figure = overlay.get();
  figure->SetParent(this);
  if (CIndicatorPainterBase* painter = figure->Painter()) painter->SetState(kOverlayPainterState);
  figure->AddStyle(kOverlayObjectStyle);
  figure->SetStockRecord(record);
  figure->SetScaleShare(&m_scaleShare);
  figure->SetOverlayIndex(number);
  figure->SetLineColour(OverlayColour(number));
  figure->SetPriceUnit(static_cast<std::int32_t>(m_fPriceUnit), m_nPriceDecimals, false);
  figure->SetTimeAxis(m_series.Capacity());
  figure->AllocateBuffers(m_series.Capacity());
  if (m_pTrendFigure != nullptr) figure->SetRectInView(m_pTrendFigure->GetObjectRect(), nullptr);
  AddPane(std::move(overlay));
  figure->SetView(view);
  if (view != nullptr) view->AddObject(figure);
  m_mapOverlays.emplace(record->GetCodeText(), figure);
  m_nFirstVisible = -1;
  ApplyTimeWindow(0, view);
  Redraw(view);
  return figure;
}

void CCutStockTrend::RemoveOverlays(const void* key, bool request) {
  views::CZQView* view = OwnView();
  if (m_mapOverlays.empty()) {
    m_scaleShare.mode = 0;
    m_scaleShare.percent = 0.0;
    return;
  }
  const int selected = CDrawTOverlayTrend::SelectedIndex();
  for (auto it = m_mapOverlays.begin(); it != m_mapOverlays.end();) {
    CDrawTOverlayTrend* overlay = it->second;
    const foundation::CStockRecord* stock = overlay->GetStockRecord();
    const bool matches = key == kAllOverlays || (key == kSelectedOverlay && overlay->IsSelected() && selected >= 0) ||
                         (stock != nullptr && key == static_cast<const void*>(stock));
    if (!matches) {
      ++it;
      continue;
    }
    if (key != kAllOverlays) CDrawTOverlayTrend::SetSelected(-1);
    if (view != nullptr) view->RemoveObject(overlay);
    it = m_mapOverlays.erase(it);
    std::erase_if(m_panes, [overlay](const std::unique_ptr<CZQDrawObj>& pane) { return pane.get() == overlay; });
  }
  // The labels are measured again when the strip is drawn next.
  m_overlayLabels.clear();
  // Those that stay are numbered again in map order, with the colours of their new numbers.
  int number = 0;
  for (const auto& [code, overlay] : m_mapOverlays) {
    overlay->SetOverlayIndex(number);
    overlay->SetLineColour(OverlayColour(number));
    ++number;
  }
  if (m_mapOverlays.empty()) {
    m_scaleShare.mode = 0;
    m_scaleShare.percent = 0.0;
  }
  Redraw(view);
  if (request && !HasStyle(kTrendStyleTick | kTrendStyleMultiDay)) RequestData();
}

void CCutStockTrend::TakeOverlayPush(AnswerBytes answer, views::CZQView* view) {
  bool changed = false;
  for (const auto& [code, overlay] : m_mapOverlays) {
    // An overlay without its series yet, or without a row in this push, waits; the others go on.
    const foundation::CStockRecord* stock = overlay->GetStockRecord();
    CDrawTOverlayTrend::Totals& filled = overlay->Filled();
    if (stock == nullptr || filled.count <= 0) continue;
    AnswerBytes row;
    TrendUpdate update;
    if (CollectInAnswer(answer, &row, stock, nullptr) < 0 || !ReadRealTimeRow(row, update, nullptr)) continue;
    std::vector<MinuteRecord>& records = overlay->Records();
    std::vector<std::int32_t>& volumes = overlay->Volumes();
    const int capacity = static_cast<int>(std::min(records.size(), volumes.size()));
    const int minute = update.time;
    if (minute < 0 || minute >= capacity) continue;
    const int old = filled.count;
    int at = std::min(old, capacity) - 1;
    if (minute >= old) {
      // The minutes the pushes skipped repeat the last price without volume.
      for (int n = std::max(old, 1); n < minute; ++n) {
        records[static_cast<std::size_t>(n)].price = records[static_cast<std::size_t>(n - 1)].price;
        volumes[static_cast<std::size_t>(n)] = 0;
      }
      at = minute;
      volumes[static_cast<std::size_t>(at)] = 0;
      filled.count = minute + 1;
    }
    const auto point = static_cast<std::size_t>(std::max(at, 0));
    if (update.price != 0) {
      records[point].price = update.price;
      if (update.volume >= filled.volume) {
        const std::uint32_t traded = update.volume - filled.volume;
        volumes[point] += static_cast<std::int32_t>(std::min<std::uint32_t>(traded, 0x7FFFFFFF));
        filled.amount += static_cast<double>(update.price) * traded;
      }
      filled.volume = update.volume;
    } else if (minute >= old && point > 0) {
      records[point].price = records[point - 1].price;
    }
    TrendDataBlock block;
    block.pointCount = filled.count;
    block.firstIndex = std::max(0, old - 1);
    block.preClose = stock->PreviousClose();
    block.records = std::span<const MinuteRecord>(records.data(), records.size());
    overlay->SetTrendData(block, view);
    changed = true;
  }
  if (changed) Redraw(view);
}

std::vector<CDrawTOverlayTrend*> CCutStockTrend::Overlays() const {
  std::vector<CDrawTOverlayTrend*> overlays;
  for (const auto& [code, overlay] : m_mapOverlays) overlays.push_back(overlay);
  return overlays;
}

void CCutStockTrend::AddOverlayRequests(childframe::RequestList* requests, std::int8_t tag,
                                        childframe::StockItemList* items) {
  if (requests == nullptr) return;
  for (const auto& [code, overlay] : m_mapOverlays) {
    if (const foundation::CStockRecord* stock = overlay->GetStockRecord()) {
      AddRequest(requests, BuildMinuteRequest(kTrendMinutes, tag, overlay->RequestKey(), stock->Code()));
      // The overlay's rows are pushed with the cut's own.
      if (items != nullptr && !childframe::ContainsStockCode(stock, *items)) items->push_back(stock);
    }
  }
}

bool CCutStockTrend::TakeOverlayAnswer(AnswerBytes answer, views::CZQView* view) {
  if (answer.size() < kOverlayPointsAt || foundation::PacketTypeOf(answer) != kTrendMinutes) return false;
  CDrawTOverlayTrend* overlay = nullptr;
  for (const auto& [code, figure] : m_mapOverlays) {
    if (figure->IsAnswerForMe(answer)) overlay = figure;
  }
  if (overlay == nullptr) return false;
  platform::ByteReader reader(answer);
  std::int16_t count = 0;
  std::int32_t preClose = 0;
  reader.Seek(kOverlayCountAt);
  reader.ReadI16LE(count);
  reader.Seek(kOverlayPreCloseAt);
  reader.ReadI32LE(preClose);
  // The points are read only as far as the answer holds them and the axis has room.
  const std::size_t held = (answer.size() - kOverlayPointsAt) / kOverlayPointBytes;
  const int capacity = m_series.Capacity();
  const int points = std::clamp<int>(count, 0, std::min<int>(capacity, static_cast<int>(held)));
  overlay->AllocateBuffers(capacity);
  const foundation::CStockRecord* stock = overlay->GetStockRecord();
  if (preClose <= 0 && stock != nullptr) preClose = stock->PreviousClose();
  std::uint32_t running = 0;
  double amount = 0.0;
  std::vector<MinuteRecord>& records = overlay->Records();
  std::vector<std::int32_t>& volumes = overlay->Volumes();
  for (int i = 0; i < points; ++i) {
    std::int32_t price = 0;
    std::uint32_t total = 0;
    reader.Seek(kOverlayPointsAt + static_cast<std::size_t>(i) * kOverlayPointBytes);
    reader.ReadI32LE(price);
    reader.ReadU32LE(total);
    const auto at = static_cast<std::size_t>(i);
    volumes[at] = total != 0 ? static_cast<std::int32_t>(total - running) : 0;
    if (total != 0) running = total;
    if (volumes[at] == 0 && price == 0) records[at].price = i > 0 ? records[at - 1].price : preClose;
    else records[at].price = price;
    amount += static_cast<double>(records[at].price) * volumes[at];
  }
  overlay->Filled() = CDrawTOverlayTrend::Totals{points, running, amount};
  TrendDataBlock block;
  block.pointCount = points;
  block.preClose = preClose;
  block.records = std::span<const MinuteRecord>(records.data(), records.size());
  overlay->SetPreClose(preClose);
  overlay->SetTrendData(block, view);
  Redraw(view);
  return true;
}

}  // namespace charts
