#pragma once
// The ten-level order book of a domestic stock in the right-hand panel (panel kind 18): ten ask
// levels above ten bid levels with price and volume. Levels 1-5 come from the ordinary real-time
// answers, levels 6-10 from the Level-2 records the table asks for itself.

#include "charts/panels/CDrawRStockRouted.h"

namespace charts {

inline constexpr std::uint16_t kLevel2QuoteRequest = 0x020A;
inline constexpr std::uint16_t kLevel2CodeListRequest = 0x0A0B;
inline constexpr std::size_t kLevel2RecordBytes = 116;

class CDrawRStockBSTen : public CDrawRStockRouted {
 public:
  CDrawRStockBSTen(const QRect& rect, int mode);

  // Two value columns (price, volume) over twenty rows.
  int BuildLayout(views::CZQView* view);
  // The main request 0x0A0B; `Level2Request` gives the 0x020A that goes beside it.
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList& items) override;
  childframe::RequestBuffer Level2Request(std::int8_t tag) const;
  // The mode the creating cut gave (0); nothing depends on it.
  int Mode() const { return m_mode; }

  // Levels 1-5 from the 112-byte now-data; `reference` 0 for the previous close.
  void FillLevels(std::span<const std::byte> now, std::int32_t reference);
  // Levels 6-10 from the records of a Level-2 answer of the table's own instrument.
  void FillDeepLevels(std::span<const std::byte> answer);

 protected:
  void TakeQuote(std::span<const std::byte> now, std::span<const std::byte>, std::int32_t reference) override {
    FillLevels(now, reference);
  }
  void TakeLevel2(std::span<const std::byte> answer) override { FillDeepLevels(answer); }

 private:
  childframe::RequestBuffer OneRequest(std::uint16_t type, std::int8_t tag) const;
  // The price and volume cells of one level on both sides, the prices against the reference.
  void PutLevel(int level, std::span<const std::byte> source, std::size_t bidAt, std::size_t askAt,
                std::int32_t reference);
  // The volume divisor of the instrument's levels (the now-data's field, else the market's).
  int m_divisor = 100;
  int m_mode = 0;
};

}  // namespace charts
