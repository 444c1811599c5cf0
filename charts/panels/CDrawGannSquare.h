#pragma once
// The Gann square ("江恩正方"): n × n cells (n odd, 7 to 25) numbered 1 to n², in a
// counter-clockwise spiral from the centre or column by column from the bottom-left corner. Cell
// k stands for the start price plus (support levels: minus) (k − 1) steps and shows that price,
// or its number when the prices do not fit or the user asks for numbers. The centre, its row and
// column, the diagonals through it and the selected cell are coloured; resting the mouse on a cell
// shows its number, price, angle and percentage.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "charts/panels/CDrawGannBase.h"
#include "charts/panels/GannParams.h"

namespace charts {

// The cell counts per side a square takes.
inline constexpr int kGannSquareMinCells = 7;
inline constexpr int kGannSquareMaxCells = 25;
inline constexpr int kGannSquareDefaultCells = 9;

struct GannSquareCell {
  std::int32_t number = 0;
  char priceText[24] = {};  // "%.3f" of the price, at most 23 characters
  float angle = 0;          // (number − 1) × 0.36 degrees
  float percentage = 0;     // against the start price (1 when that is 0)
  QRect rect;               // in the unpanned drawing
};

// A position of the grid: column x grows to the right, row y downwards.
struct GannGridPoint {
  int x = 0;
  int y = 0;
  bool operator==(const GannGridPoint&) const = default;
};

class CDrawGannSquare : public CDrawGannBase {
 public:
  CDrawGannSquare();
  ~CDrawGannSquare() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  int Layout() override;
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  int OnToolClick(std::uint32_t flags, int x, int y) override;
  int GetTipInfo(ChartTipInfo* tip, QPoint point) override;
  std::string GetTitleText() const override;
  int ShowSettings() override;
  int GetMenuId() const override { return kGannSquareMenu; }

  // --- Numbering ---
  GannGridPoint GannSquareStart() const;
  // The position after `at` and its number; false when the grid is full.
  bool GannSquareNext(GannGridPoint& at, int& number) const;
  // The first position holding the number; none outside 1 … n².
  std::optional<GannGridPoint> FindCell(int number) const;
  // The cell's rectangle in the unpanned drawing; none outside the grid.
  std::optional<QRect> GetCellRect(int x, int y) const;
  // Cell k with its price, texts and rectangle; none outside 1 … n² or not in the grid.
  std::unique_ptr<GannSquareCell> CreateCell(int number) const;
  std::optional<GannGridPoint> CellFromPoint(QPoint point) const;
  const GannSquareCell* CellAt(QPoint point) const;
  // The number at a grid position (0 outside the grid).
  int NumberAt(int x, int y) const;
  // The cell tip text.
  static std::string CellTip(const GannSquareCell& cell);

  // --- Parameters ---
  // A count outside 7 … 25 is taken to the nearer end, an even one to the next odd count.
  void SetCells(int count);
  int Columns() const { return m_columns; }
  void SetSupport(bool support) { m_support = support ? 1 : 0; }
  void SetNormalArrangement(bool normal) { m_normal = normal ? 1 : 0; }
  bool IsSupport() const { return m_support != 0; }
  bool IsNormalArrangement() const { return m_normal != 0; }
  int SelectedNumber() const { return m_selected; }
  const std::vector<std::unique_ptr<GannSquareCell>>& Cells() const { return m_cells; }
  // The fill colour of a grid position, first match winning.
  settings::ColorRef CellColour(int x, int y, int number) const;

  // The flags that every square shares: numbers instead of prices, and whether the prices fit
  // (set at each paint).
  static bool ShowNumbers();
  static void SetShowNumbers(bool show);
  static bool PricesFit();

 private:
  void FillGrid();

  std::int32_t m_columns = kGannSquareDefaultCells;
  std::int32_t m_rows = kGannSquareDefaultCells;
  std::uint8_t m_support = 0;
  std::uint8_t m_normal = 0;
  std::array<std::array<std::int32_t, kGannSquareMaxCells>, kGannSquareMaxCells> m_grid{};
  std::vector<std::unique_ptr<GannSquareCell>> m_cells;
  std::int32_t m_selected = -1;
};

}  // namespace charts
