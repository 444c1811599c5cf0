#include "grids/controls/COrvCoolTab.h"

#include <QtGui/QCursor>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>

#include <algorithm>
#include <limits>

#include "controls/OrvMenu.h"
#include "foundation/ProgramPaths.h"
#include "grids/controls/CTabAddButton.h"
#include "grids/controls/CZQListBoxIndex.h"
#include "grids/controls/CoolTabHosts.h"
#include "platform/Archive.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Profile.h"
#include "platform/ProfileDocument.h"
#include "settings/CSysConfig.h"
#include "frame/AppProfile.h"

namespace grids {

const platform::CRuntimeClass COrvCoolTab::kRuntimeClass =
    platform::MakeRuntimeClass<COrvCoolTab>("COrvCoolTab", &platform::CObject::kRuntimeClass);

namespace {

[[maybe_unused]] const bool kCoolTabRegistered = platform::RegisterRuntimeClass(&COrvCoolTab::kRuntimeClass);

// "报价页面Tab标签文本": the strip's font until SetAppearance gives another.
constexpr int kStripFontId = 2029;
// The drag cursor of the configuration (an arrow over a dotted box with a plus).
constexpr int kDragCursorSlot = 15;
constexpr std::size_t kMenuCaptionBytes = 255;
// The page tabs of one strip in a page file; more than a strip could ever show.
constexpr std::int32_t kMaxArchivedTabs = 4096;
constexpr const char* kGroupSection = "TAB页面分组";
constexpr const char* kDefaultGroup = "当前打开分组";
constexpr const char* kWindowTabFile = "WindowTab.ini";

// The longest prefix of the text of at most `bytes` bytes that does not cut a UTF-8 character.
std::string Utf8Prefix(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return std::string(text);
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

}  // namespace

platform::MessageId CoolTabChangeMessage() {
  static const platform::MessageId id = platform::RegisterMessage("BCGM_ONCHANGE_ACTIVE_TAB");
  return id;
}

platform::MessageId CoolTabRightButtonMessage() {
  static const platform::MessageId id = platform::RegisterMessage("BCGM_ONRBUP_ACTIVE_TAB");
  return id;
}

COrvCoolTab::COrvCoolTab() : COrvCoolTab(cool_tab::kTop) {}

COrvCoolTab::COrvCoolTab(std::uint32_t style) : m_style(style) {
  setObjectName(QStringLiteral("COrvCoolTab"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  m_font = &settings::GetSysConfig()->Font(kStripFontId);
}

COrvCoolTab::~COrvCoolTab() = default;

COrvCoolTab* COrvCoolTab::CreateTabStrip(QWidget* parent, std::uint32_t style, std::string_view prefix) {
  auto strip = std::make_unique<COrvCoolTab>(style);
  strip->SetAppearancePrefix(std::string(prefix));
  if (!strip->Create(parent, cool_tab::kWindowStyle, -1)) return nullptr;
  return strip.release();
}

bool COrvCoolTab::Create(QWidget* parent, std::uint32_t windowStyle, int) {
  if (parent == nullptr) return false;
  setParent(parent);
  setGeometry(QRect());
  m_imageList = QImage(QStringLiteral(":/res/bitmaps/10191.png"));
  const QFontMetrics metrics(StripFont());
  m_unit = QSize(metrics.horizontalAdvance(QStringLiteral("文")), metrics.height());
  CreateButtons();
  for (CTabAddButton* button : m_buttons) button->setFont(StripFont());
  LoadAppearance(m_prefix);
  // WS_VISIBLE.
  setVisible((windowStyle & 0x10000000) != 0);
  return true;
}

void COrvCoolTab::SetAppearance(settings::CFontItem* font) {
  if (font != nullptr) m_font = font;
}

void COrvCoolTab::SetPersistence(std::string file, std::string section) {
  m_persistFile = std::move(file);
  m_persistSection = std::move(section);
}

void COrvCoolTab::RefreshFont() {
  setFont(StripFont());
  for (CTabAddButton* button : m_buttons) button->setFont(StripFont());
  if (isVisible()) {
    m_firstVisible = 0;
    EnsureVisible(m_selected);
  }
}

const QFont& COrvCoolTab::StripFont() const {
  return m_font != nullptr ? m_font->GetFont() : settings::SharedDefaultFont().Font();
}

int COrvCoolTab::TextWidth(std::string_view text) const {
  return QFontMetrics(StripFont()).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

// The list of list mode; only ever a CZQListBoxIndex.
CZQListBoxIndex* COrvCoolTab::ListBox() const { return static_cast<CZQListBoxIndex*>(m_listBox.data()); }

platform::Window* COrvCoolTab::ParentWindow() const { return dynamic_cast<platform::Window*>(parentWidget()); }

void COrvCoolTab::Notify(platform::MessageId message, platform::WParam wParam, std::int32_t code) {
  platform::Window* parent = ParentWindow();
  if (parent == nullptr) return;
  CoolTabNotify notify{code, this};
  platform::SendMessage(parent->Handle(), message, wParam, reinterpret_cast<platform::LParam>(&notify));
}

void COrvCoolTab::RedrawStrip() { update(); }

// --- Page items ---

int COrvCoolTab::AddItem(std::uint32_t flags, int index, std::string_view text, std::int32_t kind,
                         std::uintptr_t data, std::uint16_t extra, std::string_view persisted) {
  if (IsListMode()) return ListBox()->AddItem(text, data);
  auto item = std::make_unique<CCoolTabItem>();
  item->text = std::string(text);
  item->kind = kind;
  item->data = data;
  item->extra = extra;
  item->persisted = std::string(persisted);
  if ((flags & cool_tab::kAddUnique) != 0) {
    if (HasFixedItemText(kind, text)) return -1;
    item->flags = 0;
    m_pages.push_back(std::move(item));
    return GetItemCount() - 1;
  }
  item->flags = flags;
  const int at = std::clamp(index, 0, GetItemCount());
  m_pages.insert(m_pages.begin() + at, std::move(item));
  // The selection stays on its item.
  if (m_selected >= at && m_selected >= 0) ++m_selected;
  RedrawStrip();
  return index;
}

int COrvCoolTab::DeleteItem(int n) {
  if (IsListMode()) {
    if (n < 0 || n >= m_listBox->count()) return 0;
    delete m_listBox->takeItem(n);
    return 1;
  }
  if (n < 0 || n >= GetItemCount()) return 0;
  m_pages.erase(m_pages.begin() + n);
  if (m_selected == n) {
    m_selected = -1;
  } else if (m_selected > n) {
    --m_selected;
  }
  if (m_hot >= GetItemCount()) m_hot = -1;
  if (m_hotClose >= GetItemCount()) m_hotClose = -1;
  if (m_firstVisible >= GetItemCount()) m_firstVisible = static_cast<std::int16_t>(std::max(0, GetItemCount() - 1));
  RedrawStrip();
  return 1;
}

int COrvCoolTab::DeleteAllItems() {
  if (IsListMode()) {
    ListBox()->FreeItems();
    return 1;
  }
  m_selected = -1;
  m_hot = -1;
  m_hotClose = -1;
  m_firstVisible = 0;
  m_pages.clear();
  RedrawStrip();
  return 1;
}

int COrvCoolTab::GetItemCount() const {
  if (IsListMode()) return m_listBox->count();
  return static_cast<int>(m_pages.size());
}

CCoolTabItem* COrvCoolTab::GetItemPtr(int n) const {
  if (IsListMode() || n < 0 || n >= static_cast<int>(m_pages.size())) return nullptr;
  return m_pages[static_cast<std::size_t>(n)].get();
}

int COrvCoolTab::GetItem(int n, CCoolTabItemQuery& query) const {
  if (IsListMode()) {
    // In list mode only the row's value is asked for: the list keeps it with the row's copy.
    const ListRowRecord* row = ListBox()->RowRecord(n);
    if (row == nullptr || (query.mask & CCoolTabItemQuery::kData) == 0) return 0;
    query.data = row->data;
    return 1;
  }
  const CCoolTabItem* item = GetItemPtr(n);
  if (item == nullptr) return 0;
  if ((query.mask & CCoolTabItemQuery::kText) != 0) {
    query.text = query.textSize > 0 ? Utf8Prefix(item->text, static_cast<std::size_t>(query.textSize - 1)) : std::string();
  }
  if ((query.mask & CCoolTabItemQuery::kKind) != 0) query.kind = item->kind;
  if ((query.mask & CCoolTabItemQuery::kData) != 0) query.data = item->data;
  return 1;
}

int COrvCoolTab::SetItem(int n, const CCoolTabItemQuery& query) {
  CCoolTabItem* item = GetItemPtr(n);
  if (item == nullptr) return 0;
  if ((query.mask & CCoolTabItemQuery::kData) != 0) item->data = query.data;
  if ((query.mask & CCoolTabItemQuery::kText) != 0) {
    item->text = query.textSize > 0 ? Utf8Prefix(query.text, static_cast<std::size_t>(query.textSize)) : query.text;
    if (item->text.empty()) item->text = "未知";
    RedrawStrip();
  }
  if ((query.mask & CCoolTabItemQuery::kKind) != 0) item->kind = query.kind;
  return 1;
}

int COrvCoolTab::GetCurSel() const {
  if (IsListMode()) return m_listBox->currentRow();
  return m_selected;
}

int COrvCoolTab::SetCurSel(int n, int force) {
  if (IsListMode()) {
    m_listBox->setCurrentRow(n);
    return n;
  }
  if (force == 0 && n == m_selected) return -1;
  m_selected = static_cast<std::int16_t>(n >= -1 && n < GetItemCount() ? n : -1);
  EnsureVisible(n);
  return n;
}

int COrvCoolTab::FindItemByData(std::uintptr_t data) const {
  if (IsListMode()) {
    for (int i = 0; i < m_listBox->count(); ++i) {
      if (m_listBox->item(i)->data(Qt::UserRole).toULongLong() == data) return i;
    }
    return -1;
  }
  for (int i = 0; i < GetItemCount(); ++i) {
    if (m_pages[static_cast<std::size_t>(i)]->data == data) return i;
  }
  return -1;
}

int COrvCoolTab::FindItemByText(std::string_view text, int mode) const {
  for (int i = 0; i < static_cast<int>(m_pages.size()); ++i) {
    const CCoolTabItem& item = *m_pages[static_cast<std::size_t>(i)];
    if ((mode == 0 ? item.text : item.command) == text) return i;
  }
  return -1;
}

int COrvCoolTab::TrackItemMenu(int from, int to, int force) {
  if (IsListMode()) return 0;
  const int count = GetItemCount();
  const int first = from == -1 ? 0 : std::clamp(from, 0, count);
  const int last = to == -1 ? count : std::clamp(to, 0, count);
  controls::COrvMenu menu;
  menu.CreatePopupMenu();
  for (int i = first; i < last; ++i) {
    const std::string caption = Utf8Prefix(m_pages[static_cast<std::size_t>(i)]->text, kMenuCaptionBytes);
    menu.AppendMenu(controls::mf::kString | (i == m_selected ? controls::mf::kChecked : 0), i + 1,
                    std::to_string(i + 1) + "、" + caption);
  }
  const QPoint at = QCursor::pos();
  const int choice = menu.TrackPopupMenu(controls::tpm::kReturnCmd | controls::tpm::kNoNotify |
                                             controls::tpm::kRightButton,
                                         at.x(), at.y(), this);
  if (choice > 0 && choice <= count) {
    SetCurSel(choice - 1, force);
    RedrawStrip();
    return choice;
  }
  return 0;
}

bool COrvCoolTab::MoveItem(int i, int j) {
  const int count = static_cast<int>(m_pages.size());
  if (i < 0 || i >= count || j < 0 || j >= count || i == j) return false;
  CCoolTabItem* selected = GetItemPtr(m_selected);
  std::unique_ptr<CCoolTabItem> moved = std::move(m_pages[static_cast<std::size_t>(i)]);
  m_pages.erase(m_pages.begin() + i);
  m_pages.insert(m_pages.begin() + j, std::move(moved));
  if (selected != nullptr) {
    for (int k = 0; k < count; ++k) {
      if (m_pages[static_cast<std::size_t>(k)].get() == selected) m_selected = static_cast<std::int16_t>(k);
    }
  }
  RedrawStrip();
  return true;
}

int COrvCoolTab::SaveOrder() {
  if (m_persistFile.empty() || m_persistSection.empty() || !platform::IsValidProfileSection(m_persistSection)) return 0;
  // The section is replaced in one write of the whole file: an interrupted save loses no tab.
  std::string bytes;
  const platform::FileReadResult read = platform::ReadWholeFile(m_persistFile, bytes);
  if (read != platform::FileReadResult::kOk && read != platform::FileReadResult::kMissing) return 0;
  platform::ProfileDocument document(read == platform::FileReadResult::kOk ? bytes : std::string());
  document.RemoveSection(m_persistSection);
  for (const ItemList* list : {&m_left, &m_pages}) {
    for (const auto& item : *list) {
      if (item->persisted.empty() || !platform::IsValidProfileKey(item->text) ||
          !platform::IsValidProfileValue(item->persisted)) {
        continue;
      }
      document.Set(m_persistSection, item->text, item->persisted);
    }
  }
  if (!platform::WriteFileAtomically(m_persistFile, document.Serialize())) return 0;
  platform::ClearProfileCache();
  return 1;
}

// --- Fixed items ---

void COrvCoolTab::AddCustomItem(std::uint32_t flags, std::string_view text, std::string_view command) {
  auto item = std::make_unique<CCoolTabItem>();
  item->flags = flags;
  item->text = std::string(text);
  item->command = std::string(command);
  item->kind = cool_tab::kKindCustomCommand;
  m_left.push_back(std::move(item));
  RedrawStrip();
}

void COrvCoolTab::RemoveCustomItems() {
  std::erase_if(m_left, [](const std::unique_ptr<CCoolTabItem>& item) {
    return item->kind == cool_tab::kKindCustomCommand;
  });
  if (m_savedFixed >= GetFixedItemCount()) m_savedFixed = -1;
  RedrawStrip();
}

int COrvCoolTab::CustomItemCount() const {
  return static_cast<int>(std::count_if(m_left.begin(), m_left.end(), [](const std::unique_ptr<CCoolTabItem>& item) {
    return item->kind == cool_tab::kKindCustomCommand;
  }));
}

bool COrvCoolTab::HasFixedItem(std::int32_t kind) const {
  for (const ItemList* list : {&m_left, &m_right}) {
    for (const auto& item : *list) {
      if (item->kind == kind) return true;
    }
  }
  return false;
}

bool COrvCoolTab::HasFixedItemText(std::int32_t kind, std::string_view text) const {
  for (const ItemList* list : {&m_left, &m_right}) {
    for (const auto& item : *list) {
      if (item->kind == kind && item->text == text) return true;
    }
  }
  return false;
}

int COrvCoolTab::SetFixedItemText(std::int32_t kind, std::string_view text) {
  for (ItemList* list : {&m_left, &m_right}) {
    for (auto& item : *list) {
      if (item->kind != kind) continue;
      item->text = std::string(text);
      RedrawStrip();
      return 1;
    }
  }
  return 0;
}

CCoolTabItem* COrvCoolTab::GetFixedItem(int n) const {
  return n >= 0 && n < static_cast<int>(m_left.size()) ? m_left[static_cast<std::size_t>(n)].get() : nullptr;
}

CCoolTabItem* COrvCoolTab::GetRightItem(int n) const {
  return n >= 0 && n < static_cast<int>(m_right.size()) ? m_right[static_cast<std::size_t>(n)].get() : nullptr;
}

// --- Other operations ---

int COrvCoolTab::SetListMode(bool on) {
  if (on) {
    m_style |= cool_tab::kListMode;
  } else {
    m_style &= ~cool_tab::kListMode;
  }
  if (m_listBox != nullptr) {
    m_listBox->setVisible(on);
    update();
    return 1;
  }
  if (!on) return 0;
  // Made on the first switch and kept until the strip goes.
  auto* list = new CZQListBoxIndex(this);
  list->setGeometry(rect());
  list->show();
  m_listBox = list;
  update();
  return 1;
}

bool COrvCoolTab::IsListMode() const { return m_listBox != nullptr && (m_style & cool_tab::kListMode) != 0; }

void COrvCoolTab::AttachSubStrip(COrvCoolTab* strip) {
  m_subStrip = strip;
  if (strip != nullptr) strip->hide();
}

void COrvCoolTab::ShowSubStrip(bool show, QWidget* layoutOwner) {
  if (m_subStrip == nullptr) return;
  m_subStripShown = show;
  m_subStrip->setVisible(show);
  m_subStrip->setEnabled(show);
  if (layoutOwner != nullptr) {
    if (auto* owner = dynamic_cast<platform::Window*>(layoutOwner)) {
      platform::SendMessage(owner->Handle(), platform::kMsgCommand, 0, 0);
    }
    layoutOwner->updateGeometry();
  }
}

void COrvCoolTab::ShowLayoutButton(bool show) {
  CTabAddButton* button = FindButton(1211);
  if (button == nullptr || button->isVisibleTo(this) == show) return;
  button->setVisible(show);
  // The buttons move up or make room for it.
  LayoutButtons();
}

CTabAddButton* COrvCoolTab::FindButton(int id) const {
  for (CTabAddButton* button : m_buttons) {
    if (button->ControlId() == id) return button;
  }
  return nullptr;
}

// --- Archive ---

int COrvCoolTab::Serialize(platform::Archive& archive) {
  auto* archiver = dynamic_cast<CCoolTabPageArchiver*>(parentWidget());
  if (archive.IsStoring()) {
    const int count = static_cast<int>(m_pages.size());
    if (count <= 1) return archive.WriteByte(0) ? 1 : 0;
    const bool selected = m_selected >= 0 && m_selected < count;
    if (!archive.WriteByte(1) || !archive.WriteLong(count - (selected ? 1 : 0))) return 0;
    for (int i = 0; i < count; ++i) {
      if (i == m_selected) continue;
      const CCoolTabItem& item = *m_pages[static_cast<std::size_t>(i)];
      const bool page = archiver != nullptr && archiver->IsTabPage(item.data);
      if (!archive.WriteString(item.text) || !archive.WriteByte(page ? 1 : 0)) return 0;
      if (page && !archiver->StoreTabPage(archive, item.data)) return 0;
    }
    return 1;
  }
  std::uint8_t present = 0;
  if (!archive.ReadByte(present)) return 0;
  if (present == 0) return 1;
  std::int32_t count = 0;
  // A page file that claims more tabs than a strip holds is refused before anything is read.
  if (present != 1 || !archive.ReadLong(count) || count < 0 || count > kMaxArchivedTabs) return 0;
  for (std::int32_t i = 0; i < count; ++i) {
    std::string caption;
    std::uint8_t page = 0;
    if (!archive.ReadString(caption) || !archive.ReadByte(page) || page > 1) return 0;
    if (page == 0) continue;
    // The page's own data follows; only a tabbed page view can read it.
    if (archiver == nullptr || !archiver->LoadTabPage(archive)) return 0;
  }
  return 1;
}

// --- Messages ---

platform::LResult COrvCoolTab::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  return platform::Window::OnMessage(message, wParam, lParam);
}

bool COrvCoolTab::OnCommand(std::uint32_t id) {
  if (id >= 1200 && id <= 1211) {
    OnTabCommand(static_cast<int>(id));
    return true;
  }
  if (id >= 27870 && id <= 27881) {
    OnMarketCommand(static_cast<int>(id));
    return true;
  }
  return platform::Window::OnCommand(id);
}

void COrvCoolTab::OnSize(int width, int height) {
  if (IsListMode()) {
    m_listBox->setGeometry(0, 0, width, height);
    return;
  }
  m_firstVisible = 0;
  EnsureVisible(m_selected);
  if (m_docked != nullptr) {
    m_docked->setGeometry(QRect(QPoint(400, 3), QPoint(width - 1 - GetReservedWidth() - 3, height - 1 - 2)));
  }
}

void COrvCoolTab::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  if (m_reorder.active) {
    // Keys during a drag are swallowed; Esc ends it where the mouse is.
    if (key == Qt::Key_Escape) EndReorder(mapFromGlobal(QCursor::pos()), true);
    return;
  }
  platform::Window::OnKeyDown(key, modifiers, autoRepeat);
}

// --- Hit tests ---

int COrvCoolTab::HitTestList(const ItemList& list, QPoint point, int from) const {
  const bool singleRow = m_rows < 2 || (m_style & cool_tab::kTwoRows) == 0;
  for (int i = std::max(from, 0); i < static_cast<int>(list.size()); ++i) {
    const CCoolTabItem& item = *list[static_cast<std::size_t>(i)];
    if (singleRow && IsHorizontal() && item.rect.left() > width()) break;
    if (item.rect.isEmpty()) continue;
    if (item.rect.contains(point)) return i;
  }
  return -1;
}

int COrvCoolTab::HitTestPage(QPoint point) const { return HitTestList(m_pages, point, m_firstVisible); }
int COrvCoolTab::HitTestLeft(QPoint point) const { return HitTestList(m_left, point, 0); }
int COrvCoolTab::HitTestRight(QPoint point) const { return HitTestList(m_right, point, 0); }

bool COrvCoolTab::HitTestButtons(QPoint point) {
  if (HasPicture(CoolTabPicture::kClose)) {
    for (int i = std::max<int>(m_firstVisible, 0); i < GetItemCount(); ++i) {
      CCoolTabItem* item = m_pages[static_cast<std::size_t>(i)].get();
      if (item->rect.isEmpty()) break;
      if (!item->closeRect.contains(point)) continue;
      const std::string group =
          platform::ReadProfileString(frame::AppProfilePath(), kGroupSection, kGroupSection, kDefaultGroup);
      platform::DeleteProfileKey(foundation::GetPathByKind(foundation::path_kind::kSetting) + kWindowTabFile, group,
                                 item->text);
      QPointer<COrvCoolTab> alive(this);
      Notify(CoolTabChangeMessage(), static_cast<platform::WParam>(i), cool_tab::kNotifyClose);
      if (alive == nullptr) return true;
      // The parent may have changed the items meanwhile: the item that was closed goes, wherever
      // it is now (and nothing goes when the parent removed it itself).
      for (int k = 0; k < GetItemCount(); ++k) {
        if (m_pages[static_cast<std::size_t>(k)].get() == item) {
          DeleteItem(k);
          break;
        }
      }
      return true;
    }
  }
  if (!m_addArea.isEmpty() && m_addArea.contains(point)) OnTabCommand(1210);
  int choice = 0;
  if (m_leftArrowItem >= 0 && m_leftArrow.contains(point)) {
    choice = TrackItemMenu(-1, m_firstVisible);
  } else if (m_rightArrowItem >= 0 && m_rightArrow.contains(point)) {
    choice = TrackItemMenu(m_rightArrowItem, -1);
  } else {
    return false;
  }
  if (choice > 0) Notify(CoolTabChangeMessage(), static_cast<platform::WParam>(choice - 1), cool_tab::kNotifySelected);
  return true;
}

// --- Mouse ---

void COrvCoolTab::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  QPointer<COrvCoolTab> alive(this);
  if (m_reorder.active) {
    // A right press ends a drag where the mouse is.
    if (button == Qt::RightButton) EndReorder(point, true);
    return;
  }
  if (button == Qt::LeftButton) {
    if (auto* table = dynamic_cast<CCoolTabTableHost*>(parentWidget())) table->ForwardTabClick(nullptr, 1);
    if (alive == nullptr) return;
    if (const int left = HitTestLeft(point); left >= 0) {
      CoolTabNotify notify{cool_tab::kNotifyFixedClick, this};
      const int index = left;
      if (OnItemAction(m_left[static_cast<std::size_t>(left)].get(), ParentWindow(), &notify) == 0 && alive != nullptr) {
        platform::WriteProfileString(foundation::GetAdvanceFileCfgPath(), cool_tab::kTabSection, cool_tab::kKLineTabKey,
                                     std::to_string(index));
        m_savedFixed = static_cast<std::int16_t>(index);
      }
      return;
    }
    if (const int right = HitTestRight(point); right >= 0) {
      CCoolTabItem* item = m_right[static_cast<std::size_t>(right)].get();
      if ((item->kind & 0x200000) != 0) repaint(item->rect);
      CoolTabNotify notify{cool_tab::kNotifyFixedClick, this};
      OnItemAction(item, ParentWindow(), &notify);
      return;
    }
    if (HitTestButtons(point)) return;
    if (alive == nullptr) return;
    const int page = HitTestPage(point);
    if (page < 0) return;
    if (!m_persistFile.empty() && !m_persistSection.empty()) {
      // Reordering: the drag decides at the button's release whether this was a click.
      m_reorder = Reorder{page, point, QPoint(), true};
      grabMouse();
      return;
    }
    ClickPage(page, point);
    return;
  }
  if (button == Qt::RightButton) {
    if (const int left = HitTestLeft(point); left >= 0) {
      CoolTabNotify notify{cool_tab::kNotifyFixedRightClick, this};
      OnItemAction(m_left[static_cast<std::size_t>(left)].get(), ParentWindow(), &notify);
      return;
    }
    const int previous = m_selected;
    if (const int page = HitTestPage(point); page >= 0) {
      m_selected = static_cast<std::int16_t>(page);
      RedrawStrip();
      Notify(CoolTabRightButtonMessage(), static_cast<platform::WParam>(page), previous);
      return;
    }
    Notify(CoolTabRightButtonMessage(), static_cast<platform::WParam>(cool_tab::kNotifyMissedRightClick),
           cool_tab::kNotifyMissedRightClick);
    return;
  }
  platform::Window::OnMouseDown(button, point, modifiers);
}

void COrvCoolTab::ClickPage(int i, QPoint point) {
  CCoolTabItem* item = GetItemPtr(i);
  if (item == nullptr) return;
  if (GetDropDownKind(item) != 0 && HandleDropDown(item, point) != 0) return;
  if (i == m_selected && (item->flags & cool_tab::kItemNotifyReselect) == 0) return;
  m_selected = static_cast<std::int16_t>(i);
  RedrawStrip();
  Notify(CoolTabChangeMessage(), static_cast<platform::WParam>(i), cool_tab::kNotifySelected);
}

void COrvCoolTab::EndReorder(QPoint point, bool) {
  if (!m_reorder.active) return;
  const Reorder drag = m_reorder;
  m_reorder = Reorder{};
  releaseMouse();
  unsetCursor();
  const int target = HitTestPage(point);
  const bool moved = drag.offset != QPoint();
  if (!moved || target < 0 || target == drag.item) {
    ClickPage(drag.item, drag.press);
    return;
  }
  MoveItem(drag.item, target);
  SaveOrder();
  Q_EMIT ItemsReordered(drag.item, target);
}

void COrvCoolTab::OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (m_reorder.active && button == Qt::LeftButton) {
    EndReorder(point, false);
    return;
  }
  platform::Window::OnMouseUp(button, point, modifiers);
}

void COrvCoolTab::OnMouseDoubleClick(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (button != Qt::LeftButton) return;
  const int page = HitTestPage(point);
  if (page < 0) return;
  m_selected = static_cast<std::int16_t>(page);
  RedrawStrip();
  Notify(CoolTabChangeMessage(), static_cast<platform::WParam>(page), cool_tab::kNotifyDoubleClick);
}

void COrvCoolTab::OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers) {
  if (m_reorder.active) {
    if ((buttons & Qt::LeftButton) == 0) return;
    m_reorder.offset = point - m_reorder.press;
    const QCursor* drag = settings::GetSysConfig()->GetCursor(kDragCursorSlot);
    if (m_reorder.offset.x() != 0 && m_reorder.offset.y() != 0 && drag != nullptr) setCursor(*drag);
    return;
  }
  setCursor(Qt::ArrowCursor);
  if (HitTestLeft(point) >= 0) {
    m_hot = -1;
    m_hotClose = -1;
  } else {
    int close = -1;
    if (HasPicture(CoolTabPicture::kClose)) {
      for (int i = std::max<int>(m_firstVisible, 0); i < GetItemCount(); ++i) {
        const CCoolTabItem& item = *m_pages[static_cast<std::size_t>(i)];
        if (item.rect.isEmpty()) break;
        if (item.closeRect.contains(point)) close = i;
      }
    }
    if (close >= 0) {
      m_hotClose = static_cast<std::int16_t>(close);
    } else {
      m_hotClose = -1;
      m_hot = static_cast<std::int16_t>(HitTestPage(point));
      if (m_hot >= 0) {
        Notify(CoolTabChangeMessage(), reinterpret_cast<platform::WParam>(GetItemPtr(m_hot)), cool_tab::kNotifyHover);
      }
    }
  }
  RedrawStrip();
}

void COrvCoolTab::leaveEvent(QEvent* event) {
  m_hot = -1;
  m_hotClose = -1;
  RedrawStrip();
  platform::Window::leaveEvent(event);
}

}  // namespace grids
