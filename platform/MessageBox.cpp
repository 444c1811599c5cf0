#include "platform/MessageBox.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <mutex>
#include <utility>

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
  switch (buttons) {
    case MessageBoxButtons::OkCancel:
      return {ok, cancel};
    case MessageBoxButtons::YesNo:
      return {yes, no};
    case MessageBoxButtons::YesNoCancel:
      return {yes, no, cancel};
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
      return MessageBoxAnswer::Cancel;
    case MessageBoxButtons::YesNo:
      return MessageBoxAnswer::No;
    case MessageBoxButtons::Ok:
      break;
  }
  return MessageBoxAnswer::Ok;
}

bool HasDisplay() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
  const QString platform = QGuiApplication::platformName();
  return platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal");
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

MessageBoxAnswer ShowOnScreen(QWidget* parent, const MessageBoxRequest& request) {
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
  box.exec();
  for (const auto& [button, answer] : buttons) {
    if (box.clickedButton() == button) return answer;
  }
  return EscapeAnswer(request.style.buttons);
}

MessageBoxAnswer Answer(QWidget* parent, const MessageBoxRequest& request) {
  MessageBoxAnswerer answerer;
  {
    AnswererSlot& slot = TheAnswerer();
    std::lock_guard lock(slot.mutex);
    answerer = slot.answerer;
  }
  if (answerer) return answerer(request);
  if (!HasDisplay()) return DefaultAnswer(request.style);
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

MessageBoxAnswer MessageBox(QWidget* parent, std::string_view text, MessageBoxStyle style,
                            std::string_view title) {
  MessageBoxRequest request{std::string(title), std::string(text), style};
  const std::intptr_t answer = uicalls::CallAndWait(
      [&]() -> std::intptr_t { return static_cast<std::intptr_t>(Answer(parent, request)); },
      static_cast<std::intptr_t>(DefaultAnswer(style)));
  return static_cast<MessageBoxAnswer>(answer);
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
