#pragma once
// The window "新闻订阅" of 功能 → "新闻订阅...": the news store's feed sources on the left and the
// stored articles of the chosen source in a report list (title, time, author, category, read; unread
// articles bold). "刷新" fetches every source into the store on a worker thread and then shows the
// chosen source again; a double click marks an article read and opens it in the article window.
// One window at a time; Escape closes it.

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <functional>
#include <string>
#include <vector>

#include "news/RSSStore.h"

class QLabel;
class QListWidget;
class QPushButton;
class QThread;

namespace listkits {
class CReportListCtrl;
struct ReportCellNotify;
}  // namespace listkits

namespace news {

// Shows one article in the article window. Installed by the news panel's article window; until it
// is, opening an article tells the user that "资讯内容浏览器" is not available yet.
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
  const std::vector<RSSStoreArticle>& Articles() const { return m_articles; }
  const std::vector<std::string>& SourceLinks() const { return m_links; }

 protected:
  // Escape closes the window.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillArticles();
  void AnswerCell(listkits::ReportCellNotify* record, int* answer) const;
  void RefreshDone(int added, const std::string& message);

  QListWidget* m_sources = nullptr;
  listkits::CReportListCtrl* m_list = nullptr;
  QPushButton* m_refresh = nullptr;
  QLabel* m_status = nullptr;
  QThread* m_worker = nullptr;
  std::vector<std::string> m_titles;
  std::vector<std::string> m_links;
  std::vector<RSSStoreArticle> m_articles;
  int m_source = -1;
};

// Installs the 功能 menu's "新闻订阅..." command.
void InstallRSSStoreWindow();

}  // namespace news
