#include "charts/panels/CDrawRStockBSTen.h"

#include <algorithm>

#include "charts/panels/PanelQuoteAnswers.h"
#include "charts/tables/TableTexts.h"
#include "charts/trend/MinuteDay.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {

constexpr int kTenCaption = 5;
constexpr int kTenFont = 2003;
const char* const kTenNumerals[10] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

}  // namespace

CDrawRStockBSTen::CDrawRStockBSTen(const QRect& rect, int mode) : CDrawRStockRouted(rect), m_mode(mode) {}

int CDrawRStockBSTen::BuildLayout(views::CZQView* view) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return 0;
  const settings::CColorItem* caption = &config->Color(kTenCaption);
  const bool lines = config->TestModeBits(4) == 0;
  const TableLinePen pen{kInsideFramePenStyle, 1, 1, &config->Color(17), &config->Color(18)};
  std::vector<TableLineDesc> rows;
  for (int k = 9; k >= 0; --k) rows.emplace_back(0x4A00, std::string("卖") + kTenNumerals[k], line_align::kRight, caption);
  for (int k = 0; k < 10; ++k) rows.emplace_back(0x4A00, std::string("买") + kTenNumerals[k], line_align::kRight, caption);
  if (lines) {
    rows[9].pen = pen;
    rows[19].pen = pen;
  }
  TableLineDesc price(0x8800, "价格", line_align::kCentre, caption);
  const TableLineDesc volume(0x8A00, "涨跌", line_align::kCentre, caption);
  SetFilledRows(20);
  return InitTable(0, 2, 20, 1, &config->Font(kTenFont), kInsideFramePenStyle, 1, 1, &config->Color(17),
                   &config->Color(18), {price, volume}, rows, view);
}

childframe::RequestBuffer CDrawRStockBSTen::OneRequest(std::uint16_t type, std::int8_t tag) const {
  const foundation::CStockRecord* own = GetStockRecord();
  return own != nullptr ? BuildMinuteRequest(type, tag, RequestKey(), own->Code()) : childframe::RequestBuffer{};
}

childframe::RequestBuffer CDrawRStockBSTen::BuildRequest(const foundation::CStockRecord*, std::int8_t tag, int,
                                                         childframe::StockItemList&) {
  return OneRequest(kLevel2CodeListRequest, tag);
}

childframe::RequestBuffer CDrawRStockBSTen::Level2Request(std::int8_t tag) const {
  return OneRequest(kLevel2QuoteRequest, tag);
}

void CDrawRStockBSTen::PutLevel(int level, std::span<const std::byte> source, std::size_t bidAt, std::size_t askAt,
                                std::int32_t reference) {
  using namespace table_text;
  const std::int32_t u = PriceUnit();
  const std::int16_t d = PriceDecimals();
  // Asks count down to row 9 (level 1), bids up from row 10.
  const int askRow = 10 - level;
  const int bidRow = 9 + level;
  SetCellText(0, askRow, Signed(I32At(source, askAt), reference, u, d));
  SetCellText(1, askRow, SignedDouble(I32At(source, askAt + 4), 0, m_divisor, 0));
  SetCellText(0, bidRow, Signed(I32At(source, bidAt), reference, u, d));
  SetCellText(1, bidRow, SignedDouble(I32At(source, bidAt + 4), 0, m_divisor, 0));
}

void CDrawRStockBSTen::FillLevels(std::span<const std::byte> now, std::int32_t reference) {
  using namespace table_text;
  if (now.size() < 112 || GetStockRecord() == nullptr || settings::GetMainHost() == nullptr) return;
  const foundation::StockCode code = GetStockRecord()->Code();
  const std::int32_t r = PreviousCloseOr(reference);
  const int divisor = marketdata::GetVolumeUnit(&code, static_cast<std::uint16_t>(I16At(now, 104)));
  m_divisor = divisor > 0 ? divisor : 100;
  for (int level = 1; level <= 5; ++level) {
    PutLevel(level, now, static_cast<std::size_t>(24 + 8 * (level - 1)), static_cast<std::size_t>(64 + 8 * (level - 1)), r);
  }
}

void CDrawRStockBSTen::FillDeepLevels(std::span<const std::byte> answer) {
  using namespace table_text;
  if (GetStockRecord() == nullptr || settings::GetMainHost() == nullptr || answer.size() < 20) return;
  const foundation::StockCode own = GetStockRecord()->Code();
  const std::int32_t p = GetStockRecord()->PreviousClose();
  for (const auto record : Level2RecordsOf(answer, own)) {
    // The deep levels count in the same hands as levels 1 to 5.
    for (int level = 6; level <= 10; ++level) {
      PutLevel(level, record, static_cast<std::size_t>(8 + 8 * (level - 6)), static_cast<std::size_t>(48 + 8 * (level - 6)), p);
    }
  }
}

}  // namespace charts
