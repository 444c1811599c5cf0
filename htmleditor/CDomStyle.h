#pragma once
// The twenty style properties the editor reads and writes by number, the style wrapper over an
// element's inline style or a rule's style, and the wrapper of the document's embedded style sheet.
// A rule written through these wrappers is also written back into its STYLE element, so that the
// document's HTML carries it. User-interface thread only.

#include <string>

#include "htmleditor/DomBridge.h"

namespace htmleditor {

// 0..9 serve inline and rule styles, 11..19 inline styles only; 10 keeps its number but nothing
// serves it.
enum StyleProperty {
  kBackgroundColor = 0,
  kColor = 1,
  kBorder = 2,
  kBorderWidth = 3,
  kBorderStyle = 4,
  kFontSize = 5,
  kFontFamily = 6,
  kWidth = 7,
  kHeight = 8,
  kTextDecoration = 9,
  kBorderCollapse = 10,
  kMargin = 11,
  kMarginTop = 12,
  kMarginLeft = 13,
  kMarginBottom = 14,
  kMarginRight = 15,
  kTextIndent = 16,
  kLineHeight = 17,
  kLetterSpacing = 18,
  kTextAlign = 19,
};

// The CSS name of a property ("font-size"); empty for 10 and numbers outside 0..19.
std::string StylePropertyName(int property);
// The key a rule's text gives the property ("font-size:"); empty outside 0..9.
std::string RuleKey(int property);
// The value as the property takes it: a bare number for a length gets "px" (the engine reads a
// length without a unit as no value at all).
std::string CssValue(int property, const std::string& value);

class CDomStyle {
 public:
  enum class Source { kInline, kRule };
  CDomStyle() = default;
  CDomStyle(DomHandle style, Source source) : m_style(std::move(style)), m_source(source) {}

  bool IsValid() const { return m_style != nullptr; }
  Source GetSource() const { return m_source; }
  // The property's value; empty when the style's source does not serve it.
  std::string GetProperty(int property) const;
  // True when the style took the value; false, with the style unchanged, for a value it refuses or
  // a property its source does not serve.
  bool SetProperty(int property, const std::string& value) const;

 private:
  bool Serves(int property) const;

  DomHandle m_style;
  Source m_source = Source::kInline;
};

class CDomStyleSheet {
 public:
  CDomStyleSheet() = default;
  explicit CDomStyleSheet(DomHandle sheet) : m_sheet(std::move(sheet)) {}

  bool IsValid() const { return m_sheet != nullptr; }
  // The style of the first rule whose selector is `selector`, ignoring case; invalid for none.
  CDomStyle FindRuleStyle(const std::string& selector) const;
  // Appends the rule "selector { key value }" for a property 0..9.
  bool AddRule(const std::string& selector, int property, const std::string& value) const;
  // Sets the property on the selector's rule, or adds the rule when there is none.
  bool SetRuleProperty(const std::string& selector, int property, const std::string& value) const;

 private:
  DomHandle m_sheet;
};

}  // namespace htmleditor
