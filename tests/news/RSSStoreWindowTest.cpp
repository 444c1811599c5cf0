#include "news/RSSStoreWindow.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include "listkits/ReportListCtrl.h"
#include "news/RSSStoreSample.h"

namespace {

using news::CRSSStoreWindow;

TEST(RSSStoreWindowTest, ShowsTheFirstSourceAndRefreshFetchesTheSecondOnAWorker) {
  std::string error;
  ASSERT_TRUE(news::WriteRSSStoreSample(true, &error)) << error;
  auto* window = CRSSStoreWindow::Open(nullptr);
  ASSERT_EQ(CRSSStoreWindow::Open(nullptr), window);  // one window
  ASSERT_EQ(window->SourceLinks().size(), 2u);
  EXPECT_EQ(window->List()->GetItemCount(), 4);
  window->ShowSource(1);
  EXPECT_EQ(window->List()->GetItemCount(), 0);
  window->Refresh();
  EXPECT_TRUE(window->IsRefreshing());
  QElapsedTimer timer;
  timer.start();
  while (window->IsRefreshing() && timer.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_FALSE(window->IsRefreshing());
  EXPECT_EQ(window->List()->GetItemCount(), 3);
  // Opening an article marks it read in the store.
  window->OpenArticle(0);
  window->ShowSource(1);
  int read = 0;
  for (const news::RSSStoreArticle& article : window->Articles()) read += article.readstatus == "1" ? 1 : 0;
  EXPECT_EQ(read, 1);
  window->close();
  QApplication::processEvents();
  news::CRSSStore::CloseThreadConnection();
}

}  // namespace
