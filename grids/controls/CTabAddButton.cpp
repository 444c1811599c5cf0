#include "grids/controls/CTabAddButton.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QMouseEvent>

#include <charconv>

#include "foundation/ProcessTools.h"
#include "foundation/TextSplit.h"
#include "grids/controls/COrvCoolTab.h"
#include "grids/controls/CoolTabHosts.h"
#include "platform/Profile.h"
#include "platform/WebLinks.h"
#include "frame/AppProfile.h"
#include "frame/CMainFrame.h"

namespace grids {
namespace {

bool OpenThroughDesktop(const std::string& target) {
  if (target.empty()) return false;
  if (platform::IsWebLink(target)) return platform::OpenWebLink(target);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(target)));
}

bool StartProgram(const std::string& target) {
  if (target.empty()) return false;
  return foundation::CProgramLauncher().Launch(target, {}, {}) > 0;
}

CTabAddButton::Starter& ShellOpener() {
  static CTabAddButton::Starter opener = &OpenThroughDesktop;
  return opener;
}

CTabAddButton::Starter& ProgramStarter() {
  static CTabAddButton::Starter starter = &StartProgram;
  return starter;
}

}  // namespace

CTabAddButton::Starter CTabAddButton::SetShellOpener(Starter opener) {
  Starter before = std::move(ShellOpener());
  ShellOpener() = opener ? std::move(opener) : Starter(&OpenThroughDesktop);
  return before;
}

CTabAddButton::Starter CTabAddButton::SetProgramStarter(Starter starter) {
  Starter before = std::move(ProgramStarter());
  ProgramStarter() = starter ? std::move(starter) : Starter(&StartProgram);
  return before;
}

CTabAddButton::CTabAddButton(COrvCoolTab* strip, int controlId, int constructionId)
    : controls::COrvButton(strip), m_strip(strip), m_controlId(controlId), m_constructionId(constructionId) {
  setObjectName(QString::number(controlId));
  setFocusPolicy(Qt::NoFocus);
  LoadAction();
  // The press of every other button ends as its command to the strip.
  connect(this, &QPushButton::clicked, this, [this] {
    if (!IsPageListButton() && m_strip != nullptr) {
      platform::SendMessage(m_strip->Handle(), platform::kMsgCommand, static_cast<platform::WParam>(m_controlId), 0);
    }
  });
}

CTabAddButton::~CTabAddButton() = default;

void CTabAddButton::LoadAction() {
  if (m_constructionId == 0) return;
  const std::string value =
      platform::ReadProfileString(frame::AppProfilePath(), kActionSection, std::to_string(m_constructionId), "");
  if (value.empty()) return;
  std::vector<std::string> fields;
  foundation::SplitString(value, ";", fields);
  if (fields.size() < 3) return;
  int kind = 0;
  const std::string& text = fields[2];
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), kind);
  (void)end;
  if (error != std::errc()) kind = 0;
  m_actionTarget = fields[1];
  m_actionKind = kind;
}

void CTabAddButton::RunAction() {
  switch (m_actionKind) {
    case kActionInfoPage: {
      const InfoPageOpener& opener = InfoPageOpenerSlot();
      if (!opener) {
        SayNotAvailable(window(), "资讯页面");
        return;
      }
      opener(m_actionTarget);
      return;
    }
    case kActionShellOpen:
      ShellOpener()(m_actionTarget);
      return;
    case kActionCommand: {
      CMainFrame* main = CMainFrame::Instance();
      int command = 0;
      std::from_chars(m_actionTarget.data(), m_actionTarget.data() + m_actionTarget.size(), command);
      if (main != nullptr && command > 0) {
        platform::SendMessage(main->MessageHandle(), platform::kMsgCommand, static_cast<platform::WParam>(command), 0);
      }
      return;
    }
    default:
      ProgramStarter()(m_actionTarget);
      return;
  }
}

bool CTabAddButton::HasDropDown() const { return m_controlId == 1204 || m_controlId == 1211; }

void CTabAddButton::mousePressEvent(QMouseEvent* event) {
  if (IsPageListButton() && event->button() == Qt::LeftButton) {
    // The page list opens on the press itself.
    if (rect().contains(event->position().toPoint()) && m_strip != nullptr) m_strip->OnTabCommand(m_controlId);
    return;
  }
  controls::COrvButton::mousePressEvent(event);
}

void CTabAddButton::mouseReleaseEvent(QMouseEvent* event) {
  controls::COrvButton::mouseReleaseEvent(event);
  if (IsPageListButton()) releaseMouse();
}

}  // namespace grids
