#pragma once
// The registry of outside trading clients. A client is known when the application profile names one
// in section "交易客户端" (its program name "程序名", the account key "账户" and the client kind
// "类型": 1, 2, 3, 5 or 6, or 0 for a client without kind); it is active while that program has a
// published window among this user's programs. By default nothing is named and every question
// answers none. The account key is an identifier used to pick the client: it is never logged, and
// no password is asked for or kept.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/ProcessHooks.h"

namespace frame {

struct TradeClientRecord {
  std::string programName;
  std::string accountKey;
  int kind = 0;
  foundation::ProcessWindowId window = 0;
};

// Where the registry reads the named client from; the default reads the application profile.
// Only tests install their own (an empty function restores the default).
using TradeClientSettingsReader = std::function<std::optional<TradeClientRecord>()>;
void InstallTradeClientSettingsReader(TradeClientSettingsReader reader);
// Where the registry finds a program's published window; the default asks the process look-ups.
// Only tests install their own (an empty function restores the default).
using TradeClientWindowFinder = std::function<foundation::ProcessWindowId(std::string_view programName)>;
void InstallTradeClientWindowFinder(TradeClientWindowFinder finder);

// The client's window for an account key (an empty key takes the named client whatever its
// account); 0 when none. `out` is filled only when a client is found.
foundation::ProcessWindowId FindTradingClientWindow(std::string_view key, TradeClientRecord* out);
// The named client's record for a key (an empty key or the client's own account key), its window
// 0 while the program does not run; none when no client is named.
std::optional<TradeClientRecord> FindTradingClient(std::string_view key);
// Whether the named client runs now (has a published window).
bool IsTradingClientActive();
// Whether the client found by the key has this kind.
bool IsTradingClientKind(int kind, std::string_view key);

}  // namespace frame
