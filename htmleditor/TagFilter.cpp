#include "htmleditor/TagFilter.h"

#include <QFile>
#include <QVariantList>

#include "htmleditor/CDomDocument.h"
#include "htmleditor/CDomStyle.h"
#include "htmleditor/CHtmlEditor.h"
#include "htmleditor/DelimiterSearch.h"
#include "htmleditor/EditorTask.h"
#include "htmleditor/HtmlText.h"
#include "platform/MessageBox.h"

namespace htmleditor {
namespace {

// A pass over a whole pasted page may take far longer than one call on one element.
constexpr int kTagFilterTimeoutMs = 60000;

std::string LowerAsciiForFilter(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

QString TagFilterSource() {
  static const QString source = [] {
    QFile file(QStringLiteral(":/htmleditor/TagFilter.js"));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
  }();
  return source;
}

// The lists the page's filter works with, as a script object.
QString TagFilterLists() {
  static const QString lists = [] {
    struct FixedStyle {
      int property;
      const char* value;
    };
    static const FixedStyle kParagraphStyle[] = {{kMarginTop, "1"},   {kMarginBottom, "1"}, {kMarginLeft, "1"},
                                                 {kMarginRight, "1"}, {kTextIndent, "20"},  {kLineHeight, "1"},
                                                 {kLetterSpacing, "0"}};
    QStringList paragraph;
    for (const FixedStyle& style : kParagraphStyle) {
      paragraph << JsString(StylePropertyName(style.property)) << JsString(CssValue(style.property, style.value));
    }
    QStringList sizes;
    for (const char* heading : {"<H1>", "<H2>", "<H3>", "<H4>", "<H5>", "<H6>"}) {
      sizes << JsString(std::string(heading)) + QStringLiteral(":") + QString::number(HeadingFontSize(heading));
    }
    return QStringLiteral("{removed:%1,inline:%2,structure:%3,headings:%4,keepStyle:%5,headingSizes:{%6},paragraph:[%7],"
                          "table:{rules:'all',bgColor:'#FFFFFF',borderColor:'#000000',cellSpacing:'1',"
                          "cellPadding:'1',border:'1'}}")
        .arg(JsString(std::string(kTagsRemovedWithContent)), JsString(std::string(kInlineTags)),
             JsString(std::string(kStructureTags)), JsString(std::string(kHeadingTags)),
             JsString(std::string(kKeepStyleTags)), sizes.join(QLatin1Char(',')), paragraph.join(QLatin1Char(',')));
  }();
  return lists;
}

// A call of the page's filter as `F`, with its lists as `L` (and the element as `o`).
QString TagFilterCall(const QString& body) {
  return TagFilterSource() + QStringLiteral("\nvar L=") + TagFilterLists() +
         QStringLiteral(";") + body;
}

bool IsStartTagBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The value of the style attribute in the attribute text of a start tag as the engine writes it
// (` name="value"`, a quote inside a value written as a reference), from `at` on: its begin and
// end. The engine's names hold no "=" and no blank, its values no quote, so the walk is exact.
bool FindStartTagStyleValue(const std::string& html, std::size_t at, std::size_t& begin, std::size_t& end) {
  while (at < html.size()) {
    while (at < html.size() && IsStartTagBlank(html[at])) ++at;
    if (at >= html.size() || html[at] == '>' || html[at] == '/') return false;
    const std::size_t nameBegin = at;
    while (at < html.size() && html[at] != '=' && html[at] != '>' && !IsStartTagBlank(html[at])) ++at;
    const std::string name = LowerAsciiForFilter(std::string_view(html).substr(nameBegin, at - nameBegin));
    if (at >= html.size() || html[at] != '=') continue;
    if (++at >= html.size() || html[at] != '"') return false;
    const std::size_t valueBegin = ++at;
    const std::size_t close = html.find('"', valueBegin);
    if (close == std::string::npos) return false;
    if (name == "style") {
      begin = valueBegin;
      end = close;
      return true;
    }
    at = close + 1;
  }
  return false;
}

}  // namespace

bool TagListHas(std::string_view list, std::string_view bracketedTag) {
  return !bracketedTag.empty() && list.find(bracketedTag) != std::string_view::npos;
}

int HeadingFontSize(std::string_view bracketedTag) {
  static const char* const kHeadings[] = {"<H1>", "<H2>", "<H3>", "<H4>", "<H5>", "<H6>"};
  for (int i = 0; i < 6; ++i) {
    if (bracketedTag == kHeadings[i]) return 6 - i;
  }
  return 2;
}

std::string CollapsedBorderStyle(std::string_view style) {
  const std::string lower = LowerAsciiForFilter(style);
  const std::size_t at = lower.find("border-collapse");
  if (at == std::string::npos) return lower + "; border-collapse: collapse";
  const std::size_t semicolon = lower.find(';', at);
  if (semicolon == std::string::npos) return lower.substr(0, at) + "border-collapse: collapse";
  return lower.substr(0, at) + " border-collapse: collapse;" + lower.substr(semicolon);
}

void CDomDocument::ReportRemovedTags() const {
  GetBodyElement(true);
  std::string report;
  FilterUnsupportedTags(GetHtmlElement(), report);
  if (m_editor != nullptr) m_editor->Notify(kNotifyDocumentDefaults, false);
  if (report.empty() || EditorTaskCancelled()) return;
  platform::MessageBox(m_editor != nullptr ? m_editor->GetMessageOwner() : nullptr, std::string(kRemovedTagsText) + report,
                       {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning}, kRemovedTagsTitle);
}

void CDomDocument::FilterUnsupportedTags(const CDomElement& element, std::string& report) const {
  const DomHandle& handle = element.GetElementPtr();
  if (!handle) return;
  const auto answer = handle->Call(
      TagFilterCall(QStringLiteral("var r=F.filter(o,L,%1);"
                                   "return [r.report].concat(r.tables.map(function(t){return B.hold(t);}));")
                        .arg(JsString(report))),
      kTagFilterTimeoutMs);
  if (!answer) return;
  const QVariantList list = answer->toList();
  if (list.isEmpty()) return;
  report = list.front().toString().toStdString();
  // Inner tables come first: normalising an outer one rewrites the inner ones already done.
  for (qsizetype i = 1; i < list.size(); ++i) {
    NormalizeTable(CDomElement(MakeHandle(handle->Bridge(), std::optional<QVariant>(list.at(i)))));
  }
}

bool CDomDocument::HeadingToParagraph(const std::string& bracketedTag, const CDomElement& heading) const {
  const DomHandle& handle = heading.GetElementPtr();
  return handle && AnsweredTrue(handle->Call(
                       TagFilterCall(QStringLiteral("return F.headingToParagraph(%1,o,L);").arg(JsString(bracketedTag)))));
}

bool CDomDocument::NormalizeParagraph(const CDomElement& element) const {
  if (const DomHandle& handle = element.GetElementPtr()) {
    handle->Call(TagFilterCall(QStringLiteral("return F.normalizeParagraph(o,L);")));
  }
  return true;
}

bool CDomDocument::NormalizeTable(const CDomElement& element) const {
  // Rules "all", white background, black border colour, spacing and padding 1, border 1 (in
  // that order), set in one call with the table's HTML read back.
  const DomHandle& handle = element.GetElementPtr();
  if (!handle) return false;
  const auto answer = handle->Call(
      TagFilterCall(QStringLiteral("var t=F.tableDefaults(o,L);return t?[B.hold(t),t.outerHTML]:null;")));
  const QVariantList found = answer ? answer->toList() : QVariantList();
  if (found.size() != 2) return false;
  const CDomElement table(MakeHandle(handle->Bridge(), std::optional<QVariant>(found.at(0))));
  if (!table.IsValid()) return false;

  const std::string html = BstrToEscapedText(found.at(1).toString());
  DelimiterSearch search;
  search.startDelimiter = "<TABLE";
  search.endDelimiter = ">";
  search.startPosition = 0;
  search.mode = DelimiterSearch::kInnermost | DelimiterSearch::kIgnoreCase;
  std::string attributes;
  if (!FindDelimited(html, search, attributes, true)) return false;
  const auto start = static_cast<std::size_t>(search.foundStart);
  // The real style attribute: any other attribute may come first and hold quoted values.
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string rewritten;
  if (FindStartTagStyleValue(html, start, begin, end)) {
    rewritten = html.substr(0, begin) + CollapsedBorderStyle(std::string_view(html).substr(begin, end - begin)) +
                html.substr(end);
  } else {
    rewritten = html.substr(0, start) + " style=\"border-collapse: collapse\"" + html.substr(start);
  }
  return table.SetOuterHtml(rewritten);
}

}  // namespace htmleditor
