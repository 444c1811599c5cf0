#include "foundation/CommManager.h"

#include <algorithm>

#include "foundation/IniFile.h"
#include "foundation/LoginAnswer.h"
#include "foundation/ProgramPaths.h"
#include "foundation/SiteSettings.h"
#include "platform/ByteReader.h"
#include "platform/Threads.h"

namespace foundation {
namespace {

std::int32_t g_kindStatus[8] = {};
std::int32_t g_kindLoginFlags[8] = {};
LocalRequestAnswerer g_localAnswerer;

int KindOfMarketClass(std::uint16_t marketType) {
  switch (marketType & 0xF000) {
    case 0x1000: return 1;
    case 0x4000: return 2;
    case 0x8000: return 4;
    case 0x2000: return 5;
    case 0x5000: return 6;
    default: return -1;
  }
}

}  // namespace

int CCommSink::ReloadSiteAndConnect(int kind, bool disconnectAllFirst) {
  return GetCommManager().ReloadSiteAndConnect(kind, disconnectAllFirst);
}

void InstallLocalRequestAnswerer(LocalRequestAnswerer answerer) { g_localAnswerer = std::move(answerer); }
const LocalRequestAnswerer& GetLocalRequestAnswerer() { return g_localAnswerer; }

int SetKindStatus(int kind, int value) {
  if (kind == -1) {
    std::fill(std::begin(g_kindStatus), std::end(g_kindStatus), 0);
    return 0;
  }
  if (kind < 0 || kind > 7) return 0;
  return g_kindStatus[kind] = value;
}

int GetKindStatus(int kind) { return (kind >= 0 && kind <= 7) ? g_kindStatus[kind] : 0; }

int SetKindLoginFlags(int kind, std::int32_t flags) {
  if (kind == -1) {
    std::fill(std::begin(g_kindStatus), std::end(g_kindStatus), 0);
    std::fill(std::begin(g_kindLoginFlags), std::end(g_kindLoginFlags), 0);
    return 0;
  }
  if (kind < 0 || kind > 7) return 0;
  return g_kindLoginFlags[kind] = flags;
}

std::int32_t GetKindLoginFlags(int kind) {
  return (kind >= 0 && kind <= 7) ? g_kindLoginFlags[kind] : 0;
}

bool IsKindServedByOwnLogin(int kind) {
  const std::int32_t bit = KindGrantBit(kind);
  return bit != 0 && (GetKindLoginFlags(kind) & bit) != 0;
}

CCommManager& GetCommManager() {
  static CCommManager manager(true);
  return manager;
}

CCommManager::CCommManager(bool global) : m_global(global) {}

CCommManager::~CCommManager() {
  m_released.clear();
  m_connections.clear();
}

std::string CCommManager::CommIniPath() {
  return GetPathByKind(path_kind::kSetting) + std::string(kSiteSettingsFile);
}

std::string CCommManager::AppIniPath() {
  return GetPathByKind(path_kind::kSetting) + "FennoStar.ini";
}

int CCommManager::ConnectAll(const ConnectAllRequest& request) {
  const platform::WindowHandle window = request.window;
  const CommSiteOverride* siteOverride = request.siteOverride;
  const std::uint16_t value = request.value;
  const int info = request.info;
  m_relay = request.relay;
  auto allowed = [](int setting, int kind) {
    if (setting == 0) return false;
    if (setting == 2) return true;
    return ReadIniIntDefault(kMarketSwitchSection, KindMarketWord(kind), 1, AppIniPath()) != 0;
  };
  if (request.quotes != 0) AddConnection(1, window, 258, -1, siteOverride, value);
  // The information connection asks its switch for setting 2 as well.
  if (info != 0 && ReadIniIntDefault(kMarketSwitchSection, KindMarketWord(3), 1, AppIniPath()) != 0) {
    AddConnection(3, window, info == 2 ? 258 : 267, -1, siteOverride, value);
  }
  if (allowed(request.futures, 2)) AddConnection(2, window, 264, -1, siteOverride, value);
  if (allowed(request.forex, 4)) AddConnection(4, window, 265, -1, siteOverride, value);
  if (allowed(request.hongKong, 5)) AddConnection(5, window, 263, -1, siteOverride, value);
  if (allowed(request.foreign, 6)) AddConnection(6, window, 266, -1, siteOverride, value);
  return static_cast<int>(m_connections.size());
}

int CCommManager::AddConnection(int kind, platform::WindowHandle window, std::int32_t serverType,
                                int prerequisiteKind, const CommSiteOverride* siteOverride,
                                std::uint16_t value) {
  if (window == 0) return 0;
  if (FindConnection(kind) != nullptr) return 1;
  // Every connection is worked on by itself: none waits for another kind's link.
  auto connection = std::make_unique<CCommConnection>(window, kind, serverType, -1, siteOverride,
                                                      this, value);
  m_connections.insert(m_connections.begin(), std::move(connection));
  return 1;
}

CCommConnection* CCommManager::FindConnection(int kind) const {
  for (const auto& c : m_connections) {
    if (c->Kind() == kind) return c.get();
  }
  return nullptr;
}

CCommChannel* CCommManager::FindByKind(int kind, CCommConnection** outConnection) const {
  CCommConnection* c = FindConnection(kind);
  if (outConnection) *outConnection = c;
  return c ? c->Channel() : nullptr;
}

CCommChannel* CCommManager::FindByServerType(std::int32_t serverType,
                                             CCommConnection** outConnection) const {
  for (const auto& c : m_connections) {
    if (c->ServerType() == serverType) {
      if (outConnection) *outConnection = c.get();
      return c->Channel();
    }
  }
  if (outConnection) *outConnection = nullptr;
  return nullptr;
}

CCommChannel* CCommManager::FindServing(int kind, CCommConnection** outConnection) const {
  if (outConnection) *outConnection = nullptr;
  CCommConnection* own = FindConnection(kind);
  if (own && own->Channel() && own->Channel()->HasHandle() && own->Channel()->IsConnected()) {
    if (outConnection) *outConnection = own;
    return own->Channel();
  }
  const std::int32_t bit = KindGrantBit(kind);
  if (bit == 0) return nullptr;
  for (const auto& c : m_connections) {
    if (c.get() == own || !c->Channel() || !c->Channel()->HasHandle()) continue;
    if ((c->m_loginFlags & bit) != 0) {
      if (outConnection) *outConnection = c.get();
      return c->Channel();
    }
  }
  return nullptr;
}

int CCommManager::FindServingKind(int kind) const {
  CCommConnection* own = FindConnection(kind);
  auto connected = [](CCommConnection* c) {
    return c && c->Channel() && c->Channel()->HasHandle() && c->Channel()->IsConnected();
  };
  if (connected(own)) return kind;
  const std::int32_t bit = KindGrantBit(kind);
  if (bit != 0) {
    for (const auto& c : m_connections) {
      if (c.get() != own && connected(c.get()) && (c->m_loginFlags & bit) != 0) return c->Kind();
    }
  }
  return kind;
}

int CCommManager::GetServingKindOfStock(const StockCode* code) const {
  if (code == nullptr) return -1;
  const int kind = KindOfMarketClass(code->marketType);
  return kind < 0 ? -1 : FindServingKind(kind);
}

int CCommManager::GetRequestKind(std::span<const std::byte> packet) const {
  if (packet.size() < 16) return -1;
  const int kind = std::to_integer<int>(packet[3]) >> 2;
  if (kind != 0) return kind;
  platform::ByteReader reader(packet);
  std::uint16_t type = 0;
  reader.ReadU16LE(type);
  if (type == 0x8FFE || packet.size() < 28) return -1;
  const StockCode first = StockCode::FromBytes(packet.subspan<8, 8>());
  if (first.marketType != 0) return GetServingKindOfStock(&first);
  const StockCode second = StockCode::FromBytes(packet.subspan<20, 8>());
  return GetServingKindOfStock(&second);
}

void CCommManager::SetRequestKind(std::span<std::byte> packet, std::int32_t serverType) {
  if (packet.size() < 28) return;
  const int kind = KindOfServerType(serverType);
  packet[3] = static_cast<std::byte>((std::to_integer<int>(packet[3]) & 0x03) | (kind << 2));
}

CCommChannel* CCommManager::FindByHandle(std::int32_t handle, int* outKind,
                                         CCommConnection** outConnection) const {
  if (handle != 0) {
    for (const auto& c : m_connections) {
      if (c->Channel() && c->Channel()->Handle() == handle) {
        if (outKind) *outKind = c->Kind();
        if (outConnection) *outConnection = c.get();
        return c->Channel();
      }
    }
  }
  if (outConnection) *outConnection = nullptr;
  return nullptr;
}

int CCommManager::TakePendingKind() {
  for (const auto& c : m_connections) {
    if (c->Channel() && !c->Channel()->HasHandle() && c->m_pending) {
      c->m_pending = false;
      return c->Kind();
    }
  }
  return -1;
}

bool CCommManager::IsInitialAttempt(int kind) const {
  const CCommConnection* c = FindConnection(kind);
  return c && c->m_initialAttempt;
}

bool CCommManager::IsInitialAttemptByHandle(std::int32_t handle) const {
  CCommConnection* c = nullptr;
  FindByHandle(handle, nullptr, &c);
  return c && c->m_initialAttempt;
}

int CCommManager::CountConnected(int* outConfigured) const {
  int connected = 0;
  int configured = 0;
  for (const auto& c : m_connections) {
    if (!c->Channel()) continue;
    if (GetKindStatus(c->Kind()) != 0) {
      ++connected;
    } else if (c->Channel()->Params().port != 0 && !c->Channel()->Params().siteName.empty()) {
      ++configured;
    }
  }
  if (outConfigured) *outConfigured = configured;
  return connected;
}

std::string CCommManager::GetStatusText() {
  std::string text;
  CSiteSettings sites;
  for (const auto& c : m_connections) {
    CCommChannel* channel = c->Channel();
    if (!channel) continue;
    if (!sites.LoadSiteForKind(channel->Params(), c->Kind(), nullptr, CommIniPath())) continue;
    if (!text.empty()) text += "\r\n";
    text += channel->Params().siteName;
    text += "：";
    if (channel->HasHandle() && channel->IsConnected()) {
      text += "连接";
      if (channel->Params().serverId != 0) {
        text += ' ';
        text += std::to_string(channel->Params().serverId);
      }
    } else {
      text += c->m_errorText.empty() ? std::string("断开") : c->m_errorText;
    }
  }
  return text;
}

bool CCommManager::PrerequisiteDown(const CCommConnection& connection) const {
  if (connection.PrerequisiteKind() < 0) return false;
  CCommChannel* channel = GetCommManager().FindByKind(connection.PrerequisiteKind());
  return channel != nullptr && !(channel->HasHandle() && channel->IsConnected());
}

int CCommManager::ToggleConnection(int kind, std::string_view siteText) {
  if (kind == -1) {
    for (const auto& c : m_connections) {
      if (!c->Channel()) continue;
      c->m_startSiteChosen = false;
      c->m_loginFlags = 0;
      c->Channel()->Disconnect();
      if (m_global) SetKindStatus(c->Kind(), 0);
    }
    return 1;
  }
  kind &= 0x0F;
  CCommConnection* c = FindConnection(kind);
  if (!c || !c->Channel()) return 0;
  CCommChannel* channel = c->Channel();
  if (!siteText.empty() && siteText.find(channel->Params().siteName) == std::string_view::npos) {
    channel->Disconnect();
    CSiteSettings sites;
    CommParams site;
    if (sites.ReadSite(siteText, site, kind, CommIniPath())) {
      c->m_siteName = std::string(siteText);
      CSiteSettings::ApplySite(channel->Params(), &site, &GetSitePublicBlock());
      sites.SetPublicField(siteText, kind, CommIniPath());
      GetSitePublicBlock().SetSiteName(kind, siteText);
    }
  }
  if (channel->HasHandle() && channel->IsConnected()) {
    c->m_startSiteChosen = false;
    c->m_loginFlags = 0;
    channel->Disconnect();
    if (m_global) SetKindStatus(kind, 0);
  } else {
    c->m_countdown = 3;
    channel->Connect();
    GetCommManager().SetKindTimer(true, kind, false);
  }
  return 1;
}

void CCommManager::SetKindTimer(bool start, int kind, bool byServerType) {
  if (kind == -1) {
    for (const auto& c : m_connections) {
      if (!c->Channel()) continue;
      c->SetReconnectTimer(start);
      c->m_pending = true;
    }
    return;
  }
  CCommConnection* c = nullptr;
  if (byServerType) {
    FindByServerType(kind, &c);
  } else {
    c = FindConnection(kind);
  }
  if (c && c->Channel()) {
    c->SetReconnectTimer(start);
    c->m_pending = true;
  }
}

bool CCommManager::RecordLogin(std::int32_t handle, std::int16_t serverId,
                               std::int32_t loginFlags) {
  CCommConnection* c = nullptr;
  if (!FindByHandle(handle, nullptr, &c) || c == nullptr) return false;
  c->Channel()->Params().serverId = serverId;
  c->m_loginFlags = loginFlags;
  SetKindLoginFlags(c->Kind(), loginFlags);
  return true;
}

void CCommManager::CloseAll() {
  m_released.clear();
  while (!m_connections.empty()) {
    for (auto it = m_connections.begin(); it != m_connections.end();) {
      CCommConnection* c = it->get();
      if (c->Channel()) {
        c->StopThread();
        if (c->Channel()->HasHandle() && c->Channel()->Disconnect() == 0) {
          // A failed disconnect stays for the next pass; its handle is 0 by now.
          ++it;
          continue;
        }
      }
      m_released.push_back(std::move(*it));
      it = m_connections.erase(it);
    }
  }
  m_released.clear();
}

}  // namespace foundation
