#pragma once
// The worker of a download dialog: every answer that the dialog's connection receives is copied
// to it and handled there in the order of arrival, so that unpacking, merging with the stored
// bars and putting the files in place never hold up the user-interface thread. The bars answers
// are stored (CDownloadStore) and reported as stored or failed with their instrument; every other
// answer (the market list, the end, a notice, a deletion) is handed back unpacked, the end only
// after every file before it is in place. Reports reach the sink on the user-interface thread, in
// order, and none once the context object is gone.

#include <QtCore/QObject>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "datamaint/DataDownloadRecords.h"
#include "platform/Threads.h"

namespace datamaint {

struct DownloadReport {
  enum class Kind {
    kStored,       // a bars answer in its file (staged; in place at the end at the latest)
    kFailed,       // a bars answer not stored: `reason`, the file as it was
    kAnswer,       // any other answer, unpacked, for the dialog to handle
    kFlushFailed,  // files of the download that could not be put in place
    kServerFile,   // a whole file from the server (sub-code 4) saved as `path`, or failed with `reason`
    kTaskDone,     // a task handed over with Post: `reason` holds what it answered
  };
  Kind kind = Kind::kAnswer;
  std::uint64_t run = 0;
  std::string path;
  std::string codeText;
  std::string reason;
  std::vector<std::byte> answer;
};

class CDownloadWorker {
 public:
  using Sink = std::function<void(DownloadReport)>;

  // `context` owns the worker; reports are queued to it.
  CDownloadWorker(QObject* context, Sink sink);
  // Drops what still waits, puts what was stored in place and ends the thread.
  ~CDownloadWorker();
  // The same, at once: after it nothing more is handled (for a program that ends while its
  // download runs, before what the worker uses goes). Ending twice does nothing more.
  void End();
  CDownloadWorker(const CDownloadWorker&) = delete;
  CDownloadWorker& operator=(const CDownloadWorker&) = delete;

  // Hands over one whole answer as the connection delivered it (possibly compressed). With
  // `store` false (the forwarding window took it) bars answers are reported stored by their
  // instrument without touching a file.
  void Submit(std::uint64_t run, std::vector<std::byte> raw, bool store = true);
  // Runs `task` on the worker after every answer handed over before it; what it answers comes
  // back as kTaskDone in `reason`.
  void Post(std::uint64_t run, std::function<std::string()> task);
  // Drops every answer of the runs before `run` that still waits; what was stored already is put
  // in place. Returns at once.
  void CancelBefore(std::uint64_t run);
  // How bars are stored, and the folder of the server's whole files (none: they are refused).
  void SetOptions(const StoreOptions& options, const std::string& serverFileDirectory);
  // Answers handed over and not yet handled.
  std::size_t Waiting() const;
  // Stored files are put in place after this long without a new answer.
  static constexpr int kIdleFlushMs = 1000;

 private:
  struct Job {
    std::uint64_t run = 0;
    std::vector<std::byte> raw;
    bool store = true;
    std::function<std::string()> task;
  };
  void Run();
  void Handle(Job& job, CDownloadStore& store);
  void Report(DownloadReport report);

  QObject* m_context;  // outlives the worker (it owns it)
  Sink m_sink;
  mutable std::mutex m_lock;
  std::condition_variable m_wake;
  std::deque<Job> m_jobs;
  std::uint64_t m_cancelledBefore = 0;
  StoreOptions m_options;
  std::string m_serverFileDirectory;
  std::size_t m_busy = 0;
  bool m_ending = false;
  platform::Thread m_thread;
};

}  // namespace datamaint
