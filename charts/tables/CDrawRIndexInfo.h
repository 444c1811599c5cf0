#pragma once
// The basic information of an index in two side-by-side groups of eleven rows: last, change,
// volume, amount, bid/ask ratio, advancers and decliners, the day's prices and amplitude.

#include <span>

#include "charts/tables/CDrawRTable.h"

namespace charts {

// The index now-data the table reads (the now-data of an index's real-time row).
inline constexpr std::size_t kIndexNowDataBytes = 80;

class CDrawRIndexInfo : public CDrawRTable {
 public:
  CDrawRIndexInfo();
  explicit CDrawRIndexInfo(const QRect& rect);

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  int SetupTable(views::CZQView* view);
  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  // Writes every value cell from the now-data (nothing for fewer than 80 bytes or without a main
  // host); a previous close below 1 takes the instrument's.
  void FillValues(std::span<const std::byte> nowData, std::int32_t previousClose);
};

}  // namespace charts
