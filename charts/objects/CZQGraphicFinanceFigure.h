#pragma once
// One finance item of an instrument over its report dates: a row of equal cells, each with a
// three-dimensional column as high as the item's magnitude, the value above it and the report
// date below, under a title band naming the item and its display unit. The finance graphics page
// hands it the 160-byte finance records of the instrument and the item's unit.

#include <QtCore/QRect>
#include <QtGui/QFont>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "charts/draw/CZQDrawObj.h"
#include "settings/CColorItem.h"

namespace charts {

// The unit of a finance item: its base (1000 for 千元, 10000 for 万股, 1 for 元) and its name.
struct FinanceUnitRecord {
  std::int32_t base = 1;
  std::string name;
};

// One column of the figure.
struct FinanceBarItem {
  double value = 0.0;
  std::int32_t date = 0;
  std::int16_t depthY = 0;  // 0 or less: automatic
  std::int16_t depthX = 0;
  settings::ColorRef bar = 0x00C000;
  settings::ColorRef front = 0x00FF00;
  settings::ColorRef side = 0x00FF00;
  settings::ColorRef valueText = 0x00D400;
  const QFont* valueFont = nullptr;  // null: the figure's item font
  settings::ColorRef dateText = 0x808000;
  const QFont* dateFont = nullptr;
};

// "__" for 0; else |x| / divisor with five decimals below 1 and "%4.2f" from 1, "-" before a
// negative value.
std::string FormatScaledValue(double x, double divisor);

class CZQGraphicFinanceFigure : public CZQDrawObj {
 public:
  // A finance record: the report date, then 39 single-precision values.
  static constexpr std::size_t kRecordBytes = 160;
  static constexpr int kRecordValues = 39;

  CZQGraphicFinanceFigure();
  ~CZQGraphicFinanceFigure() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // The drawable object's rectangle, copied as the drawing rectangle.
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  // Drops the columns, then the private instrument.
  void FreeStockRecord() override;
  void OnDraw(CChartDC& dc, const QRect& rect) override;

  // The instrument named in the title band (not owned); a null record is ignored.
  void SetFinanceStock(const foundation::CStockRecord* record);
  void SetState(int state) { m_state = state; }
  // The record slot of the item: item number - 1.
  void SetColumn(int column) { m_column = column; }
  // Copies the unit and shows its name; nothing for null.
  void SetUnit(const FinanceUnitRecord* unit);
  // One column per record, in order, up to the first record shorter than 160 bytes; a column
  // outside the 39 values reads 0.
  void SetData(const std::vector<std::span<const std::byte>>& records);
  // The title; a non-empty one takes the chosen display unit in brackets.
  void SetTitle(const std::string& name);
  // Index -1: every column; -1 for front or side: the bar colour.
  void SetBarColors(int index, settings::ColorRef bar, settings::ColorRef front, settings::ColorRef side);

  // -2 outside the drawing rectangle; the index of the cell under the point; -1 for none.
  int HitTestCell(QPoint point) const;
  // The tip of the point: 0 with an empty text outside the figure, else 1.
  int GetTipText(std::string& out, QPoint point) const;

  // The divisor of the values and, for the thousand and ten-thousand bases, the unit text it
  // takes; no change without columns.
  double ChooseDisplayUnit();
  // The date and value labels of a column.
  bool GetItemTexts(int index, std::string& date, std::string& value);
  QRect GetItemRect(int index) const;

  const std::vector<FinanceBarItem>& Items() const { return m_items; }
  const std::string& Title() const { return m_title; }
  const std::string& UnitText() const { return m_unitText; }
  int TitleBandHeight() const { return m_bandHeight; }

 private:
  struct ItemLayout {
    QRect bar;
    QRect dateRow;
    QRect valueRow;
  };
  void DrawTitle(QPainter& painter, QRect& rect);
  void DrawItem(QPainter& painter, int index);
  ItemLayout LayoutItem(int index) const;
  // Draws the column into the bar area and moves its top to above the column.
  void DrawBar(QPainter& painter, int index, QRect& bar);
  void GetBarDepth(int index, int& dx, int& dy) const;
  void GetMagnitudeRange(double& max, double& min) const;
  const QFont& ValueFont(int index) const;
  const QFont& DateFont(int index) const;

  FinanceUnitRecord m_unit;
  QFont m_itemFont;
  QFont m_titleFont;
  QRect m_drawRect;
  settings::ColorRef m_background = 0x000000;
  settings::ColorRef m_frame = 0x000080;
  std::string m_title;
  settings::ColorRef m_titleColour = 0x00C081;
  settings::ColorRef m_bandColour = 0x000080;
  int m_bandHeight = 0;
  std::vector<FinanceBarItem> m_items;
  int m_column = -1;
  const foundation::CStockRecord* m_financeStock = nullptr;
  std::string m_unitText = "万";
  int m_state = 0;
};

}  // namespace charts
