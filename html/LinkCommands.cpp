#include "html/LinkCommands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <limits>
#include <system_error>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameCommands.h"
#include "childframe/FrameHooks.h"
#include "controls/OrvMenu.h"
#include "frame/CMainFrame.h"
#include "frame/CommandUi.h"
#include "frame/RegisteredMessages.h"
#include "html/CFilterMenuTracker.h"
#include "marketdata/StockLookup.h"
#include "platform/FileBytes.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/ProgramFolder.h"
#include "platform/Window.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"
#include "views/CZQView.h"

namespace html {
namespace {

constexpr std::size_t kCodeCharacters = 6;
// The menu flags of a link's pop-up menu.
constexpr std::uint32_t kLinkMenuFlags = 0x801;

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The full-width question mark and ampersand that pages write for the ones a link cannot hold.
std::string WithQueryMarks(std::string_view field) {
  std::string text(field);
  ReplaceAll(text, "？", "?");
  ReplaceAll(text, "＆", "&");
  return text;
}

settings::ViewRequestBlock& FileRecord() {
  static settings::ViewRequestBlock record;
  return record;
}

settings::ViewRequestBlock& AddressRecord() {
  static settings::ViewRequestBlock record;
  return record;
}

views::CZQView* ActivePageView(childframe::CZQChildFrame* frame) {
  if (frame == nullptr) return nullptr;
  return dynamic_cast<views::CZQView*>(platform::Window::FromHandle(frame->ActiveView()));
}

// The action of the main window's menus or bars that carries the command (sub-menus too).
QAction* FindCommandAction(const QList<QAction*>& actions, std::uint32_t command) {
  for (QAction* action : actions) {
    if (action->isSeparator()) continue;
    if (action->menu() != nullptr) {
      if (QAction* inner = FindCommandAction(action->menu()->actions(), command)) return inner;
      continue;
    }
    if (platform::CommandIdOf(action) == command) return action;
  }
  return nullptr;
}

QAction* FindMainCommand(std::uint32_t command) {
  CMainFrame* main = CMainFrame::Instance();
  if (main == nullptr || command == 0) return nullptr;
  if (QAction* action = FindCommandAction(main->menuBar()->actions(), command)) return action;
  for (QToolBar* bar : main->findChildren<QToolBar*>()) {
    if (QAction* action = FindCommandAction(bar->actions(), command)) return action;
  }
  return nullptr;
}

// Runs the command once the page's navigation hook has returned: a command may close the page
// whose link asked for it, and the view must outlive its own hook. An action gone by then runs
// nothing.
void RunLater(QAction* action) {
  QTimer::singleShot(0, action, [action] {
    if (action->isEnabled()) action->trigger();
  });
}

void ShowMainMenuPopup(CFilterMenuTracker* tracker, int index, int xOffset, int yOffset) {
  CMainFrame* main = CMainFrame::Instance();
  if (main == nullptr || index < 0) return;
  const QList<QAction*> tops = main->menuBar()->actions();
  if (index >= tops.size() || tops[index]->menu() == nullptr) return;
  QMenu* sub = tops[index]->menu();
  QPoint at = QCursor::pos();
  const QRect frame = main->frameGeometry();
  if (xOffset != -1) at.setX(frame.left() + xOffset);
  if (yOffset != -1) at.setY(frame.top() + yOffset);
  // The menu stays the menu bar's: it is lent to the pop-up only while it shows.
  controls::COrvMenu popup;
  popup.Attach(sub);
  int chosen = 0;
  if (tracker != nullptr) {
    chosen = tracker->TrackMenu(std::to_string(index), &popup, at.x(), at.y(), kLinkMenuFlags);
  } else {
    frame::UpdateMenuItems(*sub);
    chosen = TrackSkinnedPopupMenu(main, &popup, at.x(), at.y(), kLinkMenuFlags, 0);
  }
  popup.Detach();
  if (chosen <= 0) return;
  if (QAction* action = FindCommandAction(sub->actions(), static_cast<std::uint32_t>(chosen))) RunLater(action);
}

LinkServices DefaultServices() {
  LinkServices services;
  services.hasActiveFrame = [] { return childframe::GetActiveChildFrame() != nullptr; };
  services.openPageView = [](std::int32_t command) -> views::CZQView* {
    return ActivePageView(childframe::OpenPageByCommand(command));
  };
  services.showRecord = [](views::CZQView* view, const settings::CodeRecord& record) {
    if (view == nullptr) return;
    view->ChangeCode(record, true, true, 0, false);
    view->RecalcLayout(QRect(), -1);
    view->RequestData();
  };
  services.addSelfStock = [](const std::string& code) {
    const foundation::CStockRecord* stock = marketdata::FindStockByText(code, 0, marketdata::kFindByCode, false);
    settings::CSysConfig* config = settings::GetSysConfig();
    if (stock == nullptr || config == nullptr) return;
    std::string name = config->GetFavouritesName();
    if (name.empty()) name = "自选板块";
    // Already a member: the sector stays as it is.
    if (config->ReadBlockMembers(nullptr, name, 1, &stock->Code()) != 0) return;
    config->UpdateBlock(name, settings::BlockOperation::kAdd, std::span<const foundation::CStockRecord* const>(&stock, 1));
  };
  services.request = [](platform::WParam code, const settings::ViewRequestBlock* block, bool post) {
    childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    if (frame == nullptr) return;
    const auto lParam = reinterpret_cast<platform::LParam>(block);
    if (post) {
      platform::PostMessage(frame->Handle(), frame::CompileDragDataMessage(), code, lParam);
    } else {
      platform::SendMessage(frame->Handle(), frame::CompileDragDataMessage(), code, lParam);
    }
  };
  services.showStock = [](const foundation::StockCode& code) {
    childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    if (frame == nullptr) return;
    settings::CodeRecord record;
    record.code = code;
    platform::SendMessage(frame->Handle(), frame::CompileDragDataMessage(), childframe::kShowStockCode,
                          reinterpret_cast<platform::LParam>(&record));
  };
  services.mainFrameThere = [] { return CMainFrame::Instance() != nullptr; };
  services.menuPopup = &ShowMainMenuPopup;
  services.refreshPage = [] {
    childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    platform::Window* view = frame != nullptr ? platform::Window::FromHandle(frame->ActiveView()) : nullptr;
    if (view != nullptr && childframe::GetPageViewHooks().refresh) childframe::GetPageViewHooks().refresh(view);
  };
  services.infoTreePage = [](int) { platform::MessageBox(CMainFrame::Instance(), "「资讯树」暂不可用"); };
  services.mainCommand = [](std::uint32_t command) {
    QAction* action = FindMainCommand(command);
    if (action == nullptr) return false;
    RunLater(action);
    return true;
  };
  return services;
}

LinkServices& Services() {
  static LinkServices services = DefaultServices();
  return services;
}

// A file of the program folder, as the folder's own path names it.
bool InsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder) {
  auto f = file.begin();
  for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
    if (d->empty()) continue;  // the folder's closing separator
    if (f == file.end() || *f != *d) return false;
  }
  return f != file.end();
}

}  // namespace

std::optional<LinkCommandUrl> LinkCommandUrl::Parse(std::string_view address) {
  LinkCommandUrl url;
  std::size_t start = 0;
  for (std::size_t at = address.find('&'); at != std::string_view::npos; at = address.find('&', start)) {
    url.m_fields.emplace_back(address.substr(start, at - start));
    start = at + 1;
  }
  url.m_fields.emplace_back(address.substr(start));
  if (url.m_fields.size() < 3) return std::nullopt;
  return url;
}

const std::string& LinkCommandUrl::Field(std::size_t index) const {
  static const std::string kEmpty;
  return index < m_fields.size() ? m_fields[index] : kEmpty;
}

std::int32_t LinkCommandUrl::Number(std::size_t index) const { return LeadingNumber(Field(index)); }

std::uint32_t LinkCommandUrl::Hex(std::size_t index) const {
  std::string_view text = Field(index);
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  std::uint32_t value = 0;
  for (const char c : text) {
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      break;
    }
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  return value;
}

std::int32_t LeadingNumber(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    // Held at the range's edge: a long run of digits cannot overflow.
    value = std::min<std::int64_t>(value * 10 + (c - '0'), std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1);
  }
  if (negative) value = -value;
  value = std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(value);
}

int GetUrlOpenKind(std::string_view word) {
  static constexpr std::string_view kKinds[] = {"url", "urlie", "txt", "xiadan", "urlnotBar", "urlclose"};
  for (std::size_t i = 0; i < std::size(kKinds); ++i) {
    if (EqualsNoCase(word, kKinds[i])) return static_cast<int>(i) + 1;
  }
  return 0;
}

std::string GetUrlParam(std::string_view address, std::string_view key, char separator) {
  std::size_t at = std::string_view::npos;
  if (separator == '-') {
    at = address.find('?');
    if (at == std::string_view::npos) at = address.find('/');
  } else {
    at = address.find(separator);
  }
  if (at == std::string_view::npos) return {};
  const std::string_view rest = address.substr(at + 1);
  if (key.empty()) return std::string(rest);
  if (!StartsWithNoCase(rest, key)) return {};
  return std::string(rest.substr(key.size()));
}

std::string GetFirstQueryKey(std::string_view address) {
  const std::size_t amp = address.find('&');
  if (amp == std::string_view::npos) return {};
  const std::string_view second = address.substr(amp + 1);
  if (second.empty() || second[0] == '&') return {};
  const std::string_view first = address.substr(0, amp);
  const std::size_t mark = first.find('?');
  if (mark == std::string_view::npos) return {};
  std::string_view query = first.substr(mark + 1);
  if (const std::size_t next = query.find('?'); next != std::string_view::npos) query = query.substr(0, next);
  if (query.empty()) return {};
  return std::string(query.substr(0, query.size() - 1));
}

std::string LinkWebAddress(std::string_view field) {
  std::string text = WithQueryMarks(field);
  for (char& c : text) {
    if (c == '|') c = '/';
  }
  return "http://" + text;
}

std::optional<std::string> LinkFilePath(std::string_view field, const std::string& programFolder) {
  const std::string relative = WithQueryMarks(field);
  if (relative.empty() || programFolder.empty()) return std::nullopt;
  namespace fs = std::filesystem;
  const fs::path name(relative);
  if (name.is_absolute() || name.has_root_name() || name.has_root_directory()) return std::nullopt;
  for (const fs::path& part : name) {
    if (part == "..") return std::nullopt;
  }
  std::error_code error;
  const fs::path folder = fs::weakly_canonical(fs::path(programFolder), error);
  if (error) return std::nullopt;
  const fs::path whole = fs::path(programFolder) / name;
  // A link inside the folder that leads out of it is refused like "..".
  const fs::path resolved = fs::weakly_canonical(whole, error);
  if (error || !InsideFolder(resolved, folder)) return std::nullopt;
  if (!platform::IsRegularFile(resolved.string())) return std::nullopt;
  return whole.lexically_normal().string();
}

LinkAction PlanLinkCommand(const LinkCommandUrl& url, const std::string& programFolder) {
  using Kind = LinkAction::Kind;
  LinkAction action;
  const std::string& keyword = url.Field(1);
  const bool trend = EqualsNoCase(keyword, "Fenshi");
  if (trend || EqualsNoCase(keyword, "Tech")) {
    action.kind = Kind::kChart;
    action.record.Clear();
    action.record.kind = trend ? kTrendKind : kTechKind;
    action.record.flags = url.Count() >= 5 ? (url.Number(4) & 0xFFFF) : (trend ? kTrendOption : kTechOption);
    action.record.code = foundation::StockCode(static_cast<foundation::MarketType>(url.Hex(3) & 0xFFFF),
                                               std::string_view(url.Field(2)).substr(0, kCodeCharacters));
    return action;
  }
  if (EqualsNoCase(keyword, "addselfStock")) {
    action.kind = Kind::kAddSelfStock;
    action.text = url.Field(2);
    return action;
  }
  if (EqualsNoCase(keyword, "report")) {
    action.kind = Kind::kReport;
    action.record.Clear();
    action.record.kind = kReportKind;
    action.record.flags = kMarketListOption;
    action.record.code.marketType = static_cast<foundation::MarketType>(url.Hex(2) & 0xFFFF);
    if (url.Count() >= 4 && !url.Field(3).empty()) {
      action.record.SetName(url.Field(3));
      action.record.flags = kSectorListOption;
    }
    if (url.Count() >= 5) action.tabText = url.Field(4);
    return action;
  }
  if (EqualsNoCase(keyword, "page")) {
    action.kind = Kind::kSavedPage;
    action.text = url.Field(2);
    return action;
  }
  if (EqualsNoCase(keyword, "file")) {
    // A path that leaves the program folder, or names no file, shows nothing.
    const std::optional<std::string> path = LinkFilePath(url.Field(2), programFolder);
    action.kind = path ? Kind::kOpenFile : Kind::kNothing;
    if (path) action.text = *path;
    return action;
  }
  if (const int openKind = GetUrlOpenKind(keyword); openKind > 0) {
    action.kind = Kind::kOpenAddress;
    action.openKind = openKind;
    action.text = LinkWebAddress(url.Field(2));
    return action;
  }
  if (keyword == "工具条") {
    action.toolBar = true;
    const std::int32_t id = url.Number(2);
    action.number = id;
    switch (id) {
      case 0: return action;
      case kToolMenuPopup:
        action.kind = Kind::kMenuPopup;
        action.number = url.Count() > 3 ? url.Number(3) : 0;
        if (url.Count() > 4) action.x = url.Number(4);
        if (url.Count() > 5) action.y = url.Number(5);
        return action;
      case kToolChartShortcut:
        action.kind = url.Count() >= 4 ? Kind::kChartShortcut : Kind::kNothing;
        action.text = url.Field(3);
        return action;
      case kToolRefreshPage: action.kind = Kind::kRefreshPage; return action;
      default: break;
    }
    if (id == kToolInfoTreePage && url.Count() >= 4) {
      action.kind = Kind::kInfoTreePage;
      action.number = url.Number(3);
      return action;
    }
    if (id > 0) action.kind = Kind::kMainCommand;
    return action;
  }
  return action;
}

LinkServices InstallLinkServices(LinkServices services) {
  LinkServices before = std::move(Services());
  Services() = std::move(services);
  return before;
}

const LinkServices& GetLinkServices() { return Services(); }

const settings::ViewRequestBlock& FileRequestRecord() { return FileRecord(); }
const settings::ViewRequestBlock& AddressRequestRecord() { return AddressRecord(); }

bool IsCommandOrigin(std::string_view pageAddress) {
  return pageAddress.empty() || StartsWithNoCase(pageAddress, "file:") || StartsWithNoCase(pageAddress, "about:");
}

int ExecuteLinkCommand(CFilterMenuTracker* tracker, const std::string& address, std::uint32_t, bool* cancel) {
  using Kind = LinkAction::Kind;
  const LinkServices& services = Services();
  if (!services.hasActiveFrame || !services.hasActiveFrame()) return 0;
  const std::optional<LinkCommandUrl> url = LinkCommandUrl::Parse(address);
  if (!url) return 0;
  if (cancel != nullptr) *cancel = true;
  const LinkAction action = PlanLinkCommand(*url, platform::ProgramFolder());
  // The tool-bar commands need the main frame.
  if (action.toolBar && (!services.mainFrameThere || !services.mainFrameThere())) return 0;
  switch (action.kind) {
    case Kind::kNone: return 0;
    case Kind::kNothing: return 1;
    case Kind::kChart: {
      views::CZQView* view = services.openPageView ? services.openPageView(kDefaultPageCommand) : nullptr;
      if (view == nullptr) return 0;
      if (services.showRecord) services.showRecord(view, action.record);
      return 1;
    }
    case Kind::kAddSelfStock:
      if (services.addSelfStock) services.addSelfStock(action.text);
      return 1;
    case Kind::kReport: {
      views::CZQView* view = services.openPageView ? services.openPageView(kReportPageCommand) : nullptr;
      if (view == nullptr) return 0;
      if (services.showRecord) services.showRecord(view, action.record);
      if (action.tabText && services.reportTab) services.reportTab(view, action.record, *action.tabText);
      return 1;
    }
    case Kind::kSavedPage:
      if (services.openSavedPage) services.openSavedPage(action.text);
      return 1;
    case Kind::kOpenFile:
    case Kind::kOpenAddress: {
      // The record outlives the call: the frame reads the posted request later.
      settings::ViewRequestBlock& record = action.kind == Kind::kOpenFile ? FileRecord() : AddressRecord();
      record.Clear();
      record.kind = action.kind == Kind::kOpenFile ? 1 : action.openKind;
      record.SetText(action.text);
      // A text cut to the record's width would name another file or address: nothing opens.
      if (record.text != action.text) return 1;
      if (services.request) services.request(kOpenRequestCode, &record, true);
      return 1;
    }
    default: break;
  }
  switch (action.kind) {
    case Kind::kMenuPopup:
      if (services.menuPopup) services.menuPopup(tracker, action.number, action.x, action.y);
      return 1;
    case Kind::kChartShortcut: {
      settings::ViewRequestBlock block;
      block.kind = static_cast<std::int32_t>(kChartShortcutCode);
      block.SetText(action.text);
      if (services.request) services.request(kChartShortcutCode, &block, false);
      return 1;
    }
    case Kind::kRefreshPage:
      if (services.refreshPage) services.refreshPage();
      return 1;
    case Kind::kInfoTreePage:
      if (services.infoTreePage) services.infoTreePage(action.number);
      return 1;
    case Kind::kMainCommand:
      if (services.mainCommand) services.mainCommand(static_cast<std::uint32_t>(action.number));
      return 1;
    default: return 0;
  }
}

}  // namespace html
