#pragma once
// The page file ".qte" as the page document reads and writes it, and the process-wide state that
// the objects inside a page file read while they load: the version in force and the nesting depth
// of views inside views. Also the window placement of a page frame, its archive form and the
// rule that keeps a restored frame on the screen.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/CPageInfo.h"

class QWidget;

namespace platform {
class Archive;
}  // namespace platform

namespace pages {

// The version every page file is written with.
inline constexpr std::uint16_t kPageFileVersion = 7;
// A page file larger than this is refused before it is read.
inline constexpr std::size_t kMaxPageFileBytes = 16u * 1024u * 1024u;
// Views that one page may hold; a file that names more is refused.
inline constexpr std::uint16_t kMaxPageViews = 256;
// How deep page views may nest views of their own inside a page file.
inline constexpr int kMaxPageNesting = 16;
// The extension of page files, with its dot.
inline constexpr const char* kPageFileExtension = ".qte";

// The version in force: saving sets it to kPageFileVersion, loading to the file's version before
// any object reads. Objects read a part that a later version added only when it has reached that
// part's threshold.
std::uint16_t PageFileVersionInForce();
void SetPageFileVersionInForce(std::uint16_t version);
// Why the part of a view that the last page file was read into was refused, for the message that
// names the file (empty when the reason is the file's own shape). Taking it empties it.
void NotePageFileRefusal(std::string reason);
std::string TakePageFileRefusal();

// Marks one level of views inside views while a page file loads; a page view that reads views of
// its own holds one for the time it reads them and refuses the file when Entered() is false.
class PageNestingGuard {
 public:
  PageNestingGuard();
  ~PageNestingGuard();
  PageNestingGuard(const PageNestingGuard&) = delete;
  PageNestingGuard& operator=(const PageNestingGuard&) = delete;
  // false when the level lies beyond kMaxPageNesting.
  bool Entered() const { return m_entered; }
  static int Depth();

 private:
  bool m_entered;
};

// Checks what can be told of a page file before any page takes it: that it is there, within the
// size bound, and (unless empty) begins with a view count within bounds and a version this
// program reads. false with the reason in `error`.
bool CheckPageFile(const std::string& path, std::string* error);

// A frame's window placement, eleven 32-bit values in this order.
struct WindowPlacement {
  std::int32_t length = 44;
  std::int32_t flags = 0;
  std::int32_t showCommand = 1;  // 1 normal, 2 minimised, 3 maximised
  std::int32_t minX = -1;
  std::int32_t minY = -1;
  std::int32_t maxX = -1;
  std::int32_t maxY = -1;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};
inline constexpr int kShowNormal = 1;
inline constexpr int kShowMinimized = 2;
inline constexpr int kShowMaximized = 3;

bool WritePlacement(platform::Archive& archive, const WindowPlacement& placement);
// A short read leaves the placement unchanged and answers false.
bool ReadPlacement(platform::Archive& archive, WindowPlacement& placement);
// The widest and highest normal rectangle a page window is given.
inline constexpr int kMaxPlacedExtent = 4096;
// Keeps the normal rectangle on a screen of 1024 × 768 (800 × 600 when the screen is at most 800
// pixels wide): a left edge off the screen becomes 0 with the right edge at the width − 40, a top
// edge off the screen 0 with the bottom at the height − 130; a rectangle wider or higher than
// kMaxPlacedExtent gets that width or height of the screen.
void KeepPlacementOnScreen(WindowPlacement& placement, int screenWidth);

// The placement of a page frame: of the page-area window that holds it, else of the frame itself.
WindowPlacement GetFramePlacement(const QWidget& frame);
// Moves and shows the frame's window as the placement says (kept on the screen first).
void ApplyFramePlacement(QWidget& frame, WindowPlacement placement);

// A page name reduced to a plain file name (the page record's rule).
using settings::PlainPageFileName;
// The file of a page saved by name: the page folder, the plain name and ".qte"; empty for a name
// that leaves nothing.
std::string PageFilePathOf(const std::string& pageName);

}  // namespace pages
