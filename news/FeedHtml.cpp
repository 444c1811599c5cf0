#include "news/FeedHtml.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace news {
namespace {

// Formatting tags kept, without attributes.
constexpr std::array<std::string_view, 30> kKeptTags = {
    "p",  "br", "b",  "i",  "u",     "strong", "em",    "small", "sub",   "sup", "ul",   "ol",   "li",    "dl", "dt",
    "dd", "h1", "h2", "h3", "h4",    "h5",     "h6",    "blockquote", "pre", "code", "hr", "div", "span", "table", "a"};
// Table parts, kept too.
constexpr std::array<std::string_view, 6> kTableTags = {"tr", "td", "th", "thead", "tbody", "caption"};
// Tags dropped with everything up to their end tag.
constexpr std::array<std::string_view, 14> kDroppedWithContent = {
    "script", "style", "iframe", "frame", "frameset", "object", "embed", "applet",
    "noscript", "template", "svg", "math", "form", "textarea"};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

template <std::size_t N>
bool Listed(const std::array<std::string_view, N>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
}

// Text between tags: entities stay as written, a bare "&" and the brackets are escaped.
void AppendText(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '&') {
      std::size_t end = i + 1;
      while (end < text.size() && end - i <= 10 && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '#')) ++end;
      if (end < text.size() && text[end] == ';' && end > i + 1) {
        out.append(text.substr(i, end - i + 1));
        i = end;
        continue;
      }
      out += "&amp;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
}

struct Tag {
  bool closing = false;
  std::string name;                  // lower case
  std::string href, alt;             // the attributes that matter
  std::size_t end = 0;               // just after the '>'
};

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Reads the tag at `at` (at a '<'); false when it is no tag (a bare '<' of the text).
bool ReadTag(std::string_view html, std::size_t at, Tag& tag) {
  std::size_t i = at + 1;
  if (i < html.size() && html[i] == '/') {
    tag.closing = true;
    ++i;
  }
  const std::size_t nameStart = i;
  while (i < html.size() && IsNameChar(html[i])) ++i;
  if (i == nameStart || !std::isalpha(static_cast<unsigned char>(html[nameStart]))) return false;
  tag.name = Lower(html.substr(nameStart, i - nameStart));
  // The attributes, to the '>' outside quotes.
  while (i < html.size() && html[i] != '>') {
    if (std::isspace(static_cast<unsigned char>(html[i])) || html[i] == '/') {
      ++i;
      continue;
    }
    const std::size_t keyStart = i;
    while (i < html.size() && html[i] != '=' && html[i] != '>' && !std::isspace(static_cast<unsigned char>(html[i]))) ++i;
    const std::string key = Lower(html.substr(keyStart, i - keyStart));
    while (i < html.size() && std::isspace(static_cast<unsigned char>(html[i]))) ++i;
    std::string value;
    if (i < html.size() && html[i] == '=') {
      ++i;
      while (i < html.size() && std::isspace(static_cast<unsigned char>(html[i]))) ++i;
      if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
        const char quote = html[i++];
        const std::size_t close = html.find(quote, i);
        if (close == std::string_view::npos) return false;
        value = std::string(html.substr(i, close - i));
        i = close + 1;
      } else {
        const std::size_t valueStart = i;
        while (i < html.size() && html[i] != '>' && !std::isspace(static_cast<unsigned char>(html[i]))) ++i;
        value = std::string(html.substr(valueStart, i - valueStart));
      }
    }
    if (key == "href") tag.href = value;
    if (key == "alt") tag.alt = value;
  }
  if (i >= html.size()) return false;
  tag.end = i + 1;
  return true;
}

// An address a link may keep: http, https or mailto, with no character that could end the
// attribute or hide another scheme.
bool IsSafeAddress(const std::string& address) {
  const std::string lower = Lower(address);
  if (!lower.starts_with("http://") && !lower.starts_with("https://") && !lower.starts_with("mailto:")) return false;
  return std::none_of(address.begin(), address.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\'' || c == '<' || c == '>'; });
}

}  // namespace

std::string SanitizedFeedHtml(std::string_view html) {
  std::string out;
  out.reserve(html.size());
  std::size_t i = 0;
  while (i < html.size()) {
    const std::size_t open = html.find('<', i);
    AppendText(out, html.substr(i, (open == std::string_view::npos ? html.size() : open) - i));
    if (open == std::string_view::npos) break;
    i = open;
    if (html.substr(i, 4) == "<!--") {
      const std::size_t close = html.find("-->", i + 4);
      i = close == std::string_view::npos ? html.size() : close + 3;
      continue;
    }
    if (html.substr(i, 2) == "<!" || html.substr(i, 2) == "<?") {
      const std::size_t close = html.find('>', i);
      i = close == std::string_view::npos ? html.size() : close + 1;
      continue;
    }
    Tag tag;
    if (!ReadTag(html, i, tag)) {
      out += "&lt;";
      ++i;
      continue;
    }
    i = tag.end;
    if (Listed(kDroppedWithContent, tag.name)) {
      if (tag.closing) continue;
      // Everything to the matching end tag goes; without one, the rest.
      const std::string lower = Lower(html.substr(i));
      const std::size_t close = lower.find("</" + tag.name);
      if (close == std::string::npos) break;
      const std::size_t after = html.find('>', i + close);
      i = after == std::string_view::npos ? html.size() : after + 1;
      continue;
    }
    if (tag.name == "img") {
      AppendEscaped(out, tag.alt);
      continue;
    }
    if (!Listed(kKeptTags, tag.name) && !Listed(kTableTags, tag.name)) continue;
    if (tag.closing) {
      out += "</" + tag.name + ">";
    } else if (tag.name == "a") {
      out += "<a";
      if (IsSafeAddress(tag.href)) {
        out += " href=\"";
        AppendEscaped(out, tag.href);
        out += "\" rel=\"noopener noreferrer\"";
      }
      out += ">";
    } else {
      out += "<" + tag.name + ">";
    }
  }
  return out;
}

}  // namespace news
