#pragma once
// Installing the system sectors that the server sends as the pair "sysblock.ini" (one section per
// category, one key per sector whose value is "first,count") and "sysblock.dat" (12-byte records,
// a StockCode in the first 8 bytes) in the settings folder. When both files of a pair have arrived
// a short-lived worker thread copies the definitions to "block.def", writes one member file per
// sector and tells the main window with DOWNLOAD_ZQ_MESSAGE (wParam 2) that the set has changed.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Messages.h"

namespace settings {

// What the worker is given. The worker keeps its own copy, so the starter never waits for it.
struct BlockUpdateParams {
  std::string definitionPath;  // the settings folder + "sysblock.ini"
  std::string codePath;        // the settings folder + "sysblock.dat"
  std::string blockFolder;     // the sector folder, with its trailing '/'
  platform::WindowHandle targetWindow = 0;  // told when the set is installed; 0: nobody
  platform::MessageId message = 0;          // the number of "DOWNLOAD_ZQ_MESSAGE"
};

// The code file is refused beyond this size (its records all live in memory at once).
inline constexpr std::size_t kMaxBlockCodeFileBytes = std::size_t{12} << 20;

// Installs one pair; any thread. 1 when the set was installed, 0 when a file is missing, the
// definitions have no section, the code file is not a whole number of records (then nothing is
// changed, "block.def" included) or "block.def" cannot be written. A sector whose name cannot
// name a file in the sector folder, or whose range does not lie inside the code file, gets no
// members; a member file that cannot be written is passed over.
int BlockUpdateThread(const BlockUpdateParams& params);

// Called for every file the server delivers, with its name. A name whose base is "sysblock"
// (letter case aside) marks the arrival of the definitions (extension ".ini") or of the codes (any
// other extension); once both are marked the marks are cleared and the worker is started with the
// settings and sector folders and the main window. Returns true when this call started a worker.
// Never waits for the worker.
bool StartBlockUpdate(std::string_view receivedFileName);

// Forgets any half-arrived pair (for tests and for a restart of the data store).
void ResetBlockUpdateMarks();

}  // namespace settings
