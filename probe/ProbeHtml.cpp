// The probe's look at the terminal's own HTML pages: the HTML view of the active page and the
// status bar's hypertext area, read from the documents as the views keep them.

#include <QtCore/QUrl>

#include <string>

#include "childframe/CZQChildFrame.h"
#include "html/CHtmlStatusArea.h"
#include "html/CZQHtmlView.h"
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

}  // namespace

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

}  // namespace probe
