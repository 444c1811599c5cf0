#include "dialogs/settings/Advance.h"

#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTextEdit>
#include <ctime>

#include "childframe/CZQChildFrame.h"
#include "childframe/StartupRequests.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace ad = advance;

// The quote connection.
constexpr int kFeedbackConnection = 1;

void RegisterAdvanceTemplates() {
  if (controls::FindDialogTemplate(kAdvanceTemplate) == nullptr) {
    DialogTemplate t;
    t.id = kAdvanceTemplate;
    t.caption = "用户反馈";
    t.size = {260, 176};
    t.items = {
        {ad::kSuggestion, ItemKind::RadioButton, "我要建议", {10, 8, 56, 10}},
        {ad::kOpinion, ItemKind::RadioButton, "我的意见", {70, 8, 56, 10}},
        {ad::kBug, ItemKind::RadioButton, "报告BUG", {130, 8, 50, 10}},
        {ad::kNoConnection, ItemKind::RadioButton, "报告不能连接服务器", {10, 22, 100, 10}},
        {ad::kText, ItemKind::MultiLineEdit, "", {10, 36, 240, 112}},
        {controls::kIdOk, ItemKind::DefPushButton, "提交(&S)", {88, 156, 50, 14}},
        {ad::kClear, ItemKind::PushButton, "重新输入", {144, 156, 50, 14}},
        {controls::kIdCancel, ItemKind::PushButton, "取消(&C)", {200, 156, 50, 14}},
    };
    controls::RegisterDialogTemplate(std::move(t));
  }
  if (controls::FindDialogTemplate(kAgreementTemplate) == nullptr) {
    DialogTemplate t;
    t.id = kAgreementTemplate;
    t.caption = "和约";
    t.size = {300, 220};
    t.items = {
        {agreement::kText, ItemKind::RichEdit, "", {8, 8, 284, 184}},
        {controls::kIdOk, ItemKind::DefPushButton, "同意", {186, 200, 50, 14}},
        {controls::kIdCancel, ItemKind::PushButton, "取消", {242, 200, 50, 14}},
    };
    controls::RegisterDialogTemplate(std::move(t));
  }
}

// The edit's text with the line breaks the message carries.
std::string FeedbackWithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

std::vector<std::byte> BuildFeedbackPacket(std::uint16_t type, std::span<const std::byte> data) {
  if (data.empty() || data.size() > kFeedbackMaxBytes) return {};
  const std::size_t units = (data.size() + kFeedbackUnitBytes - 1) / kFeedbackUnitBytes;
  std::vector<std::byte> packet(kFeedbackHeadBytes + units * kFeedbackUnitBytes);
  platform::ByteWriter writer(packet);
  writer.WriteU16LE(type);
  writer.WriteZeros(2);  // tag 0 and the connection byte
  writer.WriteU32LE(static_cast<std::uint32_t>(data.size()));
  writer.WriteZeros(8);
  writer.WriteU16LE(static_cast<std::uint16_t>(units));
  writer.WriteZeros(2);
  writer.WriteBytes(data);
  return packet;
}

// ---- CAdvance ----

CAdvance::CAdvance(QWidget* parent) : COrvBaseDialog(kAdvanceTemplate, parent) { RegisterAdvanceTemplates(); }

bool CAdvance::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  if (auto* radio = qobject_cast<QRadioButton*>(GetDlgItem(ad::kSuggestion))) radio->setChecked(true);
  return true;
}

std::string CAdvance::ComposeMessage(const std::string& text) const {
  std::string kind;
  const struct {
    int id;
    const char* text;
  } kinds[] = {{ad::kSuggestion, "我要建议\r\n"}, {ad::kOpinion, "我的意见\r\n"}, {ad::kBug, "报告BUG\r\n"},
               {ad::kNoConnection, "报告不能连接服务器\r\n"}};
  for (const auto& entry : kinds) {
    const auto* radio = qobject_cast<const QRadioButton*>(GetDlgItem(entry.id));
    if (radio != nullptr && radio->isChecked()) {
      kind = entry.text;
      break;
    }
  }
  char stamp[32] = {};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof(stamp), "%Y/%m/%d-%H:%M:%S", &local);
  return m_header + "\r\n" + kind + stamp + "\r\n" + FeedbackWithCrLf(text) + "\r\n\r\n\r\n\r\n";
}

int CAdvance::SendFeedbackPacket(std::uint16_t type, std::span<const std::byte> data) {
  if (data.empty()) return 0;
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return 0;
  const std::vector<std::byte> packet = BuildFeedbackPacket(type, data);
  if (packet.empty()) return 0;
  return frame->SendRequest(packet, 0, kFeedbackConnection);
}

void CAdvance::OnOK() {
  const std::string text = GetDlgItemText(ad::kText);
  QWidget* edit = GetDlgItem(ad::kText);
  if (text.empty()) {
    if (edit != nullptr) edit->setFocus();
    return;
  }
  std::string wire = platform::Utf8ToGbk(ComposeMessage(text));
  wire.push_back('\0');
  if (wire.size() > kFeedbackMaxBytes) {
    platform::MessageBox(this, kFeedbackTooLong, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
    return;
  }
  SendFeedbackPacket(kFeedbackRequestType, std::as_bytes(std::span<const char>(wire)));
  ClearText();
}

bool CAdvance::OnCommand(std::uint32_t id) {
  if (id == static_cast<std::uint32_t>(ad::kClear)) {
    ClearText();
    return true;
  }
  return COrvBaseDialog::OnCommand(id);
}

void CAdvance::ClearText() {
  SetDlgItemText(ad::kText, "");
  if (QWidget* edit = GetDlgItem(ad::kText)) edit->setFocus();
}

// ---- CDlgAgreement ----

CDlgAgreement::CDlgAgreement(QWidget* parent) : COrvBaseDialog(kAgreementTemplate, parent) { RegisterAdvanceTemplates(); }

int CDlgAgreement::ShowAgreement(const char* title, const char* text) {
  if (title != nullptr) m_title = title;
  if (text != nullptr) m_text = text;
  return DoModal();
}

bool CDlgAgreement::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  if (!m_title.empty()) setWindowTitle(QString::fromStdString(m_title));
  if (auto* edit = qobject_cast<QTextEdit*>(GetDlgItem(agreement::kText))) {
    edit->setWordWrapMode(QTextOption::WordWrap);
    edit->setLineWrapMode(QTextEdit::WidgetWidth);
    edit->setPlainText(QString::fromStdString(m_text));
    edit->setFocus();
  }
  return false;
}

namespace {

InfoPromptMaker& InfoPromptMakerSlot() {
  static InfoPromptMaker maker;
  return maker;
}

}  // namespace

void InstallInfoPromptMaker(InfoPromptMaker maker) { InfoPromptMakerSlot() = std::move(maker); }

QWidget* GetInfoPromptWindow(InfoPromptMap& map, QWidget* owner, bool create) {
  for (const auto& [key, window] : map) {
    if (window != nullptr) return window;
  }
  if (!create || !InfoPromptMakerSlot()) return nullptr;
  return InfoPromptMakerSlot()(map, owner);
}

bool RunFeedbackDialog(childframe::CZQChildFrame&, std::uint32_t) {
  CAdvance dialog(nullptr);
  std::string header = childframe::ProgramVersionName();
  dialog.SetHeaderLine(header.empty() ? std::string("FennoStar") : header);
  dialog.DoModal();
  return true;
}

}  // namespace dialogs
