#include "controls/dialogs/MessageBoxes.h"

#include "foundation/ProgramPaths.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

namespace controls {
namespace {

// The key under which a box remembers the answer that the user gave with the check box ticked,
// beside the key that says "do not show again".
std::string AnswerKey(const std::string& key) { return key + "Answer"; }

platform::MessageBoxStyle StyleOf(std::uint32_t type) {
  platform::MessageBoxStyle style;
  switch (type & 0xF) {
    case mb::kOkCancel:
      style.buttons = platform::MessageBoxButtons::OkCancel;
      break;
    case mb::kAbortRetryIgnore:
      style.buttons = platform::MessageBoxButtons::AbortRetryIgnore;
      break;
    case mb::kYesNoCancel:
      style.buttons = platform::MessageBoxButtons::YesNoCancel;
      break;
    case mb::kYesNo:
      style.buttons = platform::MessageBoxButtons::YesNo;
      break;
    case mb::kRetryCancel:
      style.buttons = platform::MessageBoxButtons::RetryCancel;
      break;
    case mb::kContinueAbort:
      style.buttons = platform::MessageBoxButtons::ContinueAbort;
      break;
    default:
      style.buttons = platform::MessageBoxButtons::Ok;
      break;
  }
  switch (type & 0xF0) {
    case mb::kIconError:
      style.icon = platform::MessageBoxIcon::Error;
      break;
    case mb::kIconQuestion:
      style.icon = platform::MessageBoxIcon::Question;
      break;
    case mb::kIconWarning:
      style.icon = platform::MessageBoxIcon::Warning;
      break;
    case mb::kIconInformation:
      style.icon = platform::MessageBoxIcon::Information;
      break;
    default:
      style.icon = platform::MessageBoxIcon::None;
      break;
  }
  // A default button beyond the last one falls back to the first (the platform does the same).
  style.defaultButton = static_cast<int>((type & 0xF00) >> 8) + 1;
  return style;
}

std::string Title(std::string_view caption) {
  return caption.empty() ? std::string(platform::kMessageBoxTitle) : std::string(caption);
}

}  // namespace

std::string AgainFilePath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + std::string(kAgainFile);
}

int MessageBoxDontAskAgain(QWidget* parent, std::string_view text, std::string_view caption, std::uint32_t type,
                           int, int, std::string_view section) {
  const std::uint32_t variant = type & mb::kVariantMask;
  const bool remembers = (variant & (mb::kAsk | mb::kPrompt)) != 0 && !section.empty();
  const std::string file = AgainFilePath();
  const std::string key = std::to_string(variant);
  const platform::MessageBoxStyle style = StyleOf(type);
  if (remembers && platform::ReadProfileInt(file, section, key, 1) == 0) {
    // Not asked again: the answer the user gave when ticking the box (an entry that predates the
    // remembered answer gives the box's default button).
    return platform::ReadProfileInt(file, section, AnswerKey(key), static_cast<int>(platform::DefaultAnswer(style)));
  }

  platform::MessageBoxRequest request{Title(caption), std::string(text), style};
  // An error that must stop the whole system gets the plain box, without the check box.
  const bool plain = (type & mb::kIconError) != 0 && (type & mb::kSystemModal) != 0;
  if (!plain) {
    if (variant & mb::kAsk) {
      request.checkText = std::string(kAskAgainText);
    } else if (variant & mb::kPrompt) {
      request.checkText = std::string(kPromptAgainText);
    }
  }
  const platform::MessageBoxReply reply = platform::ShowMessageBox(parent, request);
  int result = reply.answer;
  if (reply.checked && !request.checkText.empty()) {
    const std::uint32_t bit = (variant & mb::kAsk) ? mb::kAsk : mb::kPrompt;
    result |= static_cast<int>(bit);
    if (!section.empty()) {
      platform::WriteProfileString(file, section, key, "0");
      platform::WriteProfileString(file, section, AnswerKey(key), std::to_string(reply.answer));
    }
  }
  return result;
}

std::string CountdownText(std::string_view text, std::string_view format, int timeoutMs, int elapsedMs) {
  std::string out(text);
  if (format.empty()) return out;
  const int seconds = (timeoutMs - elapsedMs + 100) / 1000;
  std::string part(format);
  // The one number of the format is put in by hand: a format is never handed to printf.
  for (const char* marker : {"%i", "%d"}) {
    const std::size_t at = part.find(marker);
    if (at != std::string::npos) {
      part.replace(at, 2, std::to_string(seconds));
      break;
    }
  }
  return out + part;
}

int TimedMessageBox(std::uint32_t type, std::string_view text, std::string_view caption, int timeoutArgument,
                    int commandId, std::string_view countdownFormat, QWidget* owner, bool* answered) {
  const int timeout = timeoutArgument - 1;
  // At the start the count shows (timeout + 1) / 1000 seconds.
  platform::MessageBoxRequest request{Title(caption), CountdownText(text, countdownFormat, timeout, 99),
                                      StyleOf(type)};
  request.timeoutMs = timeout > 0 ? timeout : 1;
  request.timeoutAnswer = commandId;
  request.countdownText = [text = std::string(text), format = std::string(countdownFormat),
                           timeout](int elapsedMs) { return CountdownText(text, format, timeout, elapsedMs); };
  const platform::MessageBoxReply reply = platform::ShowMessageBox(owner, request);
  if (answered != nullptr) *answered = !reply.timedOut;
  return reply.answer;
}

}  // namespace controls
