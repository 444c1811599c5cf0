#include "htmleditor/CDomStyle.h"

#include <array>

namespace htmleditor {
namespace {

constexpr std::array<const char*, 20> kNames = {
    "background-color", "color",       "border",     "border-width", "border-style",
    "font-size",        "font-family", "width",      "height",       "text-decoration",
    "",                 "margin",      "margin-top", "margin-left",  "margin-bottom",
    "margin-right",     "text-indent", "line-height", "letter-spacing", "text-align"};

bool IsLength(int property) {
  switch (property) {
    case kBorderWidth: case kFontSize: case kWidth: case kHeight: case kMarginTop: case kMarginLeft:
    case kMarginBottom: case kMarginRight: case kTextIndent: case kLetterSpacing:
      return true;
    default:
      return false;
  }
}

bool IsBareNumber(const std::string& value) {
  std::size_t i = (!value.empty() && (value[0] == '-' || value[0] == '+')) ? 1 : 0;
  bool digits = false;
  bool point = false;
  for (; i < value.size(); ++i) {
    if (value[i] >= '0' && value[i] <= '9') {
      digits = true;
    } else if (value[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

}  // namespace

std::string StylePropertyName(int property) {
  if (property < 0 || property >= static_cast<int>(kNames.size())) return {};
  return kNames[static_cast<std::size_t>(property)];
}

std::string RuleKey(int property) {
  if (property < kBackgroundColor || property > kTextDecoration) return {};
  return StylePropertyName(property) + ":";
}

std::string CssValue(int property, const std::string& value) {
  // A zero needs no unit, and the engine takes it as it is.
  if (IsLength(property) && IsBareNumber(value) && value.find_first_not_of("+-0.") != std::string::npos) {
    return value + "px";
  }
  return value;
}

bool CDomStyle::Serves(int property) const {
  if (StylePropertyName(property).empty()) return false;
  return m_source == Source::kInline || property <= kTextDecoration;
}

std::string CDomStyle::GetProperty(int property) const {
  if (!m_style || !Serves(property)) return {};
  const auto answer =
      m_style->Call(QStringLiteral("return o.getPropertyValue(%1);").arg(JsString(StylePropertyName(property))));
  return answer ? answer->toString().toStdString() : std::string();
}

bool CDomStyle::SetProperty(int property, const std::string& value) const {
  if (!m_style || !Serves(property)) return false;
  return AnsweredTrue(m_style->Call(QStringLiteral("var n=%1,v=%2;if(!B.accepts(n,v))return false;"
                                             "o.setProperty(n,v);B.sync(%3);return true;")
                                  .arg(JsString(StylePropertyName(property)), JsString(CssValue(property, value)),
                                       JsString(m_style->Token()))));
}

CDomStyle CDomStyleSheet::FindRuleStyle(const std::string& selector) const {
  if (!m_sheet) return {};
  const auto answer = m_sheet->Call(QStringLiteral(
      "var w=%1.toUpperCase(),r=o.cssRules,owner=B.ownerOf(%2);if(!owner)return null;"
      "for(var i=0;i<r.length;++i){if(typeof r[i].selectorText==='string'&&r[i].selectorText.toUpperCase()===w)"
      "return B.ruleStyle(owner,i);}return null;").arg(JsString(selector), JsString(m_sheet->Token())));
  return CDomStyle(MakeHandle(m_sheet->Bridge(), answer), CDomStyle::Source::kRule);
}

bool CDomStyleSheet::AddRule(const std::string& selector, int property, const std::string& value) const {
  const std::string key = RuleKey(property);
  if (!m_sheet || key.empty()) return false;
  const std::string css = CssValue(property, value);
  // The sheet takes exactly one rule: a selector or value that would make more is refused.
  return AnsweredTrue(m_sheet->Call(QStringLiteral("var n=%1,v=%2;if(!B.accepts(n,v))return false;"
                                             "o.insertRule(%3+'{'+%4+'}',o.cssRules.length);B.sync(%5);return true;")
                                  .arg(JsString(StylePropertyName(property)), JsString(css), JsString(selector),
                                       JsString(key + css), JsString(m_sheet->Token()))));
}

bool CDomStyleSheet::SetRuleProperty(const std::string& selector, int property, const std::string& value) const {
  const CDomStyle style = FindRuleStyle(selector);
  if (style.IsValid()) return style.SetProperty(property, value);
  return AddRule(selector, property, value);
}

}  // namespace htmleditor
