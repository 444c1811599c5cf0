#pragma once
// The print preview host: a view previews itself in a separate top-level frame (COrvPrintWnd)
// that holds the preview (COrvNewsPreView) and its tool bar. Besides the page buttons the bar lets
// the user type the left and top margins and a print title, kept in one record that the printing
// views read (GetPrintPageSettings). Closing the preview tells the view ("ORV PRINT ONPRINT") and
// gives the focus back.

#include <QtCore/QPointer>
#include <QtWidgets/QMainWindow>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Messages.h"

class QPrinter;
class QPrintPreviewWidget;
class QLineEdit;

namespace controls {

struct PrintPageSettings {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::string title;
};

// The one record of the process.
PrintPageSettings& GetPrintPageSettings();

// Commands of the preview's bar and menu.
namespace preview_cmd {
inline constexpr int kPrint = 58116;
inline constexpr int kNextPage = 58114;
inline constexpr int kPrevPage = 58115;
inline constexpr int kZoomIn = 58117;
inline constexpr int kZoomOut = 58118;
inline constexpr int kClose = 58112;
inline constexpr int kTitleEdit = 26101;
inline constexpr int kLeftEdit = 26102;
inline constexpr int kTopEdit = 26103;
inline constexpr int kRightEdit = 26104;
inline constexpr int kBottomEdit = 26105;
}  // namespace preview_cmd

// The main window's print command, sent when the user chooses "打印".
inline constexpr std::uint32_t kPrintCommand = 57607;

// The preview: the pages the source paints, and the settings bar above them.
class COrvNewsPreView : public QWidget {
  Q_OBJECT
 public:
  using PagePainter = std::function<void(QPrinter& printer)>;
  COrvNewsPreView(PagePainter painter, bool marginsEditable, QWidget* parent);
  QPrintPreviewWidget* Preview() const { return m_preview; }
  QLineEdit* Edit(int id) const;
  // How many times the pages were painted (a repaint follows each change of a setting).
  int PaintCount() const { return m_paints; }

 private:
  void OnEditUpdate(int id, const QString& text);

  PagePainter m_painter;
  QPrintPreviewWidget* m_preview = nullptr;
  int m_paints = 0;
};

class COrvPrintWnd : public QMainWindow {
  Q_OBJECT
 public:
  // focus: gets the focus back when the frame goes; slot: the opener's pointer to this frame,
  // cleared when it goes; source: told "ORV PRINT ONPRINT" (0 for none).
  COrvPrintWnd(QWidget* focus, QPointer<COrvPrintWnd>* slot, platform::WindowHandle source);
  ~COrvPrintWnd() override;
  COrvNewsPreView* View() const { return m_view; }
  void SetView(COrvNewsPreView* view);
  // Runs a command of the bar or the menu.
  void RunCommand(int id);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPointer<QWidget> m_focus;
  QPointer<COrvPrintWnd>* m_slot;
  platform::WindowHandle m_source;
  COrvNewsPreView* m_view = nullptr;
};

// Opens the preview of a view, or brings back the one it has. The title of the print settings is
// emptied for a new preview; marginsEditable is false for information views.
COrvPrintWnd* OpenPrintPreview(QPointer<COrvPrintWnd>& slot, platform::WindowHandle source, QWidget* focus,
                               COrvNewsPreView::PagePainter painter, bool marginsEditable);

}  // namespace controls
