// The site half of the communication manager: switching a connection to another site, server
// redirects and the write-back of a redirected site into the site file.

#include "foundation/CommManager.h"

#include <QtNetwork/QHostAddress>

#include "foundation/SiteSettings.h"

namespace foundation {

void CCommManager::ApplyOverride(CommParams& params, const CommSiteOverride& siteOverride) {
  params.siteText1 = siteOverride.text1;
  params.siteText2 = siteOverride.text2;
  params.address = siteOverride.address;
  params.port = static_cast<std::uint16_t>(siteOverride.port);
  GetSitePublicBlock().SetOverrideFlag(true);
}

int CCommManager::SwitchSite(int kind, bool force, const CommSiteOverride* siteOverride,
                             std::int32_t optionBits) {
  CCommConnection* c = FindConnection(kind);
  if (!c || !c->Channel()) return 0;
  if (!force && PrerequisiteDown(*c)) return 0;
  CCommChannel* channel = c->Channel();
  if (channel->HasHandle()) channel->Disconnect();
  CommParams& params = channel->Params();
  if (siteOverride) {
    ApplyOverride(params, *siteOverride);
    params.overrideValue = siteOverride->value;
  } else {
    CSiteSettings sites;
    if (!sites.LoadSiteForKind(params, kind, nullptr, CommIniPath())) return 0;
  }
  if (optionBits != 0) {
    params.optionWord = static_cast<std::uint16_t>(params.optionWord | optionBits);
    params.switchOptionBits = optionBits;
  }
  c->m_countdown = 3;
  return channel->Connect();
}

int CCommManager::ConnectWithSiteOverride(CCommChannel* channel,
                                          const CommSiteOverride& siteOverride) {
  if (channel == nullptr) return 0;
  // The redirect comes from a server: only a host name or address and a port that fit the
  // site record are taken; anything else leaves the link and the sites as they are.
  if (!siteOverride.address.empty() && !IsValidHostAddress(siteOverride.address)) return 0;
  if (siteOverride.port < 0 || siteOverride.port > 0xFFFF) return 0;
  if (channel->HasHandle()) channel->Disconnect();
  CommParams& params = channel->Params();
  if (!siteOverride.text1.empty()) params.siteText1 = siteOverride.text1;
  if (!siteOverride.text2.empty()) params.siteText2 = siteOverride.text2;
  if (!siteOverride.address.empty()) params.address = siteOverride.address;
  if (siteOverride.port != 0) params.port = static_cast<std::uint16_t>(siteOverride.port);
  GetSitePublicBlock().SetOverrideFlag(true);
  // Written back into the site record once the redirected link reports success.
  params.saveMarker = kSaveMarkerWriteBack;
  return channel->Connect();
}

bool IsValidHostAddress(std::string_view address) {
  if (address.empty() || address.size() >= CommParams::kAddressBytes) return false;
  if (!QHostAddress(QString::fromLatin1(address.data(), static_cast<qsizetype>(address.size()))).isNull()) {
    return true;
  }
  // A host name: dot-separated labels of letters, digits and '-', 1 to 63 characters each, not
  // beginning or ending with '-'; a name of digits and dots alone must have been an address.
  bool allDigits = true;
  std::size_t labelStart = 0;
  for (std::size_t i = 0; i <= address.size(); ++i) {
    if (i == address.size() || address[i] == '.') {
      const std::size_t length = i - labelStart;
      if (length == 0 || length > 63) return false;
      if (address[labelStart] == '-' || address[i - 1] == '-') return false;
      labelStart = i + 1;
      continue;
    }
    const char c = address[i];
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!digit && !letter && c != '-') return false;
    if (!digit) allDigits = false;
  }
  return !allDigits;
}

int CCommManager::ReloadSiteAndConnect(int kind, bool disconnectAllFirst) {
  CCommConnection* c = FindConnection(kind);
  if (!c || !c->Channel() || PrerequisiteDown(*c)) return 0;
  if (disconnectAllFirst) ToggleConnection(-1);
  CCommChannel* channel = c->Channel();
  if (channel->HasHandle()) channel->Disconnect();
  CSiteSettings sites;
  if (!sites.LoadSiteForKind(channel->Params(), kind, nullptr, CommIniPath())) return 0;
  c->m_countdown = 3;
  return channel->Connect();
}

void CCommManager::CompleteSiteWriteBack(CCommChannel& channel) {
  if (channel.Params().saveMarker != kSaveMarkerWriteBack) return;
  channel.Params().saveMarker = 0;
  CSiteSettings sites;
  sites.WriteSite(channel.Params().siteName, channel.Params(), CommIniPath());
}

}  // namespace foundation
