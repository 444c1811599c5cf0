#include "shell/OpenPromptThread.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QString>
#include <mutex>

#include "platform/QueuedCalls.h"
#include "shell/CMainFrame.h"

namespace shell {
namespace {

struct ShowerSlot {
  std::mutex mutex;
  PromptShower shower;
};

ShowerSlot& Slot() {
  static ShowerSlot slot;
  return slot;
}

void ShowInStatusPane(int, const std::string& text, int) {
  if (CMainFrame* frame = CMainFrame::Instance()) frame->SetStatusText(QString::fromStdString(text));
}

void Show(int number, const std::string& text, int mode) {
  PromptShower shower;
  {
    std::lock_guard lock(Slot().mutex);
    shower = Slot().shower;
  }
  if (shower) {
    shower(number, text, mode);
  } else {
    ShowInStatusPane(number, text, mode);
  }
}

}  // namespace

PromptShower InstallPromptShower(PromptShower shower) {
  std::lock_guard lock(Slot().mutex);
  PromptShower before = std::move(Slot().shower);
  Slot().shower = std::move(shower);
  return before;
}

bool COpenPromptThread::Start(int number, std::string_view text, int mode) {
  QCoreApplication* app = QCoreApplication::instance();
  if (text.empty() || app == nullptr) return false;
  // Queued even on the user-interface thread: the caller (an answer handler, a connection event)
  // finishes before any window of the prompt appears.
  platform::InvokeQueued(app, [number, copy = std::string(text), mode] { Show(number, copy, mode); });
  return true;
}

}  // namespace shell
