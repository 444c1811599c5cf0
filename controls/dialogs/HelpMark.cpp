#include "controls/dialogs/HelpMark.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QToolButton>

#include "controls/DataTip.h"
#include "controls/Resources.h"
#include "controls/dialogs/DialogTip.h"
#include "foundation/HelpText.h"
#include "foundation/ProgramPaths.h"

namespace controls {
namespace {

constexpr int kRightGap = 58;
constexpr int kMarkSize = 16;

QPixmap& Picture() {
  static QPixmap picture;
  return picture;
}

const QPixmap& LoadPicture() {
  QPixmap& picture = Picture();
  if (picture.isNull()) {
    const QImage strip = LoadBitmapResource(kBitmapHelpMark);
    // The strip's first image is the mark; the second is not drawn.
    if (!strip.isNull()) picture = QPixmap::fromImage(strip.copy(0, 0, kMarkSize, strip.height()));
  }
  return picture;
}

}  // namespace

QToolButton* CreateHelpMark(QWidget* window, std::function<void(QPoint)> clicked) {
  auto* mark = new QToolButton(window);
  mark->setAutoRaise(true);
  mark->setFocusPolicy(Qt::NoFocus);
  mark->setToolTip(QString::fromUtf8(foundation::kNoHelpText.data(), static_cast<int>(foundation::kNoHelpText.size())));
  const QPixmap& picture = LoadPicture();
  if (picture.isNull()) {
    mark->setText(QStringLiteral("?"));
  } else {
    mark->setIcon(QIcon(picture));
  }
  QObject::connect(mark, &QToolButton::clicked, window,
                   [mark, clicked = std::move(clicked)] { clicked(mark->mapToGlobal(mark->rect().center())); });
  PlaceHelpMark(mark, window);
  return mark;
}

void PlaceHelpMark(QToolButton* mark, const QWidget* window) {
  if (mark == nullptr || window == nullptr) return;
  mark->setGeometry(window->width() - kRightGap - kMarkSize, 1, kMarkSize, kMarkSize);
  mark->raise();
}

bool InHelpColumn(const QRect& windowRect, QPoint screenPoint) {
  const int right = windowRect.left() + windowRect.width() - kRightGap;
  return screenPoint.x() >= right - kMarkSize && screenPoint.x() < right && windowRect.contains(screenPoint);
}

void ShowContextHelp(const std::string& key, QPoint screenPoint) {
  if (key.empty()) return;
  const std::string file = foundation::GetPathByKind(foundation::path_kind::kSetting) + "HelpID.cfg";
  const std::string text = foundation::LookupHelpText(file, "[" + key + "]");
  ShowDialogTip(screenPoint.x(), screenPoint.y(), "", text, tip_flag::kShowAtOnce, MainFrameWidget(), nullptr);
}

void FreeHelpMarkPicture() { Picture() = QPixmap(); }

}  // namespace controls
