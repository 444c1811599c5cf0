#pragma once
// CGridSpread: the price table of one instrument for the day ("分价表", F2 beside the intraday
// chart): one row per traded price, highest first, with the volume at the price, the number of
// trades, the average trade, the share of the day's volume and the volume split into trades on the
// ask side (外盘) and on the bid side (内盘), drawn as bars that grow outward from the border between
// the two columns on one common scale. Built from the day's tick list and kept up to date from live
// quotes and, for Hong Kong, per-stock tick lists. Forex instruments show nothing.
// User-interface thread only.

#include <QtCore/QRect>

#include "grids/reports/CGridTableDetailBase.h"
#include "grids/reports/DetailRecords.h"

namespace grids {

inline constexpr const char* kSpreadName = "[F2分价报表]";
inline constexpr int kFieldSpreadPrice = 11066;
inline constexpr int kFieldSpreadVolume = 11067;
inline constexpr int kFieldSpreadInner = 11068;
inline constexpr int kFieldSpreadShare = 11069;
inline constexpr int kFieldSpreadOuter = 11070;
inline constexpr int kFieldSpreadTrades = 11095;
inline constexpr int kFieldSpreadAverage = 11096;

// Where a bar cell draws its text and its bar.
struct BarCellGeometry {
  QRect text;
  Qt::Alignment align = Qt::AlignRight;
  QRect area;  // the bar's area
  QRect bar;   // empty: no bar
};
// The geometry of a bar cell of the field (11068 or 11070) for the value on the scale.
BarCellGeometry ComputeBarCell(int fieldId, const QRect& cell, double value, double top, double bottom);

class CGridSpread : public CGridTableDetailBase {
  Q_OBJECT

 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  explicit CGridSpread(QWidget* host = nullptr);
  ~CGridSpread() override;

  // The detail base's creation, then one column group, the own cell painting and columns stretched.
  int CreateSpread(const QRect& rect, QWidget* parent, int id);
  void SetColumnSet(std::string_view name) override;
  childframe::RequestBuffer MakeDataRequest(std::int8_t tag, int pageMode, childframe::StockItemList* stockList,
                                            childframe::RequestList* requests) override;
  void OnCommData(const CommEvent& event) override;
  std::string GetPrintTitle() const override { return {}; }
  bool CanDragColumn(int row, int col) const override;

  int RecordCount() const override { return static_cast<int>(m_levels.Levels().size()); }
  int FillRow(int row, int position, int unit, int decimals, std::int32_t reference) override;
  void SortRecords(int fieldId) override;
  double GetLevelValue(const detail::PriceLevel& level, int fieldId) const;

  // ---- What the answers do (also reached by the tests) ----
  void TakeTickAnswer(std::span<const std::byte> answer);
  void TakePerStockTicks(std::span<const detail::TickRecord> ticks);
  // A live quote record of the instrument; false when it added nothing.
  bool AddQuote(std::span<const std::byte> record);
  const detail::PriceLevels& Levels() const { return m_levels; }
  // The bar scale in hands; not valid without levels or when all extremes are 0.
  detail::BarScale HandScale() const;
  // The two bar columns share the width the other columns leave.
  void LayoutBarColumns();

 protected:
  int DrawCell(charts::CChartDC& dc, const PaintArgs& args) override;
  // The grid paints its data cells of bar columns here: the common-scale bar with its number.
  int DrawBarCell(charts::CChartDC& dc, const PaintArgs& args, const CGridItem& item, float barMax,
                  float barMin) override;
  void OnSize(int width, int height) override;

 private:
  bool DrawBarCellContent(charts::CChartDC& dc, const PaintArgs& args, int fieldId, const std::string& text);
  void ShowAfterChange(int inserted);

  detail::PriceLevels m_levels;
};

}  // namespace grids
