#include "childframe/InfoPromptCheck.h"

#include <utility>

#include "childframe/FrameHooks.h"
#include "foundation/HttpDownloader.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramPaths.h"
#include "platform/QueuedCalls.h"

namespace childframe {
namespace {

struct LastPrompt {
  std::string description = "0";
  std::string address = "0";
};

LastPrompt& LastShown() {
  static LastPrompt last;
  return last;
}

std::string SettingsFile(const char* name) {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + name;
}

bool FetchOverHttp(const std::string& address, const std::string& path) {
  foundation::CHttpDownloader downloader;
  downloader.SetTimeout(kInfoPromptTimeoutMs);
  downloader.SetMaxBodyBytes(kMaxInfoPromptBytes);
  std::string where = address;
  return downloader.DownloadToFile(where, path) == 1;
}

}  // namespace

CInfoPromptCheck::CInfoPromptCheck(InfoPromptFetch fetch)
    : m_fetch(fetch ? std::move(fetch) : InfoPromptFetch(&FetchOverHttp)),
      m_context(std::make_unique<QObject>()) {}

CInfoPromptCheck::~CInfoPromptCheck() {
  // The worker is done before its result's receiver goes: a result still queued is dropped.
  m_worker.Join();
  m_context.reset();
}

std::string CInfoPromptCheck::ConfiguredAddress() {
  return foundation::ReadIniStringValue("选项", "弹出框请求_URL", "", SettingsFile("FilterMenu.cfg"));
}

void CInfoPromptCheck::ResetLastShown() { LastShown() = LastPrompt{}; }

bool CInfoPromptCheck::Start() {
  if (m_running) return false;
  const std::string address = ConfiguredAddress();
  if (address.empty()) return false;
  m_worker.Join();
  m_running = true;
  const std::string path = SettingsFile("InfoPrompt.cfg");
  QObject* context = m_context.get();
  const bool started = m_worker.Start([this, fetch = m_fetch, address, path, context] {
    const bool downloaded = fetch(address, path);
    platform::InvokeQueued(context, [this, downloaded] { Finish(downloaded); });
  });
  if (!started) m_running = false;
  return started;
}

void CInfoPromptCheck::Finish(bool downloaded) {
  m_running = false;
  if (!downloaded) return;
  const std::string file = SettingsFile("InfoPrompt.cfg");
  LastPrompt now;
  now.description = foundation::ReadIniStringValue("InfoPrompt", "description", "", file);
  now.address = foundation::ReadIniStringValue("InfoPrompt", "url", "", file);
  LastPrompt& last = LastShown();
  if (now.description == last.description && now.address == last.address) return;
  last = now;
  ++m_shown;
  ShowInfoPromptWindow(now.description, now.address, 0);
}

}  // namespace childframe
