#pragma once
// The memo book's files below "Memo/": per instrument a folder named by its code with the index
// "<code>.idx" (fixed 335-byte records, list order) and one content file "<stamp>.cnt" per memo;
// memos of no instrument live in the folder "default". Index and content files are written whole.
// The records are the ones the K-line page reads for its memo marks (marketdata::ReadMemoIndex).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "marketdata/StartupFiles.h"

namespace info {

// One memo: the 335 bytes exactly as stored. Byte 2 is its state while the book is open (0 saved,
// 1 changed, -1 new and never saved); the file always holds 0 there.
using MemoRecord = marketdata::MemoIndexRecord;

inline constexpr std::int8_t kMemoSaved = 0;
inline constexpr std::int8_t kMemoChanged = 1;
inline constexpr std::int8_t kMemoNew = -1;
// The title field's width in GBK bytes.
inline constexpr std::size_t kMemoTitleBytes = 64;
// The folder of the memos that belong to no instrument.
inline constexpr char kMemoDefaultFolder[] = "default";
// The text a memo saved with an empty content gets.
inline constexpr char kMemoEmptyText[] = "请输入";

std::int8_t MemoState(const MemoRecord& record);
void SetMemoState(MemoRecord& record, std::int8_t state);
// The title as UTF-8 (up to its first zero byte).
std::string MemoTitle(const MemoRecord& record);
// Stores the title cut to 64 GBK bytes (never inside a character), the rest zero.
void SetMemoTitle(MemoRecord& record, std::string_view utf8);
// yyyymmdd.
std::uint32_t MemoDate(const MemoRecord& record);
void SetMemoDate(MemoRecord& record, std::uint32_t date);
// Seconds since 1970 at the memo's creation; names its content file.
std::uint32_t MemoStamp(const MemoRecord& record);
void SetMemoStamp(MemoRecord& record, std::uint32_t stamp);

// The title a text gives: its first 64 GBK bytes, cut before the first line break.
std::string TitleOfText(std::string_view utf8);

// The folder name of an instrument's code text: "default" for an empty code; empty (no folder)
// for a text that is not a plain name ("." and "..", separators).
std::string MemoFolderName(std::string_view codeText);
// "Memo/<folder>/" in the program folder; empty when the code names no folder.
std::string MemoFolderPath(std::string_view codeText);
std::string MemoIndexPath(std::string_view codeText);
std::string MemoContentPath(std::string_view codeText, const MemoRecord& record);

// The instrument's records (state 0); a rest shorter than a record is ignored. False when there
// is no index file (records emptied), or the code names no folder.
bool ReadMemoRecords(std::string_view codeText, std::vector<MemoRecord>& records);
// What loading an instrument's index found when its index was damaged (cut, emptied, missing beside
// memo texts, or unreadable): the index is rebuilt from the texts in the folder (the whole records
// read first, then each text no record names, by its stamp), the damaged file is kept beside as
// "<code>.idx.damaged" and the rebuilt index written. A memo text is never lost to a damaged index.
struct MemoIndexRepair {
  bool rebuilt = false;
  // The texts that had no record and were listed again.
  int recovered = 0;
  // The records of the damaged index that were kept.
  int kept = 0;
};
// The instrument's records as ReadMemoRecords gives them, the index rebuilt first when it is
// damaged (see MemoIndexRepair). False when there is neither an index nor a memo text.
bool LoadMemoIndex(std::string_view codeText, std::vector<MemoRecord>& records, MemoIndexRepair* repair = nullptr);
// The creation stamps of the memo texts in the instrument's folder ("<stamp>.cnt"), ascending.
std::vector<std::uint32_t> MemoTextStamps(std::string_view codeText);

// Writes the records whole, each with state 0 on disk. False when the file cannot be written (the
// old one stays).
bool WriteMemoRecords(std::string_view codeText, std::span<const MemoRecord> records);
// The memo's text (empty when the file is missing or unreadable). A content file of an older
// book without instrument, "default.cnt", is read when the memo's own is missing.
std::string ReadMemoContent(std::string_view codeText, const MemoRecord& record);
// Writes the memo's text whole (line breaks as "\r\n", GBK); false when it cannot be written.
bool WriteMemoContent(std::string_view codeText, const MemoRecord& record, std::string_view utf8);
// Removes the instrument's folder with everything in it (failures ignored); nothing for "default"
// or a code that names no folder. Only for a folder whose memos the user has all deleted.
void RemoveMemoFolder(std::string_view codeText);
// The names of the folders directly below "Memo/" (the instruments that have memos), sorted.
std::vector<std::string> MemoFolderNames();

// A creation stamp for a new memo of the instrument: now, or the next second not yet taken by a
// listed record or an existing content file, so that two memos never share a content file.
std::uint32_t NewMemoStamp(std::string_view codeText, std::span<const MemoRecord* const> taken, std::uint32_t now);

}  // namespace info
