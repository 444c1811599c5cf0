#include "news/RSSFeedHosts.h"

#include <cstdint>
#include <cstdio>

#include "foundation/IniFile.h"
#include "foundation/ProgramPaths.h"

namespace news {
namespace {

std::string RssHostWithoutSlash(std::string host) {
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host;
}

}  // namespace

RSSFeedHosts GetRSSFeedHosts() {
  const std::string file = foundation::GetPathByKind(foundation::path_kind::kRSSItemData) + kRSSHostsFileName;
  RSSFeedHosts hosts;
  hosts.siteA = RssHostWithoutSlash(foundation::ReadIniStringValue(kRSSHostsSection, "站点A", kRSSDefaultHost, file));
  hosts.siteB = RssHostWithoutSlash(foundation::ReadIniStringValue(kRSSHostsSection, "站点B", kRSSDefaultHost, file));
  hosts.chartHost =
      RssHostWithoutSlash(foundation::ReadIniStringValue(kRSSHostsSection, "行情站点", kRSSDefaultHost, file));
  return hosts;
}

std::array<std::string, 5> DefaultRSSFeeds() {
  const RSSFeedHosts hosts = GetRSSFeedHosts();
  return {hosts.siteA + "/news/rss/news.xml", hosts.siteA + "/news/rss/400.xml", hosts.siteA + "/news/rss/300.xml",
          hosts.siteB + "/news/rss/news.xml", hosts.siteA + "/news/rss/100.xml"};
}

std::string FormatRSSChartAddress(int marketType, const std::string& code, const std::string& period, int count) {
  char query[160];
  // The type goes out as a signed 16-bit value: 0x8100 becomes ffff8100.
  const int signedType = static_cast<std::int16_t>(static_cast<std::uint16_t>(marketType));
  std::snprintf(query, sizeof query, "/CandleChart.aspx?ex=%x&code=%.6s&type=%s&count=%d",
                static_cast<unsigned>(signedType), code.c_str(), period.c_str(), count);
  return GetRSSFeedHosts().chartHost + query;
}

}  // namespace news
