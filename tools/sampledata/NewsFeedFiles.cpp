#include "tools/sampledata/NewsFeedFiles.h"

#include "foundation/IniFile.h"
#include "foundation/ProgramPaths.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"

namespace sampledata {
namespace {

constexpr std::string_view kNewsArticleTemplate = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>『strTitle』</title>
<style>
body { background: #101820; color: #e8e8e8; font-family: sans-serif; margin: 16px 24px; }
h1 { font-size: 20px; color: #ffd040; margin-bottom: 6px; }
.meta { color: #a0b0c0; font-size: 13px; border-bottom: 1px solid #405060; padding-bottom: 8px; }
.body { font-size: 15px; line-height: 1.7; margin-top: 12px; }
.link { color: #80c0ff; font-size: 12px; margin-top: 16px; }
</style></head>
<body>
<h1>『strTitle』</h1>
<div class="meta">发表时间：『strDate』　作者：『strAuthor』　分类：『strCategory』</div>
<div class="body">『strDescription』</div>
<div class="link">原文：『strLink』</div>
</body></html>
)";

constexpr std::string_view kGeneralNewsFeed = R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0">
<channel>
<title>财经要闻</title>
<link>http://127.0.0.1:17710/news/</link>
<description>财经要闻</description>
<language>zh-cn</language>
<item><title>央行开展逆回购操作，市场流动性保持合理充裕</title><link>http://127.0.0.1:17710/news/1.htm</link>
<author>财经编辑部</author><category>宏观</category><pubDate>Thu, 17 Dec 2026 09:15:00 +0800</pubDate>
<description>今日央行以利率招标方式开展逆回购操作，维护银行体系流动性合理充裕。</description></item>
<item><title>统计局：工业生产稳中有升</title><link>http://127.0.0.1:17710/news/2.htm</link>
<author>新闻中心</author><category>宏观</category><pubDate>Wed, 16 Dec 2026 10:00:00 +0800</pubDate>
<description>规模以上工业增加值同比增长，制造业投资保持较快增长。</description></item>
</channel>
</rss>
)";

constexpr std::string_view kMarketNewsFeed = R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0">
<channel>
<title>沪深股市</title>
<link>http://127.0.0.1:17710/news/stock/</link>
<description>沪深股市新闻</description>
<language>zh-cn</language>
<item><title>银行板块早盘走强，多只个股涨逾2%</title><link>http://127.0.0.1:17710/news/stock/1.htm</link>
<author>证券时报</author><category>行业</category><pubDate>Thu, 17 Dec 2026 10:32:00 +0800</pubDate>
<description>早盘银行板块整体走强，板块内多只个股涨幅超过2%，成交明显放大。</description></item>
<item><title>两市成交额连续三日超万亿元</title><link>http://127.0.0.1:17710/news/stock/2.htm</link>
<author>市场研究部</author><category>市场</category><pubDate>Thu, 17 Dec 2026 09:45:00 +0800</pubDate>
<description>沪深两市成交额连续第三个交易日突破万亿元，北向资金小幅净流入。</description></item>
<item><title>上市公司三季报披露完毕，整体盈利改善</title><link>http://127.0.0.1:17710/news/stock/3.htm</link>
<author>公司新闻</author><category>公司</category><pubDate>Wed, 16 Dec 2026 16:20:00 +0800</pubDate>
<description>沪深上市公司三季报全部披露，前三季度合计净利润同比增长。</description></item>
</channel>
</rss>
)";

bool WriteNewsFile(const std::string& path, std::string_view text, bool replace, std::string* error) {
  if (!replace && platform::IsRegularFile(path)) return true;
  if (platform::WriteFileAtomically(path, text)) return true;
  if (error != nullptr) *error = "cannot write " + path;
  return false;
}

}  // namespace

std::string_view NewsArticleTemplateText() { return kNewsArticleTemplate; }
std::string_view GeneralNewsFeedText() { return kGeneralNewsFeed; }
std::string_view MarketNewsFeedText() { return kMarketNewsFeed; }

bool WriteNewsFeedFiles(bool replace, std::string* error) {
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kRSSItemData);
  const std::string feeds = folder + kNewsFeedFolder + "news/rss/";
  if (!WriteNewsFile(folder + "ReadTitle.txt", kNewsArticleTemplate, replace, error) ||
      !WriteNewsFile(feeds + "news.xml", kGeneralNewsFeed, replace, error) ||
      !WriteNewsFile(feeds + "400.xml", kMarketNewsFeed, replace, error)) {
    return false;
  }
  const std::string hosts = folder + "NewsHosts.ini";
  if (!replace && platform::IsRegularFile(hosts)) return true;
  const std::string base = "http://127.0.0.1:" + std::to_string(kNewsHttpPort);
  for (const char* key : {"站点A", "站点B", "行情站点"}) {
    if (foundation::WriteIniString("新闻站点", key, base, hosts) != 1) {
      if (error != nullptr) *error = "cannot write " + hosts;
      return false;
    }
  }
  return true;
}

}  // namespace sampledata
