#pragma once
// Which downloaded files are opened for the user. A file that a server or a page names is opened
// with the desktop's default program only when it is a document of a kind the user expects to
// read (text, web page, PDF, Word, Excel, RTF) and its bytes are of that kind (and the type the
// server named, if any, is none that the desktop runs): a desktop entry, a script or an archive
// named ".txt" or ".pdf" is none. Everything else is kept in the download folder of the program folder, under a plain
// name, and not opened.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace info {

enum class DocumentCheck {
  kOpenable,          // a document of an allowed kind whose bytes are of that kind
  kNotADocumentKind,  // the name's suffix is not one of the allowed document kinds
  kContentMismatch,   // the bytes or the server's content type are of another kind
};

// The bytes looked at: the start of the file (a longer span is looked at only up to this).
inline constexpr std::size_t kDocumentCheckBytes = std::size_t{1} << 20;

// Checks a downloaded file by its name's suffix (ignoring case), the start of its bytes and the
// content type the server gave ("" when none).
DocumentCheck CheckOpenableDocument(std::string_view fileName, std::span<const std::byte> head,
                                    std::string_view contentType = {});
// What the user is told of a file that is not opened.
std::string DescribeDocumentCheck(DocumentCheck check);

// The folder that keeps downloads that are not opened: "Download/" of the program folder.
std::string KeptDownloadFolder();
// A plain file name for a name a server gave: separators, control characters and leading dots
// dropped, at most 120 bytes; "download" when nothing is left.
std::string PlainDownloadName(std::string_view name);
// A path in the download folder for the name that no file has yet ("a.txt", "a(1).txt", ...);
// "" when the folder cannot be made.
std::string NewKeptDownloadPath(std::string_view name);

}  // namespace info
