#pragma once
// The drop-down colour palette: 48 fixed colours in 6 rows of 8 and, below them, the entries
// "更多颜色..." (the owner opens its full colour dialog) and, when the owner asks, "设置线条风格..."
// (the owner opens its line-style dialog). The palette changes nothing itself: it posts what the
// user did to its owner (kMsgPaletteColorChosen and the others below, wParam the colour).
//
// CFOColorCellObj is one cell; CFODropColorPaletteControl the palette's layout, painting, mouse and
// keys without a window of its own; CFODropColorPaletteWnd the window that hosts it and re-posts its
// notices to the owner; CFODropColorPopupWnd the drop-down form beside an anchor rectangle.
//
// Every opening reports exactly one outcome: a colour chosen (a cell, Enter, or the palette closed
// by a click elsewhere, which keeps the current colour), a cancel (Esc) or one of the two entries.

#include <array>
#include <memory>

#include "controls/skin/DrawGuards.h"
#include "platform/Window.h"

namespace controls {

inline constexpr platform::MessageId kMsgPaletteColorChosen = 1244;
inline constexpr platform::MessageId kMsgPaletteCancelled = 1245;
inline constexpr platform::MessageId kMsgPaletteMoreColors = 1246;
inline constexpr platform::MessageId kMsgPaletteLineStyle = 1248;

// Popup style bit: drop below the anchor (else beside it).
inline constexpr std::uint32_t kPaletteDropBelow = 0x1;

class CFODropColorPaletteWnd;

class CFOColorCellObj {
 public:
  void SetRect(const QRect& rect) { m_rect = rect; }
  const QRect& GetBoundRect() const { return m_rect; }
  void SetColor(ColorRef colour) { m_colour = colour; }
  ColorRef GetColor() const { return m_colour; }
  // Inside the rectangle (its right and bottom edges are outside).
  bool HitTest(QPoint point) const { return m_rect.contains(point); }
  void Draw(QPainter& painter) const;
  void DrawSelection(QPainter& painter) const;

 private:
  QRect m_rect;
  ColorRef m_colour = Rgb(255, 255, 255);
  int m_inset = 1;
};

class CFODropColorPaletteControl {
 public:
  static constexpr int kRows = 6;
  static constexpr int kColumns = 8;
  static constexpr int kCells = kRows * kColumns;
  // The fixed colours, column by column (the six of the first column first).
  static const std::array<ColorRef, kCells>& ColourTable();

  CFODropColorPaletteControl();

  void Init(CFODropColorPaletteWnd* host, ColorRef colour, const QRect& client, bool popup);
  void Relayout(const QRect& client);
  void Draw(QPainter& painter);

  void SelectColor(ColorRef colour);
  ColorRef CurrentColor() const { return m_current; }
  void SetLineStyleEnabled(bool enabled, bool redraw);
  bool IsLineStyleEnabled() const { return m_lineStyle; }

  void OnMouseMove(QPoint point);
  void OnLButtonUp(QPoint point);
  // A key by its key code (platform::vk); `shift` tells whether Shift is held.
  void OnKeyDown(int virtualKey, bool shift);
  void OnColorChosen(ColorRef colour);
  void OnCancel(ColorRef colour);

  const CFOColorCellObj& Cell(int index) const { return m_cells[static_cast<std::size_t>(index)]; }
  const QRect& GridRect() const { return m_grid; }
  const QRect& SeparatorRect() const { return m_separator; }
  const QRect& ButtonStripRect() const { return m_strip; }
  bool IsMoreColorsHot() const { return m_moreHot; }
  bool IsLineStyleHot() const { return m_lineHot; }

 private:
  void RecalcLayout();
  void FillColors();
  // Makes the cell under the point current; the cell or null.
  const CFOColorCellObj* HitTestSelect(QPoint point);
  void DrawButtons(QPainter& painter, bool swatch);
  void DrawHotFrame(QPainter& painter, const QRect& rect) const;
  void InvalidateArea(const QRect& rect);
  void InvalidateButtons() { InvalidateArea(m_fullStrip); }
  // Posts a notice to the host and hides a popup.
  void Report(platform::MessageId message, ColorRef colour);
  int CurrentCell() const;
  // The left part of the strip with the line-style entry ([left, left + width / 2)).
  QRect LineStyleHalf() const;
  QRect MoreColorsPart() const;

  std::array<CFOColorCellObj, kCells> m_cells;
  QRect m_grid;
  QRect m_client;
  QRect m_strip;
  QRect m_fullStrip;
  QRect m_separator;
  ColorRef m_current = 0;
  CFODropColorPaletteWnd* m_host = nullptr;
  bool m_popup = false;
  bool m_moreHot = false;
  bool m_lineHot = false;
  bool m_lineStyle = true;
  QString m_moreCaption;
  int m_margin = 2;
  QFont m_font;
};

class CFODropColorPaletteWnd : public platform::Window {
  Q_OBJECT
 public:
  CFODropColorPaletteWnd();
  ~CFODropColorPaletteWnd() override;

  // Creates the palette at `rect` (in its parent, or on the screen for a popup) with the colour
  // current; notices go to `notify`.
  bool Create(const QRect& rect, QWidget* parent, platform::WindowHandle notify, ColorRef colour, bool popup);
  void SetLineStyleEnabled(bool enabled, bool redraw);
  CFODropColorPaletteControl* Control() const { return m_control.get(); }
  platform::WindowHandle NotifyWindow() const { return m_notify; }

  // Called by the control: the notice goes to this window first, which re-posts it.
  void PostNotice(platform::MessageId message, ColorRef colour);
  // Whether a notice left since the palette was last shown.
  bool HasReported() const { return m_reported; }

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnSize(int width, int height) override;
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
  void OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) override;
  bool focusNextPrevChild(bool next) override;

  bool m_popup = false;
  bool m_reported = false;

 private:
  std::unique_ptr<CFODropColorPaletteControl> m_control;
  platform::WindowHandle m_notify = 0;
};

class CFODropColorPopupWnd : public CFODropColorPaletteWnd {
  Q_OBJECT
 public:
  CFODropColorPopupWnd();

  // Opens the palette with a client area of width x height beside (or, with kPaletteDropBelow,
  // below) the anchor rectangle (screen coordinates), kept inside the screen's work area.
  bool Create(std::uint32_t style, const QRect& anchor, platform::WindowHandle owner, ColorRef colour, int width,
              int height);
  // Where a palette of the size opens for the anchor inside a work area.
  static QPoint Placement(std::uint32_t style, const QRect& anchor, QSize size, const QRect& workArea);

  // The palette lost the activation (a click elsewhere closes it): when nothing was reported since
  // it opened, the current colour counts as chosen.
  void OnDeactivate();

 protected:
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;
};

}  // namespace controls
