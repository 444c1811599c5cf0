#include "platform/MessageBox.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <mutex>
#include <utility>

#include "platform/Display.h"
#include "platform/UiCalls.h"

namespace platform {
namespace {

struct AnswererSlot {
  std::mutex mutex;
  MessageBoxAnswerer answerer;
};

// Never destroyed: a worker may still ask while the process exits.
AnswererSlot& TheAnswerer() {
  static auto* slot = new AnswererSlot();
  return *slot;
}

struct ButtonSpec {
  MessageBoxAnswer answer;
  const char* text;
  QMessageBox::ButtonRole role;
};

std::vector<ButtonSpec> ButtonsOf(MessageBoxButtons buttons) {
  const ButtonSpec ok{MessageBoxAnswer::Ok, "确定", QMessageBox::AcceptRole};
  const ButtonSpec cancel{MessageBoxAnswer::Cancel, "取消", QMessageBox::RejectRole};
  const ButtonSpec yes{MessageBoxAnswer::Yes, "是", QMessageBox::YesRole};
  const ButtonSpec no{MessageBoxAnswer::No, "否", QMessageBox::NoRole};
  const ButtonSpec abort{MessageBoxAnswer::Abort, "中止(&A)", QMessageBox::RejectRole};
  const ButtonSpec retry{MessageBoxAnswer::Retry, "重试(&R)", QMessageBox::AcceptRole};
  const ButtonSpec ignore{MessageBoxAnswer::Ignore, "忽略(&I)", QMessageBox::AcceptRole};
  const ButtonSpec carryOn{MessageBoxAnswer::Continue, "继续(&C)", QMessageBox::AcceptRole};
  switch (buttons) {
    case MessageBoxButtons::OkCancel:
      return {ok, cancel};
    case MessageBoxButtons::YesNo:
      return {yes, no};
    case MessageBoxButtons::YesNoCancel:
      return {yes, no, cancel};
    case MessageBoxButtons::AbortRetryIgnore:
      return {abort, retry, ignore};
    case MessageBoxButtons::RetryCancel:
      return {retry, cancel};
    case MessageBoxButtons::ContinueAbort:
      return {carryOn, abort};
    case MessageBoxButtons::Ok:
      break;
  }
  return {ok};
}

// The answer when the box is closed without a button.
MessageBoxAnswer EscapeAnswer(MessageBoxButtons buttons) {
  switch (buttons) {
    case MessageBoxButtons::OkCancel:
    case MessageBoxButtons::YesNoCancel:
    case MessageBoxButtons::RetryCancel:
      return MessageBoxAnswer::Cancel;
    case MessageBoxButtons::YesNo:
      return MessageBoxAnswer::No;
    case MessageBoxButtons::AbortRetryIgnore:
    case MessageBoxButtons::ContinueAbort:
      return MessageBoxAnswer::Abort;
    case MessageBoxButtons::Ok:
      break;
  }
  return MessageBoxAnswer::Ok;
}

QMessageBox::Icon QtIcon(MessageBoxIcon icon) {
  switch (icon) {
    case MessageBoxIcon::Information:
      return QMessageBox::Information;
    case MessageBoxIcon::Question:
      return QMessageBox::Question;
    case MessageBoxIcon::Warning:
      return QMessageBox::Warning;
    case MessageBoxIcon::Error:
      return QMessageBox::Critical;
    case MessageBoxIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

MessageBoxReply ShowOnScreen(QWidget* parent, const MessageBoxRequest& request) {
  QMessageBox box(QtIcon(request.style.icon), QString::fromStdString(request.title),
                  QString::fromStdString(request.text), QMessageBox::NoButton, parent);
  const std::vector<ButtonSpec> specs = ButtonsOf(request.style.buttons);
  std::vector<std::pair<QPushButton*, MessageBoxAnswer>> buttons;
  for (const ButtonSpec& spec : specs) {
    buttons.emplace_back(box.addButton(QString::fromUtf8(spec.text), spec.role), spec.answer);
  }
  const int place = request.style.defaultButton;
  box.setDefaultButton(buttons[place >= 1 && place <= static_cast<int>(buttons.size())
                                   ? static_cast<std::size_t>(place - 1)
                                   : 0]
                           .first);
  QCheckBox* check = nullptr;
  if (!request.checkText.empty()) {
    check = new QCheckBox(QString::fromStdString(request.checkText));
    box.setCheckBox(check);
  }
  bool timedOut = false;
  QTimer ticker;
  QElapsedTimer clock;
  if (request.timeoutMs > 0) {
    clock.start();
    ticker.setInterval(1000);
    QObject::connect(&ticker, &QTimer::timeout, &box, [&] {
      const int elapsed = static_cast<int>(clock.elapsed());
      if (elapsed >= request.timeoutMs) {
        timedOut = true;
        box.done(0);
        return;
      }
      if (request.countdownText) {
        const std::string text = request.countdownText(elapsed);
        if (!text.empty()) box.setText(QString::fromStdString(text));
      }
    });
    ticker.start();
  }
  box.exec();
  ticker.stop();
  const bool checked = check != nullptr && check->isChecked();
  if (timedOut) {
    MessageBoxReply reply = MessageBoxReply::TimedOut(request.timeoutAnswer);
    reply.checked = checked;
    return reply;
  }
  for (const auto& [button, answer] : buttons) {
    if (box.clickedButton() == button) return MessageBoxReply(answer, checked);
  }
  return MessageBoxReply(EscapeAnswer(request.style.buttons), checked);
}

MessageBoxReply Answer(QWidget* parent, const MessageBoxRequest& request) {
  MessageBoxAnswerer answerer;
  {
    AnswererSlot& slot = TheAnswerer();
    std::lock_guard lock(slot.mutex);
    answerer = slot.answerer;
  }
  if (answerer) return answerer(request);
  if (!HasInteractiveDisplay()) {
    // Nobody can answer: a box that closes itself runs out, any other takes its default button.
    if (request.timeoutMs > 0) return MessageBoxReply::TimedOut(request.timeoutAnswer);
    return DefaultAnswer(request.style);
  }
  return ShowOnScreen(parent, request);
}

}  // namespace

MessageBoxAnswer DefaultAnswer(const MessageBoxStyle& style) {
  const std::vector<ButtonSpec> specs = ButtonsOf(style.buttons);
  const int place = style.defaultButton;
  if (place >= 1 && place <= static_cast<int>(specs.size())) {
    return specs[static_cast<std::size_t>(place - 1)].answer;
  }
  return specs.front().answer;
}

MessageBoxReply MessageBoxReply::TimedOut(int answer) {
  MessageBoxReply reply;
  reply.answer = answer;
  reply.timedOut = true;
  return reply;
}

MessageBoxReply ShowMessageBox(QWidget* parent, MessageBoxRequest request) {
  MessageBoxReply reply = request.timeoutMs > 0 ? MessageBoxReply::TimedOut(request.timeoutAnswer)
                                                : MessageBoxReply(DefaultAnswer(request.style));
  // Without an application the call does not run and the reply above stands.
  uicalls::CallAndWait(
      [&]() -> std::intptr_t {
        reply = Answer(parent, request);
        return 1;
      },
      0);
  return reply;
}

MessageBoxAnswer MessageBox(QWidget* parent, std::string_view text, MessageBoxStyle style,
                            std::string_view title) {
  return static_cast<MessageBoxAnswer>(
      ShowMessageBox(parent, MessageBoxRequest{std::string(title), std::string(text), style}).answer);
}

MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer answerer) {
  AnswererSlot& slot = TheAnswerer();
  std::lock_guard lock(slot.mutex);
  return std::exchange(slot.answerer, std::move(answerer));
}

MessageBoxRecorder::MessageBoxRecorder(MessageBoxAnswer answer) : m_answer(answer) {
  // The answerer runs on the user-interface thread only, so the list needs no lock.
  m_previous = SetMessageBoxAnswerer([this](const MessageBoxRequest& request) {
    m_requests.push_back(request);
    return m_answer;
  });
}

MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxAnswerer(std::move(m_previous)); }

std::vector<std::string> MessageBoxRecorder::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(m_requests.size());
  for (const MessageBoxRequest& request : m_requests) texts.push_back(request.text);
  return texts;
}

}  // namespace platform
