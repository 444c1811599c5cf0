#pragma once
// The left information page ("leftinfo.htm"): its folders rendered from the templates "Body.txt",
// "Item.txt" and "SubItem.txt" of the settings folder, joined into "Main.txt". Every text that came
// from a server is escaped before it enters the page, and a link that is not http or https becomes
// "about:blank", so a server text can neither add markup nor a command link to the page.

#include <string>
#include <string_view>
#include <vector>

namespace childframe {

// The fields of one item of the page, as the item line joins them with "|".
struct InfoItemFields {
  std::string name;
  std::string serviceNumber;
  std::string colour;            // "#RRGGBB"
  std::string viewType = "1";
  std::string reservation = "0";
  std::string link = "about:blank";
  std::string titleFlag = "1";
};

// The text with &, <, >, ", ' and | written as HTML character references.
std::string EscapeHtmlText(std::string_view text);
// The link when it is an http or https address, else "about:blank".
std::string SafeInfoLink(std::string_view link);
// The colour 0x00BBGGRR as "#RRGGBB".
std::string InfoColourText(long colour);

// The item line: the fields escaped and joined with "|".
std::string MakeInfoItemLine(const InfoItemFields& fields);
// The fields of an item line (as made above); false when it has not seven fields.
bool ParseInfoItemLine(std::string_view line, InfoItemFields& fields);

// The template file's text with every placeholder replaced; empty when the file is missing or
// empty.
std::string FillPageTemplate(const std::string& templatePath, std::string_view placeholder,
                             std::string_view text);

// One folder of the page from the templates in `settingFolder`: the folder name (escaped here),
// the item lines, and the folder's running index from 0.
std::string BuildLeftInfoPage(std::string_view folderName, const std::vector<std::string>& itemLines,
                              const std::string& settingFolder, int folderIndex);

// Writes the page text (as GBK) whole; 1, or 0 when it cannot be written.
int WriteTextFile(std::string_view text, const std::string& path);

}  // namespace childframe
