#pragma once
// COrvListCtrlBase: the report list that dialogs bind to their list controls. One list style,
// chosen by the owner with SetListStyle, decides the images, the extended styles and how clicks,
// keys and selection changes are reported to the parent window:
//   18, 19  check lists: the row image is the check box (0 not ticked, 1 ticked); in 19 only a click
//           on the box itself ticks;
//   8       selected rows can be dragged out of the list onto another window;
//   20      keys, characters and right clicks go to the parent's parent and the main window;
//   21, 22  full-row selection, images from the owner's own bitmap when it gives one;
//   1, 2, 4, 16, 17, 23  only the reports differ.
// Reports go with platform::SendMessage: kMsgListNotify (wParam and lParam by style and event) and
// the registered "Compile Drag Data" message (check changes, double clicks in check lists, drags).

#include <QtCore/QPoint>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/ListCtrl.h"
#include "platform/Messages.h"
#include "settings/ObjectPair.h"

namespace controls {

inline constexpr platform::MessageId kMsgListNotify = platform::kMsgUser + 10;  // 1034
inline constexpr char kCompileDragDataMessage[] = "Compile Drag Data";
// Messages the list forwards in the desktop's numbering.
inline constexpr platform::MessageId kMsgKeyDown = 0x0100;
inline constexpr platform::MessageId kMsgChar = 0x0102;
inline constexpr platform::MessageId kMsgLButtonDblClk = 0x0203;
inline constexpr platform::MessageId kMsgRButtonUp = 0x0205;
// wParam of the list notice for a click (every style, every click).
inline constexpr platform::WParam kListClicked = 24;

inline constexpr int kBitmapCheckBoxes = 28604;
inline constexpr int kBitmapSmallIcons = 28601;
inline constexpr int kCursorNoDrop = 28547;
inline constexpr int kCursorDropCopy = 28548;

// The row a check-list report names (lParam of "Compile Drag Data"): valid during the call.
struct ListRowRecord {
  int row = -1;
  int image = 0;
  std::intptr_t itemData = 0;
};

class COrvListCtrlBase : public CListCtrl {
  Q_OBJECT
 public:
  explicit COrvListCtrlBase(QWidget* parent = nullptr);
  ~COrvListCtrlBase() override;

  // Stores the style and, once the list has its window (created or bound in a dialog), sets its
  // images and extended styles. Owners call it in their dialog initialisation, after binding.
  void SetListStyle(int style);
  int ListStyle() const { return m_style; }
  void SetDragEnabled(bool enabled) { m_dragEnabled = enabled; }
  // The owner's own image strip for styles 21 and 22; set before SetListStyle.
  void SetCustomBitmap(int bitmapId) { m_customBitmap = bitmapId; }

  // Appends a pair (first-column text, item value) for every ticked row; the new element count.
  int GetCheckedItems(std::vector<settings::ObjectPair>& pairs) const;

  // Records whose life is the list's: released when the list goes.
  void OwnRecord(std::shared_ptr<void> record) { m_records.push_back(std::move(record)); }
  std::size_t OwnedRecordCount() const { return m_records.size(); }

  // Whether a drag of rows is under way, and where the cursor is in screen coordinates.
  bool IsTrackingDrag() const { return m_tracking; }

  // Where keys and characters of a style-21 list go: the main frame's active page. The quote
  // lists that use style 21 come with the report pages, whose start-up installs it; until then
  // nothing is sent.
  using ActiveFrameLookup = std::function<platform::WindowHandle()>;
  static void InstallActiveFrameLookup(ActiveFrameLookup lookup);

 protected:
  // Starts a drag of the selected rows; a non-zero result makes the gesture a double click on the
  // row instead. The base starts the drag and returns 0.
  virtual int TrackDrag(Qt::KeyboardModifiers flags, QPoint point);
  void DrawItem(QPainter& painter, int row, const QRect& rect, std::uint32_t state) override;
  void OnItemStateChanged(int row, std::uint32_t oldState, std::uint32_t newState) override;
  int OnCreate() override;

  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The window `levels` up (1 the parent, 2 its parent) as a message target; 0 without one.
  platform::WindowHandle Ancestor(int levels) const;
  platform::LResult Notify(int levels, platform::WParam wParam, platform::LParam lParam) const;
  void ReportRow(platform::WParam wParam, int row) const;
  // Ticks or clears a row of a check list and reports it.
  void ToggleCheck(int row);
  void SetCheck(int row, int image);
  void OnLButtonDblClk();
  void EndDrag(bool drop);
  void UpdateDragCursor(QPoint screenPoint);

  int m_style = 0;
  bool m_dragEnabled = true;
  int m_customBitmap = 0;
  std::vector<std::shared_ptr<void>> m_records;
  bool m_tracking = false;
  bool m_moved = false;
  QPoint m_dragStart;
};

}  // namespace controls
