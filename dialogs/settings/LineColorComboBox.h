#pragma once
// CLineColorComboBox: the drop-down list through which the settings windows pick a line width, a
// colour or a pen style by sight. Each entry shows a sample (a bar as high as the width, a swatch
// of the colour or a line in the style) and an optional label to its right. The box keeps its own
// copy of every entry's record; an entry's item data is that record's address.

#include <QtWidgets/QComboBox>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "settings/CColorItem.h"

namespace dialogs {

// One entry. `value` is a width in pixels (mode 0), a colour 0x00BBGGRR (mode 1, -1 for an
// automatic colour) or a pen style 0 solid .. 4 dash-dot-dot (mode 2); `data` is the caller's.
struct LineComboItem {
  std::int32_t value = 0;
  std::string text;  // label; at most 31 bytes once written as GBK
  std::uint32_t data = 0;
};

struct NamedLineColour {
  const char* label;
  settings::ColorRef colour;
};
// The sixteen line colours in the order the pages offer them.
extern const std::array<NamedLineColour, 16> kLineColours;
// The pen styles in the order the pages offer them: solid, dot, dash, dash-dot, dash-dot-dot.
inline constexpr std::array<int, 5> kPenStyleOrder = {0, 2, 1, 3, 4};
// The widest pen the width lists offer.
inline constexpr int kWidestOfferedPen = 7;
// The longest label of an entry in GBK bytes.
inline constexpr std::size_t kLineComboTextBytes = 31;
// The frame round the selected entry.
inline constexpr settings::ColorRef kSelectionFrameColour = settings::MakeColorRef(0, 125, 250);

class CLineColorComboBox : public QComboBox {
  Q_OBJECT
 public:
  enum Mode { kWidths = 0, kColours = 1, kPenStyles = 2 };

  explicit CLineColorComboBox(QWidget* parent = nullptr);
  ~CLineColorComboBox() override;

  // Set before the first entry is added.
  void SetMode(int mode) { m_mode = mode; }
  int Mode() const { return m_mode; }
  // Appends a copy of the record (no sorting); the new index.
  int AddItem(const LineComboItem& item);
  // Removes an entry and frees its record.
  void DeleteItem(int index);
  void ResetContent();
  // The standard entries, after the box is emptied and set to their mode: widths 1 to `widest`
  // without labels, the pen styles of kPenStyleOrder, the sixteen colours with their labels.
  void FillWidths(int widest);
  void FillPenStyles();
  void FillLineColours();
  // Selects the first entry whose value (data) equals the argument; none matching clears the
  // selection. The index, or -1.
  int SelectByValue(std::int32_t value);
  int SelectByData(std::uint32_t data);
  // The record of an entry, or null.
  const LineComboItem* ItemRecord(int index) const;
  // The record of the current selection, or null.
  const LineComboItem* SelectedRecord() const { return ItemRecord(currentIndex()); }

  // The height of every entry: the text height plus the font's leading.
  int ItemHeight() const;
  // Paints entry `index` into `rect`: the sample, the label and, when `selected`, the frame.
  void DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) const;
  // Orders two records by value (-1, 0, 1), as a sorted list compares them.
  static int CompareItems(const LineComboItem& a, const LineComboItem& b);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_mode = kWidths;
  std::vector<std::unique_ptr<LineComboItem>> m_records;
};

}  // namespace dialogs
