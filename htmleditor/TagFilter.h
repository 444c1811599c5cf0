#pragma once
// The editor's small HTML subset. The clean-up (CDomDocument::ReportRemovedTags and the operations
// beside it, built in TagFilter.cpp with the page-side script "TagFilter.js") removes every element
// outside it, strips class names, event handlers and script addresses, turns headings into
// formatted paragraphs, gives paragraphs and tables the editor's fixed formatting and reports the
// tags that went. A list holds a tag when "<" + tag name in upper case + ">" occurs in its text.

#include <string>
#include <string_view>

namespace htmleditor {

// Removed with everything inside them, and reported.
inline constexpr std::string_view kTagsRemovedWithContent =
    "<COLGROUP><SCRIPT><NOSCRIPT><FRAMESET><IFRAME><LAYER><SELECT><OBJECT><APPLET><CAPTION><MAP>";
// Kept unless their content is blank (then removed without report).
inline constexpr std::string_view kInlineTags = "<A><SPAN><FONT><EM><I><STRONG><B><U><NOBR><THEAD><TFOOT><TR><TITLE>";
// Kept.
inline constexpr std::string_view kStructureTags = "<HTML><BODY><HEAD><DIV><BR><TABLE><TBODY><TR><TD><OL><UL><LI><HR><IMG><WBR><P>";
// Turned into a paragraph with a FONT of size 6 (H1) down to 1 (H6) and bold text.
inline constexpr std::string_view kHeadingTags = "<H1><H2><H3><H4><H5><H6>";
// Keep their inline style; every other kept element loses it.
inline constexpr std::string_view kKeepStyleTags = "<FONT><TABLE><IMG><P>";
// Also stripped from every kept element: the class attribute, every attribute whose name begins
// with "on" (event handlers) and every attribute whose value is a "javascript:" or "vbscript:"
// address.

// The message after a clean-up that removed tags: this text, then the report.
inline constexpr std::string_view kRemovedTagsText =
    "The following tags have been removed as the Editor does not support them:\n";
inline constexpr std::string_view kRemovedTagsTitle = "Unsupported Tags";

// Whether `list` holds the bracketed tag ("<B>").
bool TagListHas(std::string_view list, std::string_view bracketedTag);
// The FONT size a heading becomes: "<H1>" 6 down to "<H6>" 1, 2 for any other tag.
int HeadingFontSize(std::string_view bracketedTag);
// The style a table's start tag gets: the style value `style` (in lower case) with its
// border-collapse set to collapse.
std::string CollapsedBorderStyle(std::string_view style);

}  // namespace htmleditor
