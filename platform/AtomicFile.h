#pragma once
// Writing a file whole: the bytes go to a temporary file beside the target, reach the disk, and
// the temporary file is renamed over the target. Readers see either the old file or the new one,
// never a part; a failure leaves the old file as it was and no temporary file behind.

#include <span>
#include <string>
#include <string_view>

namespace platform {

// Replaces the content of `path` with `bytes`, creating missing folders. False on any failure.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);
bool WriteFileAtomically(const std::string& path, std::span<const std::byte> bytes);

}  // namespace platform
