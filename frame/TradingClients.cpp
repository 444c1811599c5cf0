#include "frame/TradingClients.h"

#include <utility>

#include "frame/AppProfile.h"
#include "platform/Profile.h"

namespace frame {
namespace {

TradeClientSettingsReader& ReaderSlot() {
  static TradeClientSettingsReader reader;
  return reader;
}

TradeClientWindowFinder& FinderSlot() {
  static TradeClientWindowFinder finder;
  return finder;
}

std::optional<TradeClientRecord> ReadProfileClient() {
  const std::string path = AppProfilePath();
  if (path.empty()) return std::nullopt;
  TradeClientRecord record;
  record.programName = platform::ReadProfileString(path, "交易客户端", "程序名", "");
  record.accountKey = platform::ReadProfileString(path, "交易客户端", "账户", "");
  record.kind = platform::ReadProfileInt(path, "交易客户端", "类型", 0);
  return record;
}

std::optional<TradeClientRecord> NamedClient() {
  const TradeClientSettingsReader& reader = ReaderSlot();
  std::optional<TradeClientRecord> record = reader ? reader() : ReadProfileClient();
  if (!record || record->programName.empty() || record->kind < 0) return std::nullopt;
  return record;
}

foundation::ProcessWindowId FindWindowOf(std::string_view programName) {
  const TradeClientWindowFinder& finder = FinderSlot();
  return finder ? finder(programName) : foundation::FindProcessWindow(programName);
}

}  // namespace

void InstallTradeClientSettingsReader(TradeClientSettingsReader reader) { ReaderSlot() = std::move(reader); }
void InstallTradeClientWindowFinder(TradeClientWindowFinder finder) { FinderSlot() = std::move(finder); }

foundation::ProcessWindowId FindTradingClientWindow(std::string_view key, TradeClientRecord* out) {
  const std::optional<TradeClientRecord> record = FindTradingClient(key);
  if (!record || record->window == 0) return 0;
  if (out != nullptr) *out = *record;
  return record->window;
}

std::optional<TradeClientRecord> FindTradingClient(std::string_view key) {
  std::optional<TradeClientRecord> record = NamedClient();
  if (!record) return std::nullopt;
  if (!key.empty() && key != record->accountKey) return std::nullopt;
  record->window = FindWindowOf(record->programName);
  return record;
}

bool IsTradingClientActive() { return FindTradingClientWindow("", nullptr) != 0; }

bool IsTradingClientKind(int kind, std::string_view key) {
  const std::optional<TradeClientRecord> record = FindTradingClient(key);
  return record && record->kind == kind;
}

}  // namespace frame
