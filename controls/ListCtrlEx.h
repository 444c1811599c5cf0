#pragma once
// CListCtrlEx: the report list with hideable, movable and sortable columns, its own row painting
// and a flat cover over its vertical scroll bar; CListViewEx: the same list filling a view, without
// the cover. Both route the owner's requests, the header's signals and the pointer and key events
// to their CListCtrlImpl, which keeps the columns and the cells' texts.
//
// The owner reaches the engine's operations through Kit() (columns by logical index, cells, sort
// marks, tint, saved arrangement) and the cover through Cover().

#include <QtCore/QRect>
#include <memory>
#include <string>

#include "controls/ListCtrl.h"
#include "controls/ListCtrlImpl.h"
#include "controls/ListScrollCover.h"
#include "platform/RuntimeClass.h"

namespace controls {

// The code of the notice of a row's changed focus or selection that the event sink hears.
inline constexpr int kListItemChangedNotice = -101;

class CListCtrlEx : public CListCtrl, public platform::CObject {
  Q_OBJECT
 public:
  explicit CListCtrlEx(QWidget* parent = nullptr);
  ~CListCtrlEx() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  CListCtrlImpl& Kit() { return *m_kit; }
  const CListCtrlImpl& Kit() const { return *m_kit; }
  CListScrollCover& Cover() { return m_cover; }
  // Lays the cover over the vertical scroll bar once the list has a parent; false without one or
  // when the cover is there already.
  bool AttachScrollCover();

  // The usual requests, through the engine (columns by logical index).
  int InsertColumn(int column, const std::string& heading, int width, int format = lvcfmt::kLeft);
  bool DeleteColumn(int column) { return m_kit->DeleteColumn(column) != 0; }
  int GetColumnCount() const { return m_kit->GetColumnCount(); }
  int GetColumnWidth(int column) const { return m_kit->GetColumnWidth(column); }
  bool SetColumnWidth(int column, int width) { return m_kit->SetColumnWidth(column, width); }
  int InsertItem(int row, const std::string& text, int image = -1);
  bool SetItemText(int row, int column, const std::string& text);
  std::string GetItemText(int row, int column) const { return m_kit->GetItemText(row, column); }
  bool SetItemData(int row, std::intptr_t data);
  std::intptr_t GetItemData(int row) const;
  bool DeleteItem(int row) { return m_kit->DeleteItem(row); }
  void DeleteAllItems() { m_kit->DeleteAllItems(); }
  std::uint32_t SetExtendedStyle(std::uint32_t style) { return m_kit->SetExtendedStyle(0, style); }
  std::uint32_t GetExtendedStyle() const { return m_kit->GetExtendedStyle(); }
  void ModifyStyle(std::uint32_t remove, std::uint32_t add);
  void SetBackColour(const QColor& colour);
  void SetTextColour(const QColor& colour);

  // The row height of an owner-drawn list (from the font: twice a pixel size).
  int RowHeight() const { return m_rowHeight; }
  // Full repaints after a scroll by a line or a page.
  int FullScrollRepaints() const { return m_fullScrollRepaints; }

 Q_SIGNALS:
  // The user clicked a column's header (logical index), after the sort column changed.
  void columnClicked(int column);

 protected:
  // Whether this list repaints whole after line and page scrolls and follows its font's height.
  explicit CListCtrlEx(QWidget* parent, bool asView);

  void DrawItem(QPainter& painter, int row, const QRect& rect, std::uint32_t state) override;
  void OnItemStateChanged(int row, std::uint32_t oldState, std::uint32_t newState) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void Wire();
  void FollowFont();

  std::unique_ptr<CListCtrlImpl> m_kit;
  CListScrollCover m_cover;
  bool m_asView = false;
  int m_rowHeight = 0;
  int m_lastScrollAction = 0;
  int m_fullScrollRepaints = 0;
};

class CListViewEx : public CListCtrlEx {
  Q_OBJECT
 public:
  explicit CListViewEx(QWidget* parent = nullptr);
  ~CListViewEx() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;
};

}  // namespace controls
