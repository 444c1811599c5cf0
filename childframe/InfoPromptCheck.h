#pragma once
// The periodic pop-up information prompt of the page frame. Each check reads the prompt address of
// "FilterMenu.cfg" ([选项] "弹出框请求_URL"), downloads it to "InfoPrompt.cfg" in the settings
// folder on a worker thread, and back on the user-interface thread shows the pop-up information
// window with its [InfoPrompt] "description" and "url" when either differs from the pair shown
// last (both start as "0"). The user interface never waits for the download; a check that finds
// the previous download still running does not start another. A failed download or an unchanged
// prompt ends the check silently.

#include <QtCore/QObject>
#include <functional>
#include <memory>
#include <string>

#include "platform/Threads.h"

namespace childframe {

// Fetches an address into a file; runs on the worker thread. true when the file was written.
using InfoPromptFetch = std::function<bool(const std::string& address, const std::string& path)>;

// The largest prompt file taken.
inline constexpr std::int64_t kMaxInfoPromptBytes = 64 * 1024;
// Longest wait of the download for the server.
inline constexpr int kInfoPromptTimeoutMs = 10000;

class CInfoPromptCheck {
 public:
  // An empty fetch downloads over HTTP.
  explicit CInfoPromptCheck(InfoPromptFetch fetch = {});
  // Waits for a download that still runs; its result is dropped.
  ~CInfoPromptCheck();
  CInfoPromptCheck(const CInfoPromptCheck&) = delete;
  CInfoPromptCheck& operator=(const CInfoPromptCheck&) = delete;

  // Starts a check: false when no address is configured or the previous download still runs.
  bool Start();
  // Whether a download runs or its result waits for the user-interface thread.
  bool IsRunning() const { return m_running; }
  // The number of prompts shown by this check so far.
  int ShownCount() const { return m_shown; }

  // The prompt address of "FilterMenu.cfg"; empty when none.
  static std::string ConfiguredAddress();
  // The pair shown last, process-wide ("0", "0" before the first).
  static void ResetLastShown();

 private:
  // Back on the user-interface thread: reads the downloaded file and shows a changed prompt.
  void Finish(bool downloaded);

  InfoPromptFetch m_fetch;
  platform::Thread m_worker;
  std::unique_ptr<QObject> m_context;  // receives the worker's result on the user-interface thread
  bool m_running = false;
  int m_shown = 0;
};

}  // namespace childframe
