#include "dialogs/tools/ProcessingPromptDlg.h"

#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollBar>
#include <algorithm>

#include "childframe/DataTasks.h"
#include "frame/CMainFrame.h"
#include "foundation/PacketTypes.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace pi = prompt_ids;

constexpr std::uint16_t kPromptTrackedType = 0x0201;
constexpr int kPromptBarSteps = 1000;

void RegisterPromptTemplate() {
  if (controls::FindDialogTemplate(kProcessingPromptTemplate) != nullptr) return;
  DialogTemplate t;
  t.id = kProcessingPromptTemplate;
  t.caption = "请等待...";
  t.size = {230, 136};
  t.items = {
      {pi::kMessage, ItemKind::Static, "", {8, 8, 214, 10}},
      {pi::kProgress, ItemKind::Progress, "", {8, 22, 214, 10}},
      {pi::kDetailsButton, ItemKind::PushButton, "详细信息(&M)", {8, 38, 70, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "关闭", {172, 38, 50, 14}},
      {pi::kDetails, ItemKind::MultiLineEdit, "", {8, 60, 214, 70}, controls::item_style::kReadOnly},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

}  // namespace

std::atomic<int>& ProcessingBusyFlag() { return childframe::DataTaskRunFlag(); }

CProcessingPromptDlg::CProcessingPromptDlg(std::intptr_t tag, std::function<void()> gone, QWidget* parent, bool details)
    : COrvBaseDialog(kProcessingPromptTemplate, parent), m_tag(tag), m_gone(std::move(gone)), m_details(details) {
  RegisterPromptTemplate();
  Create(kProcessingPromptTemplate, parent);
}

CProcessingPromptDlg::~CProcessingPromptDlg() { ProcessingBusyFlag().store(0); }

bool CProcessingPromptDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  if (QWidget* button = GetDlgItem(pi::kDetailsButton)) button->setVisible(m_details);
  SetDlgItemText(controls::kIdCancel, "关闭");
  if (auto* bar = qobject_cast<QProgressBar*>(GetDlgItem(pi::kProgress))) {
    bar->setRange(0, kPromptBarSteps);
    bar->setValue(0);
    bar->setTextVisible(false);
  }
  // The details box lies below the window's bottom until 详细信息 opens it.
  if (QWidget* button = GetDlgItem(pi::kDetailsButton)) resize(width(), button->geometry().bottom() + 10);
  return true;
}

void CProcessingPromptDlg::AddMessage(std::string_view text) {
  const QString shown = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
  if (QWidget* line = GetDlgItem(pi::kMessage)) controls::SetItemText(line, std::string(text));
  if (auto* details = qobject_cast<QPlainTextEdit*>(GetDlgItem(pi::kDetails))) {
    details->moveCursor(QTextCursor::End);
    details->insertPlainText(shown + "\n");
    details->verticalScrollBar()->setValue(details->verticalScrollBar()->maximum());
  }
}

void CProcessingPromptDlg::SetProgress(float fraction) {
  if (auto* bar = qobject_cast<QProgressBar*>(GetDlgItem(pi::kProgress))) {
    bar->setValue(static_cast<int>(std::clamp(fraction, 0.0F, 1.0F) * kPromptBarSteps));
  }
}

int CProcessingPromptDlg::ProgressValue() const {
  auto* bar = qobject_cast<QProgressBar*>(GetDlgItem(pi::kProgress));
  return bar != nullptr ? bar->value() : -1;
}

void CProcessingPromptDlg::ShowCloseButton(bool show) {
  m_stopAllowed = show;
  if (QWidget* button = GetDlgItem(controls::kIdCancel)) button->setVisible(show);
}

bool CProcessingPromptDlg::IsTrackedAnswer(std::span<const std::byte> answer) const {
  return m_track && foundation::PacketTypeOf(answer) == kPromptTrackedType;
}

void CProcessingPromptDlg::Show() {
  if (!isVisible()) {
    if (QWidget* main = CMainFrame::Instance()) move(main->geometry().center() - rect().center());
  }
  show();
}

void CProcessingPromptDlg::OnToggleDetails() {
  QWidget* details = GetDlgItem(pi::kDetails);
  if (details == nullptr) return;
  if (height() < details->geometry().bottom()) {
    resize(width(), details->geometry().bottom() + 5);
  } else {
    resize(width(), details->geometry().top() - 5);
  }
}

bool CProcessingPromptDlg::OnCommand(std::uint32_t id) {
  if (id == static_cast<std::uint32_t>(pi::kDetailsButton)) {
    OnToggleDetails();
    return true;
  }
  return COrvBaseDialog::OnCommand(id);
}

void CProcessingPromptDlg::OnCancel() { OnStop(); }

void CProcessingPromptDlg::OnStop() {
  if (!m_stopAllowed) return;
  switch (m_kind) {
    case kPromptKindHideOnly:
      hide();
      return;
    case childframe::kPromptModeTask:
    case childframe::kPromptModeStopCalc:
      if (!childframe::OnPromptCancel(m_kind, true)) return;
      break;
    case childframe::kPromptModeAskStopCalc:
      if (!childframe::OnPromptCancel(m_kind, !m_noStopWarning)) return;
      break;
    default: break;
  }
  GoAway();
}

void CProcessingPromptDlg::GoAway() {
  m_cancelled = true;
  if (m_kind == childframe::kPromptModeTask) ProcessingBusyFlag().store(0);
  hide();
  if (m_gone) {
    // The opener forgets the prompt; the window deletes itself.
    std::function<void()> gone = std::move(m_gone);
    gone();
    deleteLater();
  }
}

int CProcessingPromptDlg::PromptSink::Report(std::int64_t done, std::int64_t total, bool finished, std::string_view text) {
  if (!text.empty()) m_owner.AddMessage(text);
  if (finished) {
    m_owner.SetProgress(0.0F);
  } else if (total != 0) {
    m_owner.SetProgress(static_cast<float>(static_cast<double>(done) / static_cast<double>(total)));
  }
  return m_owner.IsCancelled() ? 0 : 1;
}

void InstallProcessingPrompt() {
  childframe::InstallProgressPromptMaker([](platform::Window*) -> childframe::CProgressPrompt* {
    // No Qt parent: the frames' slot owns the prompt, and a parent would delete it a second time.
    auto* prompt = new CProcessingPromptDlg(0, {}, nullptr, false);
    // Closed by the user, the prompt leaves the frames' slot and deletes itself.
    prompt->SetGone([prompt] { childframe::ForgetProgressPrompt(prompt); });
    return prompt;
  });
}

void RemoveProcessingPrompt() { childframe::InstallProgressPromptMaker({}); }

}  // namespace dialogs
