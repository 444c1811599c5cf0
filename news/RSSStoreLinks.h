#pragma once

namespace news {

// Links the news-feed store's window to the news-feed reader and the article window: 刷新 fetches
// network feeds through the reader, a double click on an article shows it in 资讯内容浏览器. Off
// removes both links again.
void InstallRSSStoreLinks(bool on);

}  // namespace news
