#pragma once
// CAdvance ("用户反馈"): the user writes a suggestion, an opinion, a bug report or a connection
// problem, and 提交 sends it to the quote server as request 3092 on the quote connection. The form
// stays open for more messages; no answer is awaited. CDlgAgreement ("和约") shows a title and a
// long text and tells whether the user pressed 同意.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace dialogs {

inline constexpr int kAdvanceTemplate = 1244;
inline constexpr int kAgreementTemplate = 9972;
inline constexpr std::uint16_t kFeedbackRequestType = 3092;
// The head before the text and the text's unit.
inline constexpr std::size_t kFeedbackHeadBytes = 20;
inline constexpr std::size_t kFeedbackUnitBytes = 8;
// The unit count is a 16-bit field: longer texts do not fit a request.
inline constexpr std::size_t kFeedbackMaxBytes = 0xFFFF * kFeedbackUnitBytes;
inline constexpr char kFeedbackTooLong[] = "反馈内容过长，请删减后再提交!";

namespace advance {
inline constexpr int kSuggestion = 1000;
inline constexpr int kOpinion = 1001;
inline constexpr int kBug = 1002;
inline constexpr int kNoConnection = 1003;
inline constexpr int kText = 1004;
inline constexpr int kClear = 1008;
}  // namespace advance

namespace agreement {
inline constexpr int kText = 1309;
}  // namespace agreement

// The request that carries `data` (the text with its terminating zero, GBK): type, tag 0, the
// length, the units (length / 8 rounded up) at byte 16, then the data padded with zeros to whole
// units. Empty for an empty text or one too long for the unit count.
std::vector<std::byte> BuildFeedbackPacket(std::uint16_t type, std::span<const std::byte> data);

class CAdvance : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CAdvance(QWidget* parent = nullptr);

  void SetHeaderLine(std::string line) { m_header = std::move(line); }
  // The message 提交 sends for the text (UTF-8): the header, the kind, the local time, the text.
  std::string ComposeMessage(const std::string& text) const;
  // Builds the request and sends it through the active page frame on the quote connection;
  // nothing for a length below 1 or without a page frame. The sending result, 0 when not sent.
  static int SendFeedbackPacket(std::uint16_t type, std::span<const std::byte> data);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  void ClearText();
  std::string m_header;
};

class CDlgAgreement : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CDlgAgreement(QWidget* parent = nullptr);

  // Stores the title and text given (null keeps the stored one) and runs the dialog: kIdOk when
  // the user pressed 同意.
  int ShowAgreement(const char* title, const char* text);

 protected:
  bool OnInitDialog() override;

 private:
  std::string m_title;
  std::string m_text;
};

// The pop-up information prompt windows of a page frame, by their keys; a window enters itself when
// it is made and leaves when it goes.
using InfoPromptMap = std::map<int, QWidget*>;
// Makes a prompt window for the owner, which enters itself in the map; null when it cannot. The
// program installs none: its prompt windows are reached through the information prompt's own
// registries (html::InstallAutoInfoPrompt), and nothing asks through a map
// (tools/uninstalled-hooks.txt).
using InfoPromptMaker = std::function<QWidget*(InfoPromptMap& map, QWidget* owner)>;
void InstallInfoPromptMaker(InfoPromptMaker maker);
// The first window the map holds (in its order); when it holds none and `create` is set, a new one
// made for the owner; else null.
QWidget* GetInfoPromptWindow(InfoPromptMap& map, QWidget* owner, bool create);

// 帮助 → 用户反馈 (28793): the feedback form.
bool RunFeedbackDialog(childframe::CZQChildFrame& frame, std::uint32_t command);

}  // namespace dialogs
