#include "childframe/AnswerQueue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "foundation/PacketTypes.h"
#include "platform/Threads.h"

namespace childframe {

using foundation::PacketType;
using foundation::ToWord;
namespace {

bool IsAnswerType(std::uint16_t type) { return foundation::IsAcceptedAnswerType(type); }

class Unwrapper {
 public:
  Unwrapper(std::size_t budget, InflateBudget mode, UnwrappedAnswer& out)
      : m_left(budget), m_mode(mode), m_out(out) {}

  // A complete answer at a nesting: a compressed one is inflated, then routed.
  bool Dispatch(std::span<const std::byte> answer, int depth, bool part) {
    if (!IsAnswerType(foundation::PacketTypeOf(answer)) || depth > kMaxAnswerNesting) return true;
    std::size_t stated = 0;
    switch (foundation::ReadCompressedHead(answer, stated)) {
      case foundation::UnpackResult::kRefused:
        return true;
      case foundation::UnpackResult::kPassed:
        return Route(answer, depth, part);
      case foundation::UnpackResult::kInflated:
        break;
    }
    if (stated > m_left) return m_mode == InflateBudget::kRefuseWhenOver;
    m_left -= stated;
    std::vector<std::byte> inflated;
    if (!foundation::InflateExactly(foundation::CompressedStream(answer), stated, inflated)) {
      return true;
    }
    // The inner buffer keeps its place when the list of buffers grows.
    m_out.buffers.push_back(std::move(inflated));
    const std::vector<std::byte>& bytes = m_out.buffers.back();
    return Route(bytes, depth + 1, part);
  }

 private:
  // An answer after inflating: a combined one is split, anything else is a part of the result.
  bool Route(std::span<const std::byte> answer, int depth, bool part) {
    const std::uint16_t type = foundation::PacketTypeOf(answer);
    if (!IsAnswerType(type)) return true;
    if (type != ToWord(PacketType::Combined)) {
      m_out.parts.push_back({answer, part});
      return true;
    }
    if (depth >= kMaxAnswerNesting) return true;
    std::vector<std::span<const std::byte>> parts;
    foundation::SplitCombinedPacket(answer, parts);
    for (std::span<const std::byte> p : parts) {
      if (!Dispatch(p, depth + 1, true)) return false;
    }
    return true;
  }

  std::size_t m_left;
  const InflateBudget m_mode;
  UnwrappedAnswer& m_out;
};

// What the compressed answers inside an answer state they inflate to, without inflating any;
// the answer of a nest inside a compressed one is not seen.
std::size_t StatedInflateBytes(std::span<const std::byte> answer, int depth) {
  if (depth > kMaxAnswerNesting) return 0;
  std::size_t stated = 0;
  if (foundation::ReadCompressedHead(answer, stated) == foundation::UnpackResult::kInflated) {
    return stated;
  }
  std::vector<std::span<const std::byte>> parts;
  if (!foundation::SplitCombinedPacket(answer, parts)) return 0;
  std::size_t total = 0;
  for (std::span<const std::byte> part : parts) {
    total += StatedInflateBytes(part, depth + 1);
    if (total >= AnswerQueue::kMaxInflatePerAnswer) return AnswerQueue::kMaxInflatePerAnswer;
  }
  return total;
}

}  // namespace

std::span<const std::byte> AnswerBytes(const CommEvent& event) {
  if (event.answer == nullptr || event.totalLength <= 0) return {};
  std::int32_t n = event.totalLength;
  if (event.receivedLength >= 0 && event.receivedLength < n) n = event.receivedLength;
  return {event.answer, static_cast<std::size_t>(n)};
}

bool UnwrapAnswer(std::span<const std::byte> answer, int depth, std::size_t budget,
                  InflateBudget mode, UnwrappedAnswer& out) {
  Unwrapper unwrapper(budget, mode, out);
  return unwrapper.Dispatch(answer, depth, false);
}

// One answer waiting in the queue.
struct Job {
  CommEvent event;               // its answer points into `bytes`
  std::vector<std::byte> bytes;  // the copy of the answer
  int depth = 0;
  std::size_t cost = 0;          // what it counts against the bound
  bool inflates = false;         // waits for the worker's inflate
  UnwrappedAnswer result;        // written by the worker before `done`
  bool done = false;             // under Core::mutex
  std::size_t nextPart = 0;      // the first part not yet routed
};

// How long one turn of routing may hold the thread before the rest of the parts waits for the next
// turn (the window paints and takes input in between).
constexpr std::chrono::milliseconds kRouteSlice{8};

enum class RouteEnd { kDone, kPaused, kGone };

struct AnswerQueue::Core {
  Route route;
  // User-interface thread only.
  std::deque<std::shared_ptr<Job>> waiting;  // in arrival order
  std::size_t waitingCost = 0;
  std::size_t dropped = 0;
  bool draining = false;
  bool alive = true;
  // Shared with the worker.
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::shared_ptr<Job>> work;
  bool stop = false;
  std::thread worker;

  std::size_t inflates = 0;
  bool continuationPosted = false;

  // Routes the parts of one unwrapped answer from `next` on, for at most one slice of time when
  // `sliced`; `next` is left at the first part not routed.
  RouteEnd RouteParts(const CommEvent& event, const UnwrappedAnswer& answer, std::size_t& next, bool sliced) {
    const auto until = std::chrono::steady_clock::now() + kRouteSlice;
    for (; next < answer.parts.size(); ++next) {
      if (sliced && std::chrono::steady_clock::now() >= until) return RouteEnd::kPaused;
      const UnwrappedPart& part = answer.parts[next];
      if (!part.combinedPart && part.bytes.data() == event.answer &&
          AnswerBytes(event).size() == part.bytes.size()) {
        route(event, part.bytes);
      } else {
        CommEvent partEvent;
        if (!part.combinedPart) partEvent = event;
        partEvent.size = event.size;
        partEvent.handle = event.handle;
        partEvent.code = event.code;
        partEvent.serverType = event.serverType;
        partEvent.state = comm_event::kAnswerComplete;
        partEvent.totalLength = static_cast<std::int32_t>(part.bytes.size());
        partEvent.receivedLength = partEvent.totalLength;
        partEvent.answer = part.bytes.data();
        route(partEvent, part.bytes);
      }
      if (!alive) return RouteEnd::kGone;
    }
    return RouteEnd::kDone;
  }

  // The rest of the waiting answers goes on at the next turn of the event loop.
  void PostContinuation(const std::weak_ptr<Core>& self) {
    if (continuationPosted) return;
    continuationPosted = true;
    platform::PostToUiThread([self] {
      if (const std::shared_ptr<Core> core = self.lock()) {
        core->continuationPosted = false;
        core->Drain(self);
      }
    });
  }

  // Routes the waiting answers from the front while they are ready, one slice of time per turn. A
  // route that lets events run comes back here and returns at once: the outer call goes on in order.
  void Drain(const std::weak_ptr<Core>& self) {
    if (draining) return;
    draining = true;
    const auto until = std::chrono::steady_clock::now() + kRouteSlice;
    while (alive && !waiting.empty()) {
      const std::shared_ptr<Job> job = waiting.front();
      {
        std::lock_guard lock(mutex);
        if (!job->done) break;
      }
      if (std::chrono::steady_clock::now() >= until) {
        PostContinuation(self);
        break;
      }
      // The job stays at the front while it is routed, so answers arriving meanwhile wait behind.
      const RouteEnd end = RouteParts(job->event, job->result, job->nextPart, true);
      if (end == RouteEnd::kGone) return;
      if (end == RouteEnd::kPaused) {
        PostContinuation(self);
        break;
      }
      waiting.pop_front();
      waitingCost -= job->cost;
      if (job->inflates) --inflates;
    }
    draining = false;
  }

  void RunWorker(std::weak_ptr<Core> self) {
    std::unique_lock lock(mutex);
    while (true) {
      wake.wait(lock, [&] { return stop || !work.empty(); });
      if (stop) return;
      const std::shared_ptr<Job> job = work.front();
      work.pop_front();
      lock.unlock();
      UnwrappedAnswer result;
      UnwrapAnswer(job->bytes, job->depth, kMaxInflatePerAnswer, InflateBudget::kRefuseWhenOver,
                   result);
      lock.lock();
      job->result = std::move(result);
      job->done = true;
      platform::PostToUiThread([self] {
        if (const std::shared_ptr<Core> core = self.lock()) core->Drain(self);
      });
    }
  }
};

AnswerQueue::AnswerQueue(Route route) : m_core(std::make_shared<Core>()) {
  m_core->route = std::move(route);
}

AnswerQueue::~AnswerQueue() {
  m_core->alive = false;
  {
    std::lock_guard lock(m_core->mutex);
    m_core->stop = true;
    m_core->work.clear();
  }
  m_core->wake.notify_all();
  if (m_core->worker.joinable()) m_core->worker.join();
}

void AnswerQueue::Take(const CommEvent& event, int depth) {
  Core& core = *m_core;
  const std::span<const std::byte> answer = AnswerBytes(event);
  bool manyParts = false;
  if (core.waiting.empty()) {
    UnwrappedAnswer result;
    if (UnwrapAnswer(answer, depth, kInlineInflateBytes, InflateBudget::kStopWhenOver, result)) {
      // An answer of many parts is routed a slice at a time, from a copy, as one that waited.
      if (result.parts.size() <= kInlineParts) {
        std::size_t next = 0;
        core.RouteParts(event, result, next, false);
        return;
      }
      manyParts = true;
    }
  }
  const std::size_t stated = StatedInflateBytes(answer, depth);
  const std::size_t cost = answer.size() + stated;
  const bool inflates = !manyParts && stated > kInlineInflateBytes;
  if (cost > kMaxWaitingBytes - core.waitingCost || (inflates && core.inflates >= kMaxInflatesWaiting)) {
    ++core.dropped;
    return;
  }
  auto job = std::make_shared<Job>();
  job->bytes.assign(answer.begin(), answer.end());
  job->event = event;
  job->event.statusText = nullptr;
  job->event.errorText = nullptr;
  job->event.loginAnswer = nullptr;
  job->event.answer = job->bytes.data();
  job->event.totalLength = static_cast<std::int32_t>(job->bytes.size());
  job->event.receivedLength = job->event.totalLength;
  job->depth = depth;
  job->cost = cost;
  core.waiting.push_back(job);
  core.waitingCost += cost;
  // Behind another answer, or of many parts, one that needs little inflating is ready at once.
  if ((core.waiting.size() > 1 || manyParts) &&
      UnwrapAnswer(job->bytes, depth, kInlineInflateBytes, InflateBudget::kStopWhenOver,
                   job->result)) {
    {
      std::lock_guard lock(core.mutex);
      job->done = true;
    }
    if (core.waiting.size() == 1) core.Drain(m_core);
    return;
  }
  job->result = UnwrappedAnswer();
  job->inflates = true;
  ++core.inflates;
  {
    std::lock_guard lock(core.mutex);
    core.work.push_back(job);
    if (!core.worker.joinable()) {
      core.worker = std::thread([&core, self = std::weak_ptr<Core>(m_core)] { core.RunWorker(self); });
    }
  }
  core.wake.notify_one();
}

std::size_t AnswerQueue::WaitingCount() const { return m_core->waiting.size(); }

std::size_t AnswerQueue::DroppedCount() const { return m_core->dropped; }

}  // namespace childframe
