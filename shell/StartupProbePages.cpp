#include "shell/StartupProbePages.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include <functional>
#include <map>
#include <utility>

#include "childframe/CZQChildFrame.h"
#include "commands/FunctionCommands.h"
#include "controls/dialogs/Dialog.h"
#include "pages/CTabManagerWnd.h"

namespace startup {
namespace {

std::string TitleOf(const QWidget* widget) {
  const QWidget* window = widget != nullptr ? widget->window() : nullptr;
  return window != nullptr && !window->windowTitle().isEmpty() ? window->windowTitle().toStdString() : std::string("-");
}

// A dialog window of the program that is shown now, or null.
const QWidget* ShownDialog() {
  for (const QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && qobject_cast<const controls::CDialog*>(widget) != nullptr) return widget;
  }
  return nullptr;
}

// Reports the first dialog that shows, once: a menu command's dialog opens after the command that
// asked for it was read.
class DialogShowWatcher : public QObject {
 public:
  explicit DialogShowWatcher(std::function<void(const std::string&)> report) : m_report(std::move(report)) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<controls::CDialog*>(watched) != nullptr) {
      const std::string title = TitleOf(static_cast<QWidget*>(watched));
      qApp->removeEventFilter(this);
      deleteLater();
      m_report("modal " + title);
    }
    return false;
  }

 private:
  std::function<void(const std::string&)> m_report;
};

}  // namespace

std::optional<std::string> RunPageStoreProbe(const QStringList& words, std::function<void(const std::string&)> report) {
  const QString& verb = words.front();
  if (verb == QStringLiteral("tabs") && words.size() == 1) {
    pages::CTabManagerWnd* bar = pages::GetTabManagerWnd();
    if (bar == nullptr) return std::string("tabs 0");
    bar->Synchronise();
    std::string names;
    for (int i = 0; i < bar->TabCount(); ++i) names += (i == 0 ? "" : "|") + bar->TabPageName(i);
    return "tabs " + std::to_string(bar->TabCount()) + " " + names;
  }
  if (verb == QStringLiteral("lastfunction") && words.size() == 1) {
    const childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    return "lastfunction " + std::to_string(frame != nullptr ? commands::LastFunctionCommand(*frame) : 0);
  }
  if (verb == QStringLiteral("focustext") && words.size() >= 2) {
    QWidget* focus = QApplication::focusWidget();
    const QString text = words.mid(1).join(u' ');
    for (const QChar character : text) {
      if (focus == nullptr) break;
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
      QCoreApplication::sendEvent(focus, &press);
    }
    return "focustext " + TitleOf(focus);
  }
  if (verb == QStringLiteral("focuskey") && words.size() == 2) {
    static const std::map<QString, int> kKeys = {{QStringLiteral("Return"), Qt::Key_Return},
                                                 {QStringLiteral("Escape"), Qt::Key_Escape},
                                                 {QStringLiteral("Tab"), Qt::Key_Tab},
                                                 {QStringLiteral("Down"), Qt::Key_Down},
                                                 {QStringLiteral("Up"), Qt::Key_Up}};
    QWidget* focus = QApplication::focusWidget();
    const std::string title = TitleOf(focus);
    const auto key = kKeys.find(words[1]);
    if (key != kKeys.end() && focus != nullptr) {
      QKeyEvent press(QEvent::KeyPress, key->second, Qt::NoModifier);
      QCoreApplication::sendEvent(focus, &press);
    }
    return "focuskey " + words[1].toStdString() + " " + title;
  }
  if (verb == QStringLiteral("modal") && words.size() == 1) {
    if (const QWidget* shown = ShownDialog()) return "modal " + TitleOf(shown);
    new DialogShowWatcher(std::move(report));
    return std::string();
  }
  return std::nullopt;
}

}  // namespace startup
