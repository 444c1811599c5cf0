#pragma once
// Writing a file whole: the bytes go to a temporary file beside the target, reach the disk, and
// the temporary file is renamed over the target. Readers see either the old file or the new one,
// never a part; a failure leaves the old file as it was and no temporary file behind.
//
// A temporary file is named "<target>.tmp-XXXXXX" (six letters or digits) and its writer holds an
// exclusive lock on it from creation until after the rename. A writer killed in between leaves it
// behind unlocked; the first write into a folder in each run removes such leftovers. A file that
// only looks like one but is locked, not a regular file or not the user's own stays.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Replaces the content of `path` with `bytes`, creating missing folders. False on any failure.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);
bool WriteFileAtomically(const std::string& path, std::span<const std::byte> bytes);

// Whether the writes of this process wait for their bytes to reach the disk (the default). A tool
// that fills a folder made for one run and thrown away after it (a test's program folder) turns
// it off: the files still appear whole under their names, without the waits.
void SetWritesReachDisk(bool reach);

// Whether a file name has the form of this writer's temporary files.
bool IsTemporaryFileName(std::string_view name);

// Removes the temporary files in `folder` that no live writer holds (see above); the number
// removed. WriteFileAtomically calls it for a folder the first time it writes there.
int RemoveStaleTemporaryFiles(const std::string& folder);
// The same, only for files last changed before `before` (seconds since 1970): the leftovers of an
// earlier run, at the end of this one.
int RemoveStaleTemporaryFiles(const std::string& folder, std::int64_t before);

}  // namespace platform
