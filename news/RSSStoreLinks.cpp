#include "news/RSSStoreLinks.h"

#include <string>
#include <vector>

#include "news/RSSDetailInfo.h"
#include "news/RSSFeedReader.h"
#include "news/RSSStore.h"
#include "news/RSSStoreWindow.h"

namespace news {
namespace {

RSSFeedFetch FetchFeedArticles(const std::string& feedLink, const std::atomic<bool>* cancel) {
  // Feeds that are local files the store reads itself; web addresses the reader downloads.
  if (feedLink.rfind("http://", 0) != 0 && feedLink.rfind("https://", 0) != 0) return CRSSStore::FetchFeedFile(feedLink);
  CRSSFeedReader reader;
  reader.SetCancelFlag(cancel);
  RSSFeedFetch fetched;
  reader.Update(feedLink, nullptr, nullptr);
  fetched.problem = DescribeFeedRead(reader.LastRead());
  for (const auto& item : reader.Items()) {
    if (item != nullptr) fetched.articles.push_back(StoreArticleOf(*item));
  }
  return fetched;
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
