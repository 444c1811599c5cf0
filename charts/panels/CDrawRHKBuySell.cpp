#include "charts/panels/CDrawRHKBuySell.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "charts/draw/CChartDC.h"
#include "charts/model/AnswerHelpers.h"
#include "charts/panels/HKPanelShared.h"
#include "charts/tables/TableTexts.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {

constexpr settings::ColorRef kBandColour = 0x009C949C;
constexpr int kRows = 11;

std::int32_t BidVolume(std::span<const std::byte> q, int k) { return table_text::I32At(q, 36 + 4 * static_cast<std::size_t>(k)); }
std::int32_t AskVolume(std::span<const std::byte> q, int k) { return table_text::I32At(q, 56 + 4 * static_cast<std::size_t>(k)); }
std::int32_t AskCount(std::span<const std::byte> q, int k) { return static_cast<std::uint16_t>(table_text::I16At(q, 76 + 2 * static_cast<std::size_t>(k))); }
std::int32_t BidCount(std::span<const std::byte> q, int k) { return static_cast<std::uint16_t>(table_text::I16At(q, 86 + 2 * static_cast<std::size_t>(k))); }


}  // namespace

CDrawRHKBuySell::CDrawRHKBuySell(const QRect& rect) : CDrawRTable(rect) {
  AddStyle(0x10001000);
  SetName("[港股-买卖盘报价]");
}

int CDrawRHKBuySell::BuildLayout(views::CZQView* view) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return 0;
  const settings::CColorItem* caption = &config->Color(hk_item::kFixedText);
  const TableLinePen pen{kInsideFramePenStyle, 1, 1, &config->Color(17), &config->Color(18)};
  std::vector<TableLineDesc> rows;
  for (int group = 0; group < 2; ++group) {
    for (int row = 0; row < kRows; ++row) {
      const bool centred = row == 1 || row == 3;
      TableLineDesc desc(centred ? 0xCA00 : 0x4A00, "", centred ? line_align::kCentre : line_align::kRight, caption);
      if (row == 4) desc.pen = pen;
      rows.push_back(desc);
    }
  }
  const TableLineDesc column(0x8A00, "", line_align::kRight, caption);
  SetFilledRows(2 * kRows);
  return InitTable(0, 1, kRows, 2, &config->Font(hk_item::kTableFont), kInsideFramePenStyle, 1, 1, &config->Color(17),
                   &config->Color(18), {column}, rows, view);
}

void CDrawRHKBuySell::PutCaptions() {
  SetCellText(0, 1, "买入价");
  SetCellText(0, 3, "股数(盘数)");
  SetCellText(0, 10, "卖出价");
  SetCellText(0, 12, "股数(盘数)");
}

void CDrawRHKBuySell::SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) {
  CDrawRTable::SetTableStock(records, view);
  if (view == nullptr || records.empty()) return;
  m_queue.fill(std::byte{0});
  m_bidText.clear();
  m_askText.clear();
  PutCaptions();
}

childframe::RequestBuffer CDrawRHKBuySell::BuildRequest(const foundation::CStockRecord*, std::int8_t, int,
                                                        childframe::StockItemList& items) {
  if (GetStockRecord() != nullptr) items.push_back(GetStockRecord());
  return {};
}

void CDrawRHKBuySell::OnCommData(const CommEvent* event, views::CZQView* view) {
  const AnswerBytes answer = TakenAnswer(event);
  if (answer.empty()) return;
  const bool listed = IsAnswerType(answer, 0);
  if (!listed && !IsAnswerForStock(answer, nullptr)) return;
  const QuoteBlocks blocks = FindHKQuoteBlocks(*this, answer, IsHistoryDay());
  if (blocks.taken) FillQueue(blocks.now, 0);
  // Any answer for the instrument redraws the panel.
  if (!listed || blocks.taken) RedrawWhole(view);
}

namespace {

// A number of the queue in the Chinese units: above 100,000,000 in 亿 and above 10,000 in 万,
// with `decimals` places, else the whole number.
std::string QueueNumber(std::int64_t value, int decimals) {
  char text[32];
  if (value > 100000000) std::snprintf(text, sizeof text, "%.*f亿", decimals, static_cast<double>(value) / 100000000.0);
  else if (value > 10000) std::snprintf(text, sizeof text, "%.*f万", decimals, static_cast<double>(value) / 10000.0);
  else std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  return text;
}

}  // namespace

std::string CDrawRHKBuySell::FormatLevelCell(std::int32_t volume, std::int32_t count) {
  if (volume < 1 || count < 1) return {};
  char countText[32];
  if (count > 10000) {
    std::snprintf(countText, sizeof countText, "(%s)", QueueNumber(count, 0).c_str());
  } else {
    std::snprintf(countText, sizeof countText, "(%03d)", count);
  }
  return " " + QueueNumber(volume, 2) + " " + countText;
}

void CDrawRHKBuySell::FormatLevelTexts(std::int32_t volume, std::int32_t count, std::string& volumeText,
                                       std::string& countText) {
  volumeText = " " + QueueNumber(volume, 2);
  countText = QueueNumber(count, 2) + " ";
}

void CDrawRHKBuySell::FillQueue(std::span<const std::byte> now, std::int32_t previousClose) {
  using namespace table_text;
  if (GetHKDelaySetting() != 0 || now.size() < m_queue.size()) return;
  std::memcpy(m_queue.data(), now.data(), m_queue.size());
  if (settings::GetMainHost() == nullptr || GetStockRecord() == nullptr) return;
  const std::int32_t p = PreviousCloseOr(previousClose);
  m_bidText = Signed(I32At(m_queue, 24), p, PriceUnit(), PriceDecimals());
  m_askText = Signed(I32At(m_queue, 28), p, PriceUnit(), PriceDecimals());
  SetCellText(0, 2, m_bidText);
  SetCellText(0, 11, m_askText);
  m_bidText += " ";
  m_askText += " ";
  PutCaptions();
  for (int k = 0; k < 5; ++k) {
    SetCellText(0, 4 + k, FormatLevelCell(BidVolume(m_queue, k), BidCount(m_queue, k)));
    SetCellText(0, 13 + k, FormatLevelCell(AskVolume(m_queue, k), AskCount(m_queue, k)));
  }
}

double CDrawRHKBuySell::BidRatio() const {
  double bids = 0, asks = 0;
  for (int k = 0; k < 5; ++k) {
    bids += BidVolume(m_queue, k);
    asks += AskVolume(m_queue, k);
  }
  return bids + asks == 0 ? 0.5 : bids / (bids + asks);
}

void CDrawRHKBuySell::OnDraw(CChartDC& dc, const QRect& clip) {
  QPainter* painter = dc.Painter();
  settings::CSysConfig* config = settings::GetSysConfig();
  if (painter == nullptr || config == nullptr) return;
  painter->save();
  painter->setFont(TableFont());
  painter->setBackgroundMode(Qt::TransparentMode);
  PaintGrid(dc);
  QRect price;
  const bool clipped = !clip.isNull();
  if (FilledRows() <= 2 || !GetCellRect(0, 2, price) || (clipped && (!price.intersects(clip) || clip.bottom() < price.bottom()))) {
    painter->restore();
    return;
  }
  const int bottom = clipped ? clip.bottom() : m_rect.bottom();
  const QRect wide = price.adjusted(0, -1, 0, 1);
  painter->setPen(QPen(HKItemColour(hk_item::kHorizontal), 1));
  const int divider = wide.right();
  painter->drawLine(divider, wide.top(), divider, bottom);
  QRect header;
  GetCellRect(0, 3, header);
  const QRect band(QPoint(price.left(), price.top() - 1), QPoint(m_rect.right() + 1, header.bottom() - 5));
  painter->fillRect(band, ColourOf(kBandColour));
  if (const foundation::CStockRecord* own = GetStockRecord()) {
    const QRect title(QPoint(m_rect.left(), m_rect.top()), QPoint(m_rect.right(), std::max(m_rect.top(), band.top() - 2)));
    const QFont codeFont = config->Font(hk_item::kCodeFont).GetFont();
    const QString code = QString::fromStdString(own->Code().GetCodeText());
    const int codeWidth = QFontMetrics(codeFont).horizontalAdvance(code) + 1;
    painter->setPen(HKItemColour(hk_item::kNameText));
    painter->setFont(codeFont);
    painter->drawText(QRect(title.left(), title.top(), codeWidth, title.height()), Qt::AlignCenter | Qt::TextSingleLine, code);
    painter->setFont(config->Font(hk_item::kNameFont).GetFont());
    painter->drawText(QRect(QPoint(title.left() + codeWidth, title.top()), title.bottomRight()),
                      Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(own->Name()));
  }
  const QRect priceBand(QPoint(m_rect.left() + 2, band.top() + 1), QPoint(divider, header.bottom() - 7));
  if (!clipped || (priceBand.intersects(clip) && clip.bottom() >= priceBand.bottom())) {
    const auto half = [&](const QRect& area, const char* label, int labelColour, const std::string& text) {
      painter->fillRect(area, HKItemColour(hk_item::kBackground));
      painter->setFont(config->Font(hk_item::kPriceFont).GetFont());
      painter->setPen(HKItemColour(labelColour));
      painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromUtf8(label));
      std::string shown = text;
      int colour = hk_item::kFlat;
      if (!shown.empty() && shown[0] == '+') {
        colour = hk_item::kRise;
        shown.erase(0, 1);
      } else if (!shown.empty() && shown[0] == '-') {
        colour = hk_item::kFall;
        shown.erase(0, 1);
      }
      painter->setPen(HKItemColour(colour));
      painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(shown));
    };
    half(priceBand, "买", hk_item::kBidBand, m_bidText);
    half(QRect(QPoint(divider + 2, priceBand.top()), QPoint(m_rect.right() - 2, priceBand.bottom())), "卖", hk_item::kAskBand,
         m_askText);
    // The levels: the header, then shares on the left and orders on the right of each cell.
    std::vector<std::pair<std::string, std::string>> texts;
    texts.emplace_back(" 股 数", "盘 数 ");
    for (int k = 0; k < 5; ++k) {
      std::string v, c;
      FormatLevelTexts(BidVolume(m_queue, k), BidCount(m_queue, k), v, c);
      texts.emplace_back(v, c);
    }
    texts.emplace_back(" 股 数", "盘 数 ");
    for (int k = 0; k < 5; ++k) {
      std::string v, c;
      FormatLevelTexts(AskVolume(m_queue, k), AskCount(m_queue, k), v, c);
      texts.emplace_back(v, c);
    }
    painter->setFont(TableFont());
    painter->setPen(HKItemColour(hk_item::kFixedText));
    for (std::size_t n = 0; n < texts.size(); ++n) {
      const int cell = n < 6 ? 4 + static_cast<int>(n) : 15 + static_cast<int>(n - 6);
      const QPoint at = CellFromIndex(cell);
      QRect rect;
      if (at.y() < 0 || at.y() >= FilledRows() || !GetCellRect(0, cell, rect)) break;
      painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(texts[n].first));
      painter->drawText(rect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(texts[n].second));
    }
  }
  QRect bar;
  if (GetCellRect(0, 10, bar)) {
    bar.setLeft(m_rect.left());
    bar.setRight(m_rect.right());
    const int split = m_rect.left() + static_cast<int>(m_rect.width() * BidRatio()) - 1;
    painter->fillRect(QRect(QPoint(m_rect.left(), bar.top()), QPoint(split, bar.bottom())), HKItemColour(hk_item::kBidBand));
    painter->fillRect(QRect(QPoint(split, bar.top()), QPoint(m_rect.right(), bar.bottom())), HKItemColour(hk_item::kAskBand));
  }
  painter->restore();
}

}  // namespace charts
