#pragma once
// ST_SplitterWnd: the two-pane splitter of the page views. One side can be hidden and brought
// back (a pane shown alone), the splitter of style 5 keeps the ratio between its panes when it is
// resized, panes may ask for minimum sizes or a fixed width, and the panes are known by pane ids
// as the page code addresses them: the pane at row r and column c has id 59648 + r * 16 + c.

#include <QtWidgets/QSplitter>
#include <array>
#include <cstdint>

#include "platform/Messages.h"

namespace controls {

inline constexpr int kFirstPaneId = 59648;
// The splitter style that keeps the ratio.
inline constexpr int kRatioSplitterStyle = 5;
// SetPaneMinSize flag: the size given is the side's minimum.
inline constexpr std::uint32_t kPaneMinSizeFlag = 0x2000;

// What a pane that is itself a split view tells its splitter. Split views implement it; other
// panes answer "not fixed".
class SplitPane {
 public:
  virtual ~SplitPane() = default;
  virtual bool IsWidthFixed() const { return false; }
  virtual bool IsHeightFixed() const { return false; }
  virtual void SetPaneMinSize(int size, std::uint32_t flags, bool apply) {}
  virtual void ResetPaneSizes() {}
};

class ST_SplitterWnd : public QSplitter {
  Q_OBJECT
 public:
  // columns = 1: the two panes lie side by side; otherwise one above the other.
  ST_SplitterWnd(int value, int columns, QWidget* parent = nullptr);

  // Adds the next pane (column 0, then 1 for side-by-side panes; rows otherwise).
  void AddPane(QWidget* pane);
  // The pane at a row and column, or null when out of range.
  QWidget* GetPaneAt(int row, int column) const;
  static int PaneId(const QWidget* pane);

  void SetSplitterStyle(int style) { m_style = style; }
  int SplitterStyle() const { return m_style; }
  void SetRatio(double ratio) { m_ratio = ratio; }
  double Ratio() const { return m_ratio; }

  void HideColumn(int index);
  void ShowColumn();
  void HideRow(int index);
  void ShowRow();
  void ToggleSide(int index);
  bool IsSideHidden(int index) const;
  void ShowOnlyPane(QWidget* pane);
  int ColumnCount() const { return m_columns ? m_count : 1; }
  int RowCount() const { return m_columns ? 1 : m_count; }

  // A side's minimum: with kPaneMinSizeFlag the size (below 1: the current minimum plus both
  // minimums), else 0; the pane hears the same. 0 when the pane is not one of this splitter's.
  int SetPaneMinSize(QWidget* pane, int& size, std::uint32_t flags, bool apply);
  void ResetPaneSizes();
  int MinSize(int side) const { return m_min[static_cast<std::size_t>(side)]; }

  // Lays the panes out: with keepSizes 0 a style-5 splitter shares the extent by its ratio and
  // the panes' minimums and fixed sizes.
  void RecalcLayoutEx(int keepSizes);
  // The ratio from the first side's size over the extent (0.5 when there is none).
  void UpdateSplitRatio();

  // "ORV Comm Data": the same message to every pane that is a window; 0.
  platform::LResult RelayCommData(platform::MessageId message, platform::WParam wParam, platform::LParam lParam);

 protected:
  virtual bool IsPaneWidthFixed(int row, int column) const;
  virtual bool IsPaneHeightFixed(int row, int column) const;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void HideSide(int index);
  void ShowSide();
  void Renumber();
  int Extent() const;

  bool m_columns;
  int m_count = 0;      // sides shown
  int m_style = 0;
  double m_ratio = 0.5;
  int m_hidden = -1;    // the hidden side, -1 for none
  std::array<int, 2> m_remembered{-1, -1};
  std::array<int, 2> m_min{10, 10};
  std::array<QWidget*, 2> m_panes{};  // in side order, hidden ones included
};

}  // namespace controls
