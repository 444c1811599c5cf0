#pragma once
// The page commands of the HTML dialog: the add-user record (190 bytes) that the add-account form
// of the information server fills, the express-command record of named texts, the letter-pair text
// of an express command, and the page-command results that come back as files. Free functions;
// the command counter is program-wide. User-interface thread only.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace html {

inline constexpr std::size_t kAddUserRecordBytes = 190;
inline constexpr std::uint16_t kAddUserType = 0x0B30;
inline constexpr std::uint16_t kExpressCommandType = 9;
inline constexpr std::size_t kExpressSlotBytes = 260;
inline constexpr std::size_t kExpressHeadBytes = 280;
inline constexpr std::size_t kResultNameBytes = 260;
inline constexpr std::uint32_t kResultMarker = 1024;
inline constexpr char kExpressPrefix[] = "OrvExpressCommand";

// The program-wide one-byte counter of page-command records.
std::uint8_t& PageCommandCounter();

// The add-user record of a form query ("OrvAddUsrCommand=2&user=u1&…", values taken as they are):
// the counter is advanced first and stored.
std::vector<std::byte> BuildAddUserRecord(std::string_view query);
// The text of letter pairs after an optional "OrvExpressCommand" prefix (any case): each pair
// c0 c1 gives the byte (c0 − 'A') + 16 × (c1 − 'A'); the bytes up to the first zero.
std::string DecodeCommandText(std::string_view text);
// The express-command record of the items of a command text (split at "&"): the names decoded,
// one 260-byte slot each, empty ones leaving no slot; the counter stored, then advanced. Empty for
// an empty text.
std::vector<std::byte> BuildExpressCommandRecord(std::string_view text);

// One file of a page-command result.
struct PageCommandFile {
  std::string name;  // as the result names it
  std::span<const std::byte> data;
};
// The kind (low 4 bits of the u16 at 0) and the files of a result, read within its bytes; false
// for a result too short for its head.
bool ReadPageCommandResult(std::span<const std::byte> result, int& kind, std::vector<PageCommandFile>& files);
// A plain file name made of a name from outside: its last path part, characters that no file name
// may hold replaced by "_"; "_" for a name left empty or made of dots.
std::string MakeSafeFileName(std::string_view name);
// Writes the result's files into the folder under their safe names; the paths written, in order
// (a file that cannot be written is skipped). Only results of kinds 8 and 9 write files.
std::vector<std::string> WritePageCommandResult(std::span<const std::byte> result, const std::string& folder,
                                                int* kindOut = nullptr);

}  // namespace html
