#pragma once
// CWobCoolOutBarCtrl: folder headers stacked one above the other; the area between them belongs to
// the selected folder and shows the child window the folder hosts, or its items as icons with
// labels. Clicking another header selects it; the bar can be maximised so that only the selected
// folder's header remains. The owner hears of selections with message 1025: wParam 1 an item was
// clicked (lParam its index), 5 the selected folder changed (lParam the new index), 2 and 3 asks to
// accept an edited item label or folder name.

#include <QtCore/QPointer>
#include <QtGui/QPixmap>
#include <memory>
#include <string>
#include <vector>

#include "platform/Window.h"

namespace controls {

inline constexpr platform::MessageId kOutBarNotify = platform::kMsgUser + 1;  // 1025
namespace outbar_notify {
inline constexpr int kItemClicked = 1;
inline constexpr int kItemLabelEdited = 2;
inline constexpr int kFolderNameEdited = 3;
inline constexpr int kFolderChanged = 5;
}  // namespace outbar_notify

namespace outbar_flag {
inline constexpr std::uint32_t kSmallIcons = 0x001;
inline constexpr std::uint32_t kAnimate = 0x080;
inline constexpr std::uint32_t kFrameSelected = 0x100;
}  // namespace outbar_flag

// Menu commands of the header's context menu.
inline constexpr std::uint32_t kOutBarOpen = 65296;
inline constexpr std::uint32_t kOutBarMaximize = 65297;

// What the hit test finds.
enum class OutBarHit { None = -1, Header = 0, Item = 1, UpArrow = 2, DownArrow = 3, Glyph = 4 };

// The record of an edited label sent with kItemLabelEdited and kFolderNameEdited.
struct OutBarEditRecord {
  std::int32_t index = 0;
  const char* text = nullptr;
};

struct OutBarItem {
  int image = -1;
  std::string label;
};

class CWobCoolOutBarCtrl : public platform::Window {
  Q_OBJECT
 public:
  static constexpr int kHeaderHeight = 22;
  static constexpr platform::TimerId kHoverTimer = 1;
  static constexpr platform::TimerId kArrowTimer = 2;

  explicit CWobCoolOutBarCtrl(QWidget* parent = nullptr);
  ~CWobCoolOutBarCtrl() override;

  // Stores the flags and places the bar.
  bool Create(const QRect& rect, QWidget* parent, int id, std::uint32_t flags);
  int AddFolder(const std::string& name, std::uint32_t data);
  // A folder that hosts a child window; the window is moved into the bar when newParent is given.
  int AddFolderBar(const std::string& name, QWidget* child, std::uint32_t data, QWidget* newParent);
  int AddItem(int folder, const std::string& label, int image);
  // kind 1 small images, 2 large ones; returns the list before (empty for other kinds).
  std::vector<QPixmap> SetImageList(std::vector<QPixmap> images, int kind);
  void SetSmallIconView(bool on);
  bool IsSmallIconView() const { return (m_dwFlags & outbar_flag::kSmallIcons) != 0; }

  void SetSelFolder(int index);
  int GetSelFolder() const { return m_iSelFolder; }
  void ToggleMaximize(int index);
  bool IsMaximized() const { return !m_bAllHeaders; }
  QWidget* GetFolderChild(int index = -1) const;
  std::uint32_t GetFolderData(int index = -1) const;
  int GetFolderCount() const { return static_cast<int>(m_folders.size()); }
  int GetItemCount(int folder) const;
  std::string FolderName(int index) const;
  int FirstVisibleItem() const { return m_iFirstItem; }
  bool UpArrowShown() const { return m_bUpArrow; }
  bool DownArrowShown() const { return m_bDownArrow; }

  // Geometry: the folder's area and the header of a folder, in client coordinates.
  QRect InsideRect() const;
  QRect HeaderRect(int index) const;
  QRect ItemRect(int item) const;
  OutBarHit HitTest(QPoint point, int* index) const;

  void SetBackColor(QColor colour) { m_crBackGroundColor = colour; }

 protected:
  virtual void DrawItemIcon(QPainter& painter, int dx, int dy, int item);
  virtual void DrawFolder(QPainter& painter, int index, QRect rect, bool pressed);

  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
  void OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnTimer(platform::TimerId id) override;
  void OnSize(int width, int height) override;
  bool OnCommand(std::uint32_t id) override;

 private:
  struct OutBarFolder {
    std::string name;
    std::uint32_t data = 0;
    std::vector<std::unique_ptr<OutBarItem>> items;
    QPointer<QWidget> child;
  };
  platform::LResult NotifyOwner(int code, platform::LParam lParam);
  const std::vector<QPixmap>& Images() const;
  QSize IconSize() const;
  int LastVisibleItem() const;
  void ScrollStep(bool down);
  void PlaceChild();
  void ShowContextMenu(QPoint point);

  QColor m_crBackGroundColor{0, 0, 0};
  QColor m_crHeaderLine{0, 0, 0};
  bool m_bAllHeaders = true;
  std::uint32_t m_dwFlags = 0x1FC;
  std::vector<std::unique_ptr<OutBarFolder>> m_folders;
  int m_iSelFolder = 0;
  int m_iFirstItem = 0;
  int m_iSelItem = -1;
  int m_iHotFolder = -1;
  int m_iHotItem = -1;
  int m_iMenuFolder = 0;
  bool m_bUpArrow = false;
  bool m_bDownArrow = false;
  // The press being tracked: what was pressed and where.
  OutBarHit m_pressed = OutBarHit::None;
  int m_pressedIndex = -1;
  bool m_pressedInside = false;
  std::vector<QPixmap> m_smallImages;
  std::vector<QPixmap> m_largeImages;
};

}  // namespace controls
