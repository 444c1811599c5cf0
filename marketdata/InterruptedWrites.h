#pragma once
// What a kill in the middle of a write leaves in the program folder: temporary files of whole-file
// writes that never got renamed into place, and journals of indexed day files that were not
// finished. Cleared once at start-up, before any store file is opened, so that nothing piles up in
// folders the terminal does not write to again.

#include <string>

namespace marketdata {

struct InterruptedWrites {
  int temporariesRemoved = 0;  // temporary files of whole-file writes
  int journalsFinished = 0;    // day-file journals applied or dropped
};

// Walks the folder and its sub-folders (not following links): removes the temporary files that no
// live writer holds and finishes every day-file journal. Runs on the user-interface thread before
// the stores open: a journal must not be finished while its file is written.
InterruptedWrites ClearInterruptedWrites(const std::string& folder);

}  // namespace marketdata
