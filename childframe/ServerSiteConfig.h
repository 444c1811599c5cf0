#pragma once
// The server's copy of the site list "Communication.ini" (answer 0x0405): it replaces the local
// file when the server's public block asks for it ("强制使用服务器配置"), or is merged into it key
// by key. Either way the local file is rewritten whole through a temporary file and renamed, so a
// failed write leaves the file as it was; the answer names only "Communication.ini" of the
// settings folder, never another file.

#include <span>
#include <string>
#include <string_view>

namespace platform {
class ProfileDocument;
}  // namespace platform

namespace childframe {

// Applies a 0x0405 answer (path text at 20, data length at 276, INI text from 280). 1 when the
// server's copy replaced the local file, 0 when it was merged or refused.
int ApplyServerSiteConfig(std::span<const std::byte> answer);

// Copies every key of one section of the server's text into the local document.
void MergeServerIniSection(platform::ProfileDocument& local, const platform::ProfileDocument& server,
                           std::string_view section);

}  // namespace childframe
