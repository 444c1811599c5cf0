#pragma once
// The industry news of a prepared program folder: the article page template
// "RSSItemData/ReadTitle.txt", the hosts file "RSSItemData/NewsHosts.ini" (every host the local
// web folder of the test quote server, http://127.0.0.1:17710) and two small feeds below
// "RSSItemData/feeds/" that the server serves from there: "news/rss/news.xml" (the general news)
// and "news/rss/400.xml" (the news of the Shanghai and Shenzhen markets).

#include <string>
#include <string_view>

namespace sampledata {

inline constexpr const char* kNewsFeedFolder = "feeds/";
inline constexpr int kNewsHttpPort = 17710;

std::string_view NewsArticleTemplateText();
std::string_view GeneralNewsFeedText();
std::string_view MarketNewsFeedText();

// Writes the four files; an existing file is kept unless replace is set. false with a message when
// one cannot be written.
bool WriteNewsFeedFiles(bool replace, std::string* error);

}  // namespace sampledata
