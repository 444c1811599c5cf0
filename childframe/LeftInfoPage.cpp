#include "childframe/LeftInfoPage.h"

#include <cctype>
#include <cstdio>
#include <map>

#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"

namespace childframe {
namespace {

constexpr std::size_t kMaxTemplateBytes = std::size_t{1} << 20;
constexpr std::string_view kMark = "@@@";

// Used when the settings folder has no template of its own.
constexpr char kDefaultBody[] =
    "<div class=\"folder\" id=\"folder@@@Index@@@\"><div class=\"title\">@@@Folder@@@</div>\r\n"
    "@@@Items@@@</div>";
constexpr char kDefaultItem[] =
    "<div class=\"item\"><a href=\"@@@Link@@@\" style=\"color:@@@Color@@@\" data-service=\"@@@Number@@@\" "
    "data-view=\"@@@ViewType@@@\" data-reservation=\"@@@Reservation@@@\">@@@Name@@@</a></div>\r\n";
constexpr char kDefaultSubItem[] =
    "<div class=\"subitem\"><a href=\"@@@Link@@@\" style=\"color:@@@Color@@@\" data-service=\"@@@Number@@@\" "
    "data-view=\"@@@ViewType@@@\" data-reservation=\"@@@Reservation@@@\">@@@Name@@@</a></div>\r\n";

// The template text of a file (UTF-8); empty when missing or empty.
std::string ReadTemplate(const std::string& path) {
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, kMaxTemplateBytes) != platform::FileReadResult::kOk) return {};
  return platform::GbkToUtf8(bytes);
}

std::string TemplateOr(const std::string& path, const char* fallback) {
  std::string text = ReadTemplate(path);
  return text.empty() ? std::string(fallback) : text;
}

// Replaces "@@@Name@@@" marks from the map in one pass: inserted texts are never scanned again, so
// a value that holds a mark stays as it is.
std::string ReplaceMarks(std::string_view text, const std::map<std::string, std::string>& values) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find(kMark, at);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find(kMark, open + kMark.size());
    if (close == std::string_view::npos) break;
    const std::string name(text.substr(open + kMark.size(), close - open - kMark.size()));
    auto it = values.find(name);
    if (it == values.end()) {
      out.append(text.substr(at, close - at));
      at = close;
      continue;
    }
    out.append(text.substr(at, open - at));
    out.append(it->second);
    at = close + kMark.size();
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace

std::string EscapeHtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      case '|': out += "&#124;"; break;
      case '\r': case '\n': out += ' '; break;
      default: out += c;
    }
  }
  return out;
}

std::string SafeInfoLink(std::string_view link) {
  const auto startsWith = [&](std::string_view scheme) {
    if (link.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(link[i])) != scheme[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://") ? std::string(link) : std::string("about:blank");
}

std::string InfoColourText(long colour) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%06lX", static_cast<unsigned long>(colour) & 0xFFFFFFul);
  const std::string bgr(hex);
  return "#" + bgr.substr(4, 2) + bgr.substr(2, 2) + bgr.substr(0, 2);
}

std::string MakeInfoItemLine(const InfoItemFields& f) {
  const auto orDefault = [](const std::string& value, const char* fallback) {
    return value.empty() ? std::string(fallback) : value;
  };
  return EscapeHtmlText(f.name) + "|" + EscapeHtmlText(f.serviceNumber) + "|" + EscapeHtmlText(f.colour) +
         "|" + EscapeHtmlText(orDefault(f.viewType, "1")) + "|" + EscapeHtmlText(orDefault(f.reservation, "0")) +
         "|" + EscapeHtmlText(SafeInfoLink(f.link)) + "|" + EscapeHtmlText(orDefault(f.titleFlag, "1"));
}

bool ParseInfoItemLine(std::string_view line, InfoItemFields& fields) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (;;) {
    const std::size_t bar = line.find('|', at);
    parts.emplace_back(line.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at));
    if (bar == std::string_view::npos) break;
    at = bar + 1;
  }
  if (parts.size() != 7) return false;
  fields = {parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]};
  return true;
}

std::string FillPageTemplate(const std::string& templatePath, std::string_view placeholder,
                             std::string_view text) {
  const std::string page = ReadTemplate(templatePath);
  if (page.empty() || placeholder.empty()) return page;
  std::string out;
  std::size_t at = 0;
  for (std::size_t found = page.find(placeholder); found != std::string::npos;
       found = page.find(placeholder, at)) {
    out.append(page, at, found - at);
    out.append(text);
    at = found + placeholder.size();
  }
  out.append(page, at);
  return out;
}

std::string BuildLeftInfoPage(std::string_view folderName, const std::vector<std::string>& itemLines,
                              const std::string& settingFolder, int folderIndex) {
  const std::string itemTemplate = TemplateOr(settingFolder + "Item.txt", kDefaultItem);
  const std::string subItemTemplate = TemplateOr(settingFolder + "SubItem.txt", kDefaultSubItem);
  std::string items;
  int index = 0;
  for (const std::string& line : itemLines) {
    InfoItemFields f;
    if (!ParseInfoItemLine(line, f)) continue;
    // The line's fields are escaped already.
    const std::map<std::string, std::string> values = {
        {"Name", f.name},         {"Number", f.serviceNumber}, {"Color", f.colour},
        {"ViewType", f.viewType}, {"Reservation", f.reservation}, {"Link", f.link},
        {"Title", f.titleFlag},   {"Index", std::to_string(index++)}, {"Folder", std::to_string(folderIndex)}};
    items += ReplaceMarks(f.titleFlag == "0" ? subItemTemplate : itemTemplate, values);
  }
  const std::string body = TemplateOr(settingFolder + "Body.txt", kDefaultBody);
  return ReplaceMarks(body, {{"Folder", EscapeHtmlText(folderName)},
                             {"Index", std::to_string(folderIndex)},
                             {"Items", items}});
}

int WriteTextFile(std::string_view text, const std::string& path) {
  return platform::WriteFileAtomically(path, platform::Utf8ToGbk(text)) ? 1 : 0;
}

}  // namespace childframe
