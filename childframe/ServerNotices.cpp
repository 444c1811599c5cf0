// The server's notices as the page frame handles them before it forwards them: text messages shown
// to the user, prompt records handed on to the frame's own queue, login replies followed up; and
// the file answers that renew the negative-index texts.

#include "childframe/ServerNotices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameAnswerWindows.h"
#include "childframe/LeftInfoPage.h"
#include "foundation/PacketTypes.h"
#include "childframe/ServerFiles.h"
#include "childframe/StartupRequests.h"
#include "foundation/CommManager.h"
#include "marketdata/NegativeIndexOptions.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "frame/OpenPromptThread.h"
#include "frame/RegisteredMessages.h"

namespace childframe {

using foundation::PacketType;
using foundation::ToWord;
namespace {

// A server text marked with these goes to the pop-up message page.
constexpr std::int32_t kPopupSelector = 14;
constexpr std::int16_t kPopupPage = 0x0F01;
constexpr std::size_t kServerTextOffset = 20;
constexpr std::size_t kPromptHandleOffset = 44;
// Where a file answer names its file.
constexpr std::size_t kFileNameOffset = 224;
constexpr std::size_t kFileNameBytes = 192;
// The login reply: the days until the account expires.
constexpr std::size_t kLoginReplyDaysOffset = 20;
constexpr std::int32_t kMaxReminderDays = 30;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr char kExpiryReminderKey[] = "账户到期提醒";

PopupMessageShower& PopupShower() {
  static PopupMessageShower shower;
  return shower;
}

// The server text message (0x0104): i32 length at 16, the text from 20; nothing for a length below
// 1. The text is cut to the bytes present.
void ShowServerText(std::span<const std::byte> answer) {
  platform::ByteReader reader(answer);
  std::int32_t selector = 0, length = 0;
  std::int16_t page = 0;
  reader.Seek(4);
  reader.ReadI32LE(selector);
  reader.ReadI16LE(page);
  reader.Seek(16);
  reader.ReadI32LE(length);
  if (!reader.Ok() || length < 1) return;
  const std::size_t present = answer.size() - kServerTextOffset;
  const std::size_t n = std::min(static_cast<std::size_t>(length), present);
  const std::string text = platform::GbkToUtf8(
      std::string_view(reinterpret_cast<const char*>(answer.data() + kServerTextOffset), n));
  if (selector == kPopupSelector && page == kPopupPage && PopupShower()) {
    // The page is HTML: the server's text enters it escaped, line by line.
    std::string html;
    std::size_t at = 0;
    for (std::size_t end = text.find('\n'); ; end = text.find('\n', at)) {
      std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      html += (at == 0 ? "" : "<br>\r\n") + EscapeHtmlText(line);
      if (end == std::string::npos) break;
      at = end + 1;
    }
    PopupShower()(html);
    return;
  }
  frame::COpenPromptThread::Start(0, text, 0);
}

// The login reply of the main connection reminds the user, at most once a day, of an account that
// expires within 30 days.
void RemindAccountExpiry(std::span<const std::byte> answer, const CommEvent& event) {
  platform::ByteReader reader(answer);
  std::int32_t days = 0;
  reader.Seek(kLoginReplyDaysOffset);
  reader.ReadI32LE(days);
  int kind = -1;
  foundation::GetCommManager().FindByHandle(event.handle, &kind);
  if (!reader.Ok() || days < 1 || days > kMaxReminderDays || !IsMainConnectionKind(event.serverType, kind)) return;
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  const std::int64_t last = ReadLastUpdated(kExpiryReminderKey);
  if (last != 0 && now - last < kSecondsPerDay) return;
  const FrameAnswerWindows& windows = GetFrameAnswerWindows();
  char text[256];
  std::snprintf(text, sizeof text, "%s您好,您的帐户还有 %i 天将要到期，请关注，谢谢！", windows.UserName().c_str(), days);
  // The day counts as reminded only once the user was shown the notice.
  if (windows.ShowAccountNotice(text)) WriteLastUpdated(kExpiryReminderKey, static_cast<std::uint32_t>(now));
}

}  // namespace

PopupMessageShower InstallPopupMessageShower(PopupMessageShower shower) {
  PopupMessageShower before = std::move(PopupShower());
  PopupShower() = std::move(shower);
  return before;
}

void CZQChildFrame::HandleTextPacket(std::span<const std::byte> answer, const CommEvent* event) {
  if (event == nullptr) return;
  switch (foundation::PacketTypeOf(answer)) {
    case ToWord(PacketType::ServerText):
      ShowServerText(answer);
      return;
    case ToWord(PacketType::ServerPrompt): {
      // The record waits in the frame for its sub-code, signed with the connection it came on.
      if (answer.size() < kServerPromptBytes) return;
      ServerPromptRecord record{};
      std::memcpy(record.data(), answer.data(), kServerPromptBytes);
      platform::ByteWriter writer{std::span<std::byte>(record)};
      writer.Seek(kPromptHandleOffset);
      writer.WriteI32LE(event->handle);
      if (m_serverPrompts.size() >= kMaxQueuedServerPrompts) m_serverPrompts.pop_front();
      m_serverPrompts.push_back(record);
      platform::PostMessage(Handle(), frame::GetOrvMainMessage(),
                            frame::GetOrvMainMessage() + kServerPromptSubCode, 0);
      return;
    }
    case ToWord(PacketType::LoginReply):
      RemindAccountExpiry(answer, *event);
      platform::PostMessage(Handle(), frame::GetOrvMainMessage(),
                            frame::GetOrvMainMessage() + kLoginReplySubCode, 0);
      return;
    default:
      return;
  }
}

int NoteReceivedFile(std::span<const std::byte> answer) {
  platform::ByteReader reader(answer);
  std::string path;
  if (foundation::PacketTypeOf(answer) != ToWord(PacketType::FileTransfer) || !reader.Seek(kFileNameOffset) ||
      !reader.ReadGbkText(kFileNameBytes, path)) {
    return 0;
  }
  return marketdata::MarkNegativeIndexFileReceived(path);
}

}  // namespace childframe
