#pragma once
// CDlgToolBarBase: the docking dialog bar of a page frame. The bar keeps its current and previous
// size and its control-bar style (the dock side bits and the floating bit); it sizes what it
// shows on every resize, saves its settings when the user lets go of it after a drag or a resize,
// and can be shown, hidden or toggled like any of the frame's bars. Its window's end deletes the
// object. User-interface thread only.

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QSize>

#include <cstdint>
#include <optional>

#include "controls/dialogs/DialogBar.h"

class QMainWindow;
class QToolButton;

namespace foundation {
class CStockRecord;
}

namespace pages::rightpanels {

// Control-bar style bits.
namespace bar_style {
inline constexpr std::uint32_t kFloating = 0x0001;
inline constexpr std::uint32_t kBorderLeft = 0x0100;
inline constexpr std::uint32_t kBorderTop = 0x0200;
inline constexpr std::uint32_t kHideInPlace = 0x0008;
inline constexpr std::uint32_t kAlignLeft = 0x1000;
inline constexpr std::uint32_t kAlignTop = 0x2000;
inline constexpr std::uint32_t kAlignRight = 0x4000;
inline constexpr std::uint32_t kAlignBottom = 0x8000;
inline constexpr std::uint32_t kAlignAny = 0xF000;
}  // namespace bar_style

// The empty child template the bars are made from.
inline constexpr int kEmptyBarTemplate = 103;
// The id the content of a bar takes (the first pane id).
inline constexpr int kFirstPaneId = 0xE900;
// The bar's own commands of ShowBar.
inline constexpr std::uint32_t kBarHideCommand = 100;
inline constexpr std::uint32_t kBarShowCommand = 101;

class CDlgToolBarBase : public controls::CDialogBarBase {
  Q_OBJECT
 public:
  CDlgToolBarBase();
  ~CDlgToolBarBase() override;

  // Makes the bar from the empty template in the host, docked by the style's side, with the id.
  // false when the template is missing or OnCreate refuses (the bar then has no window).
  bool CreateBar(QMainWindow* host, int id, std::uint32_t style);

  std::uint32_t BarStyle() const;
  // The dock side bit of the style (0 while floating).
  std::uint32_t DockSide() const;
  bool IsDockedHorizontally() const;  // along the top or the bottom
  bool IsDockedVertically() const;    // along the left or the right

  QSize CurrentSize() const { return m_size; }
  QSize PreviousSize() const { return m_previousSize; }
  void SetCurrentSize(QSize size) { m_size = size; }
  void SetPreviousSize(QSize size) { m_previousSize = size; }

  // -1 toggles, 0 hides a shown bar, 5 shows a hidden one (through the commands 100 and 101).
  virtual void ShowBar(int how);
  // Visible, and wider (docked left or right) or higher (docked top or bottom) than 1 pixel.
  bool IsBarShown() const;
  // Kind 1: the sizing edge of the dock side into `rect` (size pixels wide) and its cursor. Kinds 0
  // and 2 leave the rectangle to the bars that use them; no cursor.
  virtual std::optional<Qt::CursorShape> CalcSizingEdge(QRect& rect, int size, int kind);
  virtual QSize GetDefaultSize() const { return {226, 200}; }
  // Notices of the page the bar belongs to; the base takes none (0).
  virtual int OnPageNotify(int code, int panelKind, const foundation::CStockRecord* stock);
  virtual int OnMarketChanged(std::uint16_t marketType);
  // Called at the end of the user's drag or resize of the bar.
  virtual void SaveSettings() {}
  // Asks the host for the bar's current size (its extent across the dock side); until the host
  // gives it (a frame still too small), resizes of the host ask again and the bar keeps the size.
  void ApplySizeToDock();
  // Asks again while the host has not given the size asked for.
  void ApplyPendingSize();
  // Called by the host when the user let go of the mouse: the settings are saved when the bar's
  // size changed since the last save.
  void EndUserResize();

 protected:
  // WM_CREATE: the bar's window is made; a close button only when the bar asks for one. 0, or -1
  // to refuse.
  virtual int OnCreate();
  virtual bool WantsCloseButton() const { return false; }
  // Sizes the bar's content after a resize to a size that is not empty.
  virtual void LayoutContent() {}
  // Paints the bar's background; true when painted.
  virtual bool OnEraseBkgnd(QPainter& painter);
  // WM_DESTROY: lets go of the bar's content.
  virtual void DestroyContent() {}

  void OnSize(int width, int height) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnDestroy() override;
  bool OnCommand(std::uint32_t id) override;
  void OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;

  std::uint32_t m_style = 0;
  QSize m_size;
  QSize m_previousSize;

 private:
  QPointer<QMainWindow> m_host;
  QPointer<QToolButton> m_close;
  QSize m_savedSize;
  QSize m_intended;
  bool m_settled = true;
};

}  // namespace pages::rightpanels
