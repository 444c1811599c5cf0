#include "foundation/CommConnection.h"

#include <QtCore/QTimer>

#include <algorithm>

#include "foundation/CommManager.h"
#include "foundation/SiteSettings.h"

namespace foundation {

CCommConnection::CCommConnection(platform::WindowHandle window, int kind,
                                 std::int32_t serverType, int prerequisiteKind,
                                 const CommSiteOverride* siteOverride, CCommManager* manager,
                                 std::uint16_t value)
    : m_window(window),
      m_kind(kind),
      m_serverType(serverType),
      m_prerequisiteKind(prerequisiteKind),
      m_manager(manager) {
  if (window != 0 && serverType != 0) Open(window, serverType, siteOverride, value);
  if (m_manager && !m_manager->IsRelayMode() && m_manager->AutoStart()) SetReconnectTimer(true);
}

CCommConnection::~CCommConnection() {
  StopThread();
  m_channel.reset();
}

int CCommConnection::StopThread() {
  if (m_timer) m_timer->stop();
  m_timerId = 0;
  return CWorkThreadObj::StopThread();
}

int CCommConnection::Open(platform::WindowHandle window, std::int32_t serverType,
                          const CommSiteOverride* siteOverride, std::uint16_t value) {
  if (m_channel) return 1;
  if (window == 0) return 0;
  m_channel = std::make_unique<CCommChannel>();
  CommParams& params = m_channel->Params();
  params.ownerWindow = window;
  params.windowHost = GetCommWindowHost();
  params.optionWord = kCommOptionWord;
  params.handleSlot = m_channel->HandleSlot();
  params.saveMarker = 0;
  params.port = 0;
  params.serverType = serverType;
  params.connectValue = value;
  if (m_manager && m_manager->IsRelayMode()) return 1;
  if (!m_channel->Init(CCommManager::CommIniPath())) {
    m_channel.reset();
    return 0;
  }
  CSiteSettings sites;
  const int loaded = sites.LoadSiteForKind(params, m_kind, nullptr, CCommManager::CommIniPath());
  if (siteOverride != nullptr) {
    params.siteText1 = siteOverride->text1;
    params.siteText2 = siteOverride->text2;
    params.address = siteOverride->address;
    params.port = static_cast<std::uint16_t>(siteOverride->port);
    GetSitePublicBlock().SetOverrideFlag(true);
  }
  return loaded;
}

void CCommConnection::SetReconnectTimer(bool start) {
  if (m_timer) m_timer->stop();
  m_timerId = 0;
  if (start) {
    if (!m_timer) {
      m_timer = std::make_unique<QTimer>();
      QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { OnTimer(); });
    }
    m_timer->start(kConnectionTimerMs);
    m_timerId = m_token.Token();
  }
  if (m_manager && m_manager->IsGlobal()) SetStatus(IsConnectedNow() ? 1 : 0);
}

bool CCommConnection::IsConnectedNow() {
  return m_channel && m_channel->HasHandle() && m_channel->IsConnected();
}

void CCommConnection::SetStatus(int value) {
  if (m_manager && m_manager->IsGlobal()) SetKindStatus(m_kind, value);
}

void CCommConnection::OnTimer() {
  // Ticks stop mattering once the window that owns the timer is gone.
  if (m_window == 0 || !platform::IsWindowAlive(m_window)) return;
  if (m_prerequisiteKind >= 0) {
    CCommConnection* prerequisite = GetCommManager().FindConnection(m_prerequisiteKind);
    if (prerequisite != nullptr && !prerequisite->IsConnectedNow()) return;
  }
  if (!m_channel) return;
  const CommParams& params = m_channel->Params();
  if (params.port == 0 || params.address.empty()) return;
  if (m_countdown > 0) {
    --m_countdown;
    return;
  }
  const int linkStatus = m_channel->GetLinkStatus(0);
  if (linkStatus == 1 || linkStatus == 2) return;
  if (IsConnectedNow()) {
    m_failedAttempts = 0;
    m_countdown = 10;
    if (m_channel->SendData(nullptr, -1)) {
      SetStatus(1);
      return;
    }
    // A refused keep-alive counts as a broken link: reconnect in this same tick.
    m_countdown = 0;
    m_channel->Disconnect();
    SetStatus(0);
  } else {
    SetStatus(0);
  }
  Rotate();
}

void CCommConnection::Rotate() {
  CSiteSettings sites;
  const std::string file = CCommManager::CommIniPath();
  SitePublicBlock& publicBlock = GetSitePublicBlock();
  CommParams& params = m_channel->Params();
  if (!m_startSiteChosen && publicBlock.AutoConnect()) {
    m_startSiteChosen = true;
    CommParams site;
    bool applied = false;
    if (publicBlock.RandomStart(m_kind) != 0 && sites.PickRandomSite(site, m_kind, file)) {
      CSiteSettings::ApplySite(params, &site, &publicBlock);
      sites.SetPublicField(site.siteName, m_kind, file);
      publicBlock.SetSiteName(m_kind, site.siteName);
      applied = true;
    }
    if (!applied && !sites.LoadSiteForKind(params, m_kind, nullptr, file)) return;
    m_countdown = CountdownAfterAttempt(3);
    m_channel->Connect();
    return;
  }
  if (m_siteName.empty()) m_siteName = publicBlock.SiteName(m_kind);
  CommParams site;
  std::string section;
  if (sites.NextSite(m_siteName, site, m_kind, file, &section)) {
    m_siteName = section;
    CSiteSettings::ApplySite(params, &site, &publicBlock);
    sites.SetPublicField(section, m_kind, file);
    publicBlock.SetSiteName(m_kind, section);
  }
  m_countdown = CountdownAfterAttempt(10);
  m_channel->Connect();
  m_initialAttempt = false;
}

int CCommConnection::CountdownAfterAttempt(int usual) {
  constexpr int kAttemptsAtUsualSpacing = 3;
  const int failed = m_failedAttempts;
  if (m_failedAttempts < 64) ++m_failedAttempts;
  if (failed < kAttemptsAtUsualSpacing) return usual;
  const int doublings = std::min(failed - kAttemptsAtUsualSpacing + 1, 8);
  return std::min((usual + 1) << doublings, kMaxAttemptSpacingTicks) - 1;
}

}  // namespace foundation
