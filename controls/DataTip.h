#pragma once
// CZQDataTip: the floating tip window of the program: a bold title line over a body of text, shown
// near the mouse after it rests (or at a fixed anchor), kept inside its placement window and the
// screen, hidden by a key, an outside click or three seconds away from it, and pinned with the
// button in its corner. One object serves the whole program (see dialogs/DialogTip.h).

#include <QtCore/QPointer>
#include <QtGui/QFont>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "controls/skin/DrawGuards.h"
#include "platform/Window.h"

class QPlainTextEdit;

namespace controls {

class COrvButton;

namespace tip_flag {
inline constexpr std::uint32_t kPinned = 0x00010000;
inline constexpr std::uint32_t kHelpTip = 0x00040000;
inline constexpr std::uint32_t kShowAtOnce = 0x01000000;
inline constexpr std::uint32_t kFixedAnchor = 0x02000000;
inline constexpr std::uint32_t kRight = 0x04000000;
inline constexpr std::uint32_t kLeft = 0x08000000;
inline constexpr std::uint32_t kCentreHorizontal = 0x10000000;
inline constexpr std::uint32_t kBelow = 0x20000000;
inline constexpr std::uint32_t kAbove = 0x40000000;
inline constexpr std::uint32_t kCentreVertical = 0x80000000;
}  // namespace tip_flag

// What a window sends with "Open DataTip" to show a tip at the cursor.
struct OpenDataTipRecord {
  std::int32_t reserved = 0;
  std::string title;
  std::string body;
};

// The registered message "Open DataTip".
platform::MessageId OpenDataTipMessage();

class CZQDataTip : public platform::Window {
  Q_OBJECT
 public:
  static constexpr std::uint32_t kPinButton = 4097;
  static constexpr std::uint32_t kCloseButton = 4098;
  static constexpr int kMinWidth = 130;
  static constexpr int kTitleHeight = 15;
  static constexpr int kShowDelayMs = 800;
  static constexpr int kFixedShowDelayMs = 250;
  static constexpr int kHideDelayMs = 3000;
  static constexpr int kMaxLines = 8;
  static constexpr QPoint kDefaultOffset{14, 14};

  CZQDataTip();
  ~CZQDataTip() override;

  // Builds the window's parts; `placement` bounds the tip (null: the screen).
  virtual bool Create(QWidget* placement, std::uint32_t flags);
  // Asks for a tip at a screen point (the cursor unless the anchor is fixed); the two layout numbers
  // are not used. `owner` bounds the offsets (null: the screen).
  void SetTip(int x, int y, const std::string& title, const std::string& body, int layout1, int layout2,
              QWidget* owner, std::uint32_t flags);
  void Show();
  void Hide();
  // Fonts and colours; a null argument keeps the one before. Colours apply to every tip.
  virtual void SetStyle(const QFont* bodyFont, const QFont* titleFont, const ColorRef* bodyBackground,
                        const ColorRef* bodyText, const ColorRef* titleBackground, const ColorRef* titleText);
  // Places the tip: (0, 0) means the anchor. Pinned tips only change size.
  virtual void MoveTip(QPoint point);
  virtual ColorRef GetBkColor() const;
  virtual ColorRef GetTextColor() const;
  virtual ColorRef GetTitleBkColor() const;
  virtual ColorRef GetTitleTextColor() const;
  // The pin (4097) or close (4098) button, made on first request; null for other ids.
  virtual COrvButton* GetButton(std::uint32_t id);
  virtual void DestroyButtons();
  virtual void OnButton(std::uint32_t id);

  std::uint32_t Flags() const { return m_flags; }
  bool IsPinned() const { return (m_flags & tip_flag::kPinned) != 0; }
  QPoint Anchor() const { return m_anchor; }
  QPoint Offset() const { return m_offset; }
  const std::string& Title() const { return m_title; }
  const std::string& Body() const { return m_body; }
  int TextWidth() const { return m_width; }
  int TextHeight() const { return m_height; }
  QSize WindowSize() const { return {m_width + 4, m_height + 2}; }
  int VisibleLines() const { return m_lines; }
  bool BodyScrolls() const;
  bool IsShowPending() const { return HasTimer(kShowTimer); }
  bool IsHidePending() const { return HasTimer(kHideTimer); }
  // The leave zone of the mouse watch, in screen coordinates.
  QRect LeaveZone() const;
  QPlainTextEdit* BodyEdit() const { return m_edit; }

  // The tip shown now, if any.
  static CZQDataTip* ShownTip();
  static void ResetSharedStyle();

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam,
                              platform::LParam lParam) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnTimer(platform::TimerId id) override;
  void OnSize(int width, int height) override;
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
  void OnDestroy() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class DataTipWatcher;
  static constexpr platform::TimerId kShowTimer = 1;
  static constexpr platform::TimerId kHideTimer = 2;

  void LayoutBody();
  QRect ScreenBounds() const;
  QRect PlacementBounds() const;
  void ApplyPinLook();
  void StartDrag(QPoint globalPoint);

  QPoint m_offset = kDefaultOffset;
  QPoint m_anchor{-1, -1};
  bool m_created = false;
  QPointer<QWidget> m_placement;
  std::string m_title;
  std::string m_body;
  int m_width = kMinWidth;
  int m_height = 0;
  int m_lines = 0;
  QFont m_titleFont;
  QFont m_bodyFont;
  QPlainTextEdit* m_edit = nullptr;
  std::uint32_t m_flags = 0;
  std::map<std::uint32_t, COrvButton*> m_buttons;
  int m_rightSlack = 0;
  int m_bottomSlack = 0;
  std::optional<QPoint> m_dragFrom;
};

}  // namespace controls
