#pragma once
// Where the news feeds come from: the hosts of the two news sites and of the chart page, read from
// "RSSItemData/NewsHosts.ini" (section "新闻站点", keys "站点A", "站点B", "行情站点"; each a base
// address such as "http://127.0.0.1:17710"), and the five feed addresses and the chart template
// built on them. A missing file or key gives the local default.

#include <array>
#include <string>

namespace news {

inline constexpr const char* kRSSHostsFileName = "NewsHosts.ini";
inline constexpr const char* kRSSHostsSection = "新闻站点";
inline constexpr const char* kRSSDefaultHost = "http://127.0.0.1:17710";

struct RSSFeedHosts {
  std::string siteA;
  std::string siteB;
  std::string chartHost;  // the quote host of site B
};

// The hosts as the settings file gives them now (read on every call: the file is small).
RSSFeedHosts GetRSSFeedHosts();
// The five default feeds, feed 1 first.
std::array<std::string, 5> DefaultRSSFeeds();
// The chart page of an instrument: market type (as a signed 16-bit value in lowercase hexadecimal),
// six code characters, period text and bar count.
std::string FormatRSSChartAddress(int marketType, const std::string& code, const std::string& period, int count);

}  // namespace news
