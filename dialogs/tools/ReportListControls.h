#pragma once
// Three small controls of the option report and the download dialog:
// - CRuxHeaderCtrl: a flat column header that paints every item itself: face-coloured, captions
//   centred in blue, an optional image at the left and a bitmap at the right, two lines along its
//   bottom, and while locked (the default) no dividers and no column resizing. It can be created
//   by its class name.
// - CHeaderReportListCtrl: a report list with that header, a style record (enabled, image, text
//   and background colours, bold) for every cell, cells painted by the list, a dotted line under
//   every second row, "请选择显示记录." while it holds no rows, and a notice (code 1025) to its
//   owner after a sideways scroll.
// - COptionMarketTree: a tree with check boxes where checking or clearing a node does the same to
//   all nodes below it.
// User-interface thread only.

#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/ListCtrl.h"
#include "platform/Messages.h"
#include "platform/RuntimeClass.h"

namespace dialogs {

// The owner notice of a control: the control's window, its id and the code.
inline constexpr platform::MessageId kMsgNotify = 0x004E;
struct NotifyHeader {
  const QWidget* from = nullptr;
  int id = 0;
  std::uint32_t code = 0;
};
// The report list's code after a sideways scroll.
inline constexpr std::uint32_t kNotifyScrolledSideways = 1025;
inline constexpr char kNoRecordsText[] = "请选择显示记录.";

// The system colours the controls take.
struct SystemColours {
  QColor face, highlight, shadow, text, grayText, selection, selectionText, window, windowText;
  static SystemColours Current();
};

class CRuxHeaderCtrl : public QHeaderView, public platform::CObject {
  Q_OBJECT
 public:
  explicit CRuxHeaderCtrl(QWidget* parent = nullptr);

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;
  // Enters the class under its name (once).
  static void Register();

  bool Locked() const { return m_locked != 0; }
  void SetLocked(bool locked);
  bool DoubleBuffer() const { return m_doubleBuffer != 0; }
  void SetDoubleBuffer(bool on) { m_doubleBuffer = on ? 1 : 0; }
  bool StaticBorder() const { return m_staticBorder != 0; }
  void SetStaticBorder(bool on) { m_staticBorder = on ? 1 : 0; }
  int Spacing() const { return m_spacing; }

  // The header's images; the size of image 0 is kept.
  void SetImageList(std::vector<QPixmap> images);
  QSize ImageSize() const { return m_imageSize; }
  // An item's image (0: none) and bitmap (a null picture: none); an owner-drawn item.
  void SetItemImage(int section, int image);
  void SetItemBitmap(int section, QPixmap bitmap);
  void SetItemOwnerDraw(int section, bool ownerDraw);

  // What the last painting of an item placed (header coordinates), for the item's checks.
  struct ItemPlacement {
    QRect image;   // empty: no image drawn
    QRect bitmap;  // empty: no bitmap drawn
    QRect text;    // the text's area
  };
  ItemPlacement LastPlacement(int section) const;
  // Whether dividers are drawn between items (only while unlocked).
  bool DrawsDividers() const { return m_locked == 0; }

 protected:
  // Draws an item that is not owner-drawn into its rectangle (less the spacing at the left and 3
  // pixels at the bottom).
  virtual void DrawHeaderItem(QPainter& painter, const QRect& rect, int section);
  // Owner-drawn items; nothing here.
  virtual void DrawItem(QPainter& painter, const QRect& rect, int section);

  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  QSize sizeHint() const override;

 private:
  struct Extra {
    int image = 0;
    QPixmap bitmap;
    bool ownerDraw = false;
    ItemPlacement placement;
  };
  Extra& ExtraOf(int section);
  void PaintAll(QPainter& painter, const QRect& clip);

  int m_locked = 1;
  int m_doubleBuffer = 0;
  int m_spacing = 2;
  QSize m_imageSize;
  int m_staticBorder = 0;
  SystemColours m_colours;
  std::vector<QPixmap> m_images;
  std::vector<Extra> m_extras;
};

// The style of one cell.
struct ReportCellStyle {
  int enabled = 1;  // of the first cell: 0 paints the row in the grey text colour
  int image = -1;   // in the list's small images; -1 none
  QColor text;
  QColor background;
  int bold = 0;
};

class CHeaderReportListCtrl : public controls::CListCtrl {
  Q_OBJECT
 public:
  explicit CHeaderReportListCtrl(QWidget* parent = nullptr);
  ~CHeaderReportListCtrl() override;

  CRuxHeaderCtrl* Header() const { return m_header; }
  // The row at `row` with one default style record per column; its index, or -1.
  int InsertItem(int row, const std::string& text);
  // 0 unless the cell exists; the cell is repainted at once.
  int SetItemText(int row, int column, const std::string& text);
  // The value with `decimals` digits after the point.
  int SetItemFloat(int row, int column, float value, int decimals);
  void DeleteAllItems();
  // A cell's rectangle (viewport coordinates); column 0 ends where column 1 begins. 0 for a cell
  // that does not exist.
  int GetCellRect(int row, int column, int area, QRect& rect) const;
  // Column -1: the whole row.
  void InvalidateCell(int row, int column);
  int GetColumnCount() const;
  // The style records of a row (null for a row without them) and of a cell (null beyond them).
  std::vector<ReportCellStyle>* RowStyles(int row) const;
  ReportCellStyle* CellStyle(int row, int column) const;
  const SystemColours& Colours() const { return m_colours; }

  // Rows under which the dotted line runs.
  static bool HasDottedLine(int row) { return row % 2 == 1; }
  static QColor DottedLineColour() { return QColor(10, 0, 255); }

 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void PaintCell(QPainter& painter, int row, int column, const QRect& cell) const;
  void FreeStyles();

  CRuxHeaderCtrl* m_header = nullptr;
  bool m_headerSubclassed = false;
  SystemColours m_colours;
  std::vector<std::unique_ptr<std::vector<ReportCellStyle>>> m_styles;
};

class COptionMarketTree : public QTreeWidget {
  Q_OBJECT
 public:
  explicit COptionMarketTree(QWidget* parent = nullptr);

  // Sets the item's check box; with `descendants`, every node below it too.
  void SetCheckTree(QTreeWidgetItem* item, bool check, bool descendants);
  static bool IsChecked(const QTreeWidgetItem* item) { return item != nullptr && item->checkState(0) == Qt::Checked; }
  // The check box of an item (viewport coordinates); empty when the item is not shown.
  QRect CheckBoxRect(QTreeWidgetItem* item) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool m_lastPressOnBox = false;
};

}  // namespace dialogs
