// How a table answers the user's keys and clicks: the parent asked first, the grid's own keys,
// then the table's (Enter and F5 open the row's instrument, '-' turns pages by itself, F6 the
// self-selected list), and the links to the other windows of the page.

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>

#include <array>
#include <cstring>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameCommands.h"
#include "childframe/FrameHooks.h"
#include "childframe/FrameKeys.h"
#include "childframe/KeyboardWizard.h"
#include "childframe/PageHooks.h"
#include "foundation/ProgramPaths.h"
#include "frame/RegisteredMessages.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/controls/GridHosts.h"
#include "grids/framework/LinkedPagesHost.h"
#include "platform/ByteWriter.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"

namespace grids {
namespace {

// The registered message with which a table hands a key to a parent that wants it first.
platform::MessageId ParentMessage() {
  static const platform::MessageId message = platform::RegisterMessage("ORV_PARENT_MSG");
  return message;
}

// Whether the record lists the members of a sector (a sector or a user list).
bool ListsSector(const settings::CodeRecord& record) {
  const int list = record.flags & 0x0F00;
  return list == 0x200 || list == 0x300;
}

// The parents that see a table's keys first: splitters, tab controls, right-hand panels, dialogs.
bool WantsKeysFirst(QWidget* parent) {
  const auto* object = dynamic_cast<const platform::CObject*>(parent);
  for (const platform::CRuntimeClass* c = object != nullptr ? object->GetRuntimeClass() : nullptr; c != nullptr;
       c = c->base) {
    const std::string_view name = c->className != nullptr ? c->className : "";
    if (name == "CZQSplitterWnd" || name == "COrvTabCtrl" || name == "CDefRightBase" || name == "COrvBaseDialog") {
      return true;
    }
  }
  return false;
}

constexpr std::uint32_t kKeyF3 = platform::vk::kF1 + 2;
constexpr std::uint32_t kKeyF4 = platform::vk::kF1 + 3;
constexpr std::uint32_t kKeyF5 = platform::vk::kF1 + 4;
constexpr std::uint32_t kKeyF6 = platform::vk::kF1 + 5;
constexpr std::uint32_t kKeyF10 = platform::vk::kF1 + 9;
constexpr std::uint32_t kKeyF12 = platform::vk::kF1 + 11;
constexpr std::uint32_t kKeyMinusPad = 0x6D;
constexpr std::uint32_t kKeyMinus = 0xBD;
// The flags of a keyboard open (Enter or F5) and of a keyboard open of a sector row.
constexpr std::uint32_t kKeyboardOpen = 13;
constexpr std::uint32_t kKeyboardOpenAlt = 116;
constexpr std::int32_t kCommandTrend = 30013;
constexpr std::int32_t kCommandTechnical = 30012;
constexpr std::int32_t kCommandInformation = 30014;
constexpr std::int32_t kCommandTrade = 28912;
// 加入到自选板块 / 从自选板块删除 of the page's frame, for the focused row's instrument.
constexpr std::int32_t kCommandFavourites = 29997;
constexpr std::int32_t kQuoteBoardPage = 26201;

void PostFrameCommand(std::uint32_t command) {
  if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
    platform::PostMessage(frame->Handle(), platform::kMsgCommand, command, 0);
  }
}

bool TechnicalFirst() {
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + "FilterMenu.cfg";
  return platform::ReadProfileInt(path, "选项", "是否优先打开技术分析图", 0) != 0;
}

}  // namespace

void CZQGridTable::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  // A digit or a letter opens the keyboard entry, as it does on every page: a code typed on a list
  // chooses its instrument.
  const bool plain = (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
  if (plain && ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))) {
    if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
      if (childframe::HandleKeyboardWizardKey(frame, {childframe::kKeyMessageDown, key, 0}) != 0) return;
    }
  }
  // Keys without a code of their own in the key table: the minus keys, and F10 as the system key.
  if (key == Qt::Key_Minus) {
    OnGridKeyDown((modifiers & Qt::KeypadModifier) != 0 ? kKeyMinusPad : kKeyMinus, autoRepeat ? 2 : 1, 0);
    return;
  }
  if (key == Qt::Key_F10) {
    OnSysKeyDown(kKeyF10, 1, 0);
    return;
  }
  CZQGridCtrl::OnKeyDown(key, modifiers, autoRepeat);
}

void CZQGridTable::OnGridKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  QWidget* parent = parentWidget();
  if (parent != nullptr && WantsKeysFirst(parent)) {
    auto* window = qobject_cast<platform::Window*>(parent);
    std::array<std::byte, 28> record{};
    platform::ByteWriter writer{std::span<std::byte>(record)};
    writer.Seek(4);
    writer.WriteU32LE(0x100);
    writer.WriteU32LE(key);
    if (window != nullptr) {
      const platform::LResult answer = platform::SendMessage(window->Handle(), ParentMessage(), GetIdentity(),
                                                             reinterpret_cast<platform::LParam>(record.data()));
      if (answer != 0) return;
      std::uint32_t changed = 0;
      std::memcpy(&changed, record.data() + 8, sizeof changed);
      key = changed;
    }
  }
  // The grid's keys, except those the table gives a meaning of its own.
  switch (key) {
    case platform::vk::kReturn:
    case kKeyMinus:
    case kKeyMinusPad:
    case kKeyF3:
    case kKeyF4:
    case kKeyF5:
    case kKeyF6:
    case kKeyF12:
    case platform::vk::kInsert: break;
    default: CZQGridCtrl::OnGridKeyDown(key, repeat, flags); break;
  }
  OnTableKey(key);
}

int CZQGridTable::OnTableKey(std::uint32_t key) {
  switch (key) {
    case platform::vk::kReturn:
    case kKeyF5:
      OnLButtonDblClk(kKeyboardOpen, QPoint(-1, -1));
      return 1;
    case kKeyMinus:
    case kKeyMinusPad:
      SetAutoPageTurn(m_autoPageTurn == -1 ? 3 : -1);
      return 1;
    case kKeyF3:
    case kKeyF4: {
      childframe::CZQChildFrame* frame = childframe::OpenPageByCommand(-1);
      platform::Window* view = frame != nullptr ? platform::Window::FromHandle(frame->ActiveView()) : nullptr;
      if (view != nullptr) {
        QKeyEvent press(QEvent::KeyPress, platform::QtKeyOf(static_cast<int>(key)), Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
      }
      return 1;
    }
    case kKeyF6: {
      // The quote board opens on the self-selected list.
      if (childframe::CZQChildFrame* frame = childframe::OpenPageByCommand(kQuoteBoardPage)) {
        settings::ViewRequestBlock block;
        block.kind = 0;
        block.record.flags = 0x200;
        // The self-selected sector under its configured name.
        const settings::CSysConfig* config = settings::GetSysConfig();
        const std::string name = config != nullptr ? config->GetFavouritesName() : std::string();
        block.record.SetName(name.empty() ? "自选板块" : name);
        childframe::OpenSectorList(*frame, block);
      }
      return 1;
    }
    case kKeyF12: PostFrameCommand(kCommandTrade); return 1;
    // Insert is the page's key for the favourites; the list that has the keys hands it on, as the
    // page's own key handler would.
    case platform::vk::kInsert: PostFrameCommand(kCommandFavourites); return 1;
    case platform::vk::kDelete: {
      // On a sector's list Delete takes the selected rows out of the sector; the table window
      // that holds the list does it under the name of its tab.
      auto* window = qobject_cast<platform::Window*>(parentWidget());
      if (!ListsSector(m_market) || window == nullptr) return 0;
      return platform::SendMessage(window->Handle(), DeleteRowsMessage(), GetIdentity(), 0) != 0 ? 1 : 0;
    }
    default: return 0;
  }
}

platform::MessageId DeleteRowsMessage() {
  static const platform::MessageId message = platform::RegisterMessage("ORV_DELETE_ROWS_MSG");
  return message;
}

void CZQGridTable::OnSysKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t) {
  if (key == kKeyF10) PostFrameCommand(kCommandInformation);
}

void CZQGridTable::OnLButtonDown(std::uint32_t flags, QPoint point) {
  CZQGridCtrl::OnLButtonDown(flags, point);
  OnFocusRowMoved(static_cast<int>(flags), 0);
}

void CZQGridTable::OnLButtonDblClk(std::uint32_t flags, QPoint point) {
  if (NotifyLinkedTable(false) != 0) return;
  const bool keyboard = flags == kKeyboardOpen || flags == kKeyboardOpenAlt;
  if (keyboard || OnNameClick(flags, point)) {
    if (!keyboard) {
      const CGridCellId cell = HitTest(point, true);
      if (IsValid(cell) && cell.row < GetFixedRowCount()) return;
    }
    if (OpenRowStock(flags) != 0 || keyboard) return;
  }
  CZQGridCtrl::OnLButtonDblClk(flags, point);
}

void CZQGridTable::OnFocusRowMoved(int flags, int) {
  // A table shown in a page whose unit follows it opens the row's instrument as the focus moves.
  if (!IsInPageView() || GetStockRowCount() < 1) return;
  CGridPageHost* page = GetOwnerPage();
  if (page == nullptr || !page->FollowsTableFocus()) return;
  m_followingFocus = true;
  OpenRowStock(static_cast<std::uint32_t>(flags));
  m_followingFocus = false;
}

int CZQGridTable::NotifyLinkedTable(bool onlyWhenChanged) {
  const foundation::CStockRecord* stock = GetFocusStock();
  if (stock == nullptr) return 0;
  auto* linked = platform::Window::FromHandle(m_linkedWindow);
  if (linked == nullptr) return NotifyLinkedViews(stock, true);
  settings::CodeRecord record;
  record.kind = 0x110;
  record.flags = 0x200;
  const std::string name = stock->GetName();
  record.SetName(name);
  // The first 8 bytes of the name, the rest zero.
  std::fill(record.name.begin() + 8, record.name.end(), '\0');
  auto* table = linked->findChild<CZQGridTable*>();
  if (table == nullptr) table = qobject_cast<CZQGridTable*>(linked);
  if (table == nullptr) return NotifyLinkedViews(stock, true);
  if (onlyWhenChanged && std::memcmp(table->GetCurrentMarket().name.data(), record.name.data(), 8) == 0) return 0;
  table->SetMarket(&record, nullptr);
  table->RequestData();
  NotifyLinkedViews(stock, false);
  return 1;
}

int CZQGridTable::NotifyLinkedViews(const foundation::CStockRecord* stock, bool fromData) {
  // Only a pane page of the category home view hands a row's stock on to its linked pages.
  auto* host = dynamic_cast<CLinkedPagesHost*>(GetOwnerPage());
  if (host == nullptr) return 0;
  host->PassStockToLinkedPages(stock, fromData ? 1 : 0);
  return 1;
}

int CZQGridTable::OpenRowStock(std::uint32_t key) {
  const foundation::CStockRecord* stock = GetFocusStock();
  if (stock == nullptr) return 0;
  const bool inPage = IsInPageView();
  if (CGridPageHost* page = GetOwnerPage(); page != nullptr && inPage) page->RestoreEnlargedUnit();
  if (!inPage && TechnicalFirst()) {
    settings::SetCurrentRequestCode(stock->Code());
    childframe::GetKeyboardEntryResult().code = stock->Code();
    PostFrameCommand(kCommandTechnical);
    return 1;
  }
  OpenStockPage(stock, key);
  return 1;
}

void CZQGridTable::OpenStockPage(const foundation::CStockRecord* stock, std::uint32_t key) {
  if (stock == nullptr) return;
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if ((stock->Code().marketType & 0xFFF0) == 0x1400) {
    // A sector row lists the sector's members.
    if (key == kKeyF5 || frame == nullptr) return;
    settings::ViewRequestBlock block;
    block.kind = 0;
    block.code = stock->Code();
    block.record.code = stock->Code();
    block.record.flags = 0x200;
    block.record.SetName(stock->GetName());
    platform::SendMessage(frame->Handle(), frame::CompileDragDataMessage(), childframe::kSectorListCode,
                          reinterpret_cast<platform::LParam>(&block));
    return;
  }
  const settings::CSysConfig* config = settings::GetSysConfig();
  const bool pageStyleOpens = config != nullptr && config->TestModeBits(1) != 0;
  CGridPageHost* page = GetOwnerPage();
  if (page != nullptr && IsInPageView() && key != kKeyF5) {
    if (GetStockRowCount() > 1) {
      // A list in a unit of a split page shows its rows in the page's other units and keeps the keys.
      if (page->ShowStockInUnits(stock)) {
        setFocus();
        return;
      }
      // A focus move opens nothing else; a double click or Enter opens the row's page below.
      if (m_followingFocus) return;
    } else if (pageStyleOpens) {
      page->RunGridPageCommand(kCommandTrend);
      return;
    }
  }
  if (m_followingFocus || frame == nullptr) return;
  childframe::KeyboardEntryResult entry;
  entry.code = stock->Code();
  settings::SetCurrentRequestCode(stock->Code());
  if (pageStyleOpens) {
    // The page style opens the page the page store gives the instrument, when it has one.
    if (childframe::CZQChildFrame* opened = childframe::OpenPageForStock(*frame, stock->Code())) {
      std::int32_t command = kCommandTrend;
      opened->OpenPageWithCode(&command, nullptr, 0, &entry);
      return;
    }
  }
  // The intraday page of the instrument, which then steps through the table's list.
  std::int32_t command = kCommandTrend;
  frame->OpenPageWithCode(&command, nullptr, 0, &entry);
}

}  // namespace grids
