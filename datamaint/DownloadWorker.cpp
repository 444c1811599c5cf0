#include "datamaint/DownloadWorker.h"

#include <QtCore/QMetaObject>

#include <chrono>
#include <utility>

#include "foundation/AnswerUnpack.h"

namespace datamaint {
namespace {

std::uint16_t AnswerType(std::span<const std::byte> answer) {
  if (answer.size() < 2) return 0;
  return static_cast<std::uint16_t>(std::to_integer<unsigned>(answer[0]) | std::to_integer<unsigned>(answer[1]) << 8);
}

}  // namespace

CDownloadWorker::CDownloadWorker(QObject* context, Sink sink) : m_context(context), m_sink(std::move(sink)) {
  m_thread.Start([this] { Run(); });
}

CDownloadWorker::~CDownloadWorker() { End(); }

void CDownloadWorker::End() {
  {
    std::lock_guard lock(m_lock);
    m_ending = true;
    m_jobs.clear();
  }
  m_wake.notify_all();
  m_thread.Join();
}

void CDownloadWorker::Submit(std::uint64_t run, std::vector<std::byte> raw, bool store) {
  {
    std::lock_guard lock(m_lock);
    if (run < m_cancelledBefore) return;
    m_jobs.push_back(Job{run, std::move(raw), store});
  }
  m_wake.notify_one();
}

void CDownloadWorker::Post(std::uint64_t run, std::function<std::string()> task) {
  {
    std::lock_guard lock(m_lock);
    if (run < m_cancelledBefore) return;
    m_jobs.push_back(Job{run, {}, true, std::move(task)});
  }
  m_wake.notify_one();
}

void CDownloadWorker::CancelBefore(std::uint64_t run) {
  {
    std::lock_guard lock(m_lock);
    m_cancelledBefore = std::max(m_cancelledBefore, run);
    std::erase_if(m_jobs, [run](const Job& job) { return job.run < run; });
  }
  m_wake.notify_one();
}

void CDownloadWorker::SetOptions(const StoreOptions& options, const std::string& serverFileDirectory) {
  std::lock_guard lock(m_lock);
  m_options = options;
  m_serverFileDirectory = serverFileDirectory;
}

std::size_t CDownloadWorker::Waiting() const {
  std::lock_guard lock(m_lock);
  return m_jobs.size() + m_busy;
}

void CDownloadWorker::Report(DownloadReport report) {
  QMetaObject::invokeMethod(
      m_context, [sink = m_sink, report = std::move(report)]() mutable { sink(std::move(report)); },
      Qt::QueuedConnection);
}

void CDownloadWorker::Run() {
  CDownloadStore store;
  std::unique_lock lock(m_lock);
  for (;;) {
    if (m_jobs.empty() && !m_ending) {
      // Stored files go in place once the answers pause for a moment.
      if (store.Pending()) {
        m_wake.wait_for(lock, std::chrono::milliseconds(kIdleFlushMs), [this] { return !m_jobs.empty() || m_ending; });
        if (m_jobs.empty() && store.Pending()) {
          const std::uint64_t run = m_cancelledBefore;
          lock.unlock();
          if (!store.Flush()) Report({DownloadReport::Kind::kFlushFailed, run, {}, {}, {}, {}});
          lock.lock();
        }
        continue;
      }
      m_wake.wait(lock, [this] { return !m_jobs.empty() || m_ending; });
    }
    if (m_ending) break;
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    if (job.run < m_cancelledBefore) continue;
    ++m_busy;
    lock.unlock();
    Handle(job, store);
    lock.lock();
    --m_busy;
  }
  lock.unlock();
  store.Flush();
}

void CDownloadWorker::Handle(Job& job, CDownloadStore& store) {
  if (job.task) {
    // What the task reads was stored before it: in place first.
    if (store.Pending() && !store.Flush()) Report({DownloadReport::Kind::kFlushFailed, job.run, {}, {}, {}, {}});
    DownloadReport report;
    report.kind = DownloadReport::Kind::kTaskDone;
    report.run = job.run;
    report.reason = job.task();
    Report(std::move(report));
    return;
  }
  std::vector<std::byte> inflated;
  std::span<const std::byte> answer(job.raw);
  switch (foundation::UnpackServerPacket(job.raw, inflated)) {
    case foundation::UnpackResult::kPassed: break;
    case foundation::UnpackResult::kInflated: answer = inflated; break;
    case foundation::UnpackResult::kRefused: return;
  }
  DataMaintainAnswer read;
  if (AnswerType(answer) == kDataMaintainType && ParseDataMaintainAnswer(answer, read) &&
      (read.subCode == kAnswerBars || read.subCode == kAnswerMergeBars)) {
    DownloadReport report;
    report.run = job.run;
    report.codeText = read.code.GetCodeText();
    if (!job.store) {
      report.kind = DownloadReport::Kind::kStored;
      Report(std::move(report));
      return;
    }
    StoreOptions options;
    {
      std::lock_guard lock(m_lock);
      options = m_options;
    }
    const bool stored = read.subCode == kAnswerBars ? store.Save(read, options, report.path, &report.reason)
                                                    : store.Merge(read, report.path, &report.reason, options);
    report.kind = stored ? DownloadReport::Kind::kStored : DownloadReport::Kind::kFailed;
    Report(std::move(report));
    return;
  }
  if (AnswerType(answer) == kDataMaintainType && read.subCode == kAnswerServerFile) {
    DownloadReport report;
    report.kind = DownloadReport::Kind::kServerFile;
    report.run = job.run;
    report.codeText = read.fileName;
    std::string directory;
    {
      std::lock_guard lock(m_lock);
      directory = m_serverFileDirectory;
    }
    if (job.store && !SaveServerFile(read, directory, report.path)) report.reason = kStoreFailWrite;
    Report(std::move(report));
    return;
  }
  // The end of an operation is shown only once every file of it is in place.
  if (AnswerType(answer) == kDataMaintainType && read.subCode == kAnswerFinished && store.Pending() && !store.Flush()) {
    Report({DownloadReport::Kind::kFlushFailed, job.run, {}, {}, {}, {}});
  }
  DownloadReport report;
  report.kind = DownloadReport::Kind::kAnswer;
  report.run = job.run;
  report.answer.assign(answer.begin(), answer.end());
  Report(std::move(report));
}

}  // namespace datamaint
