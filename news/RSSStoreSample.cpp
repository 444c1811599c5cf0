#include "news/RSSStoreSample.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include "foundation/ProgramPaths.h"
#include "news/RSSStore.h"

namespace news {
namespace {

struct RSSSampleFeed {
  const char* title;
  const char* file;
  const char* items;  // title|date|author|category per line
};

// Two feeds with a few articles each; one title far longer than its column.
constexpr RSSSampleFeed kRSSSampleFeeds[] = {
    {"市场快讯", "sample-market.xml",
     "沪深两市早盘震荡整理 成交额较昨日略有放大|Mon, 15 Dec 2025 09:45:00 +0800|快讯编辑|市场\n"
     "央行开展逆回购操作 维护银行体系流动性合理充裕，市场利率整体平稳运行，短期资金面保持宽松格局|Mon, 15 Dec 2025 09:20:00 +0800|财经记者|宏观\n"
     "午间收评：指数小幅收涨 行业板块涨多跌少|Mon, 15 Dec 2025 11:35:00 +0800|快讯编辑|市场\n"
     "It's a sample headline with an apostrophe|Fri, 12 Dec 2025 15:10:00 +0800|Desk|English\n"},
    {"行业资讯", "sample-industry.xml",
     "新能源汽车产销数据公布 同比继续增长|Sun, 14 Dec 2025 10:00:00 +0800|行业研究|汽车\n"
     "半导体设备订单回暖 多家厂商上调预期|Sat, 13 Dec 2025 16:30:00 +0800|行业研究|电子\n"
     "钢铁行业开工率季节性回落|Sat, 13 Dec 2025 16:30:00 +0800|行业研究|钢铁\n"},
};

std::string RSSSampleEscape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string RSSSampleXml(const RSSSampleFeed& feed) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>" +
                    std::string(feed.title) + "</title>\n";
  std::string items = feed.items;
  int number = 0;
  for (std::size_t start = 0; start < items.size();) {
    std::size_t end = items.find('\n', start);
    if (end == std::string::npos) end = items.size();
    const std::string line = items.substr(start, end - start);
    start = end + 1;
    std::string parts[4];
    std::size_t from = 0;
    for (int i = 0; i < 4; ++i) {
      const std::size_t bar = i < 3 ? line.find('|', from) : std::string::npos;
      parts[i] = line.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
      from = bar == std::string::npos ? line.size() : bar + 1;
    }
    ++number;
    xml += "<item><title>" + RSSSampleEscape(parts[0]) + "</title><link>http://news.example/" + feed.file + "/" +
           std::to_string(number) + "</link><description>" + RSSSampleEscape(parts[0]) +
           "</description><pubDate>" + parts[1] + "</pubDate><author>" + RSSSampleEscape(parts[2]) +
           "</author><category>" + RSSSampleEscape(parts[3]) + "</category></item>\n";
  }
  return xml + "</channel></rss>\n";
}

}  // namespace

bool WriteRSSStoreSample(bool replace, std::string* error) {
  const std::string folder = foundation::GetPathByKind(33);
  const std::string store = CRSSStore::StorePath();
  if (QFileInfo::exists(QString::fromStdString(store))) {
    if (!replace) return true;
    CRSSStore::CloseThreadConnection();
    QFile::remove(QString::fromStdString(store));
  }
  for (const RSSSampleFeed& feed : kRSSSampleFeeds) {
    QFile file(QString::fromStdString(folder + (folder.empty() || folder.back() == '/' ? "" : "/") + feed.file));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(QByteArray::fromStdString(RSSSampleXml(feed))) < 0) {
      if (error != nullptr) *error = "cannot write " + std::string(feed.file);
      return false;
    }
  }
  // The first feed's articles are stored already; the second one's come with the first 刷新.
  for (const RSSSampleFeed& feed : kRSSSampleFeeds) {
    const std::string link = std::string("RSSItemData/") + feed.file;
    if (!CRSSStore::AddSource(feed.title, link)) {
      if (error != nullptr) *error = "cannot make " + store;
      return false;
    }
    if (&feed == &kRSSSampleFeeds[0]) CRSSStore::SaveNewItems(link, CRSSStore::ReadFeedFile(link));
  }
  // One article read already, so that read and unread rows show.
  std::vector<RSSStoreArticle> articles;
  CRSSStore::LoadItems(std::string("RSSItemData/") + kRSSSampleFeeds[0].file, articles);
  if (!articles.empty()) {
    articles.back().readstatus = "1";
    CRSSStore::UpdateItem(articles.back().link, std::string("RSSItemData/") + kRSSSampleFeeds[0].file,
                          &articles.back(), kRSSUpdateRead);
  }
  CRSSStore::CloseThreadConnection();
  return true;
}

}  // namespace news
