#pragma once
// The one-line title at the top of an instrument's right-hand panel: the code and the name, with
// four small click areas at its right end in the cost-distribution panel mode.

#include <functional>

#include "charts/tables/CDrawRTable.h"

namespace charts {

// The panel mode whose title carries the four click areas.
inline constexpr std::uint32_t kCostDistributionMode = 40008;
// The command the click areas send, and their codes from the right edge leftwards.
inline constexpr int kTitleAreaCommand = 29858;
inline constexpr int kTitleAreaCodes[4] = {27, 59, 58, 57};

// The main host's command operation that the click areas reach. The program installs none: the
// press is taken and nothing is done.
using TitleCommandHook = std::function<void(int command, int code)>;
void InstallTitleCommand(TitleCommandHook hook);

class CDrawRStockTitle : public CDrawRTable {
 public:
  CDrawRStockTitle();
  explicit CDrawRStockTitle(const QRect& rect);

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  int SetupTable(views::CZQView* view);
  void SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) override;
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // `flags` carries the owner's panel mode: 1 when a click area took the press.
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  // Answers taken so far (each redraws the table).
  int TakenCount() const { return m_taken; }

 private:
  int m_taken = 0;
};

}  // namespace charts
