#pragma once
// The settings files of a prepared program folder beside its market data: the standard formula
// set, written by this project in the formula language (StandardFormulas.fml), in the formula
// source folder where the formula library reads it at start-up; the tips of the day; the column
// sets of the report tables and their column captions by market ("TableColMap.cfg"); the status
// bar's animated picture ("home.gif"); the information files (SampleInformation.h).

#include <string>
#include <string_view>

namespace sampledata {

inline constexpr const char* kStandardFormulaFileName = "Standard.fml";
inline constexpr const char* kTipsFileName = "tips.txt";
inline constexpr const char* kHomePictureFileName = "home.gif";

// The standard formula set as text (UTF-8), and where a program folder keeps it.
std::string_view StandardFormulaText();
std::string StandardFormulaPath();
// The tips of the day as text (UTF-8).
std::string_view TipsText();

// Writes the settings files into the current program folder (GBK, as the program reads them);
// an existing file is kept unless replace is set. false with a message when one cannot be
// written.
bool WriteSettingsFiles(bool replace, std::string* error);

}  // namespace sampledata
