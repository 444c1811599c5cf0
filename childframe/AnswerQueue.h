#pragma once
// The answers of one page frame on their way to routing. Each complete answer is unwrapped
// (compressed answers inflated, combined answers split, up to kMaxAnswerNesting levels) into the
// answers that the routing sees. An answer that needs little inflating is unwrapped and routed at
// once; a larger one is copied and inflated on a worker thread, and the answers after it wait
// behind it, so that the views see every answer in arrival order and the user-interface thread
// never waits for a large inflate. An answer of many parts is routed a few milliseconds at a time,
// so that the window takes input between. Waiting answers are bounded by their bytes plus the
// sizes their compressed parts state, and by the number waiting for an inflate: an answer beyond
// either bound is dropped. User-interface thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "foundation/AnswerUnpack.h"
#include "foundation/OutsideRecords.h"

namespace childframe {

// Nesting of compressed and combined answers that is unpacked; deeper answers are dropped.
inline constexpr int kMaxAnswerNesting = 8;

// The bytes of a complete answer event: its total length, or fewer when fewer were received.
std::span<const std::byte> AnswerBytes(const CommEvent& event);

// One answer as the routing sees it.
struct UnwrappedPart {
  std::span<const std::byte> bytes;
  // A part of a combined answer (routed with an event of its own), else the answer itself or its
  // inflated form (routed with a copy of the answer's event).
  bool combinedPart = false;
};

// The result of unwrapping one answer: its parts in order, and the inflated buffers they point into.
struct UnwrappedAnswer {
  std::vector<UnwrappedPart> parts;
  std::vector<std::vector<std::byte>> buffers;
};

enum class InflateBudget {
  kStopWhenOver,    // give up (false) before inflating past the budget
  kRefuseWhenOver,  // drop each compressed answer that would pass it and go on
};

// Unwraps `answer`, received at nesting `depth`, into `out`, inflating at most `budget` bytes in
// all levels together. Answers outside the answer types, refused compressed answers and nests
// deeper than kMaxAnswerNesting give no part. False only with kStopWhenOver when the budget did not
// suffice; `out` is then incomplete.
bool UnwrapAnswer(std::span<const std::byte> answer, int depth, std::size_t budget,
                  InflateBudget mode, UnwrappedAnswer& out);

class AnswerQueue {
 public:
  // Inflating up to this much is done on the user-interface thread.
  static constexpr std::size_t kInlineInflateBytes = 256 * 1024;
  // The most that one answer may inflate to, all levels together.
  static constexpr std::size_t kMaxInflatePerAnswer = foundation::kMaxInflatedAnswer;
  // The bound of the waiting answers.
  static constexpr std::size_t kMaxWaitingBytes = std::size_t{256} << 20;
  // The most answers waiting for the worker's inflate; a further one is dropped.
  static constexpr std::size_t kMaxInflatesWaiting = 4;
  // An answer of more parts is routed a slice of time at a time.
  static constexpr std::size_t kInlineParts = 256;

  // Routes one unwrapped answer with its event (which points at the answer's bytes).
  using Route = std::function<void(const CommEvent& event, std::span<const std::byte> answer)>;

  explicit AnswerQueue(Route route);
  // Waits for the inflate under way; the answers still waiting are dropped.
  ~AnswerQueue();
  AnswerQueue(const AnswerQueue&) = delete;
  AnswerQueue& operator=(const AnswerQueue&) = delete;

  // Takes a complete answer event (its bytes are its total length) received at nesting `depth`.
  void Take(const CommEvent& event, int depth);

  std::size_t WaitingCount() const;
  // Answers dropped for the bound since the queue was made.
  std::size_t DroppedCount() const;

 private:
  struct Core;
  std::shared_ptr<Core> m_core;
};

}  // namespace childframe
