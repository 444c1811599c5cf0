#pragma once
// The files that servers send to the whole program and where the page frame puts them: settings
// files of the start-up set, the finance and ex-rights files, the system-sector archive, the
// user-data archives kept on the server, sector member files and formula files; and the
// "LastUpdated" values of the application profile by which the next start-up asks only for what
// changed.
//
// A server's names are untrusted: each is reduced to a plain file name inside its own folder (a
// name that is not one is refused), a user-data archive is taken only under the name and into the
// folder that the request paired, archives unpack only inside their target (foundation's
// UnpackArchive), nothing received is run, and a file that replaces another is written whole and
// renamed into place. A "LastUpdated" value is written only after the data it stands for was
// written (and loaded or unpacked), so a failure makes the next start-up ask again.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/ProgramPaths.h"

namespace childframe {

// The profile section of the per-file check values and dates.
inline constexpr char kLastUpdatedSection[] = "LastUpdated";
// The key of the sector file answer 0x0408 that the frame stores.
inline constexpr std::uint32_t kSectorFileKey = 27190;

// Offsets of a file answer (0x0505, 0x0806, 0x0808, 0x0811, 0x0813, 0x0502).
namespace file_answer {
inline constexpr std::size_t kPathKindOffset = 28;
inline constexpr std::size_t kPathOffset = 224;
inline constexpr std::size_t kPathBytes = 192;
inline constexpr std::size_t kLengthOffset = 416;
inline constexpr std::size_t kDataOffset = 420;
}  // namespace file_answer

// The application profile's "LastUpdated" value of a key (0 when missing), and writing it.
std::uint32_t ReadLastUpdated(std::string_view key);
void WriteLastUpdated(std::string_view key, std::uint32_t value);
// The date of the Shanghai code table (market 0x1100); 0 without one.
std::uint32_t GetShanghaiTableDate();

// Writes the data whole to the file (a full path), or to "temp.txt" in the settings folder when
// the name is empty. The path written, or empty when there was no data or the write failed.
std::string WriteAnswerFile(std::span<const std::byte> data, std::string_view path);

// The file-name part of a file answer's path (byte 224) and its data (length at 416, data from
// 420). False when the answer is too short or its length claims more bytes than it holds.
bool ReadFileAnswer(std::span<const std::byte> answer, std::string& fileName,
                    std::span<const std::byte>& data);

// The file answers; each returns true when it stored what it was sent.
// 0x0505: "hkstatic.dat" is written to the settings folder (one write at a time).
bool SaveHongKongStaticFile(std::span<const std::byte> data);
// 0x0811 and 0x0813: the full finance or ex-rights file, loaded in place of the current one.
bool ApplyFullFinanceFile(std::span<const std::byte> answer);
bool ApplyFullExRightsFile(std::span<const std::byte> answer);
// 0x0806: the system-sector archive into the sector folder; the user sectors are then reloaded.
bool ApplySystemSectorArchive(std::span<const std::byte> answer);
// 0x0808: a user-data archive into the folder of its path kind, when name and kind are a pair the
// start-up set asks for.
bool ApplyUserDataArchive(std::span<const std::byte> answer);
// Whether an archive name and path kind are one of the pairs of the start-up set.
bool IsUserDataArchivePair(std::string_view name, foundation::PathKind kind);
// Whether the bytes or the name are a program library (a shared object, a "DllFile" container, a
// ".so" or ".dll" file): such files received from a server are never written where they load.
bool IsLoadableLibrary(std::string_view name, std::span<const std::byte> contents);

// 0x0408: the sector member file "<name>.blk" in the sector folder (where the sector store reads it); the full path written, or
// empty when the sector name is not a plain name or the file cannot be written.
std::string WriteSectorFile(std::span<const std::byte> answer);
// 0x0708: a formula file. A ".fun" file is written to the outside-function folder, handed to the
// formula library (request 0x0910 with flags | 0x11 and the value) and deleted; the library's
// result goes to `result` when given. Any other file would be a library to load and is refused.
// True when the file was handed to the library.
bool HandleFormulaFile(std::span<const std::byte> answer, std::int32_t value, std::intptr_t* result,
                       std::int32_t flags, std::uint32_t window);

}  // namespace childframe
