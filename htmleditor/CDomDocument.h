#pragma once
// The editor's handle on the document of its engine page: binding to the page, design mode,
// loading HTML (always from ASCII bytes, every other character a reference), the HTML, HEAD and
// BODY elements, the document's HTML back in the program's text, the embedded style sheet and its
// rules, and the clean-up to the editor's HTML subset (TagFilter.h). Unbound after construction.
// User-interface thread only.

#include <string>

#include "htmleditor/CDomNode.h"
#include "htmleditor/CDomStyle.h"

class QWebEnginePage;

namespace htmleditor {

class CHtmlEditor;

class CDomDocument : public CDomNode {
 public:
  CDomDocument() = default;

  // Binds to the page's document (none for a null page) and the view that shows it; forgets the
  // cached body font size.
  void Attach(QWebEnginePage* page, CHtmlEditor* editor);
  bool IsValid() const override;

  // The design mode is "on", ignoring case.
  bool IsDesignMode() const;
  bool SetDesignMode(bool on) const;
  // Loads the text as the document's source, then arms the editor's poll (whatever the result).
  bool LoadHtml(const std::string& html) const;
  // The number of elements of the tag and their collection.
  int GetElementsByTagName(const std::string& tag, CDomElementCollection& elements) const;
  CDomElement GetHtmlElement() const;
  CDomElement GetHeadElement() const;
  // The BODY element, made as the last child of HTML when there is none and `create` holds; a
  // blank body gets an empty paragraph.
  CDomElement GetBodyElement(bool create) const;
  // The outer HTML of the HTML element, in the program's text.
  std::string GetDocumentHtml() const;
  std::string GetUrl() const;

  // The first embedded sheet (a STYLE element's), made in HEAD when there is none; linked sheets
  // are never written.
  CDomStyleSheet GetStyleSheet() const;
  // Writes one property of one rule of the embedded sheet; forgets the cached body font size.
  bool SetStyleRule(const std::string& selector, int property, const std::string& value);

  // ---- The clean-up (built in TagFilter.cpp) ----
  // Makes sure of a body, cleans the whole document, has the editor's owner write the document's
  // defaults (5003, handled before this goes on) and tells the user which tags were removed.
  void ReportRemovedTags() const;
  // Cleans the element and everything in it; each tag removed is added to `report` once, as a
  // blank and the bracketed tag.
  void FilterUnsupportedTags(const CDomElement& element, std::string& report) const;
  // Puts a paragraph with the heading's content in bold, in a FONT of the heading's size, in place
  // of the heading; false when the heading stays.
  bool HeadingToParagraph(const std::string& bracketedTag, const CDomElement& heading) const;
  // Gives the element's paragraph the editor's fixed margins, indent, spacing and left alignment.
  bool NormalizeParagraph(const CDomElement& element) const;
  // Gives the element's table the editor's fixed rules, colours, spacing and border, and collapsed
  // borders in the style of its start tag (the table is replaced by its rewritten HTML).
  bool NormalizeTable(const CDomElement& element) const;

  // The cached size of the default font in pixels; -1 until it is worked out.
  int BodyFontSize() const { return m_bodyFontSize; }

 private:
  CDomElement FirstElement(const std::string& tag) const;
  CDomStyleSheet FindEmbeddedSheet() const;

  QPointer<DomBridge> m_bridge;
  CHtmlEditor* m_editor = nullptr;
  int m_bodyFontSize = -1;
};

}  // namespace htmleditor
