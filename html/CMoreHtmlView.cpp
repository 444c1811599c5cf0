#include "html/CMoreHtmlView.h"

#include <QFile>
#include <QUrl>

#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/RuntimeClass.h"

namespace html {
namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Position of `needle` in `text` from `from`, ASCII letters compared without case; npos when absent.
std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from) {
  if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
  if (text.size() < needle.size()) return std::string_view::npos;
  for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < needle.size() && LowerAscii(text[i + k]) == LowerAscii(needle[k])) ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

bool IsValidUtf8(std::string_view text) {
  return !QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).contains(QChar::ReplacementCharacter);
}

// Page files larger than this are taken from the engine instead.
constexpr std::size_t kMaxPageFileBytes = std::size_t{16} << 20;

// The text of a local page file: UTF-8 when it is valid UTF-8, else GBK.
std::optional<std::string> ReadPageFile(const std::string& path) {
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, kMaxPageFileBytes) != platform::FileReadResult::kOk) return std::nullopt;
  if (IsValidUtf8(bytes)) return bytes;
  return platform::GbkToUtf8(bytes);
}

const char kBlankPage[] =
    "<HTML><HEAD><TITLE></TITLE><SCRIPT></SCRIPT></HEAD><BODY></BODY></HTML>";

// The address under which the page resource is shown.
constexpr const char* kBlankPageUrl = "about:blank";

}  // namespace

std::string ReplaceBetweenText(std::string_view htmlText, std::string_view start, std::string_view end,
                               std::string_view replacement) {
  // An empty marker marks nothing.
  if (start.empty() || end.empty()) return {};
  const std::size_t s = FindNoCase(htmlText, start, 0);
  if (s == std::string_view::npos) return {};
  const std::size_t g = htmlText.find('>', s);
  if (g == std::string_view::npos) return {};
  // The end marker is looked for after the start tag: one that begins with ">" never takes the
  // tag's own end, which would copy it.
  const std::size_t e = FindNoCase(htmlText, end, g + 1);
  if (e == std::string_view::npos) return {};
  std::string result;
  result.reserve(g + 1 + replacement.size() + (htmlText.size() - e));
  result.append(htmlText.substr(0, g));
  result += '>';
  result.append(replacement);
  result.append(htmlText.substr(e));
  return result;
}

std::optional<std::string> ElementContentText(std::string_view htmlText, std::string_view start,
                                              std::string_view end) {
  if (start.empty() || end.empty()) return std::nullopt;
  const std::size_t s = FindNoCase(htmlText, start, 0);
  if (s == std::string_view::npos) return std::nullopt;
  const std::size_t g = htmlText.find('>', s);
  if (g == std::string_view::npos) return std::nullopt;
  const std::size_t e = FindNoCase(htmlText, end, g + 1);
  if (e == std::string_view::npos) return std::nullopt;
  return std::string(htmlText.substr(g + 1, e - g - 1));
}

std::string ExtractBodyHtml(std::string_view documentText, bool* hasBody) {
  if (hasBody != nullptr) *hasBody = false;
  const std::size_t open = FindNoCase(documentText, "<body", 0);
  if (open == std::string_view::npos) return std::string(documentText);
  const std::size_t tagEnd = documentText.find('>', open);
  if (tagEnd == std::string_view::npos) return {};
  if (hasBody != nullptr) *hasBody = true;
  std::size_t close = FindNoCase(documentText, "</body", tagEnd);
  if (close == std::string_view::npos) close = documentText.size();
  return std::string(documentText.substr(tagEnd + 1, close - tagEnd - 1));
}

const char* BlankPageResource() { return kBlankPage; }

const platform::CRuntimeClass CMoreHtmlView::kRuntimeClass =
    platform::MakeRuntimeClass<CMoreHtmlView>("CMoreHtmlView", &views::CZQBaseView::kRuntimeClass);

void RegisterMoreHtmlView() {
  if (platform::FindRuntimeClass(CMoreHtmlView::kRuntimeClass.className) == nullptr) {
    platform::RegisterRuntimeClass(&CMoreHtmlView::kRuntimeClass);
  }
}

CMoreHtmlView::CMoreHtmlView(QWidget* parent) : views::CZQBaseView(parent) {}

CMoreHtmlView::~CMoreHtmlView() = default;

HtmlHostEvents CMoreHtmlView::DefaultHostEvents() {
  HtmlHostEvents events;
  events.loadFinished = [this](bool ok, const std::string& url) {
    if (ok) OnDocumentComplete(url);
  };
  return events;
}

bool CMoreHtmlView::CreateHost(QWidget* parent, HtmlHostEvents events) {
  m_host = CreateHtmlHost(parent != nullptr ? parent : this, std::move(events));
  if (m_host == nullptr) return false;
  if (QWidget* widget = m_host->Widget()) {
    widget->setGeometry(0, 0, width(), height());
    widget->show();
  }
  return true;
}

void CMoreHtmlView::Navigate(const std::string& url) {
  if (m_host != nullptr) m_host->Navigate(url);
}

void CMoreHtmlView::OnSize(int width, int height) {
  views::CZQBaseView::OnSize(width, height);
  if (m_host != nullptr && m_host->Widget() != nullptr && m_host->Widget()->parentWidget() == this) {
    m_host->Widget()->setGeometry(0, 0, width, height);
  }
}

void CMoreHtmlView::OnDocumentComplete(const std::string& url) {
  if (!m_bDocumentAccess || m_host == nullptr) return;
  const int generation = ++m_captureGeneration;
  const QUrl address(QString::fromStdString(url));
  if (address.isLocalFile()) {
    // A local page is taken as its file has it, so that markers match the page's own spelling
    // (the engine writes attributes back quoted).
    if (std::optional<std::string> text = ReadPageFile(address.toLocalFile().toStdString())) {
      HtmlDocument document;
      document.url = url;
      document.bodyHtml = ExtractBodyHtml(*text, &document.hasBody);
      document.hasBody = true;  // the engine always makes a body
      document.scriptCount = 0;
      for (std::size_t at = FindNoCase(*text, "<script", 0); at != std::string::npos;
           at = FindNoCase(*text, "<script", at + 1)) {
        ++document.scriptCount;
      }
      m_pDocument = std::move(document);
      return;
    }
  }
  if (url == kBlankPageUrl) {
    m_pDocument = HtmlDocument{url, std::string(), true, 1};
    return;
  }
  m_host->RunScript("[document.body ? document.body.innerHTML : null, document.scripts.length]",
                    [this, generation, url](const QVariant& value) {
                      if (generation != m_captureGeneration) return;
                      const QVariantList parts = value.toList();
                      if (parts.size() != 2) return;
                      HtmlDocument document;
                      document.url = url;
                      document.hasBody = !parts[0].isNull();
                      document.bodyHtml = parts[0].toString().toStdString();
                      document.scriptCount = parts[1].toInt();
                      m_pDocument = std::move(document);
                    });
}

std::string CMoreHtmlView::ReplaceBetween(const std::string& htmlText, const std::string& start,
                                          const std::string& end, const std::string& replacement) {
  return ReplaceBetweenText(htmlText, start, end, replacement);
}

bool CMoreHtmlView::WriteBody(std::string bodyHtml) {
  if (!m_pDocument || !m_pDocument->hasBody || m_host == nullptr) return false;
  m_pDocument->bodyHtml = std::move(bodyHtml);
  m_host->RunScript("if (document.body) document.body.innerHTML = " + ScriptString(m_pDocument->bodyHtml) + ";");
  return true;
}

bool CMoreHtmlView::ReplaceElementContent(const std::string& replacement, const std::string& start,
                                          const std::string& end) {
  if (!m_pDocument || !m_pDocument->hasBody) return false;
  std::string result = ReplaceBetween(m_pDocument->bodyHtml, start, end, replacement);
  if (result.empty()) return false;
  return WriteBody(std::move(result));
}

bool CMoreHtmlView::ReplaceBodyText(const std::string& oldText, const std::string& newText) {
  if (!m_pDocument || !m_pDocument->hasBody || oldText.empty()) return false;
  std::string body = m_pDocument->bodyHtml;
  if (body.empty()) return false;
  std::size_t count = 0;
  for (std::size_t at = body.find(oldText); at != std::string::npos; at = body.find(oldText, at + newText.size())) {
    body.replace(at, oldText.size(), newText);
    ++count;
  }
  if (count == 0) return false;
  return WriteBody(std::move(body));
}

bool CMoreHtmlView::SetBodyHtml(const std::optional<std::string>& text) {
  if (text) m_strBodyHtml = *text;
  return WriteBody(m_strBodyHtml);
}

bool CMoreHtmlView::SetDocumentTitle(const std::optional<std::string>& text) {
  if (text) m_strTitle = *text;
  if (!m_pDocument || m_host == nullptr) return false;
  m_host->RunScript("document.title = " + ScriptString(m_strTitle) + ";");
  return true;
}

bool CMoreHtmlView::SetDocumentCharset(const std::optional<std::string>& text) {
  if (text) m_strCharset = *text;
  if (!m_pDocument || m_host == nullptr) return false;
  // The document's own character set is fixed once it is parsed; the declaration in its head
  // says the new one for what is saved or shown from it.
  m_host->RunScript(
      "(function(c){var m=document.querySelector('meta[charset]');"
      "if(!m){m=document.createElement('meta');(document.head||document.documentElement).appendChild(m);}"
      "m.setAttribute('charset',c);})(" + ScriptString(m_strCharset) + ");");
  return true;
}

bool CMoreHtmlView::SetScriptText(const std::optional<std::string>& text) {
  if (text) m_strScript = *text;
  if (!m_pDocument || m_pDocument->scriptCount < 1 || m_host == nullptr) return false;
  m_host->RunScript("if (document.scripts.length > 0) document.scripts[0].text = " + ScriptString(m_strScript) + ";");
  return true;
}

bool CMoreHtmlView::SetBodyAttribute(const std::string& name, const QVariant& value) {
  if (!name.empty()) m_bodyAttributes.push_front(BodyAttribute{name, value});
  if (!m_pDocument || !m_pDocument->hasBody || m_host == nullptr) return false;
  bool wrote = false;
  for (const BodyAttribute& attribute : m_bodyAttributes) {
    m_host->RunScript("if (document.body) document.body.setAttribute(" + ScriptString(attribute.name) + ", " +
                      ScriptString(attribute.value.toString().toStdString()) + ");");
    wrote = true;
  }
  return wrote;
}

void CMoreHtmlView::HighlightText(const std::string& text) {
  if (!m_pDocument || !m_pDocument->hasBody || m_host == nullptr || text.empty()) return;
  const int generation = ++m_captureGeneration;
  // Every match in the body's text is wrapped in a FONT element, white on dark blue; the body's
  // new HTML comes back as the captured one.
  m_host->RunScript(
      "(function(t){if(!document.body)return null;"
      "var w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT),n,list=[];"
      "while((n=w.nextNode()))list.push(n);"
      "list.forEach(function(node){var s=node.nodeValue,i=s.indexOf(t);if(i<0)return;"
      "var f=document.createDocumentFragment(),at=0;"
      "while(i>=0){f.appendChild(document.createTextNode(s.substring(at,i)));"
      "var e=document.createElement('FONT');e.setAttribute('COLOR','white');"
      "e.setAttribute('STYLE','background-color:darkblue');e.textContent=t;f.appendChild(e);"
      "at=i+t.length;i=s.indexOf(t,at);}"
      "f.appendChild(document.createTextNode(s.substring(at)));node.parentNode.replaceChild(f,node);});"
      "return document.body.innerHTML;})(" + ScriptString(text) + ")",
      [this, generation](const QVariant& value) {
        if (generation != m_captureGeneration || !m_pDocument || value.isNull() || !value.isValid()) return;
        m_pDocument->bodyHtml = value.toString().toStdString();
      });
}

void CMoreHtmlView::LoadBlankPage() {
  if (m_host != nullptr) m_host->SetHtml(kBlankPage, kBlankPageUrl);
  m_bDocumentAccess = true;
}

}  // namespace html
