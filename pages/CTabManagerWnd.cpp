#include "pages/CTabManagerWnd.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <algorithm>

#include "childframe/CZQChildFrame.h"
#include "foundation/ProgramPaths.h"
#include "pages/CZQDoc.h"
#include "pages/CZQDocManager.h"
#include "platform/Profile.h"
#include "shell/AppProfile.h"
#include "shell/CMainFrame.h"

namespace pages {
namespace {

constexpr int kTabSyncDelayMs = 1000;

CTabManagerWnd*& InstalledTabBar() {
  static CTabManagerWnd* bar = nullptr;
  return bar;
}

std::string PageNameOfFrame(QWidget* frame) {
  CZQDoc* document = CZQDoc::OfFrame(frame);
  return document != nullptr ? document->PageRecord().m_pageName : std::string();
}

}  // namespace

CTabManagerWnd* GetTabManagerWnd() { return InstalledTabBar(); }
void InstallTabManagerWnd(CTabManagerWnd* bar) { InstalledTabBar() = bar; }

std::string GetWindowTabIniPath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + kWindowTabFile;
}

std::string CurrentPageGroup() {
  return platform::ReadProfileString(shell::AppProfilePath(), kGroupSection, kGroupKey, kDefaultGroup);
}

bool AddPageNameToGroup(const std::string& name) {
  const std::string group = CurrentPageGroup();
  if (group.empty() || name.empty()) return false;
  return platform::WriteProfileString(GetWindowTabIniPath(), group, name, name);
}

bool RemovePageFromGroup(const std::string& name) {
  const std::string group = CurrentPageGroup();
  if (group.empty()) return false;
  return platform::DeleteProfileKey(GetWindowTabIniPath(), group, name);
}

CTabManagerWnd::CTabManagerWnd() {
  m_timer.setSingleShot(true);
  m_timer.setInterval(kTabSyncDelayMs);
  connect(&m_timer, &QTimer::timeout, this, &CTabManagerWnd::Synchronise);
}

CTabManagerWnd::~CTabManagerWnd() {
  Detach();
  if (InstalledTabBar() == this) InstalledTabBar() = nullptr;
}

bool CTabManagerWnd::Attach(CMainFrame& frame) {
  if (m_frame != nullptr || frame.MdiArea() == nullptr) return false;
  QMdiArea* area = frame.MdiArea();
  const int arrangement =
      platform::ReadProfileInt(foundation::GetAdvanceFileCfgPath(), kTabSettingSection, kTabArrangementKey, 0);
  auto* host = new QWidget;
  host->setObjectName(QStringLiteral("PageTabHost"));
  const bool vertical = arrangement == 2 || arrangement == 3;
  auto* layout = new QBoxLayout(vertical ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, host);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* strip = new QTabBar(host);
  strip->setObjectName(QStringLiteral("PageTabBar"));
  strip->setAccessibleName(QStringLiteral("页面管理-"));
  strip->setExpanding(false);
  strip->setShape(arrangement == 1   ? QTabBar::RoundedSouth
                  : arrangement == 2 ? QTabBar::RoundedWest
                  : arrangement == 3 ? QTabBar::RoundedEast
                                     : QTabBar::RoundedNorth);
  frame.takeCentralWidget();
  const bool stripFirst = arrangement == 0 || arrangement == 2;
  if (stripFirst) layout->addWidget(strip);
  layout->addWidget(area, 1);
  if (!stripFirst) layout->addWidget(strip);
  frame.setCentralWidget(host);
  m_frame = &frame;
  m_strip = strip;
  connect(strip, &QTabBar::tabBarClicked, this, &CTabManagerWnd::OnTabClicked);
  connect(area, &QMdiArea::subWindowActivated, this, &CTabManagerWnd::OnSubWindowActivated);

  std::string group = CurrentPageGroup();
  if (platform::ReadProfileKeyNames(GetWindowTabIniPath(), group).empty()) {
    const std::vector<std::string> groups = platform::ReadProfileSectionNames(GetWindowTabIniPath());
    if (!groups.empty() && platform::ReadProfileValue(shell::AppProfilePath(), kGroupSection, kGroupKey) == std::nullopt) {
      group = groups.front();
    }
  }
  LoadGroup(group, false);
  ArmSync();
  return true;
}

void CTabManagerWnd::Detach() {
  m_timer.stop();
  if (m_frame == nullptr) return;
  if (QMdiArea* area = m_frame->MdiArea()) disconnect(area, nullptr, this, nullptr);
  m_frame = nullptr;
  m_tabs.clear();
}

bool CTabManagerWnd::LoadGroup(const std::string& group, bool open) {
  m_tabs.clear();
  const std::string path = GetWindowTabIniPath();
  std::string first;
  for (const auto& [key, value] : platform::ReadProfileSection(path, group)) {
    settings::CPageInfo record;
    if (LoadPageRecordFromStore(key, record) == 0) {
      // The page was deleted: it leaves the group.
      platform::DeleteProfileKey(path, group, key);
      continue;
    }
    if (first.empty()) first = key;
    AddPageTab(value.empty() ? key : value, key, nullptr, 0);
  }
  platform::WriteProfileString(shell::AppProfilePath(), kGroupSection, kGroupKey, group);
  if (open && !first.empty()) {
    CloseAllPages(nullptr);
    if (CZQDocManager* manager = GetDocManager()) manager->OpenPageByName(first, nullptr);
  }
  Synchronise();
  return true;
}

void CTabManagerWnd::AddPageTab(const std::string& caption, const std::string& pageName, QWidget* frame,
                                std::uint16_t flags) {
  for (const PageTab& tab : m_tabs) {
    if (tab.pageName == pageName) return;
  }
  m_tabs.push_back(PageTab{caption, pageName, frame, flags});
  Rebuild();
}

std::string CTabManagerWnd::TabPageName(int index) const {
  return index >= 0 && index < TabCount() ? m_tabs[static_cast<std::size_t>(index)].pageName : std::string();
}

QWidget* CTabManagerWnd::TabFrame(int index) const {
  return index >= 0 && index < TabCount() ? m_tabs[static_cast<std::size_t>(index)].frame.data() : nullptr;
}

void CTabManagerWnd::Rebuild() {
  if (m_strip == nullptr) return;
  const QSignalBlocker block(m_strip.data());
  while (m_strip->count() > TabCount()) m_strip->removeTab(m_strip->count() - 1);
  for (int i = 0; i < TabCount(); ++i) {
    const QString caption = QString::fromStdString(m_tabs[static_cast<std::size_t>(i)].caption);
    if (i < m_strip->count()) {
      m_strip->setTabText(i, caption);
    } else {
      m_strip->addTab(caption);
    }
    m_strip->setTabToolTip(i, QString::fromStdString(m_tabs[static_cast<std::size_t>(i)].pageName));
  }
}

bool CTabManagerWnd::ArmSync() {
  if (m_timer.isActive()) return false;
  m_timer.start();
  return true;
}

void CTabManagerWnd::OnSubWindowActivated(QMdiSubWindow*) { ArmSync(); }

void CTabManagerWnd::Synchronise() {
  m_timer.stop();
  const std::vector<childframe::CZQChildFrame*> frames = OpenPageFrames();
  // Tabs of pages that closed: group tabs forget their page, the others go.
  std::erase_if(m_tabs, [](const PageTab& tab) { return tab.frame == nullptr && (tab.flags & kTabClosesWithPage) != 0; });
  QWidget* active = nullptr;
  if (m_frame != nullptr && m_frame->MdiArea() != nullptr) {
    if (QMdiSubWindow* sub = m_frame->MdiArea()->activeSubWindow()) active = sub->widget();
  }
  int current = -1;
  for (childframe::CZQChildFrame* frame : frames) {
    const std::string name = PageNameOfFrame(frame);
    if (name.empty()) continue;
    auto it = std::find_if(m_tabs.begin(), m_tabs.end(), [&](const PageTab& tab) { return tab.pageName == name; });
    if (it == m_tabs.end()) {
      m_tabs.push_back(PageTab{name, name, frame, kTabClosesWithPage});
      it = m_tabs.end() - 1;
    } else if (it->frame == nullptr) {
      it->frame = frame;
    }
    if (frame == active) current = static_cast<int>(it - m_tabs.begin());
  }
  Rebuild();
  if (m_strip != nullptr) {
    const QSignalBlocker block(m_strip.data());
    m_strip->setCurrentIndex(current);
  }
}

void CTabManagerWnd::OnTabClicked(int index) {
  if (index < 0 || index >= TabCount()) return;
  PageTab& tab = m_tabs[static_cast<std::size_t>(index)];
  if (QWidget* frame = tab.frame.data()) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame->parentWidget()); sub != nullptr && m_frame != nullptr) {
      m_frame->MdiArea()->setActiveSubWindow(sub);
    }
    return;
  }
  if (CZQDocManager* manager = GetDocManager()) {
    childframe::CZQChildFrame* opened = nullptr;
    if (manager->OpenPageByName(tab.pageName, &opened)) tab.frame = opened;
  }
  Synchronise();
}

}  // namespace pages
