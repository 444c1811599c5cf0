#pragma once
// Reading INI text that is already in memory (settings files received from the server, stored
// settings texts). The bytes are GBK; names and values come out as UTF-8. Section and key names
// compare exactly (with case).

#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// With a section: walks the lines of that section (the first one of the name, up to the next
// section of another name); each key name goes to `names` when given, and the value of `key`
// to `value` when both are given (without `names`, the walk ends at that key). Without a
// section: every section name goes to `names`. The text ends at its first zero byte.
// Returns 1 when `names` got an entry or the value asked for is not empty, else 0.
int ParseIniText(const std::string* section, const std::string* key, std::string* value,
                 std::vector<std::string>* names, std::string_view text);

}  // namespace foundation
