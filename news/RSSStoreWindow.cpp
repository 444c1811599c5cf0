#include "news/RSSStoreWindow.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>
#include <atomic>
#include <mutex>
#include <utility>

#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtPrintSupport/QPrinter>

#include "childframe/CZQChildFrame.h"
#include "commands/CommandTargets.h"
#include "controls/OrvMenu.h"
#include "controls/PrintPreview.h"
#include "controls/ReportListMenu.h"
#include "frame/MenuCommands.h"
#include "listkits/ReportListCtrl.h"
#include "listkits/ReportListRecordset.h"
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

// The article table's fields in the list: name, caption, width; the fields after the first seven
// are read but not shown.
struct RSSListField {
  const char* name;
  const char* caption;
  int width;
};
constexpr RSSListField kRSSListFields[] = {
    {"title", "文章标题", 300}, {"pubDate", "发表时间", 150}, {"author", "作者", 90},
    {"category", "分类", 90},   {"FeedLink", "来源", 90},     {"readstatus", "已读", 44},
    {"markstatus", "标记", 44}, {"link", "", 0},              {"description", "", 0},
    {"subject", "", 0},
};
constexpr int kRSSShownFields = 7;
// The list menu's commands.
constexpr int kRSSCommandCopy = controls::report_list_cmd::kCopy;
constexpr int kRSSCommandPrint = static_cast<int>(controls::kPrintCommand);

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
  m_list->AttachHeader();
  m_list->ModifyListStyle(0, listkits::report_style::kEditAllSelected);
  m_list->SetEmptyText("请求数据中，请稍候...");
  connect(m_list, &listkits::CReportListCtrl::OwnerNotify, this,
          [this](listkits::ReportCellNotify* record, int* answer) { AnswerCell(record, answer); });
  connect(m_list, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { OpenArticle(m_list->indexOfTopLevelItem(item)); });
  connect(m_list, &listkits::CReportListCtrl::OwnerDoubleClick, this, [this] { OpenArticle(m_list->GetSelectedRow()); });
  m_list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_list, &QWidget::customContextMenuRequested, this,
          [this](QPoint at) { ShowListMenu(m_list->viewport()->mapToGlobal(at)); });
  auto* copy = new QShortcut(QKeySequence::Copy, m_list, nullptr, nullptr, Qt::WidgetShortcut);
  connect(copy, &QShortcut::activated, this, [this] { CopySelected(); });
  auto* print = new QShortcut(QKeySequence::Print, this);
  connect(print, &QShortcut::activated, this, [this] { PrintPreview(); });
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
  // The list lets go of the tables before they go.
  m_list->SetRecordset(nullptr);
  m_list->DeleteAllRows();
  // A refresh under way is cancelled (its download aborted) and left to end by itself: the window
  // closes at once and waits for no worker.
  if (m_worker != nullptr) {
    m_cancel->store(true);
    m_worker->disconnect(this);
    m_worker = nullptr;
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
  BindArticles();
}

int CRSSStoreWindow::FieldOf(const char* name) const { return m_items ? m_items->FindField(name) : -1; }

void CRSSStoreWindow::BindArticles() {
  // The list lets go of the tables before they change.
  m_list->setUpdatesEnabled(false);
  m_list->SetRecordset(nullptr);
  m_list->DeleteAllRows();
  m_items = std::make_unique<listkits::CReportListRecordset>();
  m_sourceTable = std::make_unique<listkits::CReportListRecordset>();
  const QSqlDatabase db = CRSSStore::GetConnection();
  const bool chosen = m_source >= 0 && m_source < static_cast<int>(m_links.size());
  std::vector<std::string> fields;
  for (const RSSListField& field : kRSSListFields) fields.emplace_back(field.name);
  const bool open = chosen && db.isOpen() &&
                    m_items->Open(db, "FeedItem", fields, "FeedLink",
                                  QString::fromStdString(m_links[static_cast<std::size_t>(m_source)])) &&
                    m_sourceTable->Open(db, "FeedSource");
  if (!open) {
    m_items.reset();
    m_sourceTable.reset();
    m_list->setUpdatesEnabled(true);
    if (chosen) m_list->SetEmptyText(kRSSStoreOpenFailure);
    m_status->setText(QString());
    return;
  }
  m_items->SetSort("pubDate DESC");
  m_items->Requery();
  m_list->SetRecordset(m_items.get());
  m_list->BuildColumnsFromRecordset();
  // The shown columns, their captions and widths; the header menu sorts every shown column.
  controls::CListColumnSet& store = *m_list->GetColumnStore();
  std::vector<int> order{0};
  for (controls::ListColumnDef& def : store.Columns()) {
    if (def.id == 0) {
      def.width = 20;
      continue;
    }
    const RSSListField& field = kRSSListFields[def.id - 1];
    def.text = field.caption;
    def.width = field.width;
    def.flags |= listkits::report_column::kDescendingFirst;
    // The feed's own texts are not edited here: read and mark (and the source) are.
    const std::string name = field.name;
    if (name != "readstatus" && name != "markstatus") def.flags &= ~listkits::report_column::kTextEdit;
    if (def.id <= kRSSShownFields) order.push_back(def.id);
  }
  store.SetVisibleColumns(order);
  m_list->SetColumnLookupByName("FeedLink", m_sourceTable.get(), "FeedLink", "title");
  m_list->ApplyColumnStore();
  // Captions give the sort direction only through clicks, never a first descending one.
  m_list->GetHeaderCtrl()->ascendingMask = 0;
  m_list->title = std::string(kRSSStoreWindowTitle) + " - " + m_titles[static_cast<std::size_t>(m_source)];
  m_list->LoadRecordset();
  m_list->setUpdatesEnabled(true);
  if (m_items->GetRecordCount() == 0) m_list->SetEmptyText("该新闻源没有保存的文章，请按“刷新”取回");
  m_status->setText(QStringLiteral("共 %1 篇文章").arg(m_items->GetRecordCount()));
}

RSSStoreArticle CRSSStoreWindow::ArticleAt(int position) const {
  RSSStoreArticle article;
  if (!m_items) return article;
  const auto text = [this, position](const char* name) {
    std::string out;
    const int field = FieldOf(name);
    if (field >= 0) listkits::RecordsetValueText(m_items->ValueAt(position, field), listkits::recordset_type::kText, out);
    return out;
  };
  article.title = text("title");
  article.link = text("link");
  article.description = text("description");
  article.pubDate = text("pubDate");
  article.author = text("author");
  article.category = text("category");
  article.subject = text("subject");
  article.readstatus = text("readstatus");
  article.markstatus = text("markstatus");
  return article;
}

std::vector<RSSStoreArticle> CRSSStoreWindow::Articles() const {
  std::vector<RSSStoreArticle> articles;
  for (int row = 0; row < m_list->GetItemCount(); ++row) {
    articles.push_back(ArticleAt(static_cast<int>(m_list->GetItemData(row))));
  }
  return articles;
}

void CRSSStoreWindow::AnswerCell(listkits::ReportCellNotify* record, int* answer) {
  if (!m_items) return;
  *answer = m_list->HandleRecordsetNotify(record);
  if (record->code != 0) return;
  // Unread articles stand out in bold.
  const QVariant read = m_items->ValueAt(static_cast<int>(record->itemData), FieldOf("readstatus"));
  if (read.toLongLong() != 1) record->flags |= listkits::report_answer::kBold;
  *answer = 1;
}

void CRSSStoreWindow::OpenArticle(int row) {
  if (row < 0 || row >= m_list->GetItemCount() || !m_items) return;
  const int position = static_cast<int>(m_list->GetItemData(row));
  if (position < 0 || position >= m_items->GetRecordCount()) return;
  const int read = FieldOf("readstatus");
  if (m_items->ValueAt(position, read).toLongLong() != 1 && m_items->SetAbsolutePosition(position)) {
    m_items->SetFieldValue(read, 1);
    m_list->viewport()->update();
  }
  const RSSStoreArticle article = ArticleAt(position);
  const RSSArticleOpenHook opener = RSSArticleOpener();
  if (opener) {
    opener(article);
  } else {
    commands::SayNotAvailable("资讯内容浏览器");
  }
}

void CRSSStoreWindow::ShowListMenu(QPoint screenPoint) {
  controls::CReportListMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(controls::mf::kString, kRSSCommandCopy, "复制");
  menu.AppendMenu(controls::mf::kString, kRSSCommandPrint, "打印...");
  menu.LoadToolBarImages(controls::kReportListToolBar);
  menu.MakeOwnerDrawn(menu.Menu());
  const bool selected = m_list->GetSelectedRow() >= 0;
  controls::CReportListMenu::UpdateItems(menu.Menu(), [selected](int command) -> std::optional<controls::MenuCommandState> {
    controls::MenuCommandState state;
    state.enabled = command != kRSSCommandCopy || selected;
    return state;
  });
  const int chosen =
      menu.TrackPopupMenu(controls::tpm::kRightButton | controls::tpm::kReturnCmd, screenPoint.x(), screenPoint.y(), this);
  menu.DestroyMenu();
  if (chosen == kRSSCommandCopy) CopySelected();
  if (chosen == kRSSCommandPrint) PrintPreview();
}

controls::COrvPrintWnd* CRSSStoreWindow::Preview() const { return m_preview.data(); }

bool CRSSStoreWindow::CopySelected() { return m_list->CopyToClipboard(true); }

void CRSSStoreWindow::PrintPreview() {
  QPointer<listkits::CReportListCtrl> list = m_list;
  controls::OpenPrintPreview(m_preview, 0, this, [list](QPrinter& printer) {
    if (!list.isNull()) list->PrintAll(printer);
  }, false);
}

namespace {

// The refreshes still running, each with its cancel flag: a refresh whose window has closed ends by
// itself, and one still running when the program quits is cancelled and its end awaited then.
struct RSSRefreshWorkers {
  std::mutex lock;
  std::vector<std::pair<QPointer<QThread>, std::shared_ptr<std::atomic<bool>>>> running;
  bool hooked = false;
};

RSSRefreshWorkers& RefreshWorkers() {
  static RSSRefreshWorkers workers;
  return workers;
}

void AwaitRefreshWorkersAtQuit() {
  std::vector<QPointer<QThread>> threads;
  {
    RSSRefreshWorkers& workers = RefreshWorkers();
    std::lock_guard guard(workers.lock);
    for (auto& [thread, cancel] : workers.running) {
      cancel->store(true);
      threads.push_back(thread);
    }
    workers.running.clear();
  }
  // Cancelled downloads end within some 20 ms; the program is quitting, no window waits.
  for (const QPointer<QThread>& thread : threads) {
    if (!thread.isNull() && thread->wait(5000)) delete thread.data();
  }
}

void TrackRefreshWorker(QThread* thread, std::shared_ptr<std::atomic<bool>> cancel) {
  RSSRefreshWorkers& workers = RefreshWorkers();
  std::lock_guard guard(workers.lock);
  std::erase_if(workers.running, [](const auto& entry) { return entry.first.isNull(); });
  workers.running.emplace_back(thread, std::move(cancel));
  if (!workers.hooked && QCoreApplication::instance() != nullptr) {
    workers.hooked = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &AwaitRefreshWorkersAtQuit);
  }
}

}  // namespace

void CRSSStoreWindow::Refresh() {
  if (m_worker != nullptr) return;
  m_refresh->setEnabled(false);
  m_status->setText(QStringLiteral("正在刷新..."));
  m_list->SetRecordset(nullptr);
  m_list->DeleteAllRows();
  m_list->SetEmptyText("请求数据中，请稍候...");
  auto result = std::make_shared<RSSRefreshResult>();
  m_cancel = std::make_shared<std::atomic<bool>>(false);
  const std::shared_ptr<std::atomic<bool>> cancel = m_cancel;
  m_worker = QThread::create([result, cancel] {
    *result = CRSSStore::Refresh(cancel.get());
    CRSSStore::CloseThreadConnection();
  });
  // The thread object goes when its body has ended, whether or not the window is still there.
  connect(m_worker, &QThread::finished, m_worker, &QObject::deleteLater);
  connect(m_worker, &QThread::finished, this, [this, result] {
    m_worker = nullptr;
    RefreshDone(*result);
  });
  TrackRefreshWorker(m_worker, cancel);
  m_worker->start();
}

void CRSSStoreWindow::RefreshDone(const RSSRefreshResult& result) {
  m_refresh->setEnabled(true);
  ReloadSources();
  // The feeds that were not read whole are named where the user looks: beside the count.
  QString status = QStringLiteral("刷新完成，新增 %1 篇文章").arg(result.added);
  for (const std::string& note : result.feedNotes) status += QStringLiteral("；") + QString::fromStdString(note);
  if (!result.message.empty()) status = QStringLiteral("刷新失败：") + QString::fromStdString(result.message).section(u'\n', 0, 0);
  m_status->setText(status);
  m_status->setToolTip(status);
  if (!result.message.empty()) platform::MessageBox(this, result.message);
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
