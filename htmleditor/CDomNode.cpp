#include "htmleditor/CDomNode.h"

#include "htmleditor/CDomStyle.h"
#include "htmleditor/HtmlText.h"

namespace htmleditor {
namespace {

std::string AsText(const std::optional<QVariant>& value) { return value ? VariantToText(*value) : std::string(); }

std::string Escaped(const std::optional<QVariant>& value) {
  return value && value->metaType().id() == QMetaType::QString ? BstrToEscapedText(value->toString()) : std::string();
}

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Calls `body` on the handle's object and wraps the element token it answers.
CDomElement ElementCall(const DomHandle& handle, const QString& body) {
  if (!handle) return {};
  return CDomElement(MakeHandle(handle->Bridge(), handle->Call(body)));
}

}  // namespace

bool CDomNode::RemoveNode(bool withChildren) const {
  if (!m_node) return false;
  return AnsweredTrue(m_node->Call(QStringLiteral(
      "var p=o.parentNode;if(!p)return false;"
      "if(!%1){while(o.firstChild)p.insertBefore(o.firstChild,o);}"
      "p.removeChild(o);return true;").arg(withChildren ? QStringLiteral("true") : QStringLiteral("false"))));
}

CDomElement CDomNode::AppendChild(const CDomElement& child) const {
  if (!m_node || !child.NodeHandle() || child.NodeHandle()->Bridge() != m_node->Bridge()) return {};
  return ElementCall(m_node, QStringLiteral("var c=o.appendChild(B.get(%1));return c.nodeType===1?B.hold(c):null;")
                                 .arg(JsString(child.NodeHandle()->Token())));
}

CDomElement CDomNode::NextSiblingElement() const {
  return ElementCall(m_node, QStringLiteral("var n=o.nextSibling;while(n&&n.nodeType!==1)n=n.nextSibling;return B.hold(n);"));
}

CDomElement CDomNode::PreviousSiblingElement() const {
  return ElementCall(m_node,
                     QStringLiteral("var n=o.previousSibling;while(n&&n.nodeType!==1)n=n.previousSibling;return B.hold(n);"));
}

std::string CDomElement::GetTagName() const {
  return m_element ? AsText(m_element->Call(QStringLiteral("return o.tagName;"))) : std::string();
}

CDomStyle CDomElement::GetStyle() const {
  if (!m_element) return {};
  return CDomStyle(MakeHandle(m_element->Bridge(), m_element->Call(QStringLiteral("return B.hold(o.style);"))),
                   CDomStyle::Source::kInline);
}

std::string CDomElement::GetAttribute(const std::string& name) const {
  if (!m_element) return {};
  return AsText(m_element->Call(QStringLiteral("var v=o.getAttribute(%1);return v===null?'':v;").arg(JsString(name))));
}

bool CDomElement::SetAttribute(const std::string& name, const std::string& value) const {
  if (!m_element) return false;
  return AnsweredTrue(m_element->Call(QStringLiteral("o.setAttribute(%1,%2);return true;").arg(JsString(name), JsString(value))));
}

bool CDomElement::RemoveAttribute(const std::string& name) const {
  if (!m_element) return false;
  return AnsweredTrue(m_element->Call(
      QStringLiteral("var n=%1;if(!o.hasAttribute(n))return false;o.removeAttribute(n);return true;").arg(JsString(name))));
}

std::string CDomElement::GetInnerText() const {
  return m_element ? Escaped(m_element->Call(QStringLiteral("return o.innerText;"))) : std::string();
}

std::string CDomElement::GetInnerHtml() const {
  return m_element ? Escaped(m_element->Call(QStringLiteral("return o.innerHTML;"))) : std::string();
}

bool CDomElement::IsInnerHtmlBlank() const {
  const std::string html = GetInnerHtml();
  return html.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool CDomElement::SetInnerHtml(const std::string& html) const {
  if (!m_element) return false;
  return AnsweredTrue(m_element->Call(QStringLiteral("o.innerHTML=%1;return true;").arg(JsString(html))));
}

bool CDomElement::SetParagraphHtml(const std::string& html) const { return SetInnerHtml("<P>" + html + "</P>"); }

std::string CDomElement::GetOuterHtml() const {
  return m_element ? Escaped(m_element->Call(QStringLiteral("return o.outerHTML;"))) : std::string();
}

bool CDomElement::SetOuterHtml(const std::string& html) const {
  if (!m_element) return false;
  return AnsweredTrue(m_element->Call(QStringLiteral("o.outerHTML=%1;return true;").arg(JsString(html))));
}

bool CDomElement::InsertAdjacentHtml(const std::string& html, bool atStart, bool inside) const {
  if (!m_element) return false;
  const char* position = inside ? (atStart ? "afterBegin" : "beforeEnd") : (atStart ? "beforeBegin" : "afterEnd");
  return AnsweredTrue(m_element->Call(QStringLiteral("o.insertAdjacentHTML(%1,%2);return true;")
                                    .arg(JsString(std::string(position)), JsString(html))));
}

CDomElement CDomElement::GetParent() const { return ElementCall(m_element, QStringLiteral("return B.hold(o.parentElement);")); }

int CDomElement::GetChildren(CDomElementCollection& children) const {
  children = CDomElementCollection();
  if (!m_element) return 0;
  const auto answer = m_element->Call(QStringLiteral("return [B.hold(o.children),o.children.length];"));
  if (!answer) return 0;
  const QVariantList list = answer->toList();
  if (list.size() != 2) return 0;
  children = CDomElementCollection(MakeHandle(m_element->Bridge(), list.at(0)));
  return children.IsValid() ? list.at(1).toInt() : 0;
}

CDomElement CDomElement::FindAncestorByTag(const std::string& tag) const {
  return ElementCall(m_element, QStringLiteral("var t=%1,e=o;while(e&&e.tagName!==t)e=e.parentElement;return B.hold(e);")
                                    .arg(JsString(tag)));
}

CDomElement CDomElement::FindAncestorNotIn(const std::string& list) const {
  return ElementCall(m_element,
                     QStringLiteral("var l=%1,e=o;while(e&&l.indexOf('<'+e.tagName+'>')>=0)e=e.parentElement;return B.hold(e);")
                         .arg(JsString(list)));
}

CDomElement CDomElement::CreateChildElement(const std::string& tag) const {
  return ElementCall(m_element,
                     QStringLiteral("return B.hold(o.appendChild(o.ownerDocument.createElement(%1)));").arg(JsString(tag)));
}

bool CDomElement::HasTag(const char* tag) const {
  return m_element && AnsweredTrue(m_element->Call(QStringLiteral("return o.tagName===%1;").arg(JsString(std::string(tag)))));
}

CDomElement GetChildAt(int index, const CDomElementCollection& collection) {
  if (!collection.IsValid() || index < 0) return {};
  return ElementCall(collection.Handle(), QStringLiteral("var e=o.item(%1);return e&&e.nodeType===1?B.hold(e):null;").arg(index));
}

CDomImage::CDomImage(const CDomElement& element) : CDomElement(element) {
  if (HasTag("IMG")) m_image = m_element;
}

std::string CDomImage::GetHref() const {
  return m_image ? AsText(m_image->Call(QStringLiteral("return o.src;"))) : std::string();
}

bool CDomImage::SetSrc(const std::string& address) const {
  return m_image && AnsweredTrue(m_image->Call(QStringLiteral("o.src=%1;return true;").arg(JsString(address))));
}

CDomHr::CDomHr(const CDomElement& element) : CDomElement(element) {
  if (HasTag("HR")) m_hr = m_element;
}

std::string CDomHr::GetProperty(int property) const {
  if (!m_hr) return {};
  switch (property) {
    case kHrColor: return Upper(AsText(m_hr->Call(QStringLiteral("return o.color;"))));
    case kHrSize: return Upper(AsText(m_hr->Call(QStringLiteral("return o.size||'2';"))));
    case kHrWidth: return Upper(AsText(m_hr->Call(QStringLiteral("return o.width||'100%';"))));
    default: return {};
  }
}

void CDomHr::SetProperty(int property, const std::string& value) const {
  if (!m_hr) return;
  static const char* const kNames[] = {"color", "size", "width"};
  if (property < kHrColor || property > kHrWidth) return;
  m_hr->Call(QStringLiteral("o.%1=%2;return true;").arg(QLatin1String(kNames[property]), JsString(value)));
}

bool CDomHr::HasShade() const { return m_hr && AnsweredTrue(m_hr->Call(QStringLiteral("return !o.noShade;"))); }

void CDomHr::SetShade(bool shaded) const {
  if (m_hr) m_hr->Call(QStringLiteral("o.noShade=%1;return true;").arg(shaded ? QStringLiteral("false") : QStringLiteral("true")));
}

CDomParagraph::CDomParagraph(const CDomElement& element) : CDomElement(element) {
  if (HasTag("P")) m_paragraph = m_element;
}

bool CDomParagraph::SetAlign(int align) const {
  static const char* const kValues[] = {"", "left", "right", "center", "justify"};
  const char* value = (align >= kAlignNone && align <= kAlignJustify) ? kValues[align] : "";
  return m_paragraph && AnsweredTrue(m_paragraph->Call(QStringLiteral("o.align=%1;return true;").arg(JsString(std::string(value)))));
}

int CDomParagraph::GetAlign() const {
  if (!m_paragraph) return kAlignOther;
  const auto answer = m_paragraph->Call(
      QStringLiteral("var v=o.getAttribute('align');if(v===null)return -1;"
                     "return ['','left','right','center','justify'].indexOf(v.toLowerCase());"));
  return answer ? answer->toInt() : kAlignOther;
}

}  // namespace htmleditor
