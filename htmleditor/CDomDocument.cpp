#include "htmleditor/CDomDocument.h"

#include <QByteArray>

#include "htmleditor/CHtmlEditor.h"
#include "htmleditor/CHtmlMemoryStream.h"
#include "htmleditor/HtmlText.h"

namespace htmleditor {

void CDomDocument::Attach(QWebEnginePage* page, CHtmlEditor* editor) {
  m_editor = editor;
  m_bridge = DomBridge::ForPage(page);
  // Node operations on the document itself are not needed: the page's document changes with
  // every load, while the bridge stays.
  m_node = nullptr;
  m_bodyFontSize = -1;
}

bool CDomDocument::IsValid() const { return m_bridge != nullptr && m_bridge->Page() != nullptr; }

bool CDomDocument::IsDesignMode() const {
  if (!m_bridge) return false;
  const auto answer = m_bridge->Call(QStringLiteral("return document.designMode;"));
  return answer && answer->toString().compare(QLatin1String("on"), Qt::CaseInsensitive) == 0;
}

bool CDomDocument::SetDesignMode(bool on) const {
  if (!m_bridge) return false;
  const auto answer = m_bridge->Call(QStringLiteral("document.designMode=%1;return true;")
                                         .arg(on ? QStringLiteral("'On'") : QStringLiteral("'Off'")));
  return answer && answer->toBool();
}

bool CDomDocument::LoadHtml(const std::string& html) const {
  bool loaded = false;
  m_bodyFontSize = -1;
  if (m_bridge) {
    // Pure ASCII bytes, whatever character set the engine would take them in.
    CHtmlMemoryStream stream;
    stream.SetText(BstrToEscapedText(QString::fromStdString(html)));
    QByteArray bytes;
    char chunk[64 * 1024];
    unsigned long read = 0;
    while (stream.Read(chunk, static_cast<long>(sizeof chunk), &read) == CHtmlMemoryStream::kOk) {
      bytes.append(chunk, static_cast<qsizetype>(read));
    }
    loaded = m_bridge->Load(bytes);
  }
  if (m_editor != nullptr) m_editor->StartRefreshTimer();
  return loaded;
}

int CDomDocument::GetElementsByTagName(const std::string& tag, CDomElementCollection& elements) const {
  elements = CDomElementCollection();
  if (!m_bridge) return 0;
  const auto answer = m_bridge->Call(
      QStringLiteral("var c=document.getElementsByTagName(%1);return [B.hold(c),c.length];").arg(JsString(tag)));
  if (!answer) return 0;
  const QVariantList list = answer->toList();
  if (list.size() != 2) return 0;
  elements = CDomElementCollection(MakeHandle(m_bridge, list.at(0)));
  return elements.IsValid() ? list.at(1).toInt() : 0;
}

CDomElement CDomDocument::FirstElement(const std::string& tag) const {
  CDomElementCollection elements;
  if (GetElementsByTagName(tag, elements) <= 0) return {};
  return GetChildAt(0, elements);
}

CDomElement CDomDocument::GetHtmlElement() const { return FirstElement("HTML"); }

CDomElement CDomDocument::GetHeadElement() const { return FirstElement("HEAD"); }

CDomElement CDomDocument::GetBodyElement(bool create) const {
  CDomElement body = FirstElement("BODY");
  if (!body.IsValid() && create) {
    const CDomElement root = GetHtmlElement();
    if (root.IsValid()) body = root.CreateChildElement("BODY");
  }
  if (body.IsValid() && body.IsInnerHtmlBlank()) body.SetInnerHtml("<P></P>");
  return body;
}

std::string CDomDocument::GetDocumentHtml() const { return DecodeCharEntities(GetHtmlElement().GetOuterHtml()); }

std::string CDomDocument::GetUrl() const {
  if (!m_bridge) return {};
  const auto answer = m_bridge->Call(QStringLiteral("return document.URL;"));
  return answer ? VariantToText(*answer) : std::string();
}

CDomStyleSheet CDomDocument::FindEmbeddedSheet() const {
  if (!m_bridge) return {};
  return CDomStyleSheet(MakeHandle(m_bridge, m_bridge->Call(QStringLiteral(
                                                 "var s=document.styleSheets;for(var i=0;i<s.length;++i){"
                                                 "if(!s[i].href&&s[i].ownerNode&&s[i].ownerNode.tagName==='STYLE')"
                                                 "return B.sheet(s[i].ownerNode);}return null;"))));
}

CDomStyleSheet CDomDocument::GetStyleSheet() const {
  CDomStyleSheet sheet = FindEmbeddedSheet();
  if (sheet.IsValid()) return sheet;
  const CDomElement head = GetHeadElement();
  if (!head.IsValid()) return {};
  head.CreateChildElement("STYLE");
  return FindEmbeddedSheet();
}

bool CDomDocument::SetStyleRule(const std::string& selector, int property, const std::string& value) {
  m_bodyFontSize = -1;
  const CDomStyleSheet sheet = GetStyleSheet();
  if (!sheet.IsValid()) return false;
  return sheet.SetRuleProperty(selector, property, value);
}

}  // namespace htmleditor
