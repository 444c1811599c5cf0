// The links of an HTML information dialog's page that act as buttons: express downloads, pages,
// indicator links, addresses, the left information tree and the tool-bar commands with their
// menus of "FilterMenu.cfg".
//
// What a page can make the terminal do stays within the commands below: a two-field link, whose
// text is hidden in hexadecimal, runs only the tool-bar codes of the bars; other numbers reach only
// commands that the main window's menus and bars carry; addresses open only as web links; and a
// page that came from a server sends no command at all.

#include <QCursor>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstring>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameHooks.h"
#include "childframe/HttpDownload.h"
#include "controls/OrvMenu.h"
#include "foundation/ProgramPaths.h"
#include "frame/CMainFrame.h"
#include "frame/CombinationStore.h"
#include "frame/CMainStatusWnd.h"
#include "frame/RegisteredMessages.h"
#include "html/CHtmlInfoDlg.h"
#include "html/CZQHtmlView.h"
#include "html/LinkCommands.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/WebLinks.h"
#include "platform/Window.h"
#include "settings/CSysConfig.h"
#include "settings/FormulaHostTable.h"

namespace html {
namespace {

constexpr std::uint32_t kMenuFlags = 0xE86;
constexpr std::uint32_t kSaveLayoutCommand = 40504;
constexpr std::int32_t kTechPageCommand = 30012;
constexpr platform::WParam kFormulaCode = 4101;
constexpr platform::WParam kIndicatorGroupCode = 4105;
constexpr int kServiceTextBytes = 128;

// The tool-bar codes a page's buttons use.
constexpr std::int32_t kToolClose = -100;
constexpr std::int32_t kToolMaximize = -101;
constexpr std::int32_t kToolMinimize = -102;
constexpr std::int32_t kToolMultiChart = -106;
constexpr std::int32_t kToolIndexBar = -107;
constexpr std::int32_t kToolConnections = -108;
constexpr std::int32_t kToolHide = -109;
constexpr std::int32_t kToolAlarmStock = -110;
constexpr std::int32_t kToolLineStudy = -111;
constexpr std::int32_t kToolMultiPeriod = -112;
constexpr std::int32_t kToolServiceCenter = -113;
constexpr std::int32_t kToolUserInfo = -115;
constexpr std::int32_t kToolNothing = -1;

bool SameWordNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::vector<std::string> SplitLinkFields(std::string_view text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', start)) {
    fields.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  fields.emplace_back(text.substr(start));
  return fields;
}

void ReplaceEvery(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// An address field: "＆", "？", "|" and "||" as "&", "?", "/" and "//", then the account.
std::string AddressField(std::string text) {
  ReplaceEvery(text, "＆", "&");
  ReplaceEvery(text, "？", "?");
  ReplaceEvery(text, "|", "/");
  ReplaceEvery(text, "||", "//");
  return ReplaceAccountPlaceholders(std::move(text), AccountName());
}

// The codes a hexadecimal link may carry: the tool-bar rows of the bars, nothing else.
bool IsListedToolCode(std::int32_t code) {
  return code == kToolNothing || (code <= -100 && code >= kToolServiceCenter) || code == kToolUserInfo;
}

// The open requests outlive the call: the frame reads a posted request later.
settings::ViewRequestBlock& OpenRecord() {
  static settings::ViewRequestBlock record;
  return record;
}

bool SendOpenAddress(int openKind, std::string address) {
  // A web address always: a page's button opens no file and runs no program.
  const QString lower = QString::fromStdString(address.substr(0, 8)).toLower();
  if (!lower.startsWith(QStringLiteral("http://")) && !lower.startsWith(QStringLiteral("https://"))) {
    address = "http://" + address;
  }
  settings::ViewRequestBlock& record = OpenRecord();
  record.Clear();
  record.kind = openKind;
  record.SetText(address);
  // An address cut to the record's width would name another address: nothing opens.
  if (record.text != address) return false;
  const LinkServices& services = GetLinkServices();
  if (services.request) services.request(kOpenAddressCode, &record, true);
  return true;
}

bool IsKindOfName(const platform::Window* window, const char* className) {
  const auto* object = dynamic_cast<const platform::CObject*>(window);
  const platform::CRuntimeClass* record = platform::FindRuntimeClass(className);
  return object != nullptr && record != nullptr && object->IsKindOf(record);
}

InfoDlgActions DefaultActions() {
  InfoDlgActions actions;
  actions.focusCurrentPage = [] {
    childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    platform::Window* view = frame != nullptr ? platform::Window::FromHandle(frame->ActiveView()) : nullptr;
    if (view == nullptr) return;
    frame->activateWindow();
    view->setFocus();
  };
  actions.download = [](const std::string& address) {
    CMainFrame* main = CMainFrame::Instance();
    childframe::StartHttpDownload(address, "", "", 10001, main != nullptr ? main->MessageHandle() : 0,
                                  platform::RegisterMessage("DOWNLOAD_ZQ_MESSAGE"));
  };
  actions.openMenuPage = [](const std::string& file) {
    childframe::CZQChildFrame* frame = childframe::OpenPageByCommand(kMainMenuPageCommand);
    auto* view = frame != nullptr ? dynamic_cast<CZQHtmlView*>(platform::Window::FromHandle(frame->ActiveView())) : nullptr;
    if (view == nullptr) return;
    // A file of the folder only: no way out of it.
    if (file.empty() || file.find("..") != std::string::npos || file.find('/') == 0) return;
    const std::string path = foundation::GetPathByKind(foundation::path_kind::kSelfMenu) + file;
    view->Navigate(QUrl::fromLocalFile(QString::fromStdString(path)).toString().toStdString());
  };
  actions.hasRight = [](int functionNumber) {
    settings::CSysConfig* config = settings::GetSysConfig();
    return config != nullptr && config->UserRights().HasRight(functionNumber);
  };
  actions.applyIndicator = [](int kind, const std::string& name) -> int {
    childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    if (frame == nullptr) return 0;
    platform::Window* target = platform::Window::FromHandle(frame->ActiveView());
    if (!IsKindOfName(target, "CViewCutPage")) {
      childframe::CZQChildFrame* tech = childframe::OpenPageByCommand(kTechPageCommand);
      target = tech != nullptr ? platform::Window::FromHandle(tech->ActiveView()) : nullptr;
    }
    if (!IsKindOfName(target, "CViewCutPage")) return 0;
    if (kind == 1) {
      // The named combination of "我的收藏夹", one pane per entry.
      std::vector<frame::CombinationEntry> entries;
      if (frame::LoadCombination(name, entries) == 0) return 0;
      platform::SendMessage(target->Handle(), frame::CompileDragDataMessage(), kIndicatorGroupCode,
                            reinterpret_cast<platform::LParam>(&entries));
      return 1;
    }
    if (kind != 2) return 0;
    void* formula = settings::FindFormula(name, 0);
    if (formula == nullptr) return 0;
    platform::SendMessage(target->Handle(), frame::CompileDragDataMessage(), kFormulaCode,
                          reinterpret_cast<platform::LParam>(formula));
    return 1;
  };
  actions.openWebLink = [](const std::string& address) { platform::OpenWebLink(address); };
  actions.mainWindow = [](int what) {
    CMainFrame* main = CMainFrame::Instance();
    if (main == nullptr) return;
    // After the link's own hook has returned: closing ends the page that asked.
    QTimer::singleShot(0, main, [main, what] {
      if (what == 0) {
        main->close();
      } else if (what == 1) {
        if (main->isMaximized()) {
          main->showNormal();
        } else {
          main->showMaximized();
        }
      } else {
        main->showMinimized();
      }
    });
  };
  actions.editIndexBar = [] {
    if (frame::CMainStatusWnd* status = frame::CMainStatusWnd::Instance()) {
      QTimer::singleShot(0, status, [status] { status->EditIndexBarSettings(); });
    }
  };
  actions.connectMenu = [] {
    if (frame::CMainStatusWnd* status = frame::CMainStatusWnd::Instance()) {
      QTimer::singleShot(0, status, [status] { status->ShowConnectMenu(QCursor::pos()); });
    }
  };
  actions.frameCommand = [](std::uint32_t command) {
    childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    if (frame == nullptr) return false;
    platform::SendMessage(frame->Handle(), platform::kMsgCommand, command, 0);
    return true;
  };
  actions.openPageLayout = [](const std::string& name) {
    const LinkServices& services = GetLinkServices();
    if (services.openSavedPage) services.openSavedPage(name);
  };
  actions.serviceCenter = [](std::int32_t number, const std::string& text) { SendServiceCenterRequest(number, text); };
  actions.openUserInfo = [] {
    QTimer::singleShot(0, [] { OpenUserInfoPopup(); });
  };
  return actions;
}

InfoDlgActions& Actions() {
  static InfoDlgActions actions = DefaultActions();
  return actions;
}

bool MainFrameThere() {
  const LinkServices& services = GetLinkServices();
  return services.mainFrameThere && services.mainFrameThere();
}

}  // namespace

InfoDlgActions InstallInfoDlgActions(InfoDlgActions actions) {
  InfoDlgActions before = std::move(Actions());
  Actions() = std::move(actions);
  return before;
}

const InfoDlgActions& GetInfoDlgActions() { return Actions(); }

int CHtmlInfoDlg::OnLinkClicked(const std::string& link) {
  const InfoDlgActions& actions = Actions();
  const LinkServices& services = GetLinkServices();
  if (!MainFrameThere()) return 1;
  if (actions.focusCurrentPage) actions.focusCurrentPage();
  if (link.empty()) return 1;
  // A page from a server sends no command: its links navigate as links do.
  if (m_view != nullptr && m_view->Host() != nullptr && !IsCommandOrigin(m_view->Host()->Url())) return 0;
  if (HandleExpressDownload(link) != 0) return 1;
  std::vector<std::string> fields = SplitLinkFields(link);
  bool decoded = false;
  if (fields.size() == 2) {
    fields = SplitLinkFields(fields[0] + "&" + DecodeHexText(fields[1]));
    decoded = true;
  }
  if (fields.size() < 3) return 0;
  if (decoded && (fields[1] != "工具条" || !IsListedToolCode(LeadingNumber(fields[2])))) return 1;
  const auto has = [&fields](std::size_t index) { return fields.size() > index; };

  if (SameWordNoCase(fields[2], "page")) {
    if (has(3) && actions.openMenuPage) actions.openMenuPage(fields[3]);
    return 1;
  }
  if (SameWordNoCase(fields[1], "OpenTechSys")) {
    if (!services.hasActiveFrame || !services.hasActiveFrame()) return 1;
    const int kind = SameWordNoCase(fields[2], "group") ? 1 : SameWordNoCase(fields[2], "tech") ? 2 : 0;
    const std::string name = has(3) ? fields[3] : std::string();
    if (has(4) && !(actions.hasRight && actions.hasRight(LeadingNumber(fields[4])))) return 1;
    ApplyIndicatorLink(kind, name);
    return 1;
  }
  if (SameWordNoCase(fields[2], "RemoteTech")) {
    const int openKind = has(3) ? GetUrlOpenKind(fields[3]) : 0;
    if (openKind <= 0 || fields.size() < 6) return 1;
    if (!(actions.hasRight && actions.hasRight(LeadingNumber(fields[4])))) return 1;
    const std::string address = platform::ReadProfileString(GetTopTitleButtonCfgPath(), "RemoteTech", fields[5], "");
    if (address.empty()) return 1;
    SendOpenAddress(openKind, AddressField(address));
    return 1;
  }
  if (const int openKind = GetUrlOpenKind(fields[2]); openKind > 0) {
    if (has(3)) SendOpenAddress(openKind, AddressField(fields[3]));
    return 1;
  }
  if (SameWordNoCase(fields[2], "URL")) {
    if (has(3)) {
      std::string address = fields[3];
      ReplaceEvery(address, "||", "//");
      // Web addresses only: a page's link runs no program and opens no file.
      if (platform::IsWebLink(address) && actions.openWebLink) actions.openWebLink(address);
    }
    return 1;
  }
  if (fields[1] == "左边资讯树") return 1;
  if (fields[1] == "工具条") return RunToolBarCommand(fields);
  return 0;
}

int CHtmlInfoDlg::RunToolBarCommand(const std::vector<std::string>& fields) {
  const InfoDlgActions& actions = Actions();
  const LinkServices& services = GetLinkServices();
  if (!MainFrameThere()) return 1;
  const std::int32_t code = LeadingNumber(fields[2]);
  const auto has = [&fields](std::size_t index) { return fields.size() > index; };
  const auto section = [&fields, &has](const char* format) {
    char name[64];
    std::snprintf(name, sizeof name, format, has(6) ? LeadingNumber(fields[6]) : 0);
    return std::string(name);
  };
  switch (code) {
    case kToolClose:
      if (actions.mainWindow) actions.mainWindow(0);
      return 1;
    case kToolMaximize:
      if (actions.mainWindow) actions.mainWindow(1);
      return 1;
    case kToolMinimize:
      if (actions.mainWindow) actions.mainWindow(2);
      return 1;
    case kToolMenuPopup:
      if (services.menuPopup) {
        const int x = has(4) ? LeadingNumber(fields[4]) : -1;
        services.menuPopup(&m_menuTracker, has(3) ? LeadingNumber(fields[3]) : 0, x, -1);
      }
      return 1;
    case kToolChartShortcut:
      if (fields.size() >= 4 && services.hasActiveFrame && services.hasActiveFrame()) {
        settings::ViewRequestBlock block;
        block.kind = static_cast<std::int32_t>(kChartShortcutCode);
        block.SetText(fields[3]);
        if (services.request) services.request(kChartShortcutCode, &block, false);
      }
      return 1;
    case kToolRefreshPage:
      if (services.refreshPage) services.refreshPage();
      return 1;
    case kToolMultiChart: {
      const QPoint at = MenuPoint(fields);
      return ShowMultiChartMenu(&m_menuTracker, at.x(), at.y(), section("多图组合页面名称%i"));
    }
    case kToolIndexBar:
      if (actions.editIndexBar) actions.editIndexBar();
      return 1;
    case kToolConnections:
      if (actions.connectMenu) actions.connectMenu();
      return 1;
    case kToolHide:
      hide();
      StartCloseTimer(200);
      return 1;
    case kToolAlarmStock:
      if (m_pageKind == 5 && m_message != nullptr && services.hasActiveFrame && services.hasActiveFrame() &&
          services.request) {
        if (services.showStock) services.showStock(m_message->stock.Code());
        settings::ViewRequestBlock block;
        block.kind = static_cast<std::int32_t>(kLookedUpShortcutCode);
        char bytes[4];
        std::memcpy(bytes, &m_message->extra, sizeof bytes);
        block.text.assign(bytes, sizeof bytes);
        services.request(kLookedUpShortcutCode, &block, false);
      }
      return 1;
    case kToolLineStudy: {
      const QPoint at = MenuPoint(fields);
      return ShowLineStudyMenu(&m_menuTracker, at.x(), at.y(), section("画线工具条%i"));
    }
    case kToolMultiPeriod: {
      const QPoint at = MenuPoint(fields);
      return ShowMultiPeriodMenu(&m_menuTracker, at.x(), at.y(), section("多周期%i"));
    }
    case kToolServiceCenter: {
      const std::int32_t number = has(3) ? LeadingNumber(fields[3]) : 0;
      std::string text = has(4) ? fields[4] : std::string();
      if (text.size() > kServiceTextBytes) text.resize(kServiceTextBytes);
      if (actions.serviceCenter) actions.serviceCenter(number, text);
      return 1;
    }
    case kToolUserInfo:
      if (actions.openUserInfo) actions.openUserInfo();
      return 1;
    case kToolNothing: return 1;
    default: break;
  }
  // Any other number: a command of the main window's menus and bars, nothing else.
  if (code > 0 && services.mainCommand) services.mainCommand(static_cast<std::uint32_t>(code));
  if (actions.focusCurrentPage) actions.focusCurrentPage();
  return 1;
}

QPoint CHtmlInfoDlg::MenuPoint(const std::vector<std::string>& fields) const {
  // The point the button was pressed at stands for the cursor (a click made by a program moves
  // no cursor).
  QPoint at = m_view != nullptr && !m_view->LastPressPoint().isNull() ? m_view->LastPressPoint() : QCursor::pos();
  const int x = fields.size() > 4 ? LeadingNumber(fields[4]) : -1;
  const int y = fields.size() > 5 ? LeadingNumber(fields[5]) : -1;
  if (x != -1 && fields.size() > 4) at.setX(frameGeometry().left() + x);
  if (y != -1 && fields.size() > 5) {
    CMainFrame* main = CMainFrame::Instance();
    at.setY((main != nullptr ? main->frameGeometry().top() : 0) + y);
  }
  return at;
}

int CHtmlInfoDlg::TrackMenu(CFilterMenuTracker* tracker, const std::string& key, controls::COrvMenu& menu, int x,
                            int y) {
  if (tracker != nullptr) return tracker->TrackMenu(key, &menu, x, y, kMenuFlags);
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  return TrackSkinnedPopupMenu(frame, &menu, x, y, kMenuFlags, 0);
}

int CHtmlInfoDlg::ShowMultiChartMenu(CFilterMenuTracker* tracker, int x, int y, const std::string& section) {
  const auto entries = platform::ReadProfileSection(FilterMenuFilePath(), section);
  if (entries.empty()) return 1;
  std::vector<std::string> layouts;
  controls::COrvMenu menu;
  menu.CreatePopupMenu();
  for (const auto& [key, value] : entries) {
    if (value.empty()) continue;
    layouts.push_back(value);
    menu.AppendMenu(0, static_cast<int>(layouts.size()), value);
  }
  menu.AppendMenu(controls::mf::kSeparator, 0);
  menu.AppendMenu(0, static_cast<int>(kSaveLayoutCommand), "保存");
  const int chosen = TrackMenu(tracker, section, menu, x, y);
  if (chosen <= 0) return 1;
  const InfoDlgActions& actions = Actions();
  if (chosen == static_cast<int>(kSaveLayoutCommand)) {
    if (actions.frameCommand) actions.frameCommand(kSaveLayoutCommand);
    return 1;
  }
  if (chosen <= static_cast<int>(layouts.size()) && actions.openPageLayout) {
    actions.openPageLayout(layouts[static_cast<std::size_t>(chosen - 1)]);
  }
  return 1;
}

int CHtmlInfoDlg::ShowLineStudyMenu(CFilterMenuTracker* tracker, int x, int y, const std::string& section) {
  const auto entries = platform::ReadProfileSection(FilterMenuFilePath(), section);
  controls::COrvMenu menu;
  menu.CreatePopupMenu();
  for (const auto& [key, value] : entries) {
    const std::int32_t command = LeadingNumber(key);
    if (value.empty() || command <= 0) continue;
    menu.AppendMenu(0, command, value);
  }
  const int chosen = TrackMenu(tracker, section, menu, x, y);
  if (chosen <= 0) return 1;
  const InfoDlgActions& actions = Actions();
  return actions.frameCommand && actions.frameCommand(static_cast<std::uint32_t>(chosen)) ? 1 : 0;
}

int CHtmlInfoDlg::ShowMultiPeriodMenu(CFilterMenuTracker* tracker, int x, int y, const std::string& section) {
  struct Entry {
    std::string text;
    int kind = 0;
    std::string target;
  };
  std::vector<Entry> kept;
  controls::COrvMenu menu;
  menu.CreatePopupMenu();
  for (const auto& [key, value] : platform::ReadProfileSection(FilterMenuFilePath(), section)) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = value.find(','); at != std::string::npos; at = value.find(',', start)) {
      parts.push_back(value.substr(start, at - start));
      start = at + 1;
    }
    parts.push_back(value.substr(start));
    if (parts.size() < 3) continue;
    kept.push_back({parts[0], LeadingNumber(parts[1]), parts[2]});
    menu.AppendMenu(0, static_cast<int>(kept.size()), parts[0]);
  }
  const int chosen = TrackMenu(tracker, section, menu, x, y);
  if (chosen <= 0 || chosen > static_cast<int>(kept.size())) return 1;
  const LinkServices& services = GetLinkServices();
  if (!services.hasActiveFrame || !services.hasActiveFrame()) return 0;
  const Entry& entry = kept[static_cast<std::size_t>(chosen - 1)];
  if (entry.kind == 1) {
    const std::int32_t command = LeadingNumber(entry.target);
    const InfoDlgActions& actions = Actions();
    if (command > 0 && actions.frameCommand) actions.frameCommand(static_cast<std::uint32_t>(command));
    return 1;
  }
  std::string text = "," + entry.target;
  for (char& c : text) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  settings::ViewRequestBlock block;
  block.kind = static_cast<std::int32_t>(kChartShortcutCode);
  block.SetText(text);
  if (services.request) services.request(kChartShortcutCode, &block, false);
  return 1;
}

int CHtmlInfoDlg::ApplyIndicatorLink(int kind, const std::string& name) {
  const InfoDlgActions& actions = Actions();
  if (kind == 0 || !actions.applyIndicator) return 0;
  return actions.applyIndicator(kind, name);
}

int CHtmlInfoDlg::HandleExpressDownload(const std::string& link) {
  if (m_expressDownload != 1) return 0;
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + "userCheckAddr.cfg";
  const std::string marker = platform::ReadProfileString(path, "UrlKey", "expressDownload", "");
  // Without a marker no link is a download (an empty one would be found in every link).
  if (marker.empty()) return 0;
  QString lowerLink = QString::fromStdString(link).toLower();
  if (!lowerLink.contains(QString::fromStdString(marker).toLower())) return 0;
  const std::string user = platform::ReadProfileString(path, "UrlKey", "expressUser", "");
  const InfoDlgActions& actions = Actions();
  if (actions.download) actions.download(link + ReplaceAccountPlaceholders(user, AccountName()));
  return 1;
}

bool SendServiceCenterRequest(std::int32_t number, const std::string& text) {
  (void)number;
  (void)text;
  // No service-centre program runs beside this terminal.
  platform::MessageBox(CMainFrame::Instance(), "服务中心没有启动，请先启动服务中心！");
  return false;
}

}  // namespace html
