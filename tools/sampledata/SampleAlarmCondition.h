#pragma once
// The sample alarm condition of a prepared program folder: "MACD金叉.Indicate" in the condition
// folder, DIF of MACD crossing above DEA on day bars, counted on every bar, with no instruments of
// its own: the chart pages' quick-alarm menu lists it and watches it for the instrument shown.

#include <string>

namespace sampledata {

inline constexpr const char* kSampleAlarmName = "MACD金叉";

// Writes the condition file when it is missing or `force` is set; false with the reason in error.
bool WriteSampleAlarmCondition(bool force, std::string* error);

}  // namespace sampledata
