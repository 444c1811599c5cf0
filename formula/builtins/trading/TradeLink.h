#pragma once
// The road from the trading-account built-ins to the trading client: a fixed 64-byte request
// record, handed to the installed link, which answers with one number or nothing; and the register
// of order signals already sent, kept on disk so that an order goes out once per instrument,
// period, kind and bar date, also after the chart is reopened or the program restarted.
//
// Request record (little-endian): 0 kind (i32); 4 the instrument request (20 zero bytes, then the
// market type u16 and six code characters); 32 eight reserved bytes; 40 integer parameter (i32);
// 44 text parameter (8 GBK bytes, not terminated when full); 52 price (f64); 60 quantity (i32).

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "foundation/ProcessHooks.h"

namespace formula {

struct StockCode;

inline constexpr std::size_t kTradeRequestSize = 64;
using TradeRequestBytes = std::array<std::byte, kTradeRequestSize>;

// The fields of a request.
struct TradeRequest {
  std::int32_t kind = 0;
  std::uint16_t marketType = 0;
  std::string code;         // up to six characters
  std::int32_t parameter = 0;
  std::string text;         // up to 8 GBK bytes
  double price = 0.0;
  std::int32_t quantity = 0;
};
TradeRequestBytes EncodeTradeRequest(const TradeRequest& request);

// The trading client as the built-ins see it: hands the request to the client; its answer, or
// nothing.
using TradeLink = std::function<std::optional<double>(const TradeRequestBytes& request)>;

// Installs the link (an empty one removes it); without one every request goes unanswered ("not
// available"). The trading tools, which know the trading client, install it
// (dialogs/tools/DrawLineForXiaDanTools.cpp). Any
// thread.
void InstallTradeLink(TradeLink link);
std::optional<double> AskTradeLink(const TradeRequestBytes& request);

// The record kind under which requests travel to the trading client's window.
inline constexpr std::uint32_t kTradeRecordKind = 319;

// A link that delivers each request as an inter-process record to the trading client's window,
// found when it is needed. The record carries no answer back: orders and cancels are delivered,
// account queries stay unanswered.
class WindowRecordTradeLink {
 public:
  explicit WindowRecordTradeLink(std::function<foundation::ProcessWindowId()> findClient);
  std::optional<double> operator()(const TradeRequestBytes& request) const;

 private:
  std::function<foundation::ProcessWindowId()> m_findClient;
};

// Signals already sent, by key text, kept in a file written whole on every change. At most
// kMaxKeys keys are kept; the oldest go first.
class TradeSignalRegister {
 public:
  static constexpr std::size_t kMaxKeys = 4096;
  explicit TradeSignalRegister(std::string path);
  // True the first time a key is offered (and then kept); false afterwards.
  bool Accept(const std::string& key);

 private:
  void Load();
  void Save() const;

  std::mutex m_mutex;
  std::string m_path;
  bool m_loaded = false;
  std::deque<std::string> m_order;
  std::set<std::string> m_keys;
};

// The program's register, in "TradeSignals.dat" of the settings folder.
TradeSignalRegister& TradeSignals();
// Drops the program's register from memory, so that the next use reads the file again.
void ReloadTradeSignals();

}  // namespace formula
