#include "html/ZQDialogFavHis.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

#include "childframe/CZQChildFrame.h"
#include "frame/AppProfile.h"
#include "frame/CMainFrame.h"
#include "frame/RegisteredMessages.h"
#include "html/BrowserFavorites.h"
#include "html/CZQHtmlManView.h"
#include "html/CZQIEView.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "settings/CurrentStock.h"

namespace html {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;

// "Compile Drag Data": open an address in the browser page.
constexpr platform::WParam kFavHisOpenAddressRequest = 4107;
constexpr std::int32_t kFavHisOpenAddressKind = -1;

CZQDialogFavHis* g_favHis = nullptr;

void RegisterFavHisTemplate() {
  DialogTemplate t;
  t.id = kFavHisTemplate;
  t.size = {166, 263};
  t.style = controls::dialog_style::kSysMenu | controls::dialog_style::kMinimizeBox;
  // The buttons come first in the focus order: a tree that takes the focus first would choose its
  // first item.
  t.items = {
      {fav_his::kFavorites, ItemKind::PushButton, "收藏", {0, 1, 27, 14}},
      {fav_his::kHistory, ItemKind::PushButton, "历史", {27, 1, 27, 14}},
      {fav_his::kOrganize, ItemKind::PushButton, "整理收藏", {61, 1, 40, 14}},
      {fav_his::kInternetOptions, ItemKind::PushButton, "IE设置", {102, 1, 40, 14}},
      {fav_his::kTree, ItemKind::TreeView, "", {0, 17, 166, 246}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

// The window's screen rectangle from the profile; the defaults stand in for a rectangle that is
// empty, too large to be a window or off every screen.
QRect FavHisPlacement() {
  const std::string profile = frame::AppProfilePath();
  const std::int64_t left = platform::ReadProfileInt(profile, kFavoriteSection, "NormalLeft", kFavoriteDefaultLeft);
  const std::int64_t top = platform::ReadProfileInt(profile, kFavoriteSection, "NormalTop", kFavoriteDefaultTop);
  const std::int64_t right = platform::ReadProfileInt(profile, kFavoriteSection, "NormalRight", kFavoriteDefaultRight);
  const std::int64_t bottom = platform::ReadProfileInt(profile, kFavoriteSection, "NormalBottom", kFavoriteDefaultBottom);
  const QRect fallback(QPoint(kFavoriteDefaultLeft, kFavoriteDefaultTop),
                       QPoint(kFavoriteDefaultRight - 1, kFavoriteDefaultBottom - 1));
  constexpr std::int64_t kLargest = 1 << 15;
  const std::int64_t width = right - left;
  const std::int64_t height = bottom - top;
  if (width <= 0 || height <= 0 || width > kLargest || height > kLargest || std::abs(left) > kLargest ||
      std::abs(top) > kLargest) {
    return fallback;
  }
  const QRect rect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height));
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->virtualGeometry().intersects(rect)) return rect;
  }
  return QGuiApplication::screens().isEmpty() ? rect : fallback;
}

}  // namespace

CZQDialogFavHis::CZQDialogFavHis(CZQHtmlManView* owner, CZQDialogFavHis** ownerSlot)
    : COrvBaseDialog(kFavHisTemplate, nullptr), m_owner(owner) {
  if (controls::FindDialogTemplate(kFavHisTemplate) == nullptr) RegisterFavHisTemplate();
  if (ownerSlot != nullptr) SetOwnerSlot(OwnerSlot(ownerSlot));
  connect(&m_tree, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnSelChanged(current); });
}

CZQDialogFavHis::~CZQDialogFavHis() {
  // Deleted with the main window at the end, not through its own destruction.
  if (g_favHis == this) g_favHis = nullptr;
}

bool CZQDialogFavHis::CreateModeless() {
  // The main window keeps the object for the program's life; the window has no owner page.
  return Create(kFavHisTemplate, CMainFrame::Instance());
}

bool CZQDialogFavHis::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  m_tree.ShowFolder(m_strFolder, true);
  setGeometry(FavHisPlacement());
  // Finds an item only while the tree shows the volumes (no favourites folder).
  m_tree.SelectPath(QDir::currentPath().toStdString());
  return true;
}

void CZQDialogFavHis::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, fav_his::kTree, m_tree);
}

void CZQDialogFavHis::OnSize(int width, int height) {
  COrvBaseDialog::OnSize(width, height);
  if (m_tree.parentWidget() == nullptr) return;
  m_tree.resize(std::max(0, width - 1), std::max(0, height - m_tree.y()));
}

void CZQDialogFavHis::OnClose() {
  if (!isMinimized()) {
    const QRect rect = geometry();
    const std::string profile = frame::AppProfilePath();
    platform::WriteProfileString(profile, kFavoriteSection, "NormalLeft", std::to_string(rect.left()));
    platform::WriteProfileString(profile, kFavoriteSection, "NormalTop", std::to_string(rect.top()));
    platform::WriteProfileString(profile, kFavoriteSection, "NormalRight", std::to_string(rect.left() + rect.width()));
    platform::WriteProfileString(profile, kFavoriteSection, "NormalBottom", std::to_string(rect.top() + rect.height()));
  }
  COrvBaseDialog::OnClose();
}

bool CZQDialogFavHis::OnCommand(std::uint32_t id) {
  switch (id) {
    case fav_his::kFavorites: OnFavorites(); return true;
    case fav_his::kHistory: OnHistory(); return true;
    case fav_his::kOrganize: OnOrganize(); return true;
    case fav_his::kInternetOptions: OnInternetOptions(); return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

void CZQDialogFavHis::OnFavorites() {
  m_tree.SetMode(dir_tree_mode::kRefilling);
  m_tree.ShowFolder(m_strFolder, true);
  m_tree.SetMode(dir_tree_mode::kFavorites);
}

void CZQDialogFavHis::OnHistory() {
  m_tree.SetMode(dir_tree_mode::kRefilling);
  m_tree.ShowHistory();
  m_tree.SetMode(dir_tree_mode::kHistory);
}

void CZQDialogFavHis::OnOrganize() {
  if (auto* page = qobject_cast<CZQHtmlManView*>(m_owner.data())) page->OrganizeFavorites();
}

void CZQDialogFavHis::OnInternetOptions() {
  if (auto* page = qobject_cast<CZQHtmlManView*>(m_owner.data())) page->ShowInternetOptions();
}

void CZQDialogFavHis::OnSelChanged(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  if (m_tree.Mode() == dir_tree_mode::kHistory) {
    if (const HistoryEntry* entry = m_tree.EntryOf(item)) OpenAddress(entry->address);
    return;
  }
  if (m_tree.Mode() != dir_tree_mode::kFavorites) return;
  if (item->data(0, CZQDirTreeCtrl::kKindRole).toInt() == 1) {
    m_tree.expandItem(item);
    return;
  }
  // "BASEURL" of [DEFAULT] first, then "URL" of [InternetShortcut].
  const std::string address = ReadShortcutUrl(m_tree.GetItemPath(item));
  if (address.empty()) {
    platform::MessageBox(this, kCannotOpenText);
    return;
  }
  OpenAddress(address);
}

void CZQDialogFavHis::OpenAddress(const std::string& address) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return;
  settings::ViewRequestBlock block;
  block.kind = kFavHisOpenAddressKind;
  block.SetText(address);
  platform::SendMessage(frame->Handle(), frame::CompileDragDataMessage(), kFavHisOpenAddressRequest,
                        reinterpret_cast<platform::LParam>(&block));
}

CZQDialogFavHis* FavHisDialog() { return g_favHis; }

CZQDialogFavHis* OpenFavHisDialog(CZQHtmlManView* page) {
  if (g_favHis == nullptr) g_favHis = new CZQDialogFavHis(page, &g_favHis);
  if (!g_favHis->IsCreated()) {
    g_favHis->SetFolder(FavoritesFolder());
    if (!g_favHis->CreateModeless()) return g_favHis;
  }
  g_favHis->ShowDialog(controls::sw::kShowNormal);
  if (g_favHis->isHidden()) g_favHis->show();
  g_favHis->raise();
  g_favHis->activateWindow();
  return g_favHis;
}

}  // namespace html
