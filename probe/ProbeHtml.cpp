// The probe's look at the terminal's own HTML pages: the HTML view of the active page and the
// status bar's hypertext area, read from the documents as the views keep them.

#include <QtCore/QRectF>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QWidget>

#include <optional>
#include <string>

#include "childframe/CZQChildFrame.h"
#include "html/CHtmlInfoDlg.h"
#include "html/CHtmlStatusArea.h"
#include "html/CHtmlToolBar.h"
#include "html/CZQHtmlManView.h"
#include "html/CZQHtmlView.h"
#include "html/CZQIEView.h"
#include "html/LeftHypertextTab.h"
#include "grids/reports/CTableBaseWnd.h"
#include "info/browse/CDlgZQInfoDataBrowse.h"
#include "pages/ObjectRequestWindows.h"
#include "platform/Window.h"
#include "probe/ProbeReports.h"

namespace probe {
namespace {

// The text of an HTML fragment: tags dropped, white space runs as one blank.
std::string HtmlFragmentText(const std::string& fragment) {
  std::string text;
  bool inTag = false;
  bool blank = false;
  for (const char c : fragment) {
    if (c == '<') inTag = true;
    if (!inTag) {
      const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
      if (space) {
        blank = !text.empty();
      } else {
        if (blank) text += ' ';
        blank = false;
        text += c;
      }
    }
    if (c == '>') inTag = false;
  }
  return text;
}

std::string FileName(const std::string& url) {
  const QUrl address(QString::fromStdString(url));
  const QString path = address.isLocalFile() ? address.toLocalFile() : address.toString();
  return path.mid(path.lastIndexOf(u'/') + 1).toStdString();
}

// What the page said last about a link: the link's rectangle in the page's viewport and the
// viewport's width, for the page at an address.
struct LinkAnswer {
  std::string url;
  std::string text;
  std::optional<QRectF> rect;
  double viewportWidth = 0;
  // The page's widget's width when the page answered: a page laid out again since (the window
  // maximised or restored) is asked again before its answer counts.
  int widgetWidth = -1;
};

LinkAnswer& LastLinkAnswer() {
  static LinkAnswer answer;
  return answer;
}

html::CZQHtmlManView* ActiveBrowserPage() {
  const childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  platform::Window* active = frame != nullptr ? platform::Window::FromHandle(frame->ActiveView()) : nullptr;
  return dynamic_cast<html::CZQHtmlManView*>(active);
}

html::HtmlHost* ActiveHtmlHost() {
  const childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  const platform::Window* active = frame != nullptr ? platform::Window::FromHandle(frame->ActiveView()) : nullptr;
  if (const auto* view = dynamic_cast<const html::CZQHtmlView*>(active)) return view->Host();
  // The browser page: the view of its current tab.
  const html::CZQHtmlManView* page = ActiveBrowserPage();
  const html::CZQIEView* tab = page != nullptr ? page->GetActiveIEView() : nullptr;
  return tab != nullptr ? tab->Host() : nullptr;
}

}  // namespace

namespace {

std::optional<QPoint> LinkPointIn(html::HtmlHost* host, const std::string& text) {
  if (host == nullptr || host->Widget() == nullptr || text.empty()) return std::nullopt;
  const std::string url = host->Url();
  std::optional<QPoint> point;
  const LinkAnswer& last = LastLinkAnswer();
  QWidget* widget = host->Widget();
  if (last.url == url && last.text == text && last.rect && last.viewportWidth > 0 && widget->isVisible() &&
      last.widgetWidth == widget->width()) {
    // The page's pixels to the widget's: the page may be zoomed.
    const double scale = widget->width() / last.viewportWidth;
    const QPoint centre((last.rect->center() * scale).toPoint());
    if (widget->rect().contains(centre)) point = widget->mapToGlobal(centre);
  }
  // The link whose text (blanks at its ends left out) is the given one; only read from the page. A
  // link broken over two lines is clicked in its first line: the middle of its whole box may lie
  // beside it.
  const std::string script =
      "(function(t){var a=document.querySelectorAll('a');for(var i=0;i<a.length;i++){"
      "if(a[i].textContent.trim()===t){var b=a[i].getClientRects();var r=b.length>0?b[0]:a[i].getBoundingClientRect();"
      "return [r.left,r.top,r.width,r.height,window.innerWidth];}}return null;})(" +
      html::ScriptString(text) + ")";
  host->RunScript(script, [url, text, width = widget->width()](const QVariant& value) {
    LinkAnswer answer;
    answer.url = url;
    answer.text = text;
    answer.widgetWidth = width;
    const QVariantList numbers = value.toList();
    if (numbers.size() == 5) {
      answer.rect = QRectF(numbers[0].toDouble(), numbers[1].toDouble(), numbers[2].toDouble(), numbers[3].toDouble());
      answer.viewportWidth = numbers[4].toDouble();
    }
    LastLinkAnswer() = std::move(answer);
  });
  return point;
}

html::HtmlHost* ToolBarHost() {
  const html::CHtmlToolBar* bar = html::CHtmlToolBar::ToolBar();
  const html::CHtmlInfoDlg* dialog = bar != nullptr ? bar->Dialog() : nullptr;
  return dialog != nullptr && dialog->View() != nullptr ? dialog->View()->Host() : nullptr;
}

html::HtmlHost* TopTitleHost() {
  const html::CHtmlToolBar* bar = html::CHtmlToolBar::TopTitle();
  const html::CHtmlInfoDlg* dialog = bar != nullptr ? bar->Dialog() : nullptr;
  return dialog != nullptr && dialog->View() != nullptr ? dialog->View()->Host() : nullptr;
}

html::HtmlHost* LeftTabHost() {
  const html::CLeftHypertextTab* tab = html::CLeftHypertextTab::Instance();
  const html::CHtmlInfoDlg* dialog = tab != nullptr ? tab->Dialog() : nullptr;
  return dialog != nullptr && dialog->View() != nullptr ? dialog->View()->Host() : nullptr;
}

std::string RectText(const QRect& rect) {
  return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + "," + std::to_string(rect.width()) + "x" +
         std::to_string(rect.height());
}

}  // namespace

std::optional<QPoint> HtmlLinkPoint(const std::string& text) { return LinkPointIn(ActiveHtmlHost(), text); }

std::optional<QPoint> HtmlBarLinkPoint(const std::string& text) { return LinkPointIn(ToolBarHost(), text); }

std::optional<QPoint> TopTitleLinkPoint(const std::string& text) { return LinkPointIn(TopTitleHost(), text); }

std::optional<QPoint> TopTitleStripPoint() {
  // A point of the title bar's drag strip: its top row, left of the buttons at its right end.
  const html::CHtmlToolBar* bar = html::CHtmlToolBar::TopTitle();
  const html::CHtmlInfoDlg* dialog = bar != nullptr ? bar->Dialog() : nullptr;
  const html::CZQHtmlView* view = dialog != nullptr ? dialog->View() : nullptr;
  if (view == nullptr || !view->isVisible() || view->width() < 200) return std::nullopt;
  return view->mapToGlobal(QPoint(view->width() / 3, 5));
}

std::optional<QPoint> HtmlPopupLinkPoint(const std::string& text) {
  // The user-information pop-up of the tool bar, while it shows.
  const html::CHtmlInfoDlg* popup = html::UserInfoPopup();
  if (popup == nullptr || !popup->isVisible() || popup->View() == nullptr) return std::nullopt;
  return LinkPointIn(popup->View()->Host(), text);
}

std::optional<QPoint> InfoBrowserLinkPoint(const std::string& text) {
  // The HTML view of the information browser's content pane.
  info::CDlgZQInfoDataBrowse* browser = info::InfoBrowserSlot();
  if (browser == nullptr || !browser->isVisible()) return std::nullopt;
  for (html::CZQHtmlView* view : browser->findChildren<html::CZQHtmlView*>()) {
    if (view->isVisible()) return LinkPointIn(view->Host(), text);
  }
  return std::nullopt;
}

std::string HtmlBarReport() {
  const html::CHtmlToolBar* bar = html::CHtmlToolBar::ToolBar();
  const html::CHtmlInfoDlg* dialog = bar != nullptr ? bar->Dialog() : nullptr;
  if (dialog == nullptr) return "htmlbar -";
  const html::CZQHtmlView* view = dialog->View();
  const html::HtmlDocument* document = view != nullptr ? view->Document() : nullptr;
  return "htmlbar loaded:" + std::string(dialog->Loaded() ? "1" : "0") + " page:" +
         (document != nullptr ? FileName(document->url) : std::string("-")) + " shown:" +
         (bar->isVisible() ? "1" : "0") + " rect:" + RectText(QRect(bar->pos(), dialog->size()));
}

std::string TopTitleReport() {
  // The hypertext title bar: its page, where it stands, and the main window's state that its
  // buttons change.
  const html::CHtmlToolBar* bar = html::CHtmlToolBar::TopTitle();
  const html::CHtmlInfoDlg* dialog = bar != nullptr ? bar->Dialog() : nullptr;
  if (dialog == nullptr) return "toptitle -";
  const html::CZQHtmlView* view = dialog->View();
  const html::HtmlDocument* document = view != nullptr ? view->Document() : nullptr;
  const QWidget* main = bar->window();
  const html::CHtmlToolBar* toolBar = html::CHtmlToolBar::ToolBar();
  return "toptitle loaded:" + std::string(dialog->Loaded() ? "1" : "0") + " page:" +
         (document != nullptr ? FileName(document->url) : std::string("-")) + " shown:" +
         (bar->isVisible() ? "1" : "0") + " rect:" + RectText(QRect(bar->pos(), dialog->size())) +
         " above:" + (toolBar != nullptr ? (bar->y() < toolBar->y() ? "1" : "0") : "-") +
         " max:" + (main->isMaximized() ? "1" : "0") + " min:" + (main->isMinimized() ? "1" : "0");
}

std::optional<QPoint> HtmlTabLinkPoint(const std::string& text) {
  const html::CLeftHypertextTab* tab = html::CLeftHypertextTab::Instance();
  if (tab == nullptr || !tab->isVisible()) return std::nullopt;
  return LinkPointIn(LeftTabHost(), text);
}

std::string HtmlTabReport() {
  const html::CLeftHypertextTab* tab = html::CLeftHypertextTab::Instance();
  const html::CHtmlInfoDlg* dialog = tab != nullptr ? tab->Dialog() : nullptr;
  if (dialog == nullptr) return "htmltab -";
  const html::CZQHtmlView* view = dialog->View();
  const html::HtmlDocument* document = view != nullptr ? view->Document() : nullptr;
  return "htmltab loaded:" + std::string(dialog->Loaded() ? "1" : "0") + " page:" +
         (document != nullptr ? FileName(document->url) : std::string("-")) + " shown:" +
         (tab->isVisible() ? "1" : "0") + " express:" + std::to_string(dialog->ExpressDownloadMode()) +
         " rect:" + RectText(QRect(tab->mapTo(tab->window(), QPoint(0, 0)), dialog->size()));
}

std::string HtmlPopupReport() {
  const html::CHtmlInfoDlg* popup = html::UserInfoPopup();
  if (popup == nullptr) return "htmlpopup -";
  const html::CZQHtmlView* view = popup->View();
  const html::HtmlDocument* document = view != nullptr ? view->Document() : nullptr;
  return "htmlpopup shown:" + std::string(popup->isVisible() ? "1" : "0") + " loaded:" +
         (popup->Loaded() ? "1" : "0") + " rect:" + RectText(popup->geometry()) + " status=" + popup->StatusText() +
         " | body=" + (document != nullptr ? HtmlFragmentText(document->bodyHtml) : std::string("-"));
}

std::string BrowserReport() {
  html::CZQHtmlManView* page = ActiveBrowserPage();
  if (page == nullptr) return "browser -";
  std::string captions;
  for (int i = 0; i < page->TabCount(); ++i) captions += (i == 0 ? "" : "|") + page->TabCaption(i);
  const html::CZQIEView* view = page->GetActiveIEView();
  bool back = false;
  bool forward = false;
  if (view != nullptr) view->GetNavigationState(back, forward);
  const controls::CSearchDialogBar* bar = page->AddressBar();
  const std::string address =
      bar != nullptr && bar->Combo() != nullptr ? bar->Combo()->currentText().toStdString() : std::string("-");
  return "browser tabs:" + std::to_string(page->TabCount()) + " cur:" + std::to_string(page->CurrentIndex()) +
         " zoom:" + std::to_string(page->ZoomLevel()) + " back:" + (back ? "1" : "0") + " fwd:" + (forward ? "1" : "0") +
         " page:" + (view != nullptr ? FileName(view->LocationUrl()) : std::string("-")) + " title=" +
         (view != nullptr ? view->GetTitle() : std::string()) + " | captions=" + captions + " | address=" + address;
}

std::string PopupMessageReport() {
  const html::CHtmlInfoDlg* popup = html::PopupMessageDialog();
  if (popup == nullptr) return "popupmsg -";
  const html::CZQHtmlView* view = popup->View();
  const html::HtmlDocument* document = view != nullptr ? view->Document() : nullptr;
  return "popupmsg shown:" + std::string(popup->isVisible() ? "1" : "0") + " loaded:" +
         (popup->Loaded() ? "1" : "0") + " rect:" + RectText(popup->geometry()) +
         " | body=" + (document != nullptr ? HtmlFragmentText(document->bodyHtml) : std::string("-"));
}

std::string HtmlViewReport() {
  const childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  const platform::Window* active = frame != nullptr ? platform::Window::FromHandle(frame->ActiveView()) : nullptr;
  const auto* view = dynamic_cast<const html::CZQHtmlView*>(active);
  if (view == nullptr) return "htmlview -";
  const html::HtmlDocument* document = view->Document();
  if (document == nullptr) return "htmlview loading -";
  const std::string title = view->Host() != nullptr ? view->Host()->Title() : std::string();
  return "htmlview " + FileName(document->url) + " home:" +
         std::to_string(view->HomePageShown()) + " input:" + (view->TextInputHasFocus() ? "1" : "0") + " " + title;
}

std::string StatusHtmlReport() {
  const html::CHtmlStatusArea* area = html::CHtmlStatusArea::Instance();
  if (area == nullptr) return "statushtml -";
  const html::HtmlDocument* document = area->View()->Document();
  if (document == nullptr) return "statushtml loading";
  const std::string& body = document->bodyHtml;
  const std::string news = HtmlFragmentText(html::ElementContentText(body, "<MARQUEE", "</MARQUEE>").value_or("-"));
  const std::string cell = HtmlFragmentText(html::ElementContentText(body, "<td id=hs>", "</td>").value_or("-"));
  return "statushtml news:" + std::to_string(area->NewsFills()) + " index:" + std::to_string(area->IndexFills()) +
         " cell=" + cell + " | news=" + news;
}

// The small HTML page of the right-hand panel (the tab 网): the file name of its page and whether
// it shows; "-" when no chart page has made one.
std::string RightHtmlReport() {
  const QString id = QString::number(pages::kSmallPageControlId);
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* view = qobject_cast<html::CZQHtmlView*>(widget);
    if (view == nullptr || view->objectName() != id) continue;
    const html::HtmlDocument* document = view->Document();
    // Clear of the page's tab strip: the page stays switchable while it shows.
    const QWidget* strip = view->parentWidget() != nullptr
                               ? view->parentWidget()->findChild<QTabBar*>(QStringLiteral("RightTabStrip"), Qt::FindDirectChildrenOnly)
                               : nullptr;
    const bool clear = strip == nullptr || !strip->isVisible() || !strip->geometry().intersects(view->geometry());
    return "righthtml " + (document != nullptr ? FileName(document->url) : std::string("loading")) +
           " shown:" + (view->isVisible() ? "1" : "0") + " clear:" + (clear ? "1" : "0");
  }
  return "righthtml -";
}

// The HTML view of a quote list's HTML tab or HTML report page: the file name of its page, whether
// it shows and whether the list's table shows beside it; "-" when no list has one.
std::string ReportHtmlReport() {
  const QString id = QStringLiteral("html%1").arg(grids::kHtmlViewId);
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* view = qobject_cast<html::CZQHtmlView*>(widget);
    if (view == nullptr || view->objectName() != id) continue;
    const auto* window = qobject_cast<const grids::CTableBaseWnd*>(view->parentWidget());
    if (window == nullptr) continue;
    const html::HtmlDocument* document = view->Document();
    const QWidget* table = window->GetGrid();
    return "reporthtml " + (document != nullptr ? FileName(document->url) : std::string("loading")) +
           " shown:" + (view->isVisible() ? "1" : "0") + " table:" + (table != nullptr && table->isVisible() ? "1" : "0");
  }
  return "reporthtml -";
}

}  // namespace probe
