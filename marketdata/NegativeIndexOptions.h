#pragma once
// The negative-index options: "NegativeIndex.ini" in the settings folder lists, in its section
// "SHOWVALUE", the market classes (keys such as "5100") whose quote tables show extra texts, each
// with the name of its INFO file (the key + ".ini" when the value is empty). An INFO file's
// section "INFO" holds, per key K, items separated by the byte 0x02, each "name=text"; the text
// is then found under K + "-" + name. INFO files are read on first use, once per class.
// User-interface thread only.

#include <string>
#include <string_view>

#include "foundation/MarketType.h"

namespace marketdata {

// The class key of a market type: the type with its low four bits cleared, in upper-case
// hexadecimal, its last four digits (0x5101 gives "5100").
std::string NegativeIndexClassKey(foundation::MarketType type);

// Reads the option file into the state and file maps and drops every loaded class.
void LoadNegativeIndexOptions();
// With load set, loads the INFO file of the type's class once; with load clear, drops it. The
// number of loaded classes, or 0 when nothing was loaded.
int LoadNegativeIndexInfo(foundation::MarketType type, bool load);
// The text stored under key for the type's class, or an empty text.
void GetNegativeIndexInfo(std::string_view key, foundation::MarketType type, std::string& out);
// A file of that path arrived from the server (only its name counts, without its extension): every
// class whose key is that name, or whose INFO file is that name + ".ini" (letter case aside), is
// marked not loaded, so that its next use reads the new file. The number of classes marked.
int MarkNegativeIndexFileReceived(std::string_view path);
// Whether the class of the type has its INFO file loaded.
bool IsNegativeIndexInfoLoaded(foundation::MarketType type);
// Whether the section of "NegativeIndex.ini" holds a value above 0 under the market type's key
// (the type in upper-case hexadecimal without leading zeros: 0x5000 gives "5000"). A missing
// file, section or key, or a value that is no positive number, gives false. The file is parsed
// once and again only when it changes on disk.
bool IsNegativeIndexFlag(foundation::MarketType type, std::string_view section);
// Empties everything (at close).
void ClearNegativeIndexOptions();

}  // namespace marketdata
