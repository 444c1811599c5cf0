#pragma once
// CDlgBrokerList ("经纪信息", 功能 → 港股经纪追踪...): follows a Hong Kong broker. For one seat of
// the broker, or for all of its seats ("All"), it asks the quote server in which instruments the
// seat stands in the buy and sell queues and lists them in "买入队列" and "卖出队列" with the queue
// level ("档数") and the number of orders ("个数"). Brokers and seats come from "broker.ini". One
// modeless window, kept by the page frames and deleted when it closes; a double click on a seat of
// a Hong Kong chart's broker table opens it on that seat. User-interface thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/StockCode.h"

struct CommEvent;

namespace marketdata {
struct BrokerRecord;
}  // namespace marketdata

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace controls {
class CListCtrl;
}  // namespace controls

namespace dialogs {

inline constexpr int kBrokerListTemplate = 10162;
inline constexpr std::uint32_t kCommandBrokerTracking = 29991;

namespace broker_list {
inline constexpr int kSeatEdit = 10036;
inline constexpr int kChineseName = 10318;
inline constexpr int kEnglishName = 10319;
inline constexpr int kSellLabel = 10186;
inline constexpr int kLookUp = 10070;  // the hidden default button
inline constexpr int kBuyList = 10158;
inline constexpr int kSellList = 16134;
inline constexpr int kSeatList = 10317;
}  // namespace broker_list

inline constexpr std::uint16_t kBrokerSeatRequestType = 0x0805;
inline constexpr std::uint16_t kBrokerQueueAnswerType = 0x0A05;
inline constexpr char kUnknownSeatText[] = "无此经纪席位号，请校对后重新输入!";
inline constexpr char kAllSeatsText[] = "All";

// The request: type, tag at 2, the key at 4, the seat count at 16, then the seats of 4 characters.
std::vector<std::byte> BuildBrokerSeatRequest(std::uint8_t tag, std::uint32_t key,
                                              const std::vector<std::string>& seats);

// One place of a seat in a queue.
struct BrokerQueueItem {
  foundation::StockCode code;
  bool buy = false;
  int level = 0;
  int orders = 0;
};
// The items of an answer (entry count at 16, entries from 20: a seat of 4 characters, an item
// count k and k items of 12 bytes) that belong to the seat, or to every seat with `allSeats`, in
// answer order; items with an empty code are left out. The walk stops at the first entry whose
// items are not all within the answer; what came before is kept.
std::vector<BrokerQueueItem> ReadBrokerSeatAnswer(std::span<const std::byte> answer, std::string_view seat,
                                                  bool allSeats);

class CDlgBrokerList : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // Creates the window (modeless, hidden) with the main window as parent.
  explicit CDlgBrokerList(QWidget* parent);
  ~CDlgBrokerList() override;

  // Centres the window on `over` and shows it on top.
  void ShowCentred(QWidget* over);
  // Makes the seat current and asks for it: 0 when no broker has it (with `tell` the user is told).
  int SelectSeat(std::string_view seat, bool tell);
  // What Enter in the seat edit does: the typed seat looked up and asked for.
  void LookUp();
  // A choice in the seat list: 0 "All", i the i-th seat of the broker.
  void ChooseSeat(int index);
  // Takes an answer event ("ORV Comm Data"): 1 when it was one of the broker answers.
  int TakeAnswer(const CommEvent* event);

  const marketdata::BrokerRecord* Broker() const { return m_broker; }
  std::string Seat() const { return std::string(m_seat.data(), SeatLength()); }
  bool AllSeats() const { return m_allSeats != 0; }
  std::uint8_t RequestTag() const { return m_tag; }
  // The request last sent, whether or not a connection took it.
  const std::vector<std::byte>& LastRequest() const { return m_lastRequest; }
  controls::CListCtrl* BuyList() const { return m_buyList; }
  controls::CListCtrl* SellList() const { return m_sellList; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void OnOK() override;
  void OnSize(int width, int height) override;
  void OnDestroy() override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  std::size_t SeatLength() const;
  void SetBroker(const marketdata::BrokerRecord* broker);
  void RefreshBrokerView();
  void ClearLists();
  void FillLists();
  void SendRequest();
  void Layout();

  std::uint8_t m_tag = 0;
  std::array<char, 4> m_seat{};
  int m_allSeats = 0;
  const marketdata::BrokerRecord* m_broker = nullptr;
  std::vector<std::byte> m_answer;
  std::vector<std::byte> m_lastRequest;
  controls::CListCtrl* m_buyList = nullptr;
  controls::CListCtrl* m_sellList = nullptr;
};

// The one broker window while it exists, or null.
CDlgBrokerList* BrokerListWindow();
// 29991: opens (creating when needed), centres and shows the window.
bool OpenBrokerList(childframe::CZQChildFrame& frame, std::uint32_t command);
// "Compile Drag Data" 4111 with a seat: -1 when no broker has it (the window stays hidden), else the
// window shows on that seat and 1.
int OpenBrokerSeat(childframe::CZQChildFrame& frame, std::string_view seat);
// Installs 29991 and the seat hook of the page frames; the removal also closes the window.
void InstallBrokerList();
void RemoveBrokerList();

}  // namespace dialogs
