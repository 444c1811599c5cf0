#include "pages/CTabManagerWnd.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <algorithm>
#include <utility>

#include "childframe/CZQChildFrame.h"
#include "foundation/ProgramPaths.h"
#include "grids/controls/COrvCoolTab.h"
#include "pages/CZQDoc.h"
#include "pages/CZQDocManager.h"
#include "pages/CZQMultiDocTemplate.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "frame/AppProfile.h"
#include "frame/CMainFrame.h"

namespace pages {
namespace {

constexpr int kTabSyncDelayMs = 1000;
constexpr int kPageFrameWidth = 2;
constexpr int kPageFrameOuterGrey[3] = {212, 208, 200};
// "图形边框线" of the colour settings.
constexpr int kPageFrameColourId = 21;

CTabManagerWnd*& InstalledTabBar() {
  static CTabManagerWnd* bar = nullptr;
  return bar;
}

std::string PageNameOfFrame(QWidget* frame) {
  CZQDoc* document = CZQDoc::OfFrame(frame);
  return document != nullptr ? document->PageRecord().m_pageName : std::string();
}

FormulaTreeHook& InstalledFormulaTree() {
  static FormulaTreeHook hook;
  return hook;
}

// The page area inside a thin two-line frame: a light grey outer line, the chart frame colour
// inside it. The strip's notices reach the bar through it.
class PageAreaHost : public platform::Window {
 public:
  using Notice = std::function<void(int index, int code)>;
  explicit PageAreaHost(Notice notice) : m_notice(std::move(notice)) {
    setObjectName(QStringLiteral("PageTabHost"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
  }

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message == grids::CoolTabChangeMessage() && lParam != 0) {
      const auto* notice = reinterpret_cast<const grids::CoolTabNotify*>(lParam);
      if (notice->code == grids::cool_tab::kNotifySelected || notice->code == grids::cool_tab::kNotifyDoubleClick ||
          notice->code == grids::cool_tab::kNotifyClose) {
        if (m_notice) m_notice(static_cast<int>(wParam), notice->code);
      }
      return 0;
    }
    return platform::Window::OnMessage(message, wParam, lParam);
  }
  void OnPaint(QPainter& painter, const QRect&) override { PaintFrame(painter); }

 private:
  void PaintFrame(QPainter& painter) {
    QWidget* area = findChild<QMdiArea*>();
    if (area == nullptr) return;
    const QRect outer = area->geometry().adjusted(-kPageFrameWidth, -kPageFrameWidth, kPageFrameWidth - 1,
                                                  kPageFrameWidth - 1);
    settings::CSysConfig* config = settings::GetSysConfig();
    painter.setPen(QColor(kPageFrameOuterGrey[0], kPageFrameOuterGrey[1], kPageFrameOuterGrey[2]));
    painter.drawRect(outer);
    painter.setPen(config != nullptr ? config->Color(kPageFrameColourId).GetQColor() : QColor(128, 0, 0));
    painter.drawRect(outer.adjusted(1, 1, -1, -1));
  }
  Notice m_notice;
};

}  // namespace

void InstallFormulaTreeHook(FormulaTreeHook hook) { InstalledFormulaTree() = std::move(hook); }

CTabManagerWnd* GetTabManagerWnd() { return InstalledTabBar(); }
void InstallTabManagerWnd(CTabManagerWnd* bar) { InstalledTabBar() = bar; }

std::string GetWindowTabIniPath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + kWindowTabFile;
}

std::string CurrentPageGroup() {
  return platform::ReadProfileString(frame::AppProfilePath(), kGroupSection, kGroupKey, kDefaultGroup);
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

bool CTabManagerWnd::Attach(CMainFrame& frame, QTabBar* control) {
  if (m_frame != nullptr || frame.MdiArea() == nullptr) return false;
  QMdiArea* area = frame.MdiArea();
  m_firstVariant = control != nullptr;
  if (m_firstVariant) {
    // The frame's own tab control: it stays where the frame put it.
    m_control = control;
    connect(control, &QTabBar::tabBarClicked, this, &CTabManagerWnd::OnTabClicked);
  } else {
    m_strip = CreateTabStrip(frame);
    if (m_strip != nullptr) connect(m_strip.data(), &grids::COrvCoolTab::ItemsReordered, this, &CTabManagerWnd::OnTabMoved);
  }
  m_frame = &frame;
  connect(area, &QMdiArea::subWindowActivated, this, &CTabManagerWnd::OnSubWindowActivated);

  std::string group = CurrentPageGroup();
  if (platform::ReadProfileKeyNames(GetWindowTabIniPath(), group).empty()) {
    const std::vector<std::string> groups = platform::ReadProfileSectionNames(GetWindowTabIniPath());
    if (!groups.empty() && platform::ReadProfileValue(frame::AppProfilePath(), kGroupSection, kGroupKey) == std::nullopt) {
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
  if (m_strip != nullptr) disconnect(m_strip.data(), nullptr, this, nullptr);
  if (m_control != nullptr) disconnect(m_control.data(), nullptr, this, nullptr);
  m_frame = nullptr;
  m_tabs.clear();
  m_firstVariant = false;
}

grids::COrvCoolTab* CTabManagerWnd::CreateTabStrip(CMainFrame& frame) {
  QMdiArea* area = frame.MdiArea();
  const std::string settingsPath = foundation::GetAdvanceFileCfgPath();
  const int arrangement = platform::ReadProfileInt(settingsPath, kTabSettingSection, kTabArrangementKey, 0);
  const auto flags = static_cast<std::uint32_t>(platform::ReadProfileInt(settingsPath, kTabSettingSection, kTabStyleKey, 0));
  auto* host = new PageAreaHost([this](int index, int code) { OnStripNotice(index, code); });
  const bool vertical = arrangement == 2 || arrangement == 3;
  auto* layout = new QBoxLayout(vertical ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, host);
  layout->setContentsMargins(kPageFrameWidth, kPageFrameWidth, kPageFrameWidth, kPageFrameWidth);
  layout->setSpacing(kPageFrameWidth);
  const std::uint32_t side = arrangement == 1   ? grids::cool_tab::kBottom
                             : arrangement == 2 ? grids::cool_tab::kLeftSide
                             : arrangement == 3 ? grids::cool_tab::kRightSide
                                                : grids::cool_tab::kTop;
  const std::uint32_t style =
      side | flags | ((flags & grids::cool_tab::kCloseBoxes) != 0 ? 0u : grids::cool_tab::kCloseButton);
  grids::COrvCoolTab* strip = grids::COrvCoolTab::CreateTabStrip(host, style, kTabAppearancePrefix);
  strip->setObjectName(QStringLiteral("PageTabBar"));
  strip->setAccessibleName(QString::fromUtf8(kTabAppearancePrefix));
  // A band along the page area: the strip's height plus 12 at the top or bottom, 24 at a side.
  const int band = strip->CalcLayout().height() + 12;
  if (vertical) {
    strip->setFixedWidth(24);
  } else {
    strip->setFixedHeight(band);
  }
  QWidget* previous = frame.takeCentralWidget();
  const bool stripFirst = arrangement == 0 || arrangement == 2;
  if (stripFirst) layout->addWidget(strip);
  layout->addWidget(area, 1);
  if (!stripFirst) layout->addWidget(strip);
  frame.setCentralWidget(host);
  m_strip = strip;
  // The host of a strip made by an earlier attach, the page area taken out of it.
  if (previous != area) delete previous;
  AddFixedItems(arrangement);
  return strip;
}

void CTabManagerWnd::OnStripNotice(int index, int code) {
  if (code != grids::cool_tab::kNotifyClose) {
    OnTabClicked(index);
    return;
  }
  if (index < 0 || index >= TabCount()) return;
  PageTab& tab = m_tabs[static_cast<std::size_t>(index)];
  QPointer<QWidget> frame = tab.frame;
  // A tab whose page is still in the group (the close button) stays; the close box took the page
  // out of the group first, and its tab goes with the page.
  const bool inGroup =
      tab.kind == TabKind::kPage &&
      platform::ReadProfileValue(GetWindowTabIniPath(), CurrentPageGroup(), tab.pageName).has_value();
  if (!inGroup && tab.kind != TabKind::kFormulaTree) {
    m_tabs.erase(m_tabs.begin() + index);
  } else {
    tab.frame = nullptr;
  }
  if (auto* sub = frame != nullptr ? qobject_cast<QMdiSubWindow*>(frame->parentWidget()) : nullptr) sub->close();
  // The strip deletes the closed item itself after this notice: the tabs follow once it has.
  QTimer::singleShot(0, this, [this] { Synchronise(); });
}

void CTabManagerWnd::OnTabMoved(int from, int to) {
  if (from < 0 || from >= TabCount() || to < 0 || to >= TabCount()) return;
  PageTab moved = m_tabs[static_cast<std::size_t>(from)];
  m_tabs.erase(m_tabs.begin() + from);
  m_tabs.insert(m_tabs.begin() + to, moved);
  // The group keeps its pages as "page name=caption", in the new order.
  const std::string path = GetWindowTabIniPath();
  const std::string group = CurrentPageGroup();
  std::vector<std::pair<std::string, std::string>> entries;
  for (const PageTab& tab : m_tabs) {
    if (tab.kind != TabKind::kPage || !platform::ReadProfileValue(path, group, tab.pageName)) continue;
    entries.emplace_back(tab.pageName, tab.caption);
  }
  const auto before = platform::ReadProfileSection(path, group);
  platform::DeleteProfileSection(path, group);
  for (const auto& [key, value] : entries) platform::WriteProfileString(path, group, key, value);
  // Keys the bar does not show (none normally) keep their place at the end.
  for (const auto& [key, value] : before) {
    const std::string& name = key;
    if (std::none_of(entries.begin(), entries.end(), [&name](const auto& e) { return e.first == name; })) {
      platform::WriteProfileString(path, group, key, value);
    }
  }
  Rebuild();
}

void CTabManagerWnd::AddFixedItems(int arrangement) {
  const bool formulaTree =
      platform::ReadProfileInt(foundation::GetAdvanceFileCfgPath(), kTabSettingSection, kTabFormulaTreeKey, 0) != 0;
  if (formulaTree && (arrangement == 0 || arrangement == 2)) {
    m_tabs.push_back(PageTab{kFormulaTreeCaption, std::string(), nullptr, 0, TabKind::kFormulaTree});
  }
  for (const auto& [key, value] : platform::ReadProfileSection(frame::AppProfilePath(), kDynamicItemSection)) {
    if (value.empty()) continue;
    m_tabs.push_back(PageTab{key, value, nullptr, 0, TabKind::kDynamic});
  }
  Rebuild();
}

bool CTabManagerWnd::IsDynamicTab(int index) const {
  return index >= 0 && index < TabCount() && m_tabs[static_cast<std::size_t>(index)].kind == TabKind::kDynamic;
}

bool CTabManagerWnd::IsTabEnabled(int index) const {
  return index >= 0 && index < TabCount() && !m_tabs[static_cast<std::size_t>(index)].unresolved;
}

bool CTabManagerWnd::IsFormulaTreeTab(int index) const {
  return index >= 0 && index < TabCount() && m_tabs[static_cast<std::size_t>(index)].kind == TabKind::kFormulaTree;
}

std::string CTabManagerWnd::TabCaption(int index) const {
  return index >= 0 && index < TabCount() ? m_tabs[static_cast<std::size_t>(index)].caption : std::string();
}

bool CTabManagerWnd::LoadGroup(const std::string& group, bool open) {
  // The strip's own items stay; the pages of the old group go.
  std::erase_if(m_tabs, [](const PageTab& tab) { return tab.kind == TabKind::kPage; });
  const std::string path = GetWindowTabIniPath();
  std::string first;
  for (const auto& [key, value] : platform::ReadProfileSection(path, group)) {
    // A work space made in the work-space manager keeps an entry of its own name: no page.
    if (key == group && value == group) continue;
    settings::CPageInfo record;
    const bool known = LoadPageRecordFromStore(key, record) != 0;
    if (known && first.empty()) first = key;
    AddPageTab(value.empty() ? key : value, key, nullptr, 0);
    // A page the page store does not know (its record or its file is gone, or no store is there)
    // stays in the group, its tab unusable here: the user's group loses nothing.
    if (!known) m_tabs.back().unresolved = true;
  }
  Rebuild();
  platform::WriteProfileString(frame::AppProfilePath(), kGroupSection, kGroupKey, group);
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
    if (tab.kind != TabKind::kFormulaTree && tab.pageName == pageName) return;
  }
  m_tabs.push_back(PageTab{caption, pageName, frame, flags});
  m_tabs.back().opened = frame != nullptr;
  Rebuild();
}

std::string CTabManagerWnd::TabPageName(int index) const {
  return index >= 0 && index < TabCount() ? m_tabs[static_cast<std::size_t>(index)].pageName : std::string();
}

QWidget* CTabManagerWnd::TabFrame(int index) const {
  return index >= 0 && index < TabCount() ? m_tabs[static_cast<std::size_t>(index)].frame.data() : nullptr;
}

void CTabManagerWnd::Rebuild() {
  if (m_control != nullptr) {
    const QSignalBlocker block(m_control.data());
    while (m_control->count() > TabCount()) m_control->removeTab(m_control->count() - 1);
    for (int i = 0; i < TabCount(); ++i) {
      const QString caption = QString::fromStdString(m_tabs[static_cast<std::size_t>(i)].caption);
      if (i < m_control->count()) {
        m_control->setTabText(i, caption);
      } else {
        m_control->addTab(caption);
      }
      m_control->setTabToolTip(i, QString::fromStdString(m_tabs[static_cast<std::size_t>(i)].pageName));
      m_control->setTabEnabled(i, !m_tabs[static_cast<std::size_t>(i)].unresolved);
    }
    return;
  }
  if (m_strip == nullptr) return;
  while (m_strip->GetItemCount() > TabCount()) m_strip->DeleteItem(m_strip->GetItemCount() - 1);
  for (int i = 0; i < TabCount(); ++i) {
    const PageTab& tab = m_tabs[static_cast<std::size_t>(i)];
    // Group pages keep their place in the group when the user drags them.
    const std::string persisted = tab.kind == TabKind::kPage ? tab.pageName : std::string();
    if (i >= m_strip->GetItemCount()) m_strip->AddItem(0, i, tab.caption);
    grids::CCoolTabItem* item = m_strip->GetItemPtr(i);
    item->text = tab.caption;
    item->persisted = persisted;
    item->data = reinterpret_cast<std::uintptr_t>(tab.frame.data());
    item->flags = tab.unresolved ? (item->flags | grids::cool_tab::kItemDisabled)
                                 : (item->flags & ~grids::cool_tab::kItemDisabled);
  }
  m_strip->SetPersistence(GetWindowTabIniPath(), CurrentPageGroup());
  m_strip->update();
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
  // Tabs of pages that closed: on the frame's own tab control every such tab goes and its page
  // leaves the current group; on the strip group tabs forget their page and the others go.
  std::erase_if(m_tabs, [this](const PageTab& tab) {
    if (tab.frame != nullptr) return false;
    if (!m_firstVariant) return (tab.flags & kTabClosesWithPage) != 0;
    if (!tab.opened) return false;
    RemovePageFromGroup(tab.pageName);
    return true;
  });
  QWidget* active = nullptr;
  if (m_frame != nullptr && m_frame->MdiArea() != nullptr) {
    if (QMdiSubWindow* sub = m_frame->MdiArea()->activeSubWindow()) active = sub->widget();
  }
  int current = -1;
  for (childframe::CZQChildFrame* frame : frames) {
    const std::string name = PageNameOfFrame(frame);
    if (name.empty()) continue;
    auto it = std::find_if(m_tabs.begin(), m_tabs.end(), [&](const PageTab& tab) {
      return tab.kind != TabKind::kFormulaTree && tab.pageName == name;
    });
    if (it == m_tabs.end()) {
      // A page opened outside the group: on the frame's own tab control it joins the group.
      if (m_firstVariant) AddPageNameToGroup(name);
      m_tabs.push_back(PageTab{name, name, frame, static_cast<std::uint16_t>(m_firstVariant ? 0 : kTabClosesWithPage)});
      it = m_tabs.end() - 1;
    } else if (it->frame == nullptr) {
      it->frame = frame;
    }
    it->opened = true;
    it->unresolved = false;
    if (frame == active) current = static_cast<int>(it - m_tabs.begin());
  }
  Rebuild();
  if (m_control != nullptr) {
    const QSignalBlocker block(m_control.data());
    m_control->setCurrentIndex(current);
  }
  if (m_strip != nullptr) {
    m_strip->SetCurSel(current, 1);
    // "版面" shows while a page is active.
    m_strip->ShowLayoutButton(current >= 0);
    m_strip->update();
  }
}

void CTabManagerWnd::OnTabClicked(int index) {
  if (index < 0 || index >= TabCount()) return;
  PageTab& tab = m_tabs[static_cast<std::size_t>(index)];
  if (tab.unresolved) return;
  if (tab.kind == TabKind::kFormulaTree) {
    if (const FormulaTreeHook& tree = InstalledFormulaTree()) {
      tree(m_frame.data());
    } else {
      platform::MessageBox(m_frame.data(), "「公式树」暂不可用",
                           {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information});
    }
    Synchronise();
    return;
  }
  if (QWidget* frame = tab.frame.data()) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame->parentWidget()); sub != nullptr && m_frame != nullptr) {
      m_frame->MdiArea()->setActiveSubWindow(sub);
    }
    return;
  }
  if (CZQDocManager* manager = GetDocManager()) {
    childframe::CZQChildFrame* opened = nullptr;
    if (manager->OpenPageByName(tab.pageName, &opened)) {
      tab.frame = opened;
      tab.opened = opened != nullptr;
    }
  }
  Synchronise();
}

void CTabManagerWnd::RebindPageTab(QWidget* frame, const std::string& pageName) {
  std::erase_if(m_tabs, [&](PageTab& tab) {
    if (tab.kind != TabKind::kPage || tab.frame != frame || SamePageName(tab.pageName, pageName)) return false;
    tab.frame = nullptr;
    return (tab.flags & kTabClosesWithPage) != 0;
  });
  Synchronise();
}

void CTabManagerWnd::RenamePageTab(const std::string& oldName, const std::string& newName) {
  for (PageTab& tab : m_tabs) {
    if (tab.kind != TabKind::kPage || !SamePageName(tab.pageName, oldName)) continue;
    if (tab.caption == tab.pageName) tab.caption = newName;
    tab.pageName = newName;
  }
  Rebuild();
}

}  // namespace pages
