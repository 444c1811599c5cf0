#include "news/RSSStoreWindow.h"

#include <QtCore/QThread>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>
#include <mutex>

#include "childframe/CZQChildFrame.h"
#include "commands/CommandTargets.h"
#include "frame/MenuCommands.h"
#include "listkits/ReportListCtrl.h"
#include "platform/MessageBox.h"

namespace news {
namespace {

QPointer<CRSSStoreWindow>& RSSStoreWindowSlot() {
  static QPointer<CRSSStoreWindow> window;
  return window;
}

RSSArticleOpenHook& RSSArticleOpener() {
  static RSSArticleOpenHook hook;
  return hook;
}

// Logical columns of the article list: 0 is the marker column.
constexpr int kRSSColumnTitle = 1;
constexpr int kRSSColumnTime = 2;
constexpr int kRSSColumnAuthor = 3;
constexpr int kRSSColumnCategory = 4;
constexpr int kRSSColumnRead = 5;

}  // namespace

RSSArticleOpenHook InstallRSSArticleOpener(RSSArticleOpenHook hook) {
  return std::exchange(RSSArticleOpener(), std::move(hook));
}

CRSSStoreWindow::CRSSStoreWindow() : QWidget(nullptr, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf8(kRSSStoreWindowTitle));
  setObjectName(QStringLiteral("rssStoreWindow"));
  resize(780, 440);

  m_sources = new QListWidget;
  m_sources->setObjectName(QStringLiteral("rssSources"));
  m_list = new listkits::CReportListCtrl;
  m_list->setObjectName(QStringLiteral("rssArticles"));
  m_list->showSelectionAlways = true;
  std::vector<std::unique_ptr<listkits::ReportColumnDef>> columns;
  const auto add = [&columns](const char* name, int width, std::uint32_t flags) {
    auto def = std::make_unique<listkits::ReportColumnDef>();
    def->name = name;
    def->width = width;
    def->flags = flags;
    columns.push_back(std::move(def));
  };
  add("文章标题", 300, 0);
  add("发表时间", 150, 0);
  add("作者", 90, 0);
  add("分类", 90, 0);
  add("已读", 44, listkits::report_column::kNoArrow);
  m_list->LoadColumns(columns, kRSSStoreListName, true, 0, true);
  m_list->SetEmptyText("请求数据中，请稍候...");
  connect(m_list, &listkits::CReportListCtrl::OwnerNotify, this,
          [this](listkits::ReportCellNotify* record, int* answer) { AnswerCell(record, answer); });
  connect(m_list, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { OpenArticle(m_list->indexOfTopLevelItem(item)); });
  connect(m_sources, &QListWidget::currentRowChanged, this, [this](int row) { ShowSource(row); });

  m_refresh = new QPushButton(QStringLiteral("刷新"));
  m_refresh->setObjectName(QStringLiteral("rssRefresh"));
  connect(m_refresh, &QPushButton::clicked, this, [this] { Refresh(); });
  m_status = new QLabel;
  m_status->setObjectName(QStringLiteral("rssStatus"));

  auto* splitter = new QSplitter;
  splitter->addWidget(m_sources);
  splitter->addWidget(m_list);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({150, 620});
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_status, 1);
  buttons->addWidget(m_refresh);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter, 1);
  layout->addLayout(buttons);
  ReloadSources();
}

CRSSStoreWindow::~CRSSStoreWindow() {
  if (m_worker != nullptr) {
    m_worker->disconnect(this);
    m_worker->wait();
    delete m_worker;
  }
}

CRSSStoreWindow* CRSSStoreWindow::Instance() { return RSSStoreWindowSlot().data(); }

CRSSStoreWindow* CRSSStoreWindow::Open(QWidget*) {
  QPointer<CRSSStoreWindow>& slot = RSSStoreWindowSlot();
  if (slot.isNull()) slot = new CRSSStoreWindow;
  slot->show();
  if (slot->isMinimized()) slot->showNormal();
  slot->raise();
  slot->activateWindow();
  return slot.data();
}

void CRSSStoreWindow::ReloadSources() {
  m_titles.clear();
  m_links.clear();
  std::string message;
  CRSSStore::ListSources(m_titles, m_links, &message);
  const QSignalBlocker quiet(m_sources);
  m_sources->clear();
  for (const std::string& title : m_titles) m_sources->addItem(QString::fromStdString(title));
  if (!message.empty()) {
    m_list->SetEmptyText(message);
    platform::MessageBox(this, message);
    return;
  }
  const int keep = m_source >= 0 && m_source < static_cast<int>(m_links.size()) ? m_source : 0;
  if (m_links.empty()) {
    m_list->SetEmptyText("没有订阅的新闻源");
    return;
  }
  m_sources->setCurrentRow(keep);
  ShowSource(keep);
}

void CRSSStoreWindow::ShowSource(int index) {
  m_source = index;
  m_articles.clear();
  if (index >= 0 && index < static_cast<int>(m_links.size())) {
    std::string message;
    CRSSStore::LoadItems(m_links[static_cast<std::size_t>(index)], m_articles, &message);
    if (!message.empty()) platform::MessageBox(this, message);
  }
  FillArticles();
}

void CRSSStoreWindow::FillArticles() {
  m_list->setUpdatesEnabled(false);
  m_list->DeleteAllRows();
  if (m_articles.empty()) m_list->SetEmptyText("该新闻源没有保存的文章，请按“刷新”取回");
  for (std::size_t i = 0; i < m_articles.size(); ++i) {
    const RSSStoreArticle& article = m_articles[i];
    const int row = m_list->InsertItem(static_cast<int>(i), std::string());
    m_list->SetItemData(row, static_cast<std::intptr_t>(i));
    m_list->SetItemText(row, kRSSColumnTitle, article.title);
    m_list->SetItemText(row, kRSSColumnTime, article.pubDate);
    m_list->SetItemText(row, kRSSColumnAuthor, article.author);
    m_list->SetItemText(row, kRSSColumnCategory, article.category);
    m_list->SetItemText(row, kRSSColumnRead, article.readstatus == "1" ? "是" : "否");
  }
  m_list->setUpdatesEnabled(true);
  m_status->setText(QStringLiteral("共 %1 篇文章").arg(m_articles.size()));
}

void CRSSStoreWindow::AnswerCell(listkits::ReportCellNotify* record, int* answer) const {
  if (record->code != 0 || record->itemData < 0 || record->itemData >= static_cast<std::intptr_t>(m_articles.size())) {
    return;
  }
  // Unread articles stand out in bold.
  if (m_articles[static_cast<std::size_t>(record->itemData)].readstatus != "1") {
    record->flags |= listkits::report_answer::kBold;
    *answer = 1;
  }
}

void CRSSStoreWindow::OpenArticle(int row) {
  if (row < 0 || row >= m_list->GetItemCount() || m_source < 0 || m_source >= static_cast<int>(m_links.size())) return;
  const auto index = static_cast<std::size_t>(m_list->GetItemData(row));
  if (index >= m_articles.size()) return;
  RSSStoreArticle& article = m_articles[index];
  if (article.readstatus != "1") {
    article.readstatus = "1";
    CRSSStore::UpdateItem(article.link, m_links[static_cast<std::size_t>(m_source)], &article, kRSSUpdateRead);
    m_list->SetItemText(row, kRSSColumnRead, "是");
    m_list->viewport()->update();
  }
  const RSSArticleOpenHook opener = RSSArticleOpener();
  if (opener) {
    opener(article);
  } else {
    commands::SayNotAvailable("资讯内容浏览器");
  }
}

void CRSSStoreWindow::Refresh() {
  if (m_worker != nullptr) return;
  m_refresh->setEnabled(false);
  m_status->setText(QStringLiteral("正在刷新..."));
  m_list->DeleteAllRows();
  m_list->SetEmptyText("请求数据中，请稍候...");
  auto result = std::make_shared<std::pair<int, std::string>>(0, std::string());
  m_worker = QThread::create([result] {
    result->first = CRSSStore::RefreshAll(&result->second);
    CRSSStore::CloseThreadConnection();
  });
  connect(m_worker, &QThread::finished, this, [this, result] {
    m_worker->deleteLater();
    m_worker = nullptr;
    RefreshDone(result->first, result->second);
  });
  m_worker->start();
}

void CRSSStoreWindow::RefreshDone(int added, const std::string& message) {
  m_refresh->setEnabled(true);
  ReloadSources();
  m_status->setText(QStringLiteral("刷新完成，新增 %1 篇文章").arg(added));
  if (!message.empty()) platform::MessageBox(this, message);
}

void CRSSStoreWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void InstallRSSStoreWindow() {
  commands::InstallCommandTarget(kCommandNewsSubscriptions, [](childframe::CZQChildFrame& frame, std::uint32_t) {
    CRSSStoreWindow::Open(&frame);
    return true;
  });
}

}  // namespace news
