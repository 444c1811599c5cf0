#include "dialogs/tools/DlgBrokerList.h"

#include <QtWidgets/QListWidget>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <cstring>

#include "childframe/AnswerQueue.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/CommDataWindows.h"
#include "childframe/FrameHooks.h"
#include "commands/CommandTargets.h"
#include "controls/ListCtrl.h"
#include "foundation/CStockRecord.h"
#include "frame/CMainFrame.h"
#include "frame/RegisteredMessages.h"
#include "marketdata/BrokerTable.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/MessageBox.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace bl = broker_list;

constexpr std::size_t kHeadBytes = 20;
constexpr std::size_t kSeatBytes = 4;
constexpr std::size_t kEntryHeadBytes = 8;
constexpr std::size_t kItemBytes = 12;
// Flag and connection kind of the request: answered by the Hong Kong connection.
constexpr std::uint32_t kRequestFlags = 2;
constexpr int kHongKongKind = 5;

CDlgBrokerList* g_brokerList = nullptr;

QWidget* BrokerMainWindow() { return CMainFrame::Instance(); }

void RegisterBrokerListTemplate() {
  DialogTemplate t;
  t.id = kBrokerListTemplate;
  t.caption = "经纪信息";
  t.size = {420, 220};
  t.style |= controls::dialog_style::kMinimizeBox | controls::dialog_style::kMaximizeBox;
  t.items.push_back({-1, ItemKind::Static, "经纪代码:", {6, 8, 36, 8}});
  t.items.push_back({bl::kSeatEdit, ItemKind::Edit, "", {44, 6, 40, 12}});
  t.items.push_back({-1, ItemKind::Static, "经纪商名:", {94, 8, 36, 8}});
  t.items.push_back({bl::kChineseName, ItemKind::Static, "", {132, 8, 90, 8}});
  t.items.push_back({bl::kEnglishName, ItemKind::Static, "", {226, 8, 188, 8}});
  t.items.push_back({bl::kSeatList, ItemKind::ListBox, "", {6, 24, 50, 190}});
  t.items.push_back({-1, ItemKind::Static, "买入队列", {66, 26, 60, 8}});
  t.items.push_back({bl::kSellLabel, ItemKind::Static, "卖出队列", {242, 26, 60, 8}});
  t.items.push_back({bl::kBuyList, ItemKind::ListView, "", {66, 36, 168, 178}});
  t.items.push_back({bl::kSellList, ItemKind::ListView, "", {242, 36, 168, 178}});
  t.items.push_back({bl::kLookUp, ItemKind::DefPushButton, "查询", {0, 0, 10, 10}, controls::item_style::kHidden});
  controls::RegisterDialogTemplate(std::move(t));
}

void TellUnknownSeat(QWidget* over) {
  platform::MessageBox(over, kUnknownSeatText, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
}

}  // namespace

std::vector<std::byte> BuildBrokerSeatRequest(std::uint8_t tag, std::uint32_t key,
                                              const std::vector<std::string>& seats) {
  // The seat count is a 16-bit field.
  const std::size_t count = std::min<std::size_t>(seats.size(), 0x7FFF);
  platform::ByteWriter writer;
  writer.WriteU16LE(kBrokerSeatRequestType);
  writer.WriteU8(tag);
  writer.WriteU8(0);
  writer.WriteU32LE(key);
  writer.WriteZeros(8);
  writer.WriteU16LE(static_cast<std::uint16_t>(count));
  writer.WriteZeros(2);
  for (std::size_t n = 0; n < count; ++n) {
    std::byte seat[kSeatBytes] = {};
    const std::string& text = seats[n];
    for (std::size_t k = 0; k < kSeatBytes && k < text.size(); ++k) seat[k] = static_cast<std::byte>(text[k]);
    writer.WriteBytes(std::span<const std::byte>(seat, kSeatBytes));
  }
  const auto bytes = writer.Bytes();
  return {bytes.begin(), bytes.end()};
}

std::vector<BrokerQueueItem> ReadBrokerSeatAnswer(std::span<const std::byte> answer, std::string_view seat,
                                                  bool allSeats) {
  std::vector<BrokerQueueItem> items;
  platform::ByteReader reader(answer);
  std::int32_t entries = 0;
  if (!reader.Seek(16) || !reader.ReadI32LE(entries) || entries <= 0) return items;
  std::array<char, kSeatBytes> wanted{};
  std::memcpy(wanted.data(), seat.data(), std::min(seat.size(), kSeatBytes));
  for (std::int32_t entry = 0; entry < entries; ++entry) {
    std::span<const std::byte> entrySeat;
    std::int32_t count = 0;
    if (reader.Remaining() < kEntryHeadBytes || !reader.ReadBytes(kSeatBytes, entrySeat) || !reader.ReadI32LE(count)) {
      break;
    }
    // An entry whose items are not all there ends the walk.
    if (count < 0 || static_cast<std::size_t>(count) > reader.Remaining() / kItemBytes) break;
    const bool listed = allSeats || std::memcmp(entrySeat.data(), wanted.data(), kSeatBytes) == 0;
    for (std::int32_t n = 0; n < count; ++n) {
      std::span<const std::byte> code;
      std::uint8_t side = 0;
      std::int8_t level = 0;
      std::int8_t orders = 0;
      std::uint8_t spare = 0;
      if (!reader.ReadBytes(foundation::StockCode::kSize, code) || !reader.ReadU8(side) || !reader.ReadI8(level) || !reader.ReadI8(orders) ||
          !reader.ReadU8(spare)) {
        return items;
      }
      if (!listed) continue;
      const foundation::StockCode stock = foundation::StockCode::FromBytes(code.first<foundation::StockCode::kSize>());
      if (stock.code[0] == '\0') continue;
      items.push_back({stock, side != 0, level, orders});
    }
  }
  return items;
}

CDlgBrokerList::CDlgBrokerList(QWidget* parent) : COrvBaseDialog(kBrokerListTemplate, parent) {
  if (controls::FindDialogTemplate(kBrokerListTemplate) == nullptr) RegisterBrokerListTemplate();
  Create(kBrokerListTemplate, parent);
  childframe::SetAnswerWindow(childframe::AnswerWindow::kBrokerList, Handle());
}

CDlgBrokerList::~CDlgBrokerList() {
  if (childframe::GetAnswerWindow(childframe::AnswerWindow::kBrokerList) == Handle()) {
    childframe::SetAnswerWindow(childframe::AnswerWindow::kBrokerList, 0);
  }
}

bool CDlgBrokerList::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  m_buyList = qobject_cast<controls::CListCtrl*>(GetDlgItem(bl::kBuyList));
  m_sellList = qobject_cast<controls::CListCtrl*>(GetDlgItem(bl::kSellList));
  for (controls::CListCtrl* list : {m_buyList, m_sellList}) {
    if (list == nullptr) continue;
    list->InsertColumn(0, "代码", 60);
    list->InsertColumn(1, "名称", 120);
    list->InsertColumn(2, "档数", 40);
    list->InsertColumn(3, "个数", 40);
  }
  if (auto* seats = qobject_cast<QListWidget*>(GetDlgItem(bl::kSeatList))) {
    connect(seats, &QListWidget::itemSelectionChanged, this, [this, seats] {
      if (!seats->signalsBlocked()) ChooseSeat(seats->currentRow());
    });
  }
  Layout();
  return true;
}

std::size_t CDlgBrokerList::SeatLength() const {
  std::size_t length = 0;
  while (length < m_seat.size() && m_seat[length] != '\0') ++length;
  return length;
}

void CDlgBrokerList::ShowCentred(QWidget* over) {
  const QRect area = over != nullptr ? over->frameGeometry() : QRect();
  if (!area.isEmpty()) move(area.center() - rect().center());
  ShowDialog(controls::sw::kShowNormal);
  if (isHidden()) show();
  raise();
  activateWindow();
}

int CDlgBrokerList::SelectSeat(std::string_view seat, bool tell) {
  m_seat.fill('\0');
  std::memcpy(m_seat.data(), seat.data(), std::min(seat.size(), m_seat.size()));
  const marketdata::BrokerRecord* broker = marketdata::FindBroker(Seat());
  if (broker == nullptr) {
    if (tell) TellUnknownSeat(this);
    return 0;
  }
  SetBroker(broker);
  SendRequest();
  return 1;
}

void CDlgBrokerList::LookUp() {
  const std::string text = GetDlgItemText(bl::kSeatEdit);
  const marketdata::BrokerRecord* broker = marketdata::FindBroker(text);
  if (broker == nullptr) {
    TellUnknownSeat(this);
    return;
  }
  // The seat first, so that the seat list of a new broker shows it chosen.
  m_seat.fill('\0');
  std::memcpy(m_seat.data(), text.data(), std::min(text.size(), m_seat.size()));
  SetBroker(broker);
  SendRequest();
}

void CDlgBrokerList::ChooseSeat(int index) {
  if (m_broker == nullptr || index < 0 || index > static_cast<int>(m_broker->seats.size())) return;
  if (index == 0) {
    m_allSeats = 1;
  } else {
    const std::string& seat = m_broker->seats[static_cast<std::size_t>(index - 1)];
    m_seat.fill('\0');
    std::memcpy(m_seat.data(), seat.data(), std::min(seat.size(), m_seat.size()));
    m_allSeats = 0;
  }
  ClearLists();
  SendRequest();
}

void CDlgBrokerList::SetBroker(const marketdata::BrokerRecord* broker) {
  if (broker == m_broker) return;
  m_broker = broker;
  RefreshBrokerView();
}

void CDlgBrokerList::RefreshBrokerView() {
  ClearLists();
  SetDlgItemText(bl::kChineseName, m_broker != nullptr ? m_broker->chineseName : std::string());
  SetDlgItemText(bl::kEnglishName, m_broker != nullptr ? m_broker->englishName : std::string());
  auto* seats = qobject_cast<QListWidget*>(GetDlgItem(bl::kSeatList));
  if (seats == nullptr) return;
  const QSignalBlocker quiet(seats);
  seats->clear();
  seats->addItem(QString::fromLatin1(kAllSeatsText));
  if (m_broker == nullptr) return;
  const QString current = QString::fromStdString(Seat());
  for (const std::string& seat : m_broker->seats) seats->addItem(QString::fromStdString(seat));
  for (int row = 0; row < seats->count(); ++row) {
    if (!current.isEmpty() && seats->item(row)->text().startsWith(current)) {
      seats->setCurrentRow(row);
      break;
    }
  }
}

void CDlgBrokerList::ClearLists() {
  if (m_buyList != nullptr) m_buyList->DeleteAllItems();
  if (m_sellList != nullptr) m_sellList->DeleteAllItems();
}

void CDlgBrokerList::SendRequest() {
  if (m_broker == nullptr) return;
  ++m_tag;
  std::vector<std::string> seats;
  if (m_allSeats != 0) {
    seats = m_broker->seats;
  } else {
    seats.push_back(Seat());
  }
  m_lastRequest = BuildBrokerSeatRequest(m_tag, static_cast<std::uint32_t>(Handle()), seats);
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame != nullptr) frame->SendRequest(m_lastRequest, kRequestFlags, kHongKongKind);
}

int CDlgBrokerList::TakeAnswer(const CommEvent* event) {
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr) return 0;
  const std::span<const std::byte> answer = childframe::AnswerBytes(*event);
  platform::ByteReader reader(answer);
  std::uint16_t type = 0;
  if (!reader.ReadU16LE(type)) return 0;
  if (type == kBrokerQueueAnswerType) return 1;
  if (type != kBrokerSeatRequestType) return 0;
  // Only the answer to the request last sent is ours: its tag and the window's key come back.
  std::uint8_t tag = 0;
  std::uint8_t spare = 0;
  std::uint32_t key = 0;
  if (!reader.ReadU8(tag) || !reader.ReadU8(spare) || !reader.ReadU32LE(key) || tag != m_tag ||
      key != static_cast<std::uint32_t>(Handle())) {
    return 1;
  }
  m_answer.assign(answer.begin(), answer.end());
  FillLists();
  return 1;
}

void CDlgBrokerList::FillLists() {
  ClearLists();
  if (m_broker == nullptr || m_answer.empty()) return;
  for (const BrokerQueueItem& item : ReadBrokerSeatAnswer(m_answer, Seat(), m_allSeats != 0)) {
    controls::CListCtrl* list = item.buy ? m_buyList : m_sellList;
    if (list == nullptr) continue;
    const foundation::CStockRecord* stock = marketdata::FindStock(&item.code, false);
    std::string code = item.code.GetCodeText();
    // The code without the blanks that pad it to its field.
    code.erase(code.find_last_not_of(' ') + 1);
    const int row = list->InsertItem(list->GetItemCount(), code);
    list->SetItemText(row, 1, stock != nullptr ? stock->Name() : std::string());
    list->SetItemText(row, 2, std::to_string(item.level));
    list->SetItemText(row, 3, std::to_string(item.orders));
  }
}

void CDlgBrokerList::Layout() {
  QWidget* seats = GetDlgItem(bl::kSeatList);
  if (seats == nullptr) return;
  const QRect client = rect();
  const int bottom = client.bottom() - 10;
  QRect seatRect = seats->geometry();
  seatRect.setBottom(bottom);
  seats->setGeometry(seatRect);
  const int width = std::max(0, (client.right() - seatRect.right() - 43) / 2);
  const int left = seatRect.right() + 15;
  QRect buyRect;
  if (m_buyList != nullptr) {
    buyRect = QRect(QPoint(left, m_buyList->geometry().top()), QPoint(left + width, bottom));
    m_buyList->setGeometry(buyRect);
  }
  if (m_sellList != nullptr) {
    const int sellLeft = left + width + 15;
    m_sellList->setGeometry(QRect(QPoint(sellLeft, m_sellList->geometry().top()), QPoint(sellLeft + width, bottom)));
    if (QWidget* label = GetDlgItem(bl::kSellLabel)) label->move(sellLeft, label->geometry().top());
  }
}

bool CDlgBrokerList::OnCommand(std::uint32_t id) {
  if (id == bl::kLookUp) {
    LookUp();
    return true;
  }
  return COrvBaseDialog::OnCommand(id);
}

void CDlgBrokerList::OnOK() { LookUp(); }

void CDlgBrokerList::OnSize(int width, int height) {
  COrvBaseDialog::OnSize(width, height);
  Layout();
}

void CDlgBrokerList::OnDestroy() {
  if (childframe::GetAnswerWindow(childframe::AnswerWindow::kBrokerList) == Handle()) {
    childframe::SetAnswerWindow(childframe::AnswerWindow::kBrokerList, 0);
  }
  COrvBaseDialog::OnDestroy();
}

platform::LResult CDlgBrokerList::OnMessage(platform::MessageId message, platform::WParam wParam,
                                            platform::LParam lParam) {
  if (message == frame::CommDataMessage()) {
    if (wParam != comm_message::kEvent || !isVisible()) return 0;
    return TakeAnswer(reinterpret_cast<const CommEvent*>(lParam));
  }
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

CDlgBrokerList* BrokerListWindow() { return g_brokerList; }

namespace {

CDlgBrokerList& EnsureBrokerList() {
  if (g_brokerList == nullptr) {
    g_brokerList = new CDlgBrokerList(BrokerMainWindow());
    g_brokerList->SetOwnerSlot(controls::COrvBaseDialog::OwnerSlot(&g_brokerList));
  }
  return *g_brokerList;
}

}  // namespace

bool OpenBrokerList(childframe::CZQChildFrame&, std::uint32_t) {
  EnsureBrokerList().ShowCentred(BrokerMainWindow());
  return true;
}

int OpenBrokerSeat(childframe::CZQChildFrame&, std::string_view seat) {
  CDlgBrokerList& window = EnsureBrokerList();
  if (window.SelectSeat(seat, false) == 0) return -1;
  window.ShowCentred(BrokerMainWindow());
  return 1;
}

void InstallBrokerList() {
  commands::InstallCommandTarget(kCommandBrokerTracking, &OpenBrokerList);
  childframe::InstallBrokerSeatHook(&OpenBrokerSeat);
}

void RemoveBrokerList() {
  commands::InstallCommandTarget(kCommandBrokerTracking, {});
  childframe::InstallBrokerSeatHook({});
  if (g_brokerList == nullptr) return;
  QPointer<CDlgBrokerList> open = g_brokerList;
  open->DispatchMessage(platform::kMsgCommand, controls::kIdCancel, 0);
  delete open.data();
  g_brokerList = nullptr;
}

}  // namespace dialogs
