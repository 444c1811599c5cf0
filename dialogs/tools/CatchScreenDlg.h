#pragma once
// CCatchScreenDlg (工具 → 截屏..., command 27191): cuts a rectangle out of the screen. The screen
// is copied once, when the dialog is made, and shown frozen in a topmost window over the whole
// screen. The user draws a rectangle with the left button, adjusts it by its handles, double-clicks
// inside it, types a title and a source and presses 确定: the picture with a white title band above
// and a white source band below goes to the clipboard and to a bitmap file of the user's choice.
// The right button drops the rectangle; Escape drops it, or leaves when there is none.

#include <QtGui/QCursor>
#include <QtGui/QImage>
#include <QtGui/QRegion>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <cstdint>
#include <string>

#include "controls/OrvEdit.h"
#include "controls/TextControls.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "dialogs/tools/CaptureTracker.h"

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace dialogs {

inline constexpr int kCatchScreenTemplate = 9;
inline constexpr std::uint32_t kCommandScreenCapture = 27191;
inline constexpr int kCursorCapture = 135;

namespace catch_screen {
inline constexpr int kTipBox = 10036;
inline constexpr int kTitleEdit = 10037;
inline constexpr int kSourceEdit = 10038;
inline constexpr int kSaveHint = 10186;
inline constexpr int kSaveButton = 1006;
// The tracker: a solid line with its handles inside.
inline constexpr std::uint32_t kTrackerStyle = 9;
}  // namespace catch_screen

inline constexpr char kCaptureSaveHint[] = "请输入图片标题和来源,按确定保存";
inline constexpr char kCaptureChooserTitle[] = "另存为";
inline constexpr char kCaptureSaved[] = "保存完毕！";
inline constexpr char kCaptureNotSaved[] = "图片未能写入文件,没有保存!";
inline constexpr char kCaptureRefused[] = "此桌面不允许程序截取屏幕图像,截屏不可用。";

// The tips of the tip box: no rectangle, drawing one, one to adjust.
inline constexpr char kCaptureTipIdle[] = "\r\n\r\n\r\n·按下鼠标左键不放选择截取\r\n 范围\r\n·按ESC键退出";
inline constexpr char kCaptureTipSelecting[] = "\r\n\r\n\r\n·松开鼠标左键确定截取范围\r\n·按ESC键退出";
inline constexpr char kCaptureTipAdjusting[] =
    "\r\n\r\n\r\n·用鼠标左键调整截取范围的\r\n 大小和位置\r\n·截取范围内双击鼠标左键保存\r\n 图像，结束操作\r\n·点击鼠标右键重新选择";

class CCatchScreenDlg : public controls::COrvBaseDialog, public CCaptureTarget {
  Q_OBJECT
 public:
  explicit CCatchScreenDlg(QWidget* parent = nullptr);
  ~CCatchScreenDlg() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  // Whether the desktop gave a picture of the screen; without one the tool cannot work.
  bool HasScreenCopy() const { return !m_screenCopy.isNull(); }
  const QImage& ScreenCopy() const { return m_screenCopy; }
  const CCaptureTracker& Tracker() const { return m_tracker; }
  bool HasSelection() const { return m_hasSelection; }
  // The picture of the tracker's rectangle with the texts of the two edits; null for none.
  QImage ComposePicture() const;
  // The region the last refresh repainted (window pixels).
  const QRegion& RefreshRegion() const { return m_refreshRegion; }

  // CCaptureTarget
  void RefreshOutsideTip() override { Refresh(); }
  void OnTrackerMouseMove(QPoint point) override;

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override;
  bool OnCommand(std::uint32_t id) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
  void OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseDoubleClick(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;

 private:
  void OnSave();
  void UpdateTips();
  // Repaints the window outside the tip box (the whole window while the left button is held).
  void Refresh();
  void DropSelection();
  void ShowSaveControls(bool show);
  void DrawMeasurementBox(QPainter& painter) const;
  void UpdateCursor(QPoint point);

  controls::CCaptureTipEdit m_tipEdit;
  int m_screenWidth = 0;
  int m_screenHeight = 0;
  bool m_buttonDown = false;
  bool m_selecting = false;
  bool m_hasSelection = false;
  QPoint m_startPoint;
  CCaptureTracker m_tracker;
  QCursor m_cursor;
  QImage m_screenCopy;
  QRegion m_refreshRegion;
  controls::COrvEdit m_titleEdit;
  controls::COrvEdit m_sourceEdit;
  QLabel m_saveHint;
  QPushButton m_saveButton;
  std::string m_title;
  std::string m_source;
  QPoint m_mouse;  // the last place of the mouse (window pixels)
};

// The command's work: the tool, run modally; the desktop's refusal is told.
bool RunScreenCapture(childframe::CZQChildFrame& frame, std::uint32_t command);

}  // namespace dialogs
