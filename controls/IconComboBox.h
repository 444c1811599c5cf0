#pragma once
// CIconComboBox: a combo box whose items show an optional icon and several columns of text
// separated by light grey lines, each item with its own text colour and an optional bold face.
// An item's record (colour, picture, column texts, bold, a value for the owner) is made on first
// use and goes with the item.

#include <QtGui/QIcon>
#include <QtWidgets/QComboBox>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "controls/skin/DrawGuards.h"

namespace controls {

struct IconComboItem {
  ColorRef textColour = 0;
  int image = -1;
  std::map<int, QString> columnTexts;  // columns 1 and up; column 0 is the item's own text
  bool bold = false;
  std::uint32_t value = 0;
};

class CIconComboBox : public QComboBox {
  Q_OBJECT
 public:
  static constexpr int kDefaultColumns = 100;
  static constexpr int kDefaultColumnWidth = 50;

  explicit CIconComboBox(QWidget* parent = nullptr);

  // The item's record, made when it has none; none for an index outside the items.
  std::optional<IconComboItem> GetItemRecord(int item);
  void SetItemRecord(int item, const IconComboItem& record);
  void SetColumnText(int item, int column, const QString& text);
  QString GetColumnText(int item, int column) const;
  // 0 for a negative column; the column count, unchanged, for a column at or beyond it.
  int SetColumnWidth(int column, int width);
  void SetColumnCount(int count);
  int ColumnCount() const { return static_cast<int>(m_columnWidths.size()); }
  void SetItemValue(int item, std::uint32_t value);
  std::uint32_t GetItemValue(int item) const;
  void SetImageList(const std::vector<QIcon>& images, QSize imageSize);
  void SetShowIcons(bool show) { m_showIcons = show; }

  // Paints an item into a rectangle of a painter (the list and the closed box use it).
  void DrawItem(QPainter& painter, const QRect& rect, int item, bool selected) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<IconComboItem> RecordOf(int item) const;

  std::vector<int> m_columnWidths;
  std::vector<QIcon> m_images;
  QSize m_imageSize;
  bool m_showIcons = true;
};

}  // namespace controls
