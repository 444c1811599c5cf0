#pragma once
// Help topics of dialogs and controls, kept as free text in a file ("HelpID.cfg" in the settings
// folder): a topic starts with its key in square brackets and runs to the next '['.

#include <string>
#include <string_view>

namespace foundation {

// The text shown when a topic has none.
inline constexpr std::string_view kNoHelpText = "这是什么?";

// The topic's text for a key that includes its brackets ("[dialog-control]"), without the line
// breaks that follow the key. A key that the file lacks is appended to the file on a line of its
// own (so that the file lists the missing topics). A missing or empty topic, a missing file or
// an empty key give kNoHelpText.
std::string LookupHelpText(const std::string& file, std::string_view topicKey);

}  // namespace foundation
