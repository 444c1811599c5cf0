#pragma once
// The editor's handle on the document of its engine page: binding to the page, design mode,
// loading HTML (always from ASCII bytes, every other character a reference), the HTML, HEAD and
// BODY elements, the document's HTML back in the program's text, the embedded style sheet and its
// rules, and the clean-up to the editor's HTML subset (TagFilter.h). Unbound after construction.
// User-interface thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QVariant>

#include "htmleditor/CDomNode.h"
#include "htmleditor/CDomStyle.h"
#include "htmleditor/CDomTable.h"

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
  // The line to the page, null before Attach or once the page is gone.
  DomBridge* Bridge() const { return m_bridge; }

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

  // ---- Editing at the selection (CDomEditing.cpp) ----
  // Runs an editing command (EditCommands.h) with its value; with `prompt` a command that asks the
  // user (open, save, image) shows its dialog. 5005 sets the selection's font size in pixels.
  bool ExecCommand(int command, const QVariant& value, bool prompt);
  // The command's state bits: 1 supported, 2 enabled, 4 latched; 0 when it is unknown.
  int QueryCommandStatus(int command) const;
  // The command's current value (5005: the selection's font size in pixels).
  bool GetCommandValue(int command, QVariant& value);
  // What the tool bar shows of the document, read in one call that does not wait: the design
  // mode, each command's state bits (as QueryCommandStatus), the font name (empty without one)
  // and the font size at the selection in pixels. `done` gets it on a later turn of the event
  // loop, or nothing when the page did not answer.
  struct EditingState {
    bool designMode = false;
    std::vector<int> status;
    bool hasFontName = false;
    std::string fontName;
    int fontSizePixels = 0;
  };
  void QueryEditingState(const std::vector<int>& commands, std::function<void(std::optional<EditingState>)> done);
  // The selected image, table or rule, else the element around the selection; none without a
  // selection, or (without `withEmpty`) for a selection without text.
  CDomElement GetSelectedElement(bool withEmpty) const;
  // Gives every image its full address, unless the document is the blank one.
  void MakeImageSourcesAbsolute() const;
  // Puts the HTML in place of the selection (a selected image, table or rule goes).
  bool InsertHtml(const std::string& html) const;
  // The selection's text (empty without one).
  std::string GetSelectionText() const;
  // Makes the selection a link to `address` opening in `target` ("" for none). With a `text`
  // other than the selection's, or at a bare cursor, a new link showing `text` (the address when
  // empty) takes the selection's place. False for an address that is no web or mail address.
  bool CreateLink(const std::string& address, const std::string& text, const std::string& target) const;
  // Puts the selection's HTML between the prefix and the suffix.
  bool SurroundSelection(const std::string& prefix, const std::string& suffix) const;
  bool InsertTable(int rows, int columns) const;
  // The cell at the cursor; none, with a message, when the selection spans cells or is in none.
  CDomTableCell GetCurrentCell() const;
  void InsertRowAtCursor(bool below) const;
  void InsertColumnAtCursor(bool right) const;
  // The paragraphs at the selection (each made when there is none), appended to `paragraphs`.
  int GetSelectedParagraphs(std::vector<CDomElement>& paragraphs) const;
  // The paragraph the element is in; a block without one gets its content wrapped in one (BODY
  // and TBODY then answer none, other blocks themselves).
  CDomElement EnsureParagraph(const CDomElement& element) const;
  int GetSelectionFontSize();
  int GetBodyFontSize();
  bool SetSelectionFontSize(int pixels);
  // Every FONT with a size attribute at or under the element gets the size as its inline font
  // size instead.
  void ReplaceFontSizeAttribute(const CDomElement& element, const std::string& sizeText) const;

  // ---- The clipboard (HtmlClipboard.cpp) ----
  // Puts the selection on the clipboard as "HTML Format", HTML and plain text; 0 or kClipboardFailed.
  std::int32_t BuildClipboardHtml() const;

  // The cached size of the default font in pixels; -1 until it is worked out.
  int BodyFontSize() const { return m_bodyFontSize; }
  CHtmlEditor* Editor() const { return m_editor; }

 private:
  CDomElement FirstElement(const std::string& tag) const;
  CDomStyleSheet FindEmbeddedSheet() const;

  QPointer<DomBridge> m_bridge;
  CHtmlEditor* m_editor = nullptr;
  // A cache of what the document shown says: found anew for every document loaded.
  mutable int m_bodyFontSize = -1;
};

// The pixels of a CSS length: its leading number in pt, mm, cm, pc or in (found after the first
// character, tried in that order), else the number itself; 0 without a leading number.
int CssLengthToPixels(std::string_view text);
// The pixels of a FONT size attribute 1..7; 0 for any other.
int FontSizeToPixels(int size);

// The failure code of the clipboard operations.
inline constexpr std::int32_t kClipboardFailed = static_cast<std::int32_t>(0x80004005u);
// The "HTML Format" block of a 7-bit fragment (without its terminating zero).
std::string BuildHtmlFormatBlock(std::string_view fragment);
// Writes the fragment's block as "HTML Format", its HTML as text/html and the text as plain text.
std::int32_t CopyHtmlToClipboard(std::string_view fragment, const std::string& text);

}  // namespace htmleditor
