#pragma once
// The quote panel of a security beside its chart: the five-level book with the bid/ask ratio, last
// price, change, volume, turnover and the day's open, high, low and average, in two side-by-side
// groups of rows. Variant 1 stocks, 2 bonds (interest and full price), 3 funds (net value), 4
// exchange-traded funds (the fund's own book beside its basket's, and the indicative value).

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "marketdata/DayRecord.h"

#include "charts/tables/CDrawRTable.h"

namespace charts {

// Bytes of the records the table reads.
inline constexpr std::size_t kQuoteExtensionBytes = 24;   // the real-time head from byte 8
inline constexpr std::size_t kStockNowDataBytes = 112;
inline constexpr std::size_t kEtfBookBytes = 152;
// 8 unread bytes, the code, the extension, the fund's now-data and its basket book.
inline constexpr std::size_t kFundBlockBytes = 8 + 8 + kQuoteExtensionBytes + kStockNowDataBytes + kEtfBookBytes;

class CDrawRStockQuote : public CDrawRTable {
 public:
  CDrawRStockQuote();
  CDrawRStockQuote(const QRect& rect, int variant);

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  bool IsVariant(int variant) const { return m_variant == variant; }
  int Variant() const { return m_variant; }

  virtual int SetupTable(views::CZQView* view);
  // The fund block of an exchange-traded fund; anything else (or a short block) is ignored.
  virtual void FillEtfValues(std::span<const std::byte> block, std::int32_t previousClose);
  // The now-data (112 bytes) and the extension (24 bytes); shorter records are ignored.
  virtual void FillStockValues(std::span<const std::byte> now, std::span<const std::byte> extension,
                               std::int32_t previousClose);
  void OnCommData(const CommEvent* event, views::CZQView* view) override;

  // A bar of a K-line replay shown as the day's quote: its open, high, low, close, volume and
  // amount against the close before it. Live answers leave the table alone until the replay ends,
  // which brings back what the table showed before it began.
  void ShowReplayBar(const marketdata::DayRecord& bar, std::int32_t previousClose, views::CZQView* view);
  void EndReplayBar(views::CZQView* view);
  bool ShowsReplayBar() const { return m_beforeReplay.has_value(); }

 private:
  std::string TurnoverText(std::uint32_t totalVolume, int lot) const;

  int m_variant = 1;
  // The texts of the rows before a replay bar was first shown; none outside a replay.
  std::optional<std::vector<std::string>> m_beforeReplay;
  bool m_historyBeforeReplay = false;
};

}  // namespace charts
