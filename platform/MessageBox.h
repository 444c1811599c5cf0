#pragma once
// Message boxes with the title "提示", and the hook through which tests answer them.
//
// With an answerer installed, every box goes to it instead of the screen. Without one and without
// a display (the offscreen and minimal platforms, or no widget application), a box never blocks:
// it answers with its default button, and a box that closes itself answers as timed out. Boxes are
// shown on the user-interface thread; a call from a worker waits for the answer there.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace platform {

enum class MessageBoxButtons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore, RetryCancel, ContinueAbort };
enum class MessageBoxIcon { None, Information, Question, Warning, Error };

// Which button closed the box. Closing it without a button counts as Cancel where there is one,
// else as No (Yes/No boxes) or Ok.
enum class MessageBoxAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7, Continue = 11 };

struct MessageBoxStyle {
  MessageBoxButtons buttons = MessageBoxButtons::Ok;
  MessageBoxIcon icon = MessageBoxIcon::None;
  // The default button by its place, 1 to 3 from the left; any other place means the first.
  int defaultButton = 1;
};

// What an answerer is asked.
struct MessageBoxRequest {
  std::string title;
  std::string text;
  MessageBoxStyle style;
  // The caption of a check box below the buttons; no check box when empty.
  std::string checkText;
  // Above 0: the box closes itself this many milliseconds after it opened, answering
  // `timeoutAnswer` (any number, also one of no button of the box).
  int timeoutMs = 0;
  int timeoutAnswer = static_cast<int>(MessageBoxAnswer::Ok);
  // For a box that closes itself: the text to show once `elapsedMs` have passed, asked about once
  // a second; empty keeps the text.
  std::function<std::string(int elapsedMs)> countdownText;
};

// How a box ended: the button (or the timeout answer), whether the check box was ticked, and
// whether the box closed itself.
struct MessageBoxReply {
  // Not explicit: an answerer may return a plain answer.
  MessageBoxReply(MessageBoxAnswer answer = MessageBoxAnswer::Ok, bool checked = false)
      : answer(static_cast<int>(answer)), checked(checked) {}
  static MessageBoxReply TimedOut(int answer);

  int answer;
  bool checked = false;
  bool timedOut = false;
};

inline constexpr std::string_view kMessageBoxTitle = "提示";

// Shows `text` in a box owned by `parent` (may be null) and returns the chosen button.
MessageBoxAnswer MessageBox(QWidget* parent, std::string_view text, MessageBoxStyle style = {},
                            std::string_view title = kMessageBoxTitle);

// Shows a box with everything a request may hold (check box, self-closing) and returns how it
// ended. Without an answerer and without a display a self-closing box answers as timed out.
MessageBoxReply ShowMessageBox(QWidget* parent, MessageBoxRequest request);

// The answer of the default button of a style.
MessageBoxAnswer DefaultAnswer(const MessageBoxStyle& style);

using MessageBoxAnswerer = std::function<MessageBoxReply(const MessageBoxRequest&)>;

// Installs an answerer for every box from now on (an empty one removes it); returns the one before.
MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer answerer);

// Answers every box with a fixed answer while it lives, and keeps what each box asked. Restores
// the answerer that was there before.
class MessageBoxRecorder {
 public:
  explicit MessageBoxRecorder(MessageBoxAnswer answer);
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  const std::vector<MessageBoxRequest>& Requests() const { return m_requests; }
  // The text of each box so far, in order.
  std::vector<std::string> Texts() const;
  void SetAnswer(MessageBoxAnswer answer) { m_answer = answer; }
  // The whole reply, check box and timeout included.
  void SetReply(MessageBoxReply reply) { m_answer = reply; }

 private:
  MessageBoxReply m_answer;
  std::vector<MessageBoxRequest> m_requests;
  MessageBoxAnswerer m_previous;
};

}  // namespace platform
