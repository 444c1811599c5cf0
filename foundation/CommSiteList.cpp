#include "foundation/CommSiteList.h"

#include <algorithm>
#include <charconv>

#include "foundation/CommManager.h"
#include "foundation/CommParamsFile.h"
#include "foundation/SiteSettings.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"

namespace foundation {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The port of the text: decimal digits only, 1 to 65535; 0 otherwise.
int ParsePort(std::string_view text) {
  text = Trimmed(text);
  int port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
  return (port >= 1 && port <= 65535) ? port : 0;
}

}  // namespace

void CommSiteList::Load(std::string_view file, int kind) {
  m_kind = (kind >= 1 && kind <= 7) ? kind : 1;
  m_sites.clear();
  m_loadedSections.clear();
  m_changed = false;
  CSiteSettings settings;
  const std::string path(file);
  std::vector<std::string> names;
  settings.ListSites(names, m_kind, path);
  for (const std::string& section : names) {
    Site site;
    if (settings.ReadSite(section, site.params, m_kind, path) == 0) continue;
    site.section = section;
    m_sites.push_back(std::move(site));
    m_loadedSections.push_back(section);
  }
  SitePublicBlock block;
  settings.LoadPublic(block, path);
  m_current = block.SiteName(m_kind);
}

bool CommSiteList::Save(std::string_view file, std::string* error) const {
  const std::string path(file);
  const auto fail = [&](std::string text) {
    if (error != nullptr) *error = std::move(text);
    return false;
  };
  CSiteSettings settings;
  SitePublicBlock block;
  settings.LoadPublic(block, path);
  for (const std::string& section : m_loadedSections) {
    if (!platform::DeleteProfileSection(path, section)) return fail("无法写入 " + path);
  }
  for (const Site& site : m_sites) {
    if (settings.WriteSite(site.params.siteName, site.params, path) != 1) return fail("无法写入 " + path);
  }
  const int current = CurrentIndex();
  block.SetSiteName(m_kind, current >= 0 ? m_sites[static_cast<std::size_t>(current)].params.siteName
                                         : (m_sites.empty() ? std::string() : m_sites.front().params.siteName));
  if (settings.SavePublic(block, path) != 1) return fail("无法写入 " + path);
  return true;
}

int CommSiteList::CurrentIndex() const {
  for (std::size_t index = 0; index < m_sites.size(); ++index) {
    if (m_sites[index].params.siteName == m_current) return static_cast<int>(index);
  }
  return -1;
}

std::string CommSiteList::KindName(std::string_view text) const {
  const std::string_view name = Trimmed(text);
  const std::string_view word = KindMarketWord(m_kind);
  if (name.starts_with(word)) return std::string(name);
  return std::string(word) + std::string(name);
}

std::string CommSiteList::Check(std::string_view name, std::string_view address, std::string_view port,
                                int except) const {
  const std::string stored = KindName(name);
  if (Trimmed(name).empty() || stored == KindMarketWord(m_kind)) return "请输入站点名称。";
  if (stored.find_first_of("[]=\r\n") != std::string::npos) return "站点名称不能含有 [ ] = 或换行。";
  if (platform::Utf8ToGbk(stored).size() >= CommParams::kNameBytes) return "站点名称太长。";
  for (std::size_t index = 0; index < m_sites.size(); ++index) {
    if (static_cast<int>(index) != except && m_sites[index].params.siteName == stored) {
      return "已有名为「" + stored + "」的站点。";
    }
  }
  if (!IsValidHostAddress(Trimmed(address))) return "请输入有效的服务器地址（IP地址或主机名）。";
  if (ParsePort(port) == 0) return "端口须为1到65535之间的整数。";
  return {};
}

std::string CommSiteList::Add(std::string_view name, std::string_view address, std::string_view port) {
  std::string refused = Check(name, address, port, -1);
  if (!refused.empty()) return refused;
  Site site;
  site.params = MakeCommParams();
  site.params.siteName = KindName(name);
  site.params.address = std::string(Trimmed(address));
  site.params.port = static_cast<std::uint16_t>(ParsePort(port));
  if (CurrentIndex() < 0) m_current = site.params.siteName;
  m_sites.push_back(std::move(site));
  m_changed = true;
  return {};
}

std::string CommSiteList::Change(int index, std::string_view name, std::string_view address, std::string_view port) {
  if (index < 0 || index >= static_cast<int>(m_sites.size())) return "请先选择一个站点。";
  std::string refused = Check(name, address, port, index);
  if (!refused.empty()) return refused;
  CommParams& params = m_sites[static_cast<std::size_t>(index)].params;
  const bool wasCurrent = params.siteName == m_current;
  params.siteName = KindName(name);
  params.address = std::string(Trimmed(address));
  params.port = static_cast<std::uint16_t>(ParsePort(port));
  if (wasCurrent) m_current = params.siteName;
  m_changed = true;
  return {};
}

bool CommSiteList::Remove(int index) {
  if (index < 0 || index >= static_cast<int>(m_sites.size())) return false;
  const bool wasCurrent = index == CurrentIndex();
  m_sites.erase(m_sites.begin() + index);
  // The next site in the order takes over as the current one.
  if (wasCurrent) {
    m_current = m_sites.empty() ? std::string()
                                : m_sites[static_cast<std::size_t>(std::min<int>(index, static_cast<int>(m_sites.size()) - 1))]
                                      .params.siteName;
  }
  m_changed = true;
  return true;
}

bool CommSiteList::Move(int index, int step) {
  const int to = index + step;
  const int count = static_cast<int>(m_sites.size());
  if (index < 0 || index >= count || to < 0 || to >= count || step == 0) return false;
  std::swap(m_sites[static_cast<std::size_t>(index)], m_sites[static_cast<std::size_t>(to)]);
  m_changed = true;
  return true;
}

bool CommSiteList::SetCurrent(int index) {
  if (index < 0 || index >= static_cast<int>(m_sites.size())) return false;
  m_current = m_sites[static_cast<std::size_t>(index)].params.siteName;
  m_changed = true;
  return true;
}

}  // namespace foundation
