#include "news/RSSStoreWindow.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QPdfWriter>
#include <QtSql/QSqlQuery>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtWidgets/QApplication>

#include "controls/DropDownPopup.h"
#include "controls/PrintPreview.h"
#include "listkits/ReportListCtrl.h"
#include "news/RSSStoreLinks.h"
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

// Closing the window during a refresh once waited on the interface thread for the worker, which
// waited for a feed that never answered: the window goes at once, its refresh cancelled and the
// feed's connection let go, and the worker ends by itself.
TEST(RSSStoreWindowTest, ClosingDuringARefreshWaitsForNothingAndAbortsTheRequest) {
  std::string error;
  ASSERT_TRUE(news::WriteRSSStoreSample(true, &error)) << error;
  news::InstallRSSStoreLinks(true);
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  ASSERT_TRUE(news::CRSSStore::AddSource("无响应", "http://127.0.0.1:" + std::to_string(silent.serverPort()) + "/feed.xml"));
  QPointer<CRSSStoreWindow> window = CRSSStoreWindow::Open(nullptr);
  window->Refresh();
  QPointer<QTcpSocket> asked;
  QElapsedTimer timer;
  timer.start();
  while (asked.isNull() && timer.elapsed() < 10000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (silent.hasPendingConnections()) asked = silent.nextPendingConnection();
  }
  ASSERT_FALSE(asked.isNull()) << "the refresh asked the feed";
  ASSERT_TRUE(window->IsRefreshing());
  delete window.data();
  EXPECT_TRUE(window.isNull());
  // The request is aborted: the feed's server sees its connection closed.
  timer.restart();
  while (asked->state() == QAbstractSocket::ConnectedState && timer.elapsed() < 10000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  EXPECT_NE(asked->state(), QAbstractSocket::ConnectedState);
  news::InstallRSSStoreLinks(false);
  news::CRSSStore::CloseThreadConnection();
}

}  // namespace

namespace {

// The texts of one shown column, by its caption.
std::vector<std::string> RSSWindowColumn(listkits::CReportListCtrl& list, const QString& caption) {
  std::vector<std::string> texts;
  for (int display = 0; display < list.GetColumnCount(); ++display) {
    if (list.headerItem()->text(list.LogicalColumn(display)) != caption) continue;
    std::string text;
    for (int row = 0; row < list.GetItemCount(); ++row) {
      list.GetCellText(row, display, text);
      texts.push_back(text);
    }
  }
  return texts;
}

int RSSWindowDisplayOf(listkits::CReportListCtrl& list, const QString& caption) {
  for (int display = 0; display < list.GetColumnCount(); ++display) {
    if (list.headerItem()->text(list.LogicalColumn(display)) == caption) return display;
  }
  return -1;
}

TEST(RSSStoreWindowTest, TheArticleListIsTheStoresTableSortedEditedCopiedAndPrinted) {
  std::string error;
  ASSERT_TRUE(news::WriteRSSStoreSample(true, &error)) << error;
  auto* window = CRSSStoreWindow::Open(nullptr);
  listkits::CReportListCtrl& list = *window->List();
  ASSERT_EQ(list.GetItemCount(), 4);
  std::string captions;
  for (int display = 0; display < list.GetColumnCount(); ++display) {
    captions += list.headerItem()->text(list.LogicalColumn(display)).toStdString() + "|";
  }
  EXPECT_EQ(captions, "|文章标题|发表时间|作者|分类|来源|已读|标记|");
  // The source shows as its title, newest articles first.
  EXPECT_EQ(RSSWindowColumn(list, QStringLiteral("来源")), (std::vector<std::string>(4, "市场快讯")));
  EXPECT_EQ(RSSWindowColumn(list, QStringLiteral("发表时间")).front(), "2025/12/15 11:35:00");

  // A caption click sorts by time, oldest first; the next one newest first.
  const int time = RSSWindowDisplayOf(list, QStringLiteral("发表时间"));
  list.OnColumnClick(time);
  EXPECT_EQ(RSSWindowColumn(list, QStringLiteral("文章标题")).front(), "It's a sample headline with an apostrophe");
  list.OnColumnClick(time);
  EXPECT_EQ(RSSWindowColumn(list, QStringLiteral("发表时间")).front(), "2025/12/15 11:35:00");

  // Read and mark are edited in place and written to the store; other cells are not editable.
  const int read = RSSWindowDisplayOf(list, QStringLiteral("已读"));
  const int mark = RSSWindowDisplayOf(list, QStringLiteral("标记"));
  EXPECT_TRUE(list.IsCellEditable(read));
  EXPECT_TRUE(list.IsCellEditable(mark));
  EXPECT_FALSE(list.IsCellEditable(RSSWindowDisplayOf(list, QStringLiteral("文章标题"))));
  list.SetItemState(0, controls::lvis::kSelected | controls::lvis::kFocused, controls::lvis::kSelected | controls::lvis::kFocused);
  list.OnEndLabelEdit(controls::ListEndLabelEdit::Of(0, mark, false, "1"));
  list.OnEndLabelEdit(controls::ListEndLabelEdit::Of(0, read, false, "not a number"));
  const auto count = [](const char* sql) {
    QSqlQuery query(news::CRSSStore::GetConnection());
    query.exec(QString::fromLatin1(sql));
    return query.next() ? query.value(0).toInt() : -1;
  };
  EXPECT_EQ(count("select count(*) from FeedItem where markstatus = 1"), 1);
  EXPECT_EQ(count("select count(*) from FeedItem where readstatus = 1"), 1);
  EXPECT_EQ(count("select count(*) from FeedItem where markstatus = 1 and pubDate = '2025/12/15 11:35:00'"), 1);
  EXPECT_EQ(RSSWindowColumn(list, QStringLiteral("标记")).front(), "1");
  // The source is chosen from the sources' titles.
  auto* popup = list.EditCellWithList(0, RSSWindowDisplayOf(list, QStringLiteral("来源")), false, false);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(*static_cast<controls::CDropDownPopup*>(popup)->Choices(), (std::vector<std::string>{"市场快讯", "行业资讯"}));
  static_cast<controls::CDropDownPopup*>(popup)->Destroy();

  // Copy: the selected rows as tab-separated lines.
  list.SetItemState(1, controls::lvis::kSelected, controls::lvis::kSelected);
  ASSERT_TRUE(window->CopySelected());
  const QString copied = QApplication::clipboard()->text();
  EXPECT_EQ(copied.count(u'\n'), 1);
  EXPECT_EQ(copied.count(u'\t'), 14);
  EXPECT_TRUE(copied.startsWith(u'\t'));  // the marker column's empty cell

  // Printing: a PDF of one page, and the preview window.
  QTemporaryDir folder;
  QPdfWriter pdf(folder.filePath(QStringLiteral("articles.pdf")));
  EXPECT_EQ(list.PrintAll(pdf), 1);
  window->PrintPreview();
  ASSERT_NE(window->Preview(), nullptr);
  EXPECT_EQ(window->Preview()->windowTitle(), QStringLiteral("打印预览"));
  window->Preview()->close();
  window->close();
  QApplication::processEvents();
  news::CRSSStore::CloseThreadConnection();
}

}  // namespace
