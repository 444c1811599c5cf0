#include "dialogs/tools/CatchScreenDlg.h"

#include <QtGui/QClipboard>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>

#include "controls/OrvFileDialog.h"
#include "controls/Resources.h"
#include "dialogs/tools/CaptureImage.h"
#include "platform/MessageBox.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
using controls::TrackerRect;
namespace cs = catch_screen;
namespace style = controls::item_style;

constexpr TrackerRect kNoRectangle{-1, -1, -1, -1};
// The tip box: where it stands and the size of its picture.
constexpr QPoint kTipBoxPlace{10, 10};
constexpr QSize kTipBoxSize{172, 146};
// The cursor's hot spot: the middle of its cross.
constexpr QPoint kCaptureCursorHotSpot{15, 15};

void RegisterCatchScreenTemplate() {
  DialogTemplate t;
  t.id = kCatchScreenTemplate;
  t.caption = "截屏";
  t.size = {400, 300};
  t.style = 0;
  t.items = {
      {cs::kTipBox, ItemKind::Edit, "", {0, 0, 115, 97}, style::kReadOnly | style::kNoTabStop},
      {cs::kTitleEdit, ItemKind::Edit, "", {0, 0, 150, 11}, style::kHidden | style::kAutoHScroll},
      {cs::kSourceEdit, ItemKind::Edit, "", {0, 0, 150, 11}, style::kHidden | style::kAutoHScroll},
      {cs::kSaveHint, ItemKind::Static, kCaptureSaveHint, {0, 0, 150, 10}, style::kHidden},
      {cs::kSaveButton, ItemKind::DefPushButton, "确定", {0, 0, 40, 13}, style::kHidden},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

QCursor CaptureCursor() {
  const QImage picture = controls::LoadBitmapResource(kCursorCapture);
  if (picture.isNull()) return QCursor(Qt::CrossCursor);
  return QCursor(QPixmap::fromImage(picture), kCaptureCursorHotSpot.x(), kCaptureCursorHotSpot.y());
}

void Tell(QWidget* parent, const char* text) {
  platform::MessageBox(parent, text, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information});
}

}  // namespace

const platform::CRuntimeClass CCatchScreenDlg::kRuntimeClass{
    "CCatchScreenDlg", sizeof(CCatchScreenDlg), 0, &controls::COrvBaseDialog::kRuntimeClass, nullptr};
[[maybe_unused]] static const bool kCatchScreenRegistered = platform::RegisterRuntimeClass(&CCatchScreenDlg::kRuntimeClass);

CCatchScreenDlg::CCatchScreenDlg(QWidget* parent)
    : COrvBaseDialog(kCatchScreenTemplate, parent),
      m_tracker(kNoRectangle, cs::kTrackerStyle),
      m_cursor(CaptureCursor()),
      m_refreshRegion(0, 0, 50, 50) {
  if (controls::FindDialogTemplate(kCatchScreenTemplate) == nullptr) RegisterCatchScreenTemplate();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    m_screenWidth = screen->geometry().width();
    m_screenHeight = screen->geometry().height();
  }
  m_screenCopy = GrabScreenCopy();
}

CCatchScreenDlg::~CCatchScreenDlg() = default;

void CCatchScreenDlg::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, cs::kTipBox, m_tipEdit);
  controls::DDX_ControlEx(exchange, cs::kTitleEdit, m_titleEdit);
  controls::DDX_ControlEx(exchange, cs::kSourceEdit, m_sourceEdit);
  controls::DDX_ControlEx(exchange, cs::kSaveHint, m_saveHint);
  controls::DDX_ControlEx(exchange, cs::kSaveButton, m_saveButton);
}

bool CCatchScreenDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  // A frameless window over the whole screen, above every other.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setGeometry(0, 0, m_screenWidth, m_screenHeight);
  setCursor(m_cursor);
  for (QWidget* control : {static_cast<QWidget*>(&m_tipEdit), static_cast<QWidget*>(&m_titleEdit),
                           static_cast<QWidget*>(&m_sourceEdit), static_cast<QWidget*>(&m_saveHint),
                           static_cast<QWidget*>(&m_saveButton)}) {
    control->setCursor(m_cursor);
  }
  // The hint stands on the frozen screen: white, so that it reads on any picture.
  m_saveHint.setAutoFillBackground(true);
  m_saveHint.setStyleSheet(QStringLiteral("background: white; color: black;"));
  show();
  m_tipEdit.setGeometry(QRect(kTipBoxPlace, kTipBoxSize));
  UpdateTips();
  m_titleEdit.setText(QString::fromStdString(m_title));
  m_sourceEdit.setText(QString::fromStdString(m_source));
  ShowSaveControls(false);
  setFocus();
  return false;
}

void CCatchScreenDlg::UpdateTips() {
  const char* tip = "";
  if (!m_hasSelection && !m_selecting) {
    tip = kCaptureTipIdle;
  } else if (m_selecting && m_hasSelection) {
    tip = kCaptureTipSelecting;
  } else if (m_hasSelection) {
    tip = kCaptureTipAdjusting;
  }
  const QString text = QString::fromUtf8(tip);
  if (m_tipEdit.text() != text) m_tipEdit.setText(text);
  m_tipEdit.setVisible(!m_buttonDown);
}

void CCatchScreenDlg::Refresh() {
  QRegion region(rect());
  if (!m_buttonDown && m_tipEdit.isVisible()) region -= m_tipEdit.geometry();
  m_refreshRegion = region;
  update(region);
}

void CCatchScreenDlg::DropSelection() {
  if (m_tracker.IsTracking()) m_tracker.EndTrack(true);
  m_tracker.m_rect = kNoRectangle;
  m_hasSelection = false;
  m_selecting = false;
  Refresh();
}

void CCatchScreenDlg::ShowSaveControls(bool show) {
  if (show) {
    const TrackerRect r = m_tracker.m_rect.Normalized();
    // Each keeps its size; none leaves the screen, so that 确定 can always be reached.
    const auto place = [this](QWidget& control, int x, int y) {
      x = std::clamp(x, 0, std::max(0, m_screenWidth - control.width()));
      y = std::clamp(y, 0, std::max(0, m_screenHeight - control.height()));
      control.move(x, y);
      control.show();
      control.raise();
    };
    place(m_saveHint, r.left, r.top - 30);
    place(m_titleEdit, r.left, r.top - 10);
    place(m_sourceEdit, r.left, r.bottom + 10);
    place(m_saveButton, r.left, r.bottom + 30);
    m_titleEdit.setFocus();
    return;
  }
  for (QWidget* control : {static_cast<QWidget*>(&m_titleEdit), static_cast<QWidget*>(&m_sourceEdit),
                           static_cast<QWidget*>(&m_saveHint), static_cast<QWidget*>(&m_saveButton)}) {
    control->hide();
  }
  setFocus();
}

void CCatchScreenDlg::OnPaint(QPainter& painter, const QRect& dirty) {
  if (dirty.isEmpty()) return;
  // The frozen screen, then the measurement box and the tracker, composed off the screen so that
  // the tracker's inverting lines meet the picture and not what the window showed before.
  QImage frame(dirty.size(), QImage::Format_RGB32);
  frame.fill(Qt::black);
  {
    QPainter composed(&frame);
    composed.translate(-dirty.topLeft());
    composed.drawImage(dirty.topLeft(), m_screenCopy, dirty);
    if (m_buttonDown && m_hasSelection) DrawMeasurementBox(composed);
    if (m_hasSelection) m_tracker.Draw(composed);
  }
  painter.drawImage(dirty.topLeft(), frame);
}

void CCatchScreenDlg::DrawMeasurementBox(QPainter& painter) const {
  const TrackerRect r = m_tracker.m_rect.Normalized();
  const QPoint cursor = mapToGlobal(m_mouse);
  const QFont font(QStringLiteral("宋体"), 9);
  const QFontMetrics metrics(font);
  const int lineHeight = metrics.height() + metrics.leading();
  const int width = metrics.horizontalAdvance(QStringLiteral("顶点位置  "));
  const int height = 6 * lineHeight;
  // Right of the cursor and ending above it; moved left or down at the screen's edges.
  QRect box(m_mouse.x() + 3, m_mouse.y() - 3 - height, width, height);
  if (cursor.x() + width >= m_screenWidth) box.translate(-(width + 6), 0);
  if (cursor.y() - height < 1) box.translate(0, height + 6);
  char numbers[3][48];
  std::snprintf(numbers[0], sizeof numbers[0], " (%d,%d)", r.left, r.top);
  std::snprintf(numbers[1], sizeof numbers[1], " (%d,%d)", r.Width(), r.Height());
  std::snprintf(numbers[2], sizeof numbers[2], " (%d,%d)", cursor.x(), cursor.y());
  const QString lines[6] = {QStringLiteral(" 顶点位置 "), QString::fromLatin1(numbers[0]),
                            QStringLiteral(" 矩形大小 "), QString::fromLatin1(numbers[1]),
                            QStringLiteral(" 光标坐标 "), QString::fromLatin1(numbers[2])};
  painter.save();
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  painter.setFont(font);
  painter.setPen(QColor(147, 147, 147));
  for (int i = 0; i < 6; ++i) {
    painter.drawText(QPoint(box.left(), box.top() + 2 + i * lineHeight + metrics.ascent()), lines[i]);
  }
  painter.restore();
}

void CCatchScreenDlg::UpdateCursor(QPoint point) {
  if (!m_tracker.SetCursor(this, point)) setCursor(m_cursor);
}

void CCatchScreenDlg::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  m_mouse = point;
  if (button == Qt::RightButton) {
    if (m_hasSelection) DropSelection();
    ShowSaveControls(false);
    UpdateTips();
    return;
  }
  if (button != Qt::LeftButton) return;
  const int hit = m_tracker.HitTest(point);
  m_buttonDown = true;
  Refresh();
  if (hit < 0 && !m_hasSelection) {
    m_startPoint = point;
    m_selecting = true;
    Refresh();
  } else if (hit >= 0 && m_hasSelection) {
    // The tracker follows the mouse until the button is released.
    m_tracker.BeginTrack(this, point, true);
    Refresh();
  }
  UpdateTips();
  COrvBaseDialog::OnMouseDown(button, point, modifiers);
}

void CCatchScreenDlg::OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  m_mouse = point;
  if (m_tracker.IsTracking()) {
    m_tracker.TrackMove(point);
  } else {
    OnTrackerMouseMove(point);
  }
  UpdateCursor(point);
  COrvBaseDialog::OnMouseMove(point, buttons, modifiers);
}

void CCatchScreenDlg::OnTrackerMouseMove(QPoint point) {
  if (m_selecting) {
    m_tracker.m_rect = {m_startPoint.x() + 1, m_startPoint.y() + 1, point.x(), point.y()};
    m_hasSelection = true;
    Refresh();
  }
  UpdateTips();
}

void CCatchScreenDlg::OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (button != Qt::LeftButton) return;
  m_mouse = point;
  if (m_tracker.IsTracking()) m_tracker.EndTrack();
  m_buttonDown = false;
  m_selecting = false;
  UpdateTips();
  Refresh();
  UpdateCursor(point);
  COrvBaseDialog::OnMouseUp(button, point, modifiers);
}

void CCatchScreenDlg::OnMouseDoubleClick(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers) {
  m_mouse = point;
  if (button != Qt::LeftButton || !m_hasSelection) return;
  if (m_tracker.HitTest(point) == controls::CRectTracker::kHitMiddle) ShowSaveControls(true);
}

void CCatchScreenDlg::OnCancel() {
  ShowSaveControls(false);
  if (m_hasSelection || m_selecting) {
    DropSelection();
    m_buttonDown = false;
    UpdateTips();
    return;
  }
  COrvBaseDialog::OnCancel();
}

void CCatchScreenDlg::OnOK() {
  // Enter saves once the save controls show; before that it changes nothing.
  if (m_saveButton.isVisible()) OnSave();
}

bool CCatchScreenDlg::OnCommand(std::uint32_t id) {
  if (id == static_cast<std::uint32_t>(cs::kSaveButton)) {
    if (m_saveButton.isVisible()) OnSave();
    return true;
  }
  return COrvBaseDialog::OnCommand(id);
}

QImage CCatchScreenDlg::ComposePicture() const {
  return ComposeCapture(m_screenCopy, QSize(m_screenWidth, m_screenHeight), m_tracker.m_rect, m_title, m_source);
}

void CCatchScreenDlg::OnSave() {
  m_title = m_titleEdit.text().toStdString();
  m_source = m_sourceEdit.text().toStdString();
  const QImage picture = ComposePicture();
  if (picture.isNull()) {
    Tell(this, kCaptureNotSaved);
    EndDialog(controls::kIdOk);
    return;
  }
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    clipboard->clear();
    clipboard->setImage(picture);
  }
  controls::COrvFileDialogBase chooser(false, "bmp", "", controls::ofn::kOverwritePrompt | controls::ofn::kHideReadOnly,
                                       "*.bmp|*.bmp||", this);
  chooser.SetTitle(kCaptureChooserTitle);
  if (chooser.DoModal() == controls::kIdOk) {
    Tell(this, WriteBitmapFile(chooser.GetPathName(), picture) ? kCaptureSaved : kCaptureNotSaved);
  }
  EndDialog(controls::kIdOk);
}

bool RunScreenCapture(childframe::CZQChildFrame&, std::uint32_t) {
  // The menu that chose the command is gone from the screen before the screen is copied.
  QApplication::processEvents();
  CCatchScreenDlg dialog(nullptr);
  if (!dialog.HasScreenCopy()) {
    Tell(QApplication::activeWindow(), kCaptureRefused);
    return true;
  }
  dialog.DoModal();
  return true;
}

}  // namespace dialogs
