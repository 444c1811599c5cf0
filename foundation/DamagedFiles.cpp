#include "foundation/DamagedFiles.h"

#include <QtCore/QFile>
#include <QtCore/QString>

#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "foundation/RunLog.h"
#include "platform/Threads.h"

namespace foundation {
namespace {

struct DamagedNotices {
  std::mutex lock;
  std::set<std::string> told;        // the files told about in this run
  std::vector<std::string> waiting;  // notices before the teller stands
  DamagedFileTeller teller;
};

DamagedNotices& Notices() {
  static DamagedNotices notices;
  return notices;
}

void ShowOnUiThread(DamagedFileTeller teller, std::string text) {
  if (platform::IsUiThread()) {
    teller(text);
    return;
  }
  platform::PostToUiThread([teller = std::move(teller), text = std::move(text)] { teller(text); });
}

}  // namespace

std::string DamagedCopyPath(const std::string& path) { return path + ".damaged"; }

bool KeepDamagedCopy(const std::string& path, bool move) {
  const QString from = QString::fromStdString(path);
  const QString aside = QString::fromStdString(DamagedCopyPath(path));
  if (!QFile::exists(from)) return false;
  QFile::remove(aside);
  return move ? QFile::rename(from, aside) : QFile::copy(from, aside);
}

void TellDamagedFile(const std::string& path, const std::string& text) {
  WriteRunLog(text);
  DamagedFileTeller teller;
  {
    DamagedNotices& notices = Notices();
    std::lock_guard guard(notices.lock);
    if (!notices.told.insert(path).second) return;
    if (!notices.teller) {
      notices.waiting.push_back(text);
      return;
    }
    teller = notices.teller;
  }
  ShowOnUiThread(std::move(teller), text);
}

void InstallDamagedFileTeller(DamagedFileTeller teller) {
  std::vector<std::string> waiting;
  {
    DamagedNotices& notices = Notices();
    std::lock_guard guard(notices.lock);
    notices.teller = teller;
    if (teller) waiting.swap(notices.waiting);
  }
  for (std::string& text : waiting) ShowOnUiThread(teller, std::move(text));
}

}  // namespace foundation
