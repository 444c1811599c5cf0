#include "news/RSSDetailInfo.h"

#include <QtCore/QFile>
#include <QtCore/QUrl>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <mutex>
#include <utility>

#include "controls/dialogs/DialogTemplate.h"
#include "foundation/ProgramPaths.h"
#include "frame/CMainFrame.h"
#include "html/CZQHtmlManView.h"
#include "news/FeedHtml.h"
#include "platform/AtomicFile.h"

namespace news {
namespace {

CRSSDetailInfo* g_rssDetailWindow = nullptr;

// The page template, kept once it was read with some text; guarded for the odd call off the
// user-interface thread.
std::string& RssDetailTemplate() {
  static std::string text;
  return text;
}
std::mutex& RssDetailTemplateLock() {
  static std::mutex lock;
  return lock;
}

void RegisterRssDetailTemplate() {
  if (controls::FindDialogTemplate(kRSSDetailTemplate) != nullptr) return;
  controls::DialogTemplate detail;
  detail.id = kRSSDetailTemplate;
  detail.caption = "资讯内容浏览器";
  detail.size = {402, 198};
  detail.fontName = "MS Shell Dlg";
  detail.pointSize = 8;
  detail.style = controls::dialog_style::kSysMenu | controls::dialog_style::kMinimizeBox |
                 controls::dialog_style::kMaximizeBox;
  controls::RegisterDialogTemplate(std::move(detail));
}

platform::CObject* CreateRssDetailByName() { return new CRSSDetailInfo(); }

// The text as HTML character data.
std::string RssHtmlEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

void RssReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

std::string RssTrimmed(const std::string& text, bool end) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  std::size_t last = end ? text.find_last_not_of(' ') : text.size() - 1;
  return text.substr(first, last - first + 1);
}

}  // namespace

const platform::CRuntimeClass CRSSDetailInfo::kRuntimeClass{"CRSSDetailInfo", sizeof(CRSSDetailInfo), 0,
                                                            &controls::COrvBaseDialog::kRuntimeClass,
                                                            &CreateRssDetailByName};

// Sees the keys of every widget of the window before they do (the embedded page's views would take
// Esc for the page frames of the main window).
class CRSSDetailInfo::EscapeWatcher : public QObject {
 public:
  explicit EscapeWatcher(CRSSDetailInfo& window) : m_window(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == &m_window && m_window.isVisible()) {
      m_window.OnCancel();
      return true;
    }
    return false;
  }

 private:
  CRSSDetailInfo& m_window;
};

CRSSDetailInfo* RSSDetailWindow() { return g_rssDetailWindow; }

CRSSDetailInfo* ShowRSSDetail(const CRSSItem& article) {
  if (g_rssDetailWindow == nullptr) {
    auto* window = new CRSSDetailInfo(::CMainFrame::Instance());
    window->SetOwnerSlot(controls::COrvBaseDialog::OwnerSlot(&g_rssDetailWindow));
    g_rssDetailWindow = window;
    if (!window->Create(kRSSDetailTemplate, ::CMainFrame::Instance())) {
      g_rssDetailWindow = nullptr;
      delete window;
      return nullptr;
    }
    if (QWidget* main = ::CMainFrame::Instance()) {
      const QRect area = main->geometry();
      window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    window->show();
  }
  CRSSDetailInfo* window = g_rssDetailWindow;
  if (window->isMinimized()) window->showNormal();
  if (!window->isVisible()) window->show();
  window->raise();
  window->ShowItem(article);
  return window;
}

CRSSDetailInfo::CRSSDetailInfo(QWidget* parent) : COrvBaseDialog(kRSSDetailTemplate, parent) {
  RegisterRssDetailTemplate();
}

CRSSDetailInfo::~CRSSDetailInfo() {
  delete m_escape;
  if (g_rssDetailWindow == this) g_rssDetailWindow = nullptr;
}

bool CRSSDetailInfo::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  m_page = new html::CZQHtmlManView(this);
  m_page->setObjectName(QString::number(kRSSDetailPageId));
  m_page->setGeometry(0, 0, 0, 0);
  m_page->show();
  m_page->OnInitialUpdate();
  m_page->SetShowAddressBar(0);
  m_page->OpenUrl("about:blank");
  m_page->setGeometry(rect());
  m_escape = new EscapeWatcher(*this);
  qApp->installEventFilter(m_escape);
  return true;
}


void CRSSDetailInfo::OnSize(int width, int height) {
  COrvBaseDialog::OnSize(width, height);
  if (m_page != nullptr) m_page->setGeometry(0, 0, width, height);
}

void CRSSDetailInfo::OnCancel() { hide(); }

void CRSSDetailInfo::ShowItem(const CRSSItem& article) {
  if (m_page == nullptr) return;
  const std::string path = WritePage(BuildPage(article));
  m_shownAddress = path.empty() ? std::string() : QUrl::fromLocalFile(QString::fromStdString(path)).toString().toStdString();
  m_page->NavigateCurrent(m_shownAddress);
}

void CRSSDetailInfo::ForgetTemplate() {
  std::lock_guard<std::mutex> hold(RssDetailTemplateLock());
  RssDetailTemplate().clear();
}

std::string CRSSDetailInfo::BuildPage(const CRSSItem& article) {
  std::string page;
  {
    std::lock_guard<std::mutex> hold(RssDetailTemplateLock());
    std::string& kept = RssDetailTemplate();
    if (kept.empty()) {
      QFile file(QString::fromStdString(foundation::GetPathByKind(foundation::path_kind::kRSSItemData) +
                                        kRSSTemplateFileName));
      if (!file.open(QIODevice::ReadOnly)) return {};
      const QByteArray bytes = file.readAll();
      if (!bytes.isEmpty()) kept.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    page = kept;
  }
  RssReplaceAll(page, "『strTitle』", RssHtmlEscaped(article.title));
  RssReplaceAll(page, "『strLink』", RssHtmlEscaped(article.link));
  RssReplaceAll(page, "『strDate』", RssHtmlEscaped(FormatDisplayDate(article.pubDate)));
  RssReplaceAll(page, "『strAuthor』", RssHtmlEscaped(article.author));
  RssReplaceAll(page, "『strCategory』", RssHtmlEscaped(article.category));
  // A feed's description is HTML: it shows as HTML, made safe first.
  RssReplaceAll(page, "『strDescription』", SanitizedFeedHtml(article.description));
  return page;
}

std::string CRSSDetailInfo::WritePage(const std::string& page) {
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kRSSItemData) + kRSSPageFileName;
  return platform::WriteFileAtomically(path, page) ? path : std::string();
}

std::string CRSSDetailInfo::FormatDisplayDate(const std::string& pubDate) {
  std::string text = pubDate;
  // Only single-byte letters change case: the bytes of a double-byte character stay as they are.
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (const char* word : {"GMT", "PST", "EST", "MON,", "TUE,", "WED,", "THU,", "FRI,", "SAT,", "SUN,"}) {
    RssReplaceAll(text, word, "");
  }
  text = RssTrimmed(text, true);
  const std::size_t dash = text.find('-');
  if (dash != std::string::npos && text.size() - dash - 1 == 4) {
    text = RssTrimmed(text.substr(0, dash == 0 ? 0 : dash - 1), false);
  }
  return text;
}

}  // namespace news
