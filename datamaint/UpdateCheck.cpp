#include "datamaint/UpdateCheck.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStringList>

#include <atomic>
#include <mutex>

#include "childframe/FrameHooks.h"
#include "foundation/HttpDownloader.h"
#include "foundation/ProgramPaths.h"
#include "frame/CMainFrame.h"
#include "html/UpdateProgramThread.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/ProfileDocument.h"
#include "platform/ProgramFolder.h"
#include "platform/Threads.h"
#include "settings/CSysConfig.h"
#include "settings/CSysOptionItem.h"
#include "settings/StringTable.h"

namespace datamaint {
namespace {

constexpr std::uint32_t kOptionAskBeforeExit = 26211;
constexpr int kVersionFileTimeoutMs = 20000;
constexpr std::size_t kMaxProfileValue = 259;

std::atomic<bool> g_running{false};
// Set from the posting of the update question until the user has answered it: a second check in
// that time (the start-up timer's beside the menu's) asks nothing more.
std::atomic<bool> g_asking{false};

std::mutex& StarterMutex() {
  static std::mutex mutex;
  return mutex;
}

ProgramStarter& Starter() {
  static ProgramStarter starter;
  return starter;
}

bool StartProgram(const std::string& name, const std::vector<std::string>& arguments) {
  const std::string path = platform::ProgramFolder() + name;
  ProgramStarter starter;
  {
    std::lock_guard lock(StarterMutex());
    starter = Starter();
  }
  if (starter) return starter(path, arguments);
  if (!platform::IsRegularFile(path)) return false;
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  return QProcess::startDetached(QString::fromStdString(path), list, QString::fromStdString(platform::ProgramFolder()));
}

std::string Replaced(std::string text, std::string_view what, std::string_view by) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size())) {
    text.replace(at, what.size(), by);
  }
  return text;
}

// The part's leading digits without their leading zeros, and the rest of the part.
void SplitPart(std::string_view part, std::string_view& digits, std::string_view& rest) {
  std::size_t end = 0;
  while (end < part.size() && part[end] >= '0' && part[end] <= '9') ++end;
  digits = part.substr(0, end);
  rest = part.substr(end);
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
}

std::string_view NextPart(std::string_view& text) {
  const std::size_t dot = text.find('.');
  std::string_view part = text.substr(0, dot);
  text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  return part;
}

// The user-interface half of a check that found a newer version: the question, and on OK the
// updater, the exit question turned off and the terminal closed.
void OfferUpdate(const std::string& programName, const std::string& localVersion) {
  CMainFrame* frame = CMainFrame::Instance();
  const platform::MessageBoxAnswer answer =
      platform::MessageBox(frame, kUpdateQuestion, {platform::MessageBoxButtons::OkCancel});
  g_asking.store(false);
  if (answer != platform::MessageBoxAnswer::Ok) return;
  StartProgram(kAutoUpdateProgram, {"/" + programName + "/" + localVersion});
  if (settings::CSysOptionItem* ask = settings::GetSysConfig()->GetOptionItem(kOptionAskBeforeExit)) ask->value = "0";
  if (frame != nullptr) frame->close();
}

}  // namespace

int CompareVersions(std::string_view left, std::string_view right) {
  while (!left.empty() || !right.empty()) {
    std::string_view leftDigits, leftRest, rightDigits, rightRest;
    SplitPart(NextPart(left), leftDigits, leftRest);
    SplitPart(NextPart(right), rightDigits, rightRest);
    if (leftDigits.size() != rightDigits.size()) return leftDigits.size() < rightDigits.size() ? -1 : 1;
    if (const int digits = leftDigits.compare(rightDigits); digits != 0) return digits < 0 ? -1 : 1;
    if (const int rest = leftRest.compare(rightRest); rest != 0) return rest < 0 ? -1 : 1;
  }
  return 0;
}

PublishedVersion ReadPublishedVersion(std::string_view bytes) {
  const platform::ProfileDocument document(bytes);
  PublishedVersion published;
  // Values are read into buffers of 260 characters.
  published.version = document.Find("UPDATE", "Version").value_or("");
  if (published.version.size() > kMaxProfileValue) published.version.resize(kMaxProfileValue);
  published.hasFileConfig = !document.KeyNames("FileConfig").empty();
  return published;
}

ProgramStarter InstallProgramStarter(ProgramStarter starter) {
  std::lock_guard lock(StarterMutex());
  ProgramStarter before = std::move(Starter());
  Starter() = std::move(starter);
  return before;
}

std::string UpdateFindingText(UpdateFinding finding, const std::string& address) {
  switch (finding) {
    case UpdateFinding::kNoAddress: return kNoUpdateAddress;
    case UpdateFinding::kNoVersionFile: return kUpdateFileMissing + address;
    case UpdateFinding::kNewest: return kUpdateIsNewest;
    case UpdateFinding::kOffered: break;
  }
  return {};
}

int CUpdateProgramThread::CheckUpdate(const std::string& programName, const std::string& localVersion,
                                      const std::string& configured, UpdateFinding* finding) {
  UpdateFinding found = UpdateFinding::kNoAddress;
  UpdateFinding& out = finding != nullptr ? *finding : found;
  out = UpdateFinding::kNoAddress;
  std::string address = Replaced(configured, "#LocVersion#", localVersion);
  if (address.empty()) return 1;
  out = UpdateFinding::kNoVersionFile;
  const std::string localFile = foundation::GetPathByKind(foundation::path_kind::kSetting) + "UpdateConfig.ini";
  std::vector<char> body;
  {
    foundation::CHttpDownloader downloader;
    downloader.SetTimeout(kVersionFileTimeoutMs);
    downloader.SetMaxBodyBytes(kMaxVersionFileBytes);
    if (downloader.GetWithRetries(address, body, nullptr, 1) != foundation::HttpRequestResult::kComplete) return 0;
  }
  if (!platform::WriteFileAtomically(localFile, std::string_view(body.data(), body.size()))) return 0;
  const PublishedVersion published = ReadPublishedVersion(std::string_view(body.data(), body.size()));
  if (CompareVersions(localVersion, published.version) >= 0) {
    out = UpdateFinding::kNewest;
    if (published.hasFileConfig) StartProgram(kConfigUpdateProgram, {});
    return 1;
  }
  out = UpdateFinding::kOffered;
  // The question belongs to the user-interface thread; the worker does not wait for it. One
  // question open is enough.
  if (g_asking.exchange(true)) return 1;
  platform::PostToUiThread([programName, localVersion] { OfferUpdate(programName, localVersion); });
  return 1;
}

bool IsUpdateCheckRunning() { return g_running.load(); }

bool StartUpdateCheck(bool tell) {
  bool expected = false;
  if (g_asking.load() || !g_running.compare_exchange_strong(expected, true)) {
    if (tell) platform::MessageBox(CMainFrame::Instance(), kUpdateCheckRunning);
    return false;
  }
  // What the check needs of the user-interface thread's world is read here, before the worker.
  const std::string programName = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
  const std::string localVersion = settings::LoadProgramString(kLocalVersionString).value_or("");
  const std::string configured = platform::ReadProfileString(
      foundation::GetPathByKind(foundation::path_kind::kSetting) + "FilterMenu.cfg", "VersionInfo", "VerURL", "");
  // Without an address there is nothing to fetch: said at once.
  if (tell && configured.empty()) {
    g_running.store(false);
    platform::MessageBox(CMainFrame::Instance(), kNoUpdateAddress);
    return false;
  }
  const bool started = platform::StartDetachedThread([programName, localVersion, configured, tell] {
    UpdateFinding finding = UpdateFinding::kNoAddress;
    CUpdateProgramThread::CheckUpdate(programName, localVersion, configured, &finding);
    g_running.store(false);
    const std::string text =
        tell ? UpdateFindingText(finding, Replaced(configured, "#LocVersion#", localVersion)) : std::string();
    if (!text.empty()) platform::PostToUiThread([text] { platform::MessageBox(CMainFrame::Instance(), text); });
  });
  if (!started) g_running.store(false);
  return started;
}

void InstallUpdateCheck() {
  // The page frame starts the check through the launcher, which starts it here.
  html::InstallUpdateCheckStarter([] { return StartUpdateCheck(); });
  childframe::InstallUpdateProgramHook([](bool tell) { StartUpdateCheck(tell); });
}

}  // namespace datamaint
