#pragma once
// The complete answers of one connection on their way to their receiver, compressed ones (0x8001)
// inflated first. An answer that states little (up to kInlineInflateBytes) is unpacked and handed
// on at once; a larger one is copied and inflated on a worker thread, and the answers after it
// wait behind it, so that the receiver sees every answer in arrival order and the thread that owns
// the queue (the user-interface thread) never inflates a large answer itself. What waits is
// bounded: at most kMaxInflatesInFlight compressed answers, and kMaxBytesInFlight bytes of copies
// and stated sizes together; an answer beyond either bound is dropped (and counted). An answer
// whose sizes or stream are wrong goes nowhere, as UnpackServerPacket refuses it.
//
// The owner's thread only, but for the workers, which reach it by posting to the user-interface
// thread. A queue that goes away drops what waits and waits for no worker.

#include <cstddef>
#include <functional>
#include <memory>
#include <span>

#include "foundation/OutsideRecords.h"

namespace foundation {

class AnswerInflateQueue {
 public:
  static constexpr std::size_t kInlineInflateBytes = 256 * 1024;
  static constexpr std::size_t kMaxInflatesInFlight = 4;
  static constexpr std::size_t kMaxBytesInFlight = std::size_t{256} << 20;

  // One answer handed on: its event, whose answer and lengths are those of the inflated answer
  // when it was compressed, and whether it was.
  using Deliver = std::function<void(const CommEvent& event, bool inflated)>;

  explicit AnswerInflateQueue(Deliver deliver);
  ~AnswerInflateQueue();
  AnswerInflateQueue(const AnswerInflateQueue&) = delete;
  AnswerInflateQueue& operator=(const AnswerInflateQueue&) = delete;

  // Takes a complete answer event (its bytes are its total length).
  void Take(const CommEvent& event);

  std::size_t WaitingCount() const;
  // Answers dropped for the bounds since the queue was made.
  std::size_t DroppedCount() const;

 private:
  struct Core;
  std::shared_ptr<Core> m_core;
};

}  // namespace foundation
