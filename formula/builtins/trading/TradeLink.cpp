#include "formula/builtins/trading/TradeLink.h"

#include <algorithm>
#include <cstring>

#include "foundation/ProgramPaths.h"
#include "foundation/WindowRecords.h"
#include "platform/AtomicFile.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/SharedHook.h"

namespace formula {
namespace {

// Never destroyed: a calculation on a worker may still ask while the process ends.
platform::SharedHook<std::optional<double>(const TradeRequestBytes&)>& Link() {
  static auto* link = new platform::SharedHook<std::optional<double>(const TradeRequestBytes&)>();
  return *link;
}

std::mutex g_registerMutex;
std::unique_ptr<TradeSignalRegister>& Register() {
  static auto* instance = new std::unique_ptr<TradeSignalRegister>();
  return *instance;
}

}  // namespace

TradeRequestBytes EncodeTradeRequest(const TradeRequest& request) {
  platform::ByteWriter writer;
  writer.WriteI32LE(request.kind);
  for (int i = 0; i < 20; ++i) writer.WriteU8(0);
  writer.WriteU16LE(request.marketType);
  writer.WriteGbkText(request.code, 6);
  for (int i = 0; i < 8; ++i) writer.WriteU8(0);
  writer.WriteI32LE(request.parameter);
  writer.WriteGbkText(request.text, 8);
  writer.WriteF64LE(request.price);
  writer.WriteI32LE(request.quantity);
  TradeRequestBytes bytes{};
  const std::span<const std::byte> written = writer.Bytes();
  std::memcpy(bytes.data(), written.data(), std::min(written.size(), bytes.size()));
  return bytes;
}

void InstallTradeLink(TradeLink link) { Link().Install(std::move(link)); }

std::optional<double> AskTradeLink(const TradeRequestBytes& request) {
  const auto link = Link().Get();
  if (!link) return std::nullopt;
  return (*link)(request);
}

WindowRecordTradeLink::WindowRecordTradeLink(std::function<foundation::ProcessWindowId()> findClient)
    : m_findClient(std::move(findClient)) {}

std::optional<double> WindowRecordTradeLink::operator()(const TradeRequestBytes& request) const {
  const foundation::ProcessWindowId client = m_findClient ? m_findClient() : 0;
  if (client == 0) return std::nullopt;
  foundation::SendWindowRecord(client, kTradeRecordKind, request, 0);
  return std::nullopt;
}

TradeSignalRegister::TradeSignalRegister(std::string path) : m_path(std::move(path)) {}

bool TradeSignalRegister::Accept(const std::string& key) {
  std::lock_guard lock(m_mutex);
  if (!m_loaded) Load();
  if (m_keys.count(key) != 0) return false;
  m_keys.insert(key);
  m_order.push_back(key);
  while (m_order.size() > kMaxKeys) {
    m_keys.erase(m_order.front());
    m_order.pop_front();
  }
  Save();
  return true;
}

void TradeSignalRegister::Load() {
  m_loaded = true;
  std::string bytes;
  if (platform::ReadWholeFile(m_path, bytes, std::size_t{1} << 20) != platform::FileReadResult::kOk) return;
  std::size_t begin = 0;
  while (begin < bytes.size()) {
    std::size_t end = bytes.find('\n', begin);
    if (end == std::string::npos) end = bytes.size();
    const std::string key = platform::GbkToUtf8(bytes.substr(begin, end - begin));
    begin = end + 1;
    if (key.empty() || m_keys.count(key) != 0) continue;
    m_keys.insert(key);
    m_order.push_back(key);
  }
  while (m_order.size() > kMaxKeys) {
    m_keys.erase(m_order.front());
    m_order.pop_front();
  }
}

void TradeSignalRegister::Save() const {
  std::string bytes;
  for (const std::string& key : m_order) bytes += platform::Utf8ToGbk(key) + "\n";
  platform::WriteFileAtomically(m_path, bytes);
}

TradeSignalRegister& TradeSignals() {
  std::lock_guard lock(g_registerMutex);
  std::unique_ptr<TradeSignalRegister>& instance = Register();
  if (!instance) {
    instance = std::make_unique<TradeSignalRegister>(
        foundation::GetPathByKind(foundation::path_kind::kSetting) + "TradeSignals.dat");
  }
  return *instance;
}

void ReloadTradeSignals() {
  std::lock_guard lock(g_registerMutex);
  Register().reset();
}

}  // namespace formula
