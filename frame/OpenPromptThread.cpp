#include "frame/OpenPromptThread.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtCore/QString>
#include <mutex>

#include "foundation/ServerText.h"
#include "platform/Gbk.h"
#include "platform/QueuedCalls.h"
#include "frame/CMainFrame.h"

namespace frame {
namespace {

struct ShowerSlot {
  std::mutex mutex;
  PromptShower shower;
};

ShowerSlot& Slot() {
  static ShowerSlot slot;
  return slot;
}

// A page (mode 1) may be longer than a text, but not without end.
constexpr std::size_t kMaxPageBytes = 64 * 1024;

void ShowInStatusPane(int, const std::string& text, int) {
  // One line of the status pane: a page is cut like a text, its lines joined by spaces (a pane of
  // one line would show only the first of them, or the empty one between).
  if (CMainFrame* frame = CMainFrame::Instance()) {
    const QStringList lines = QString::fromStdString(foundation::BoundServerText(text))
                                  .split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts);
    QStringList shown;
    for (const QString& line : lines) {
      const QString trimmed = line.trimmed();
      if (!trimmed.isEmpty()) shown.push_back(trimmed);
    }
    frame->SetStatusText(shown.join(u' '));
  }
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
  // The texts come from servers: a text is cut to what a user reads, a page to a bound.
  std::string copy = mode == 1 ? std::string(platform::Utf8Prefix(text, kMaxPageBytes)) : foundation::BoundServerText(text);
  platform::InvokeQueued(app, [number, copy = std::move(copy), mode] { Show(number, copy, mode); });
  return true;
}

}  // namespace frame
