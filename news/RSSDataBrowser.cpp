#include "news/RSSDataBrowser.h"

#include <QtCore/QEvent>
#include <QtWidgets/QHeaderView>
#include <cstdio>
#include <utility>

#include "controls/ListCtrlImpl.h"
#include "controls/dialogs/DialogTemplate.h"
#include "frame/RegisteredMessages.h"
#include "news/RSSDetailInfo.h"
#include "news/RSSNewsSearch.h"
#include "platform/QueuedCalls.h"
#include "settings/CColorItem.h"
#include "settings/CSysConfig.h"

namespace news {
namespace {

constexpr int kRssFetchDelayMs = 500;
constexpr int kRssFillDelayMs = 200;
constexpr int kRssRepaintDelayMs = 500;
constexpr int kRssRowImage = 1;
constexpr int kRssTitleWidth = 420;
constexpr int kRssTimeWidth = 180;
constexpr int kRssAuthorWidth = 120;
// The time and author columns keep 300 pixels, 20 more are left for the scroll bar.
constexpr int kRssOtherColumnsWidth = 320;
constexpr int kRssBackColour = 83;   // "资讯背景颜色"
constexpr int kRssTextColour = 84;   // "资讯前景颜色"
constexpr int kRssListFont = 2009;   // "资讯浏览"
// The function number of the user rights that takes the panel away.
constexpr int kRssNoPanelRight = 20;

void RegisterRssPanelTemplate() {
  if (controls::FindDialogTemplate(kRSSPanelTemplate) != nullptr) return;
  controls::DialogTemplate panel;
  panel.id = kRSSPanelTemplate;
  panel.size = {260, 98};
  panel.style = controls::dialog_style::kChild;
  panel.items = {{kRSSPanelList, controls::ItemKind::ListView, "", {7, 7, 246, 84},
                  controls::item_style::kOwnerDrawFixed}};
  controls::RegisterDialogTemplate(std::move(panel));
}

platform::CObject* CreateRssDataBrowserByName() { return new CRSSDataBrowser(); }

// An all-rights user, or right 20 in the user's own list (the main frame's own entry of the right,
// value 0, takes nothing away).
bool RssPanelForbidden() {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return false;
  const settings::CUserRights& rights = config->UserRights();
  const auto entry = rights.functions.find(kRssNoPanelRight);
  return (rights.values[3] & settings::CUserRights::kAllRights) != 0 ||
         (entry != rights.functions.end() && entry->second != 0);
}

}  // namespace

const platform::CRuntimeClass CRSSDataBrowser::kRuntimeClass{"CRSSDataBrowser", sizeof(CRSSDataBrowser), 0,
                                                             &controls::COrvBaseDialog::kRuntimeClass,
                                                             &CreateRssDataBrowserByName};

// The list's double click reaches the panel as the list's notification of one.
class CRSSDataBrowser::ListEvents : public controls::CListEventSink {
 public:
  explicit ListEvents(CRSSDataBrowser& panel) : m_panel(panel) {}
  bool OnListKeyDown(controls::CListCtrl*, int) override { return false; }
  void OnListDblClk(controls::CListCtrl*, int, int, int) override { m_panel.OpenSelectedArticle(); }
  void OnListMouseMove(controls::CListCtrl*, int, int) override {}
  void OnListColumnClick(int, int) override {}
  void OnListContextMenu(controls::CListCtrl*, QPoint) override {}
  void OnListChildNotify(int, int, int) override {}

 private:
  CRSSDataBrowser& m_panel;
};

IRSSNewsPanel* CreateRSSNewsPanel(QWidget* parent) {
  if (RssPanelForbidden()) return nullptr;
  auto* panel = new CRSSDataBrowser(parent);
  if (!panel->Create(kRSSPanelTemplate, parent)) {
    delete panel;
    return nullptr;
  }
  panel->hide();
  panel->setGeometry(0, 0, 0, 0);
  return panel;
}

int DestroyRSSNewsPanel(IRSSNewsPanel* panel) {
  if (panel == nullptr) return 0;
  auto* browser = dynamic_cast<CRSSDataBrowser*>(panel->GetWindow());
  if (browser == nullptr) return 0;
  browser->Stop();
  delete browser;
  return 1;
}

void InstallRSSNewsPanel() {

  charts::InstallNewsListWindowMaker(
      [](platform::Window* parent) -> charts::INewsListWindow* { return CreateRSSNewsPanel(parent); });
}

CRSSDataBrowser::CRSSDataBrowser(QWidget* parent)
    : COrvBaseDialog(kRSSPanelTemplate, parent), m_events(std::make_unique<ListEvents>(*this)) {
  RegisterRssPanelTemplate();
}

CRSSDataBrowser::~CRSSDataBrowser() {
  m_destroying = true;
  Stop();
  m_list.removeEventFilter(this);
  m_list.Kit().SetEventSink(nullptr);
}

void CRSSDataBrowser::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, kRSSPanelList, m_list);
}

bool CRSSDataBrowser::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  m_list.setHeaderHidden(true);
  m_list.AttachScrollCover();
  m_list.installEventFilter(this);
  m_list.Kit().SetEventSink(m_events.get());
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | controls::lvs_ex::kFullRowSelect);
  m_list.InsertColumn(0, "文章标题", kRssTitleWidth, controls::lvcfmt::kLeft);
  m_list.InsertColumn(1, "发表时间", kRssTimeWidth, controls::lvcfmt::kLeft);
  m_list.InsertColumn(2, "作者", kRssAuthorWidth, controls::lvcfmt::kLeft);
  if (settings::CSysConfig* config = settings::GetSysConfig()) {
    m_list.SetBackColour(config->Color(kRssBackColour).GetQColor());
    m_list.SetTextColour(config->Color(kRssTextColour).GetQColor());
    m_list.setFont(config->Font(kRssListFont).GetFont());
  }
  m_list.viewport()->update();
  // The panel is a pane of the page: the focus stays where it was.
  return false;
}

void CRSSDataBrowser::OnSize(int width, int height) {
  COrvBaseDialog::OnSize(width, height);
  if (m_list.parentWidget() != this) return;
  m_list.setGeometry(0, 0, width, height);
  m_list.SetColumnWidth(0, width - kRssOtherColumnsWidth);
}

bool CRSSDataBrowser::eventFilter(QObject* watched, QEvent* event) {
  // The flat cover follows the list's scroll bar.
  if (!m_destroying && watched == &m_list && m_list.Cover().HasWindow() &&
      (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
    m_list.Cover().Reposition();
  }
  return COrvBaseDialog::eventFilter(watched, event);
}

int CRSSDataBrowser::SetInstrument(const foundation::CStockRecord* instrument) {
  if (instrument == nullptr) return 0;
  m_instrument.CopyFrom(instrument);
  // The pane's records carry no request of their own: they ask for the news of their market.
  if (ReadRSSRequest(m_instrument).kind == 0) {
    RSSInstrumentRequest request = ReadRSSRequest(m_instrument);
    request.kind = 'T';
    WriteRSSRequest(m_instrument, request);
  }
  // The jobs of the instrument shown before deliver nothing any more.
  DetachJobs();
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_pending.clear();
  }
  if (m_fetchTimer != 0) KillTimer(m_fetchTimer);
  m_fetchTimer = FetchTimerId();
  SetTimer(m_fetchTimer, kRssFetchDelayMs);
  return 1;
}

void CRSSDataBrowser::SetRect(const QRect& rect) {
  if (rect == m_rect) return;
  m_rect = rect;
  setGeometry(rect);
  update();
  m_repaintPending = true;
  SetTimer(RepaintTimerId(), kRssRepaintDelayMs);
}

void CRSSDataBrowser::DeliverItems(RSSItemList& items) {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& item : items) m_pending.push_back(std::move(item));
    items.clear();
  }
  // Timers belong to the user-interface thread: the fill is started there.
  platform::InvokeQueued(this, [this] {
    if (m_fillTimer != 0) KillTimer(m_fillTimer);
    m_fillTimer = FillTimerId();
    SetTimer(m_fillTimer, kRssFillDelayMs);
  });
}

void CRSSDataBrowser::ClearAndShowText(const std::string& text) {
  m_list.DeleteAllItems();
  DeleteShownArticles();
  if (!text.empty()) m_list.InsertItem(m_list.GetItemCount(), text, kRssRowImage);
}

void CRSSDataBrowser::JobFinished(CRSSNewsSearch* job) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_jobs.erase(job);
}

void CRSSDataBrowser::SetItems(const std::vector<charts::NewsArticle>& items) {
  RSSItemList articles;
  for (const charts::NewsArticle& article : items) {
    auto item = std::make_unique<CRSSItem>();
    item->title = article.title;
    item->pubDate = article.time;
    item->link = article.link;
    articles.push_back(std::move(item));
  }
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_pending = std::move(articles);
  }
  FillList();
}

std::size_t CRSSDataBrowser::RunningJobs() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_jobs.size();
}

void CRSSDataBrowser::Stop() {
  if (m_fetchTimer != 0) KillTimer(m_fetchTimer);
  if (m_fillTimer != 0) KillTimer(m_fillTimer);
  m_fetchTimer = 0;
  m_fillTimer = 0;
  DetachJobs();
  DeleteShownArticles();
}

void CRSSDataBrowser::DetachJobs() {
  std::map<CRSSNewsSearch*, std::shared_ptr<CRSSNewsSearch>> jobs;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    jobs.swap(m_jobs);
  }
  // A job's lock comes before the panel's: detach only with the panel's lock released.
  for (auto& [key, job] : jobs) CRSSNewsSearch::DetachListener(job.get());
}

void CRSSDataBrowser::DeleteShownArticles() {
  while (!m_shown.empty()) m_shown.pop_back();  // last first
}

void CRSSDataBrowser::FillList() {
  ClearAndShowText({});
  RSSItemList pending;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    pending.swap(m_pending);
  }
  for (auto& article : pending) {
    const int row = m_list.InsertItem(m_list.GetItemCount(), article->title, kRssRowImage);
    if (row >= 0) {
      m_list.SetItemData(row, reinterpret_cast<std::intptr_t>(article.get()));
      m_list.SetItemText(row, 1, article->pubDate);
      m_list.SetItemText(row, 2, article->author);
    }
    m_shown.push_back(std::move(article));
  }
}

void CRSSDataBrowser::OpenSelectedArticle() {
  const int row = m_list.GetSelectionMark();
  if (row < 0) return;
  const auto* article = reinterpret_cast<const CRSSItem*>(m_list.GetItemData(row));
  if (article == nullptr) return;
  ShowRSSDetail(*article);
}

void CRSSDataBrowser::StartFetch() {
  RSSFetchRequest request;
  request.sequence = m_requestCount++;
  char word[16];
  std::snprintf(word, sizeof word, "%x", static_cast<unsigned>(m_instrument.Code().marketType));
  request.word = word;
  request.window = Handle();
  request.message = frame::CommDataMessage();
  request.listener = this;
  // The job cannot report its end before it is in the map: the map is held while it starts.
  std::lock_guard<std::mutex> hold(m_lock);
  if (std::shared_ptr<CRSSNewsSearch> job = CRSSNewsSearch::Start(request, m_instrument)) {
    m_jobs.emplace(job.get(), job);
  }
}

void CRSSDataBrowser::OnTimer(platform::TimerId id) {
  if (id == RepaintTimerId()) {
    KillTimer(id);
    m_repaintPending = false;
    update();
    m_list.viewport()->update();
  } else if (id == FillTimerId()) {
    m_fillTimer = 0;
    KillTimer(id);
    FillList();
  } else if (id == FetchTimerId()) {
    m_fetchTimer = 0;
    KillTimer(id);
    StartFetch();
  } else {
    COrvBaseDialog::OnTimer(id);
  }
}

}  // namespace news
