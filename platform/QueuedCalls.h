#pragma once
// Work handed to the thread of a Qt object through its event loop.
//
// Qt passes a queued call from the posting thread to the receiver's thread under locks of its own.
// These functions add a lock of ours around that hand-off: the poster holds it while Qt builds and
// queues the call, and the call takes it before it touches anything it carries, whether it runs or
// is destroyed unrun. Everything the poster wrote before posting is then ordered before the
// receiver's reads by a lock that every tool can see (Qt may be built without ThreadSanitizer).

#include <functional>

class QObject;

namespace platform {

// Queues `work` for the event loop of the receiver's thread. false when Qt refused it (the work
// is dropped unrun). A call whose receiver or thread ends first is dropped unrun.
bool InvokeQueued(QObject* receiver, std::function<void()> work);

// Runs `work` on the receiver's thread and waits until it ran or was dropped unrun (the thread
// ended, the receiver was deleted); true when it ran. On the receiver's own thread it runs at once.
bool InvokeAndWait(QObject* receiver, std::function<void()> work);

}  // namespace platform
