#pragma once
// Editor tasks: a user's command to the editor (a button, a menu item, a key, the owner's load or
// save) runs as a task, on a stack of its own on the interface thread. A page call the task makes
// sends its script and gives the thread back to the event loop; the task goes on in the page's
// answer, or when the call's wait runs out. So no page call waits in a loop of its own, and a page
// that is slow or hung never holds the terminal up.
//
// Tasks run one after another in the order they were asked for: one asked while another waits
// starts once that one is over; one asked by a task's own code runs in it, at once. A task that
// opens a dialog runs the dialog's loop on its own stack; a task asked from inside such a loop (a
// timer, a notice or a network answer handled there) waits its turn like any other, and starts
// once the dialog's task is over. Page calls made directly inside such a loop (not at the task's
// own level) wait as calls outside tasks do (DomBridge::HeldWaits counts them). When an owner of the editor goes while
// a task waits (FinishEditorTasks), the task goes on at once: its page calls fail without a wait
// and it asks the user nothing (EditorTaskCancelled). Interface thread only.

#include <functional>
#include <memory>

class QObject;

namespace htmleditor {

// Runs `body` as a task: at once (up to its first wait) when no task runs or waits, in the
// running task when asked by its own code, else (also when asked from inside a loop the running
// task runs) after the tasks before it. A task whose `owner` is gone
// before it starts does not run.
void RunEditorTask(QObject* owner, std::function<void()> body);

// Whether the code runs in a task.
bool InEditorTask();
// Whether a task is started and not over, or asked for and not started.
bool EditorTaskPending();
// Whether the running task goes on only to end: its owner is going.
bool EditorTaskCancelled();
// Ends every task at once: the queued ones are dropped, the waiting one goes on with page calls
// that fail without a wait. Called by the editor's owners as they go.
void FinishEditorTasks();

// One wait of the running task for the page.
class EditorTaskWait {
 public:
  // Whether a wait here gives the thread back: in a task, at its own level.
  static bool Possible();
  EditorTaskWait();
  ~EditorTaskWait();
  EditorTaskWait(const EditorTaskWait&) = delete;
  EditorTaskWait& operator=(const EditorTaskWait&) = delete;

  // What ends the wait: call it from any later turn of the event loop (it hands the task on from
  // a turn of its own). Calls after the wait is over do nothing.
  std::function<void()> Waker() const;
  // Gives the thread back until the waker is called or the time runs out; true when woken. Only
  // where Possible(); false at once in a task that is ending.
  bool Wait(int timeoutMs);

 private:
  struct State;
  std::shared_ptr<State> m_state;
};

}  // namespace htmleditor
