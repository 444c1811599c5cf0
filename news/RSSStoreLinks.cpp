#include "news/RSSStoreLinks.h"

#include <string>
#include <vector>

#include "news/RSSDetailInfo.h"
#include "news/RSSFeedReader.h"
#include "news/RSSStore.h"
#include "news/RSSStoreWindow.h"

namespace news {
namespace {

std::vector<RSSStoreArticle> FetchFeedArticles(const std::string& feedLink) {
  // Feeds that are local files the store reads itself; web addresses the reader downloads.
  if (feedLink.rfind("http://", 0) != 0 && feedLink.rfind("https://", 0) != 0) return CRSSStore::ReadFeedFile(feedLink);
  CRSSFeedReader reader;
  std::vector<RSSStoreArticle> articles;
  if (reader.Update(feedLink, nullptr, nullptr) == 0) return articles;
  for (const auto& item : reader.Items()) {
    if (item != nullptr) articles.push_back(StoreArticleOf(*item));
  }
  return articles;
}

void ShowStoredArticle(const RSSStoreArticle& article) {
  CRSSItem item;
  item.title = article.title;
  item.link = article.link;
  item.description = article.description;
  item.pubDate = article.pubDate;
  item.author = article.author;
  item.category = article.category;
  item.subject = article.subject;
  item.readstatus = article.readstatus;
  item.markstatus = article.markstatus;
  item.spare = article.spare;
  ShowRSSDetail(item);
}

}  // namespace

void InstallRSSStoreLinks(bool on) {
  InstallRSSFeedFetcher(on ? RSSFeedFetchHook(&FetchFeedArticles) : RSSFeedFetchHook());
  InstallRSSArticleOpener(on ? RSSArticleOpenHook(&ShowStoredArticle) : RSSArticleOpenHook());
}

}  // namespace news
