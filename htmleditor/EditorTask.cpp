#include "htmleditor/EditorTask.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TERMINAL_TASK_ASAN 1
#endif
#if __has_feature(thread_sanitizer)
#define TERMINAL_TASK_TSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(TERMINAL_TASK_ASAN)
#define TERMINAL_TASK_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__) && !defined(TERMINAL_TASK_TSAN)
#define TERMINAL_TASK_TSAN 1
#endif
#if defined(TERMINAL_TASK_ASAN)
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#endif
#if defined(TERMINAL_TASK_TSAN)
#include <sanitizer/tsan_interface.h>
#endif

namespace htmleditor {
namespace {

// A task's stack: room for the dialogs a task may open (their loops run on it), taken from the
// system only as it is used, with a guard page below it.
constexpr std::size_t kFiberStackBytes = 8u * 1024u * 1024u;

struct FiberTask {
  QPointer<QObject> owner;
  bool owned = false;
  std::function<void()> body;
  ucontext_t context{};
  ucontext_t caller{};
  void* mapping = nullptr;
  std::size_t mappingBytes = 0;
  void* stack = nullptr;
  std::size_t stackBytes = 0;
  bool finished = false;
  bool waiting = false;
  bool cancelled = false;
  int level = 0;  // the loop level the task was last resumed at
  std::function<void()> wake;  // ends the wait the task is in
#if defined(TERMINAL_TASK_ASAN)
  void* fakeStack = nullptr;
  const void* callerBottom = nullptr;
  std::size_t callerBytes = 0;
#endif
#if defined(TERMINAL_TASK_TSAN)
  void* fiber = nullptr;
  void* callerFiber = nullptr;
#endif
};

FiberTask* g_fiberRunning = nullptr;                    // the task whose stack runs now
std::unique_ptr<FiberTask> g_fiberActive;               // the task started and not yet over
std::deque<std::unique_ptr<FiberTask>> g_fiberQueue;    // the tasks asked for after it
bool g_fiberStartPosted = false;

int FiberLoopLevel() { return QThread::currentThread()->loopLevel(); }

void ReleaseFiberStack(FiberTask& task) {
#if defined(TERMINAL_TASK_ASAN)
  // What a waiting task holds lives on its stack, which the leak check does not know of itself.
  if (task.mapping != nullptr) __lsan_unregister_root_region(task.stack, task.stackBytes);
#endif
  if (task.mapping != nullptr) munmap(task.mapping, task.mappingBytes);
  task.mapping = nullptr;
#if defined(TERMINAL_TASK_TSAN)
  if (task.fiber != nullptr) __tsan_destroy_fiber(task.fiber);
  task.fiber = nullptr;
#endif
}

// Leaves the task's stack for the one that resumed it; `final` when the task is over.
void SwitchFiberToCaller(FiberTask* task, bool final) {
#if defined(TERMINAL_TASK_ASAN)
  __sanitizer_start_switch_fiber(final ? nullptr : &task->fakeStack, task->callerBottom, task->callerBytes);
#endif
#if defined(TERMINAL_TASK_TSAN)
  __tsan_switch_to_fiber(task->callerFiber, 0);
#endif
  if (final) {
    setcontext(&task->caller);
    return;
  }
  swapcontext(&task->context, &task->caller);
#if defined(TERMINAL_TASK_ASAN)
  __sanitizer_finish_switch_fiber(task->fakeStack, &task->callerBottom, &task->callerBytes);
#endif
}

void FiberTaskEntry() {
  FiberTask* task = g_fiberRunning;
#if defined(TERMINAL_TASK_ASAN)
  __sanitizer_finish_switch_fiber(nullptr, &task->callerBottom, &task->callerBytes);
#endif
  try {
    task->body();
  } catch (...) {
    std::fputs("editor task: a command ended with an exception\n", stderr);
  }
  task->body = nullptr;
  task->finished = true;
  SwitchFiberToCaller(task, true);
}

void StartNextFiberTask();

void PostStartNextFiberTask() {
  if (g_fiberStartPosted || g_fiberQueue.empty()) return;
  g_fiberStartPosted = true;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [] {
        g_fiberStartPosted = false;
        StartNextFiberTask();
      },
      Qt::QueuedConnection);
}

// Runs the task on its stack until it waits or is over.
void ResumeFiberTask(FiberTask* task) {
  FiberTask* previous = g_fiberRunning;
  g_fiberRunning = task;
  task->waiting = false;
  task->level = FiberLoopLevel();
#if defined(TERMINAL_TASK_ASAN)
  void* fake = nullptr;
  __sanitizer_start_switch_fiber(&fake, task->stack, task->stackBytes);
#endif
#if defined(TERMINAL_TASK_TSAN)
  task->callerFiber = __tsan_get_current_fiber();
  __tsan_switch_to_fiber(task->fiber, 0);
#endif
  swapcontext(&task->caller, &task->context);
#if defined(TERMINAL_TASK_ASAN)
  __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#endif
  g_fiberRunning = previous;
  if (task->finished && g_fiberActive.get() == task) {
    ReleaseFiberStack(*task);
    g_fiberActive.reset();
    PostStartNextFiberTask();
  }
}

bool PrepareFiberTask(FiberTask& task) {
  const long page = sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096;
  task.mappingBytes = kFiberStackBytes + static_cast<std::size_t>(page);
  void* mapping = mmap(nullptr, task.mappingBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (mapping == MAP_FAILED) return false;
  mprotect(mapping, static_cast<std::size_t>(page), PROT_NONE);
  task.mapping = mapping;
  task.stack = static_cast<char*>(mapping) + page;
  task.stackBytes = kFiberStackBytes;
#if defined(TERMINAL_TASK_ASAN)
  __lsan_register_root_region(task.stack, task.stackBytes);
#endif
  if (getcontext(&task.context) != 0) return false;
  task.context.uc_stack.ss_sp = task.stack;
  task.context.uc_stack.ss_size = task.stackBytes;
  task.context.uc_link = nullptr;
  makecontext(&task.context, &FiberTaskEntry, 0);
#if defined(TERMINAL_TASK_TSAN)
  task.fiber = __tsan_create_fiber(0);
#endif
  return true;
}

void StartNextFiberTask() {
  while (!g_fiberActive && !g_fiberQueue.empty()) {
    std::unique_ptr<FiberTask> task = std::move(g_fiberQueue.front());
    g_fiberQueue.pop_front();
    if (task->owned && !task->owner) continue;
    if (!PrepareFiberTask(*task)) {
      // Without a stack of its own the command runs as calls outside tasks do.
      ReleaseFiberStack(*task);
      std::function<void()> body = std::move(task->body);
      body();
      continue;
    }
    g_fiberActive = std::move(task);
    ResumeFiberTask(g_fiberActive.get());
  }
}

}  // namespace

void RunEditorTask(QObject* owner, std::function<void()> body) {
  if (!body) return;
  // A command still waiting for its page when the program ends is ended first, its stack unwound.
  static const bool finishedAtQuit = [] {
    if (QCoreApplication::instance() != nullptr) {
      QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { FinishEditorTasks(); });
    }
    return true;
  }();
  (void)finishedAtQuit;
  // Asked by the running task itself: part of its command, at once. Asked from inside a loop the
  // task runs (a dialog or menu it opened: a timer, a notice or an answer handled there), the
  // command waits its turn as any other does, so that its page calls give the thread back too.
  if (g_fiberRunning != nullptr && FiberLoopLevel() == g_fiberRunning->level) {
    body();
    return;
  }
  auto task = std::make_unique<FiberTask>();
  task->owner = owner;
  task->owned = owner != nullptr;
  task->body = std::move(body);
  g_fiberQueue.push_back(std::move(task));
  if (!g_fiberActive && g_fiberQueue.size() == 1) StartNextFiberTask();
}

bool InEditorTask() { return g_fiberRunning != nullptr; }

bool EditorTaskPending() { return g_fiberActive != nullptr || !g_fiberQueue.empty(); }

bool EditorTaskCancelled() { return g_fiberRunning != nullptr && g_fiberRunning->cancelled; }

void FinishEditorTasks() {
  g_fiberQueue.clear();
  if (!g_fiberActive) return;
  FiberTask* task = g_fiberActive.get();
  task->cancelled = true;
  // A task cannot be resumed from its own stack: the rest of it sees it is ending.
  if (g_fiberRunning == task) return;
  while (g_fiberActive.get() == task && !task->finished) {
    if (task->wake) std::exchange(task->wake, nullptr)();
    ResumeFiberTask(task);
  }
}

struct EditorTaskWait::State {
  FiberTask* task = nullptr;
  bool over = false;
  bool woken = false;
};

bool EditorTaskWait::Possible() {
  return g_fiberRunning != nullptr && !g_fiberRunning->cancelled && FiberLoopLevel() == g_fiberRunning->level;
}

EditorTaskWait::EditorTaskWait() : m_state(std::make_shared<State>()) { m_state->task = g_fiberRunning; }

EditorTaskWait::~EditorTaskWait() { m_state->over = true; }

std::function<void()> EditorTaskWait::Waker() const {
  return [state = m_state] {
    if (state->over || state->woken) return;
    state->woken = true;
    // From a turn of its own: the caller (the engine reporting an answer) holds its other
    // reports back until it returns.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [state] {
          if (state->over || state->task == nullptr) return;
          state->over = true;
          if (state->task->waiting && g_fiberActive.get() == state->task) {
            state->task->wake = nullptr;
            ResumeFiberTask(state->task);
          }
        },
        Qt::QueuedConnection);
  };
}

bool EditorTaskWait::Wait(int timeoutMs) {
  FiberTask* task = m_state->task;
  if (task == nullptr || task != g_fiberRunning || task->cancelled) return false;
  if (m_state->over) return m_state->woken;
  QTimer timer;
  timer.setSingleShot(true);
  const auto state = m_state;
  QObject::connect(&timer, &QTimer::timeout, QCoreApplication::instance(), [state] {
    if (state->over) return;
    state->over = true;
    if (state->task->waiting && g_fiberActive.get() == state->task) {
      state->task->wake = nullptr;
      ResumeFiberTask(state->task);
    }
  });
  timer.start(timeoutMs);
  task->wake = [state] { state->over = true; };
  task->waiting = true;
  while (!m_state->over && !task->cancelled) SwitchFiberToCaller(task, false);
  task->waiting = false;
  task->wake = nullptr;
  timer.stop();
  m_state->over = true;
  return m_state->woken && !task->cancelled;
}

}  // namespace htmleditor
