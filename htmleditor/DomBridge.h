#pragma once
// The document model's line to one engine page: installs the page-side bridge script (resource
// "DomBridge.js", in a script world of its own) in every document of the page, runs one script per
// model operation and answers before it returns. Scripts of the page's own documents do not run.
// In an editor task (EditorTask.h, a user's command) the wait gives the thread back to the event
// loop and the command goes on in the answer; elsewhere the wait takes no user input. Either wait
// is bounded; a script that fails, names a dropped object or
// does not answer in time is a failed call. After an unanswered call the next one waits only a
// moment; when that goes unanswered too the page counts as not answering: every call after it
// fails at once, without a wait, until the page answers a check sent without waiting
// (AnsweringChanged tells both turns). The bridge lives as a child of its
// page. User-interface thread only.

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QWebEnginePage;

namespace htmleditor {

class DomBridge : public QObject {
  Q_OBJECT
 public:
  // The page's bridge, made on first use; null for no page.
  static DomBridge* ForPage(QWebEnginePage* page);

  QWebEnginePage* Page() const;

  // Runs `body`, the body of a function that sees the bridge as `B`, and answers its result;
  // nothing when the call failed. A wait of `timeoutMs` above 0 takes the place of the usual one
  // (a pass over a whole document may take longer than one call on one element).
  std::optional<QVariant> Call(const QString& body, int timeoutMs = 0);
  // Runs `body` as Call does without waiting: `done` gets the result on a later turn of the
  // event loop, or nothing for a failed call (at once while the page does not answer).
  void CallAsync(const QString& body, std::function<void(std::optional<QVariant>)> done);
  // Lets the page drop the object of a token (no wait).
  void Drop(const QString& token);
  // Shows the bytes as the page's HTML source and waits until it is loaded; true when it loaded.
  // The text of ASCII bytes under 2 MB replaces the content of the document shown (found anew
  // as in a newly loaded document); any other, or on a page showing no document, is loaded.
  bool Load(const QByteArray& html);

  // The longest wait for one call and for one load, in milliseconds (tests shorten them).
  static void SetTimeouts(int callMs, int loadMs);

  // How many waits, since the program started, took no user input (a call made outside an editor
  // task, or inside a loop a task runs): none of a user's commands should. The probe's own reads
  // of a document, made inside an UncountedWaits, are not counted.
  static int HeldWaits();
  class UncountedWaits {
   public:
    UncountedWaits();
    ~UncountedWaits();
    UncountedWaits(const UncountedWaits&) = delete;
    UncountedWaits& operator=(const UncountedWaits&) = delete;
  };

  // False from the second call or load in a row the page left unanswered until it answers again.
  bool IsAnswering() const { return m_state != State::kStalled; }
  // Whether the page answered the last call or load (a failure then is the page's own answer).
  bool AnsweredLastCall() const { return m_state == State::kAnswering; }

 Q_SIGNALS:
  void AnsweringChanged(bool answering);

 private:
  // A wait ran out: the page is suspect, and after a second one not answering until it answers
  // the check sent now.
  void MarkUnanswered();
  void MarkAnswered();
  // Whether a call may go out: not while the page does not answer, and after one unanswered call
  // only once the page answered a short check.
  bool IsWell();
  explicit DomBridge(QWebEnginePage* page);
  // Loading by putting the parsed text in place of the shown document's content, without the
  // engine's loading of a document (which takes the text as one long address); false when the
  // shown document cannot take it that way.
  bool Replace(const QByteArray& html);
  // Loading the text as a new document of the page.
  bool Navigate(const QByteArray& html);

  QPointer<QWebEnginePage> m_page;
  enum class State { kAnswering, kSuspect, kStalled };
  State m_state = State::kAnswering;
};

// The text as a script string literal: every character but letters, digits and blanks written as
// a \u escape, so that no text can end the literal or change the script around it.
QString JsString(const QString& text);
QString JsString(const std::string& utf8);

// One page object held by the program: the page keeps it while this lives, and drops it when the
// last handle to it goes.
class DomRef {
 public:
  DomRef(DomBridge* bridge, QString token);
  ~DomRef();
  DomRef(const DomRef&) = delete;
  DomRef& operator=(const DomRef&) = delete;

  DomBridge* Bridge() const { return m_bridge; }
  const QString& Token() const { return m_token; }
  // Runs `body` with the object as `o` (and the bridge as `B`); `timeoutMs` as for DomBridge::Call.
  std::optional<QVariant> Call(const QString& body, int timeoutMs = 0) const;

 private:
  QPointer<DomBridge> m_bridge;
  QString m_token;
};
using DomHandle = std::shared_ptr<const DomRef>;

// Whether a call answered true.
inline bool AnsweredTrue(const std::optional<QVariant>& answer) { return answer && answer->toBool(); }

// The handle of a call's answer: a token string gives a handle, anything else none.
DomHandle MakeHandle(DomBridge* bridge, const std::optional<QVariant>& token);

}  // namespace htmleditor
