#pragma once
// CPPTooltip: the rich tip of the main frame: a balloon with rounded corners, an anchor pointing at
// the mouse, a drop shadow and a gradient or textured background, showing a short marked-up text
// (see TooltipMarkup.h). It holds a list of tips (an area with its text); when the mouse rests in a
// tip's area for the show delay, that tip's balloon opens beside the pointer, on the side where it
// fits on the screen.

#include <QtCore/QPointer>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QRegion>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "controls/TooltipMarkup.h"
#include "platform/Window.h"

namespace settings {
struct RichTipRequest;
}  // namespace settings

namespace controls {

namespace tip_style {
inline constexpr std::uint32_t kAnchor = 0x01;
inline constexpr std::uint32_t kShadow = 0x02;
inline constexpr std::uint32_t kRounded = 0x04;
inline constexpr std::uint32_t kTextCentred = 0x08;
inline constexpr std::uint32_t kTextBottom = 0x10;
inline constexpr std::uint32_t kIconCentred = 0x20;
inline constexpr std::uint32_t kIconBottom = 0x40;
inline constexpr std::uint32_t kWithoutActiveWindow = 0x100;
inline constexpr std::uint32_t kDisabledChildren = 0x200;
}  // namespace tip_style

namespace tip_behaviour {
inline constexpr std::uint32_t kRestartInside = 0x01;
inline constexpr std::uint32_t kKeepInside = 0x04;
inline constexpr std::uint32_t kNoHideOverBalloon = 0x08;
inline constexpr std::uint32_t kNoHideTimer = 0x10;
inline constexpr std::uint32_t kForgetOnLeave = 0x20;
inline constexpr std::uint32_t kClientPoints = 0x40;
}  // namespace tip_behaviour

// One tip: an area (owner client coordinates, or screen coordinates without an owner; empty: all
// of it) and its text.
struct TipRecord {
  QPointer<QWidget> owner;
  std::uint32_t id = 0;
  QRect rect;
  QIcon icon;
  QString text;
  std::uint32_t overrideMask = 0;  // 0x01 style, 0x02 effect, 0x08 direction, 0x10 behaviour
  std::uint32_t style = 0;
  int direction = 3;
  int effect = 0;
  std::uint32_t behaviour = 0;
  std::uint8_t granularity = 2;
  std::array<ColorRef, 3> colours{};
};

class CPPTooltip : public platform::Window {
  Q_OBJECT
 public:
  static constexpr int kSizeCount = 11;
  enum SizeIndex {
    kCornerWidth, kCornerHeight, kMarginX, kMarginY, kShadowX, kShadowY,
    kAnchorWidth, kAnchorHeight, kAnchorDistance, kBorderWidth, kBorderHeight,
  };
  static constexpr platform::TimerId kShowTimer = 256;
  static constexpr platform::TimerId kHideTimer = 257;

  CPPTooltip();
  ~CPPTooltip() override;

  // Makes the balloon's window for `parent` (the window whose client coordinates the hit test
  // starts from) and starts watching the program's mouse and keys.
  virtual bool CreateTipWindow(QWidget* parent, bool balloon);

  void SetPaletteColor(int index, ColorRef colour);
  void SetDefaultPalette();
  ColorRef PaletteColor(int index) const;
  void SetSizeEntry(int index, int value);
  void SetSizeSet(bool balloon);
  int SizeEntry(int index) const { return m_sizes[static_cast<std::size_t>(index)]; }
  // Tip index -1 (or any index outside the list) sets the default.
  void ModifyStyleWord(std::uint32_t add, std::uint32_t remove, int tip = -1);
  void SetStyleWord(std::uint32_t styles, int tip = -1) { ModifyStyleWord(styles, 0xFFFFFFFF, tip); }
  void SetPlacementDirection(int direction, int tip = -1);
  void SetBackgroundEffect(int effect, int granularity, int tip = -1);
  void SetTrackingFlags(std::uint32_t behaviour) { m_behaviour = behaviour; }
  // Kind 3 the show delay, kind 2 the hide delay.
  void SetTimerDelay(int kind, int milliseconds);
  void SetTipFont(const QFont& font) { m_markup.SetDefaultFont(font); }

  // Adds a tip, or replaces the one of the same owner and area (or, without an owner, of the same id).
  void SetTip(QWidget* owner, const QString& text, const QIcon& icon, const std::optional<QRect>& rect,
              std::uint32_t id);
  void RemoveAllTips() { m_tips.clear(); }
  const std::vector<TipRecord>& Tips() const { return m_tips; }

  // The mouse and key watch; true never (the event goes on).
  void RelayMessage(QObject* receiver, QEvent* event);
  void HideTip();
  // The tip at a point of the parent's client area; -1 when none.
  int FindTipAt(QPoint point) const;
  int PendingTip() const { return m_pending; }
  int DisplayedTip() const { return m_displayed; }
  int LastDirection() const { return m_lastDirection; }

  // Shows the pending tip at once when the pointer still rests where it was last seen.
  void ShowPendingTip();
  // Opens the balloon of a tip at a display point (screen coordinates).
  bool ShowTipAt(int tip, QPoint displayPoint);

  // The balloon's parts for a tip of a given content size, in window coordinates.
  QSize WindowSizeFor(const TipRecord& tip, QSize content) const;
  QRegion ShapeRegion() const { return m_shape; }
  const TipRecord& CurrentTip() const { return m_current; }
  CTooltipMarkup& Markup() { return m_markup; }
  // Paints the balloon of the current tip into a painter (the window's picture).
  void PaintBalloon(QPainter& painter);
  // The background of an effect over a rectangle, as painted.
  void PaintBackground(QPainter& painter, const QRect& rect, const TipRecord& tip);

 protected:
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnTimer(platform::TimerId id) override;
  void OnDestroy() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TipRecord Completed(const TipRecord& tip) const;
  void Place(QPoint displayPoint, QSize size, int& direction, QRect& placed) const;
  void BuildShape(QSize size, int direction, QPoint anchorPoint);
  void RenderTexture(QSize size, int effect, int granularity);
  bool PointerOverBalloon(QPoint global) const;
  QPoint ToParent(QPoint global) const;

  std::vector<TipRecord> m_tips;
  QPointer<QWidget> m_parent;
  int m_lastDirection = 3;
  int m_pending = -1;
  int m_displayed = -1;
  std::array<int, kSizeCount> m_sizes{};
  std::uint32_t m_style = 0x27;
  int m_direction = 3;
  int m_effect = 0;
  std::uint8_t m_granularity = 2;
  std::uint32_t m_behaviour = 0x20;
  int m_hideDelay = 0;
  int m_showDelay = 500;
  QPoint m_lastMouse{-1, -1};
  QRegion m_shape;
  QRegion m_shadow;
  QRect m_body;
  QSize m_textSize;
  QSize m_iconSize;
  TipRecord m_current;
  QImage m_texture;
  CTooltipMarkup m_markup;
  bool m_watching = false;
  std::uint32_t m_randomState = 1;
};

// The main frame's answer to a rich-tip request: the body alone without a title, else a bold
// centred title over a full-width rule and the body. Always 0.
std::intptr_t HandleRichTipRequest(CPPTooltip* tooltip, const settings::RichTipRequest& request);
// The markup text of a request.
QString RichTipText(const std::string& title, const std::string& body);

}  // namespace controls
