#pragma once
// CZQFloatWnd: the small floating window of the real-time commentary ("实时解盘") at the bottom
// right of the main window. The page frame creates it on the first pushed commentary packet
// (0x0A08) and hands it every later one; each item becomes a blue row with its time and text, and
// a row whose item has a longer version says "(点击查看更多)" and opens that version from the
// column's ".fav" list. CFloatInfoListBox is its owner-drawn list. User-interface thread only.

#include <QtWidgets/QListWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Window.h"

struct CommEvent;

namespace info {

namespace float_wnd {
inline constexpr std::uint16_t kCommentaryType = 0x0A08;
inline constexpr std::size_t kHeadBytes = 20;
inline constexpr std::size_t kItemTextOffset = 76;
inline constexpr int kWidth = 200;
inline constexpr int kHeight = 220;
inline constexpr int kOffsetLeft = 200;   // from the main window's bottom-right corner
inline constexpr int kOffsetUp = 250;
inline constexpr int kTitleHeight = 20;   // the strip with the buttons above the list
inline constexpr int kButtonWidth = 26;
inline constexpr int kButtonHeight = 20;
inline constexpr int kButtonGap = 6;
inline constexpr int kSettingsPage = 10161;
inline constexpr std::uint32_t kCommentaryCommand = 28512;
inline constexpr int kListId = 1001;
inline constexpr char kDefaultCaption[] = "实时解盘";
inline constexpr int kButtonBitmap = 313;  // the three title buttons, left to right
inline constexpr int kFadeFull = 255;
inline constexpr int kFadeHoldTicks = 21;
}  // namespace float_wnd

// One commentary item as a list row keeps it.
struct FloatInfoEntry {
  std::int32_t date = 0;
  std::int32_t time = 0;
  std::string firstLine;
  std::uint16_t more = 0;
  std::string body;
};

struct CommentaryPacket {
  std::uint16_t column = 0;
  std::int16_t count = 0;
  std::vector<FloatInfoEntry> items;  // the items whole within the packet, in order
};

// The column and items of a 0x0A08 packet; none for another type or a head cut short. Items are
// read as long as they lie whole within the packet, and never more than the count says.
std::optional<CommentaryPacket> ReadCommentaryPacket(std::span<const std::byte> packet);
// The row string of an item: first line (date and time) and body.
void FillCommentaryRow(FloatInfoEntry& entry, std::string_view headline, std::string_view text);

class CFloatInfoListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit CFloatInfoListBox(QWidget* parent = nullptr);
  ~CFloatInfoListBox() override;

  void AddEntry(FloatInfoEntry entry);
  const FloatInfoEntry* EntryAt(int row) const;
  int EntryCount() const { return static_cast<int>(m_entries.size()); }
  // The rectangle of a row in the list's viewport.
  QRect RowRect(int row) const { return visualItemRect(item(row)); }

  std::function<void(const FloatInfoEntry& entry)> onOpen;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  std::vector<std::unique_ptr<FloatInfoEntry>> m_entries;
};

class CZQFloatWnd : public platform::Window {
  Q_OBJECT
 public:
  // The owner slot is the creator's pointer to this window; it is cleared when the window goes.
  CZQFloatWnd(QWidget* parent, CZQFloatWnd** ownerSlot);
  ~CZQFloatWnd() override;

  // A pushed packet: 1 when taken or not a commentary packet, 0 when refused.
  int AddItems(std::span<const std::byte> packet);
  // Whether the column is shown ("UserData": "RealtimeInfoOpen" and the list "实时解盘");
  // override skips the first test.
  static bool IsColumnEnabled(std::uint16_t column, bool override);
  // Opens the longer version of an entry in the information-tree page; false when nothing opens.
  bool OpenItem(const FloatInfoEntry& entry);

  const std::string& Caption() const { return m_caption; }
  CFloatInfoListBox* List() const { return m_list; }
  // The three buttons of the title strip in client co-ordinates, right to left: close, settings,
  // commentary command.
  QRect ButtonRect(int index) const;
  // Places the window at the bottom right of the main window.
  void PlaceOnMainWindow();

  // Fade mode: the timer ticks every 200 ms and the window fades in, stays, and fades out while the
  // cursor is outside it; otherwise a 5-second timer that ends once the cursor has left.
  void SetFadeMode(int mode);
  int FadeMode() const { return m_fadeMode; }
  bool TimerRunning() const { return m_timer != -1; }
  // The fade value (0 to 255), shown as the window's opacity in fade mode.
  int FadeValue() const { return m_fade; }
  // One tick of the fade timer with the cursor inside the window or not.
  void FadeTick(bool cursorInside);

 protected:
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnSize(int width, int height) override;
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
  void OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnTimer(platform::TimerId id) override;
  void OnDestroy() override;
  void OnPostDestroy() override;

 private:
  CZQFloatWnd** m_ownerSlot = nullptr;
  CFloatInfoListBox* m_list = nullptr;
  std::string m_caption = float_wnd::kDefaultCaption;
  std::string m_column;  // the column's configured name; empty when it has none
  int m_timer = -1;
  int m_fadeMode = 0;
  int m_fade = 0;
  int m_fadeHeld = 0;  // ticks counted at full value
  std::optional<QPoint> m_dragFrom;
  void StartFloatTimer();
};

// The page frame's entry for a pushed commentary packet: creates the window when there is none,
// closes a window just created for a refused packet, else shows it on top without taking the
// focus. True when the packet was taken.
bool ShowCommentary(const CommEvent* event);
// The window while it exists.
CZQFloatWnd* GetCommentaryWindow();
// Installs ShowCommentary as the frame's answer to commentary packets.
void InstallCommentaryWindow();

}  // namespace info
