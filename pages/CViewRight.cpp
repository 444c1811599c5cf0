#include "pages/CViewRight.h"
#include "pages/ObjectRequestWindows.h"

#include <algorithm>

#include "marketdata/StockLookup.h"
#include "platform/Archive.h"
#include "platform/Messages.h"
#include "pages/CZQDocManager.h"
#include "platform/Profile.h"
#include "views/CViewObject.h"

namespace pages {

const platform::CRuntimeClass CViewRight::kRuntimeClass =
    platform::MakeRuntimeClass<CViewRight>("CViewRight", &CViewCutPage::kRuntimeClass);

namespace {

constexpr int kHostWindowPicture = 40007;
constexpr int kFirstWindowPicture = 40030;
constexpr int kLastWindowPicture = 40048;
constexpr int kLastMadeWindowPicture = 40047;
// Codes of the hosted window's command.
constexpr int kHostDestroy = 1;
constexpr int kHostCreate = 2;
constexpr int kHostShow = 3;
constexpr int kHostHide = 4;

RightPictureWindowMaker& WindowMakerSlot() {
  static RightPictureWindowMaker maker;
  return maker;
}

std::vector<int>& WindowMakerIds() {
  static std::vector<int> ids;
  return ids;
}

RightPictureActivator& ActivatorSlot() {
  static RightPictureActivator activator;
  return activator;
}

bool IsRequestPanel(int id) { return id == 40031 || id == 40033 || id == 40034; }

platform::MessageId PanelMessage() {
  static const platform::MessageId message = platform::RegisterMessage("ORV_PARENT_MSG");
  return message;
}

void DropWindow(platform::Window* window) {
  if (window == nullptr) return;
  window->hide();
  window->deleteLater();
}

}  // namespace

bool RightPageHtmlOnly() {
  return platform::ReadProfileInt(GetFilterMenuCfgPath(), "选项", "右边小图只显示ie页面", 0) != 0;
}

void InstallRightPictureWindowMaker(RightPictureWindowMaker maker, std::vector<int> ids) {
  WindowMakerSlot() = std::move(maker);
  WindowMakerIds() = std::move(ids);
}
bool HasRightPictureWindowMaker() { return static_cast<bool>(WindowMakerSlot()); }
bool HasRightPictureWindowMaker(int pictureId) {
  if (!WindowMakerSlot()) return false;
  const std::vector<int>& ids = WindowMakerIds();
  return ids.empty() || std::find(ids.begin(), ids.end(), pictureId) != ids.end();
}
void InstallRightPictureActivator(RightPictureActivator activator) { ActivatorSlot() = std::move(activator); }
bool IsWindowPicture(int id) {
  // 40035-40038 are drawn by the panel itself (the order flow and the label panels).
  return id == kHostWindowPicture || (id >= kFirstWindowPicture - 1 && id <= kLastWindowPicture && (id < 40035 || id > 40038));
}

CViewRight::CViewRight(QWidget* parent) : CViewCutPage(parent) {
  setObjectName(QStringLiteral("CViewRight"));
  // The tab strip lies along the bottom of the page (LayoutBars).
  ClearViewFlag(views::kViewFlagBarOnTop, false);
}

CViewRight::~CViewRight() { DestroyWindows(); }

int CViewRight::RegisterWindow(int id, platform::Window* window) {
  if (window == nullptr) return 0;
  auto found = m_windows.find(id);
  if (found != m_windows.end() && found->second != nullptr) {
    // The window registered already stays registered and alive: destroying it would leave its
    // entry, and every caller holding it, pointing at a dead window.
    if (found->second.data() == window) return 1;
    DropWindow(window);
    return 0;
  }
  m_windows[id] = window;
  return 1;
}

platform::Window* CViewRight::FindWindow(int id) const {
  auto found = m_windows.find(id);
  return found != m_windows.end() ? found->second.data() : nullptr;
}

void CViewRight::DestroyWindows() {
  std::map<int, QPointer<platform::Window>> windows;
  windows.swap(m_windows);
  for (auto& [id, window] : windows) DropWindow(window.data());
}

void CViewRight::SelectRightPicture(int id) {
  m_picture = id;
  if (id >= kFirstWindowPicture && id <= kLastMadeWindowPicture && FindWindow(id) == nullptr && WindowMakerSlot()) {
    // A maker that registered its window itself leaves it registered.
    if (platform::Window* made = WindowMakerSlot()(id, *this); made != nullptr && FindWindow(id) != made) {
      RegisterWindow(id, made);
    }
  }
  if (views::CViewObject* manager = GetRightPanelManager(); manager != nullptr && views::CViewObject::IsLive(manager)) {
    manager->OnCutCommand(static_cast<std::uint32_t>(id));
  }
  MarkCurrentTab();
  update();
}

void CViewRight::OnInitialUpdate() {
  if (m_usesTabStrip && GetRightPanelManager() == nullptr) ShowRightManager(nullptr);
  // The user's option: the small right-hand picture is only ever the HTML page.
  if (RightPageHtmlOnly() && GetRightPanelManager() != nullptr && m_picture != kHostWindowPicture) {
    SelectRightPicture(kHostWindowPicture);
    SetViewFlag(kViewFlagHtmlOnly, true);
  }
  RebuildTabs();
  RecalcLayout(QRect(), -1);
}

void CViewRight::ChangeCode(const settings::CodeRecord& record, bool, bool, int, bool) {
  AssignCodeRecord(record);
  const foundation::CStockRecord* stock = marketdata::FindStock(&record.code, false);
  views::CViewObject* manager = GetRightPanelManager();
  if (manager == nullptr) {
    ShowRightManager(stock);
    manager = GetRightPanelManager();
  } else if (stock != nullptr) {
    manager->SetCutStock(stock);
  }
  if (record.flags >= kFirstRightPicture && record.flags <= kLastRightPicture) SelectRightPicture(record.flags);
  RebuildTabs();
  RecalcLayout(QRect(), -1);
  if (manager != nullptr) RequestData();
}

int CViewRight::DoPageCommand(int command, views::PanelPageCommand* record) {
  if (command == static_cast<int>(kCommandCostDistribution)) {
    // The cost distribution comes up: the chart beside reads its indicators again, so that the
    // settings changed meanwhile show with it.
    UpdateActiveTechCut();
    return CViewCutPage::DoPageCommand(command, record);
  }
  if (command == kHostWindowPicture) {
    const int code = record != nullptr ? record->code : 0;
    if (code == kHostCreate) {
      platform::Window* window = FindWindow(command);
      if (window == nullptr && WindowMakerSlot()) {
        window = WindowMakerSlot()(command, *this);
        if (RegisterWindow(command, window) == 0) window = nullptr;
      }
      if (window == nullptr && GetObjectRequestWindows().smallPage) {
        // The small HTML page, made by the page's request operation like every window a chart
        // object asks for.
        SmallPageRequest request{kHostCreate, nullptr};
        OnObjectRequest(kRequestSmallPage, &request);
        window = qobject_cast<platform::Window*>(request.window);
        if (window == nullptr && request.window != nullptr) request.window->deleteLater();
        if (RegisterWindow(command, window) == 0) window = nullptr;
      }
      record->window = window;
      return window != nullptr ? 1 : 0;
    }
    platform::Window* window = record != nullptr ? record->window : nullptr;
    if (window == nullptr || window != FindWindow(command)) return 0;
    if (code == kHostShow) window->show();
    if (code == kHostHide) window->hide();
    if (code == kHostDestroy) {
      m_windows.erase(command);
      DropWindow(window);
    }
    return 1;
  }
  if (command < kFirstWindowPicture || command > kLastWindowPicture) return 0;
  platform::Window* window = FindWindow(command);
  if (window == nullptr) return 0;
  if (record != nullptr && IsRequestPanel(command) && record->code == command) {
    return static_cast<int>(platform::SendMessage(window->Handle(), PanelMessage(), static_cast<platform::WParam>(command),
                                                  reinterpret_cast<platform::LParam>(record)));
  }
  if (record == nullptr) {
    window->hide();
    window->setEnabled(false);
    return 1;
  }
  window->setEnabled(true);
  if (!record->rect.isEmpty()) {
    QRect device = record->rect;
    LogicalToDeviceRect(device);
    window->setGeometry(device.normalized());
  }
  window->show();
  if (ActivatorSlot() && record->stock != nullptr) ActivatorSlot()(window, command, record->stock);
  return 1;
}

bool CViewRight::Serialize(platform::Archive& archive) {
  if (!CViewCutPage::Serialize(archive)) return false;
  if (archive.IsStoring()) return archive.WriteLong(m_picture);
  std::int32_t picture = kFirstRightPicture;
  if (!archive.ReadLong(picture)) return false;
  // A picture outside the panel modes is the first one.
  SelectRightPicture(picture >= kFirstRightPicture && picture <= kLastRightPicture ? picture : kFirstRightPicture);
  return true;
}

void CViewRight::OnDestroy() {
  DestroyWindows();
  CViewCutPage::OnDestroy();
}

}  // namespace pages
