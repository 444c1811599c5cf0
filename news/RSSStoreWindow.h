#pragma once
// The window "新闻订阅" of 功能 → "新闻订阅...": the news store's feed sources on the left and the
// stored articles of the chosen source in a report list bound to the store's article table (title,
// time, author, category, the source's title through the source table, read and mark; unread
// articles bold). A caption click sorts by its column, the header's menu sorts and the read and mark
// cells (and the source, by a drop list of titles) are edited in place and written to the store. The
// list's menu copies the selected rows and prints the list through the print preview. "刷新" fetches
// every source into the store on a worker thread and then shows the chosen source again, its status
// naming the feeds that were not read whole; closing the window cancels a refresh under way (its
// downloads aborted) and waits for no worker. A double click marks an article read and opens it in
// the article window. One window at a time; Escape closes it.

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "news/RSSStore.h"

class QLabel;
class QListWidget;
class QPushButton;
class QThread;

namespace listkits {
class CReportListCtrl;
class CReportListRecordset;
struct ReportCellNotify;
}  // namespace listkits

namespace controls {
class COrvPrintWnd;
}  // namespace controls

namespace news {

// Shows one article in the article window. Installed by the news panel's article window (RSSStoreLinks.cpp);
// without it, opening an article tells the user that "资讯内容浏览器" is not available.
using RSSArticleOpenHook = std::function<void(const RSSStoreArticle& article)>;
RSSArticleOpenHook InstallRSSArticleOpener(RSSArticleOpenHook hook);

inline constexpr const char* kRSSStoreWindowTitle = "新闻订阅";
// The name under which the article list keeps its column layout.
inline constexpr const char* kRSSStoreListName = "RSSStoreArticles";

class CRSSStoreWindow : public QWidget {
  Q_OBJECT
 public:
  CRSSStoreWindow();
  ~CRSSStoreWindow() override;

  // Opens the one window (making it when there is none) and brings it to the front.
  static CRSSStoreWindow* Open(QWidget* owner);
  static CRSSStoreWindow* Instance();

  void ReloadSources();
  void ShowSource(int index);
  void Refresh();
  bool IsRefreshing() const { return m_worker != nullptr; }
  void OpenArticle(int row);

  listkits::CReportListCtrl* List() const { return m_list; }
  // The shown articles in the list's order.
  std::vector<RSSStoreArticle> Articles() const;
  RSSStoreArticle ArticleAt(int position) const;

  // The list's menu: "复制" and "打印..." at a screen point.
  void ShowListMenu(QPoint screenPoint);
  bool CopySelected();
  void PrintPreview();
  controls::COrvPrintWnd* Preview() const;
  const std::vector<std::string>& SourceLinks() const { return m_links; }

 protected:
  // Escape closes the window.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BindArticles();
  void AnswerCell(listkits::ReportCellNotify* record, int* answer);
  int FieldOf(const char* name) const;
  void RefreshDone(const RSSRefreshResult& result);

  QListWidget* m_sources = nullptr;
  listkits::CReportListCtrl* m_list = nullptr;
  QPushButton* m_refresh = nullptr;
  QLabel* m_status = nullptr;
  QThread* m_worker = nullptr;
  // The cancel flag of the refresh under way.
  std::shared_ptr<std::atomic<bool>> m_cancel;
  std::vector<std::string> m_titles;
  std::vector<std::string> m_links;
  std::unique_ptr<listkits::CReportListRecordset> m_items;
  std::unique_ptr<listkits::CReportListRecordset> m_sourceTable;
  QPointer<controls::COrvPrintWnd> m_preview;
  int m_source = -1;
};

// Installs the 功能 menu's "新闻订阅..." command.
void InstallRSSStoreWindow();

}  // namespace news
