#pragma once
// Files that the servers send in answers (types 0x0501 to 0x0505): where each one goes, its
// download stamp, and what the file asks for next (rebuilding the finance and ex-rights tables,
// the system-sector update, the stock-list files, a waiting window, a new client version).
//
// The server's names are untrusted. The information folders of an answer must be plain names;
// a sent file name is either a plain name or a relative path of plain names below an existing
// sub-folder of its target folder; anything else ("../x", "/etc/x", "a\..\b") is refused and
// nothing is written. A settings file (".ini", ".cfg", ".htm", the system sectors, "hkstatic.dat")
// is taken only when it is one that a server sends (the start-up files, the information trees,
// the option files "NegativeIndex.ini" asks for); every other one, such as the folder settings of
// the store, is refused and named in the run log. An ".ini" keeps only its well-formed sections,
// keys and values. A file is written whole before its stamp is recorded. Nothing received is
// ever opened or run here: help files and client-version files are only reported to the hooks.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "platform/Messages.h"

namespace marketdata {

// Offsets of a file answer.
inline constexpr std::size_t kFileAnswerHeadBytes = 420;

// What the user interface does with the files it is told about; every hook is optional. The
// start-up installs the sector update; the others come with the parts that own them.
struct ReceivedFileHooks {
  // "AmberladList.ini" or "CodeListExtend.ini": the whole answer, for the child frame (its
  // frame-level server answers).
  std::function<void(std::span<const std::byte> answer)> listFile;
  // "monicodedata.dat" was written at path for a window that waits for it (the monitors).
  std::function<void(platform::WindowHandle window, const std::string& path)> moniCodeData;
  // "monicodedata.dat" was written at path (the trading client is told of the new codes).
  std::function<void(const std::string& path)> moniCodeWritten;
  // Both system-sector files arrived: starts the sector update with them.
  std::function<void(const std::string& iniPath, const std::string& datPath)> startSectorUpdate;
  // "clientversion.ini" arrived: the user may be offered the client update (automatic update).
  std::function<void(const std::string& path)> clientVersion;
  // A help file was stored at path (it is not opened by itself; nothing needs to be told).
  std::function<void(const std::string& path)> helpFile;
};
void InstallReceivedFileHooks(ReceivedFileHooks hooks);

// A window that asked for "monicodedata.dat" and waits for it; an answer is delivered only to a
// live window registered here (once).
void ExpectMoniCodeData(platform::WindowHandle window);

// What HandleReceivedFile did.
struct ReceivedFileResult {
  bool written = false;     // the file was written
  std::string path;         // where (or would have gone)
  bool refused = false;     // the answer's names were refused
};

// The folder (with its trailing '/') that keeps the information files of a text answer or request
// of the type: for 0x0501 to 0x0503 the information folder that the path entry's fields name for
// the instrument, for 0x0504 "UsrDefInfo/". Empty when the entry names no usable folder or for any
// other type.
std::string InfoTextFolder(std::uint16_t type, const foundation::StockCode& code, const std::string& entry);

// Handles a file answer (types 0x0501 to 0x0505).
ReceivedFileResult HandleReceivedFile(std::span<const std::byte> answer);

// "curfinance.fin" or "exright.dat" (any letter case) replace the finance or ex-rights table and
// save it: 1; any other name: 0, nothing changed.
int ApplyFinanceFile(std::span<const std::byte> data, const std::string& fileName);

// The follow-up of a stored file answer of type 0x0505: 1 after "clientversion.ini", 2 when the
// sector update was started, else 0.
int OnReceivedFileSaved(std::span<const std::byte> answer);

// The pending system-sector pair (low byte: data file, high byte: ".ini"); for tests.
std::uint16_t PendingSysBlockPair();
void ResetReceivedFiles();

// Commentary ("实时解盘") items of an answer of type 0x0A08.
void StoreCommentaryItems(std::span<const std::byte> answer);
// The column name of a column id from "serversetting.ini", empty when none; list, when given,
// receives every column name of the file; serverType the type whose section named it (-1).
std::string GetServerSettingPath(int columnId, std::vector<std::string>* list, int* serverType);

}  // namespace marketdata
