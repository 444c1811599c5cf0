#pragma once
// The node and element wrappers of the editor's document model: small values over objects of the
// engine page, each holding a handle that keeps its object in the page (see DomBridge.h). A wrapper
// may be empty (invalid); operations that find nothing answer an empty wrapper. Every operation
// answers before it returns; on an invalid wrapper or a failed call getters answer empty text or
// an empty wrapper and setters false. Text is the program's UTF-8; HTML and text read out of an
// element come back escaped (HtmlText.h). User-interface thread only.

#include <string>

#include "htmleditor/DomBridge.h"

namespace htmleditor {

class CDomElement;
class CDomStyle;
class CDomTable;
class CDomTableRow;

// A live collection of elements of the page (an element's children, the elements of a tag).
class CDomElementCollection {
 public:
  CDomElementCollection() = default;
  explicit CDomElementCollection(DomHandle handle) : m_handle(std::move(handle)) {}
  bool IsValid() const { return m_handle != nullptr; }
  const DomHandle& Handle() const { return m_handle; }

 private:
  DomHandle m_handle;
};

class CDomNode {
 public:
  CDomNode() = default;
  explicit CDomNode(DomHandle node) : m_node(std::move(node)) {}
  virtual ~CDomNode() = default;
  CDomNode(const CDomNode&) = default;
  CDomNode& operator=(const CDomNode&) = default;

  virtual bool IsValid() const { return m_node != nullptr; }
  const DomHandle& NodeHandle() const { return m_node; }

  // Takes the node out of the document; with children the whole subtree, without them only the
  // node, its children taking its place.
  bool RemoveNode(bool withChildren) const;
  // Appends the child's node as this node's last child; answers the appended element.
  CDomElement AppendChild(const CDomElement& child) const;
  // The nearest following (preceding) sibling that is an element, skipping text and comments.
  CDomElement NextSiblingElement() const;
  CDomElement PreviousSiblingElement() const;

 protected:
  DomHandle m_node;
};

class CDomElement : public CDomNode {
 public:
  CDomElement() = default;
  // `element` must name an element of the page (the bridge's answers for elements do).
  explicit CDomElement(DomHandle element) : CDomNode(element), m_element(std::move(element)) {}

  bool IsValid() const override { return m_element != nullptr; }
  const DomHandle& GetElementPtr() const { return m_element; }

  std::string GetTagName() const;
  CDomStyle GetStyle() const;
  // The attribute's value; empty when it is absent.
  std::string GetAttribute(const std::string& name) const;
  bool SetAttribute(const std::string& name, const std::string& value) const;
  // True only when the element had the attribute.
  bool RemoveAttribute(const std::string& name) const;
  std::string GetInnerText() const;
  std::string GetInnerHtml() const;
  // The inner HTML is empty once blanks, tabs and line ends are trimmed from both ends.
  bool IsInnerHtmlBlank() const;
  bool SetInnerHtml(const std::string& html) const;
  bool SetParagraphHtml(const std::string& html) const;
  std::string GetOuterHtml() const;
  // Replaces the element by the HTML; false for an element without a parent.
  bool SetOuterHtml(const std::string& html) const;
  // Inside at start: after the start tag; inside: before the end tag; outside at start: before the
  // element; outside: after its end tag.
  bool InsertAdjacentHtml(const std::string& html, bool atStart, bool inside) const;
  // The parent element; invalid at the root.
  CDomElement GetParent() const;
  // The element's children and their number.
  int GetChildren(CDomElementCollection& children) const;
  // This element or its nearest ancestor whose tag name is `tag` (exact: case counts).
  CDomElement FindAncestorByTag(const std::string& tag) const;
  // This element or its nearest ancestor whose "<" + tag name + ">" does not occur in `list`.
  CDomElement FindAncestorNotIn(const std::string& list) const;
  // A new element of the tag, appended as the last child.
  CDomElement CreateChildElement(const std::string& tag) const;
  // The row and the table this element is in (or is), from CDomTable.h.
  CDomTableRow GetParentRow() const;
  CDomTable GetParentTable() const;

 protected:
  // Whether the element's tag name is `tag` (one call; false for an invalid element).
  bool HasTag(const char* tag) const;

  DomHandle m_element;
};

// The element at `index` of the collection; invalid outside it.
CDomElement GetChildAt(int index, const CDomElementCollection& collection);

class CDomImage : public CDomElement {
 public:
  CDomImage() = default;
  explicit CDomImage(const CDomElement& element);
  bool IsValid() const override { return m_image != nullptr; }
  // The image's full address; empty when the call fails.
  std::string GetHref() const;
  bool SetSrc(const std::string& address) const;

 private:
  DomHandle m_image;
};

enum HrProperty { kHrColor = 0, kHrSize = 1, kHrWidth = 2 };

class CDomHr : public CDomElement {
 public:
  CDomHr() = default;
  explicit CDomHr(const CDomElement& element);
  bool IsValid() const override { return m_hr != nullptr; }
  // Colour, size ("2" when none) or width ("100%" when none), in upper case.
  std::string GetProperty(int property) const;
  void SetProperty(int property, const std::string& value) const;
  bool HasShade() const;
  void SetShade(bool shaded) const;

 private:
  DomHandle m_hr;
};

// 0 none (empty), 1 left, 2 right, 3 center, 4 justify; -1 any other value or none.
enum ParagraphAlign { kAlignOther = -1, kAlignNone = 0, kAlignLeft = 1, kAlignRight = 2, kAlignCenter = 3, kAlignJustify = 4 };

class CDomParagraph : public CDomElement {
 public:
  CDomParagraph() = default;
  explicit CDomParagraph(const CDomElement& element);
  bool IsValid() const override { return m_paragraph != nullptr; }
  // Any value outside 0..4 assigns the empty alignment.
  bool SetAlign(int align) const;
  int GetAlign() const;

 private:
  DomHandle m_paragraph;
};

}  // namespace htmleditor
