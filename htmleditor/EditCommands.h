#pragma once
// The numbers of the editor's editing commands (the tool bar, the shortcuts and the owner pass
// them to CHtmlEditor::ExecCommand) and the view modes.

namespace htmleditor::cmd {

inline constexpr int kSaveAs = 71;  // offers a file and writes the document to it
inline constexpr int kCopy = 15;
inline constexpr int kCut = 16;
inline constexpr int kDelete = 17;
inline constexpr int kFontName = 18;
inline constexpr int kFontSize = 19;  // the FONT size 1..7, as text
inline constexpr int kPaste = 26;
inline constexpr int kRedo = 29;
inline constexpr int kSelectAll = 31;
inline constexpr int kUndo = 43;
inline constexpr int kJustifyFull = 50;
inline constexpr int kBackColor = 51;
inline constexpr int kBold = 52;
inline constexpr int kForeColor = 55;
inline constexpr int kItalic = 56;
inline constexpr int kJustifyCenter = 57;
inline constexpr int kJustifyLeft = 59;
inline constexpr int kJustifyRight = 60;
inline constexpr int kUnderline = 63;
inline constexpr int kStrikeThrough = 91;
inline constexpr int kOpen = 2000;  // offers a file and loads it
inline constexpr int kHyperlink = 2124;
inline constexpr int kUnlink = 2125;
inline constexpr int kBrowseMode = 2126;
inline constexpr int kEditMode = 2127;
inline constexpr int kSourceMode = 2139;
inline constexpr int kHorizontalRule = 2150;
inline constexpr int kImage = 2168;  // offers a picture file and inserts it
inline constexpr int kIndent = 2186;
inline constexpr int kOutdent = 2187;
inline constexpr int kOrderedList = 2184;
inline constexpr int kUnorderedList = 2185;
inline constexpr int kRemoveFormat = 2230;
inline constexpr int kAutoDetectAddresses = 2400;  // nothing to do on this engine; succeeds
inline constexpr int kKeepSelection = 2410;        // nothing to do on this engine; succeeds
inline constexpr int kFontSizePixels = 5005;       // the editor's own: the font size in pixels

// The state bits of QueryCommandStatus and QueryCommandState.
inline constexpr int kStatusSupported = 1;
inline constexpr int kStatusEnabled = 2;
inline constexpr int kStatusLatched = 4;

}  // namespace htmleditor::cmd
