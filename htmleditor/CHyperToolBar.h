#pragma once
// The tool bar above the HTML editor: the font-name and font-size boxes and 29 buttons (styles,
// colours from a palette, links, images, lists, alignment, the table, rule, paragraph and edit
// menus, design and source views, undo, redo, open, save, cut, copy and paste). Every button and
// menu item ends in ExecuteCommand, which maps the small command numbers to the editor's commands
// and document operations. The bar follows the editor through its notifications (message 867,
// OnEditorNotify): it enables buttons by edit mode, shows the latched styles and the font at the
// cursor, writes a new document's default styles and shows the document's address.
//
// The owner (a dialog) creates the bar as its child (Create), calls Build once the editor exists,
// places it (IdealSize), gives it its font (SetBarFont), routes the ids 33372..33402 to
// OnToolCommand and passes every message 867 of the editor to OnEditorNotify. A button sends its
// id to the nearest window of the system above the bar; when none takes it, the bar runs it
// itself. User-interface thread only.

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QFont>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "htmleditor/CDomDocument.h"
#include "platform/RuntimeClass.h"
#include "platform/Window.h"

class QAction;
class QComboBox;
class QToolBar;

namespace controls {
class COrvBaseDialog;
class COrvMenu;
class CFODropColorPopupWnd;
}  // namespace controls

namespace htmleditor {

class CHtmlEditor;

// The bar's picture strip: 31 cells of 16 x 15 (cells 0 and 1 stand for the two boxes).
inline constexpr int kHyperBarBitmap = 468;
// The framework's id of a standard tool bar, which the owner gives the bar.
inline constexpr int kStandardToolBarId = 0xE800;
// The ids of the bar's items: the two boxes and the buttons.
inline constexpr int kFontNameComboId = 33372;
inline constexpr int kFontSizeComboId = 33373;
inline constexpr int kFirstHyperBarId = 33372;
inline constexpr int kLastHyperBarId = 33402;
// The timer that applies a typed font size 200 ms after the last change.
inline constexpr platform::TimerId kFontSizeTimerId = 33403;
inline constexpr int kFontSizeDelayMs = 200;

// Button ids by their meaning.
namespace bar {
inline constexpr int kParagraphMenu = 33374;
inline constexpr int kBold = 33375;
inline constexpr int kItalic = 33376;
inline constexpr int kUnderline = 33377;
inline constexpr int kStrikeThrough = 33378;
inline constexpr int kTextColour = 33379;
inline constexpr int kHighlightColour = 33380;
inline constexpr int kPageColour = 33381;
inline constexpr int kRemoveFormat = 33382;
inline constexpr int kHyperlink = 33383;
inline constexpr int kTableMenu = 33384;
inline constexpr int kImage = 33385;
inline constexpr int kUnused = 33386;
inline constexpr int kAlignRight = 33387;
inline constexpr int kCentre = 33388;
inline constexpr int kAlignLeft = 33389;
inline constexpr int kNumberedList = 33390;
inline constexpr int kBulletedList = 33391;
inline constexpr int kRuleMenu = 33392;
inline constexpr int kDesign = 33393;
inline constexpr int kSource = 33394;
inline constexpr int kEditMenu = 33395;
inline constexpr int kUndo = 33396;
inline constexpr int kRedo = 33397;
inline constexpr int kOpen = 33398;
inline constexpr int kSave = 33399;
inline constexpr int kCut = 33400;
inline constexpr int kCopy = 33401;
inline constexpr int kPaste = 33402;
}  // namespace bar

// The commands of ExecuteCommand beyond the button numbers 5..36.
namespace barcmd {
inline constexpr int kSaveDocument = 33;     // the dialog's save button
inline constexpr int kInsertRule = 4096;
inline constexpr int kRuleProperties = 4097;
inline constexpr int kInsertTable = 4098;
inline constexpr int kTableProperties = 4099;
inline constexpr int kRowAbove = 4100;
inline constexpr int kRowBelow = 4101;
inline constexpr int kColumnLeft = 4102;
inline constexpr int kColumnRight = 4103;
inline constexpr int kDeleteRow = 4104;
inline constexpr int kDeleteColumn = 4105;
inline constexpr int kSplitCell = 4106;
inline constexpr int kMergeCells = 4107;
inline constexpr int kCellColour = 4108;
inline constexpr int kClear = 4109;          // the dialog's clear button
inline constexpr int kLoad = 4110;           // does nothing
inline constexpr int kColourSettings = 4111; // does nothing
inline constexpr int kNoBreak = 4112;
inline constexpr int kBack = 4113;
inline constexpr int kForward = 4114;
inline constexpr int kParagraph = 4115;
}  // namespace barcmd

// One item of the bar.
struct HyperBarItem {
  enum Kind { kCombo, kSeparator, kPush, kCheck };
  int index = 0;
  int id = 0;              // 0 for a separator
  Kind kind = kSeparator;
  int imageOrWidth = 0;    // the picture cell of a button, the width of a separator or box
  int command = 0;         // the command of ExecuteCommand; 0 for boxes, palettes and menus
};

// The values of the table dialog a new table is made from (texts as typed; rules 0 all, 1 rows,
// 2 cols, 3 none).
struct TableInsertValues {
  std::string rows;
  std::string columns;
  std::string width;
  std::string height;
  std::string cellSpacing;
  std::string cellPadding;
  std::string border;
  std::string borderColour;
  std::string bgColour;
  int rules = 0;
};

// One item of a pop-up menu of the bar: flags 1024 inserted by position, 2048 a separator.
struct HyperMenuItem {
  const char* text;
  int command;
  std::uint32_t flags;
};

class CHyperToolBar : public platform::Window, public platform::CObject {
  Q_OBJECT
 public:
  // The colours the bar keeps, by the command they serve.
  enum Colour { kTextColourSlot = 0, kHighlightSlot = 1, kPageSlot = 2, kCellSlot = 3 };
  using ColorRef = std::uint32_t;

  explicit CHyperToolBar(QWidget* parent = nullptr);
  ~CHyperToolBar() override;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  // Makes the bar a child of `parent` under the id (the framework's standard tool bar id).
  bool Create(QWidget* parent, int id = kStandardToolBarId);
  int ControlId() const { return m_controlId; }

  // Lays out the items, fills the allowed map and the two boxes; false when the bitmap cannot be
  // loaded or the editor, the status window or the bar's window is missing.
  bool Build(int bitmapId, CHtmlEditor* editor, QWidget* statusWindow, int unused = 0);
  // Keeps the font for the bar; once built, the two boxes take it too.
  void SetBarFont(const QFont* font, bool redraw);

  // The action of an item (33372..33402).
  void OnToolCommand(int id);
  // Runs a command (only its low 16 bits count).
  void ExecuteCommand(int command);
  // A notification of the editor (message 867): 5001 refresh, 5003 defaults, 5004 address.
  void OnEditorNotify(int code);

  void OnFontNameChange();
  // Every change of the size box (re)starts the 200 ms timer; the size applies when it runs out.
  void OnFontSizeChange();
  void ApplyFontSize();

  // Opens the palette under the item with the colour current; the chosen colour completes `command`.
  void ShowColourPicker(int command, int item, ColorRef colour);
  void OnApplyColor(ColorRef colour);
  // The standard colour dialog, expanded, opened on the colour; a confirmed colour is applied.
  void OnPickColor(ColorRef colour);
  void ApplyColour(ColorRef colour);
  // "#RRGGBB" of a colour value.
  static std::string FormatHtmlColor(ColorRef colour);
  // A colour text as "#" and six hexadecimal digits; empty when it holds none.
  static std::string NormalizeHtmlColor(const std::string& text);
  // The HTML of a new table from the table dialog's values; empty when the rows or columns lie
  // outside 1..100.
  static std::string MakeInsertTableHtml(const TableInsertValues& values);

  // The property commands of the rule, table and paragraph dialogs.
  void EditHrProperties();
  // 超链接: the link dialog, filled with the selection's text; OK makes the link.
  void InsertHyperlink();
  void EditTableProperties();
  void InsertTableFromDialog();
  void EditParagraphProperties();

  // The framework's idle pass over the buttons: the bar keeps its buttons' states itself (through
  // the editor's 5001), so nothing changes here.
  void OnIdleUpdateCmdUI(platform::WParam) {}

  // Enables the button only when asked to and the allowed map does not hold FALSE for it.
  void EnableButton(int id, bool enable);

  // ---- What the bar shows ----
  bool IsBuilt() const { return m_built; }
  QSize IdealSize() const { return m_idealSize; }
  int LastItem() const { return m_lastItem; }
  const std::vector<HyperBarItem>& Items() const { return m_items; }
  // The rectangle of an item in the bar's coordinates; empty outside 0..LastItem.
  QRect GetItemRect(int index) const;
  QComboBox* FontNameCombo() const;
  QComboBox* FontSizeCombo() const;
  QAction* ButtonAction(int id) const;
  bool IsButtonEnabled(int id) const;
  bool IsButtonPressed(int id) const;
  // Presses or releases a check button as a click would leave it (no command runs).
  void SetButtonPressed(int id, bool pressed);
  const std::string& ColourText(Colour slot) const { return m_colourTexts[slot]; }
  ColorRef ColourValue(Colour slot) const { return m_colourValues[slot]; }
  int PendingColourCommand() const { return m_pendingColourCommand; }
  controls::CFODropColorPopupWnd* Palette() const;
  int CachedMode() const { return m_cachedMode; }
  // Whether the state refresh of a 5001 still waits for the page's answer.
  bool IsRefreshing() const { return m_refreshing; }
  QWidget* StatusWindow() const { return m_statusWindow; }
  CHtmlEditor* Editor() const { return m_editor; }

  // The menu tables and the font list.
  static const std::vector<HyperMenuItem>& TableMenu();
  static const std::vector<HyperMenuItem>& RuleMenu();
  static const std::vector<HyperMenuItem>& EditMenu();
  static const std::vector<HyperMenuItem>& BrowseMenu();
  static const std::vector<HyperMenuItem>& ParagraphMenu();
  static const std::vector<std::string>& FontList();

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnTimer(platform::TimerId id) override;
  void OnSize(int width, int height) override;

  // Shows the menu at the screen point and answers the chosen command (0 for none).
  virtual int TrackToolMenu(controls::COrvMenu& menu, QPoint screenPoint);
  // Runs a property dialog modally; its result (1 for OK).
  virtual int RunPropertyDialog(controls::COrvBaseDialog& dialog);
  // The standard colour dialog, expanded, on the colour; none when cancelled.
  virtual std::optional<ColorRef> ChooseColour(ColorRef initial);

 private:
  void ShowMenu(const std::vector<HyperMenuItem>& table, int item, bool tableMenu);
  void FillFontNames();
  void FillFontSizes();
  void RefreshState();
  // What 5003 and 5004 ask of the document.
  void ApplyEditorNotice(int code);
  void ApplyState(const CDomDocument::EditingState& state);
  bool RunBrowserCommand(int command, const std::string& value = {});
  void ShowInvalidSelection(bool forCommand);
  void SendItemCommand(int id);

  std::map<int, bool> m_allowed;
  QSize m_idealSize;
  int m_lastItem = -1;
  int m_bitmapId = 0;
  QPointer<QWidget> m_statusWindow;
  CHtmlEditor* m_editor = nullptr;
  int m_cachedMode = 0;
  bool m_refreshing = false;    // a state question is out to the page
  bool m_refreshAgain = false;  // and another was asked meanwhile
  QPointer<QComboBox> m_fontName;
  QPointer<QComboBox> m_fontSize;
  bool m_built = false;
  std::optional<QFont> m_font;
  std::vector<HyperBarItem> m_items;
  QPointer<QToolBar> m_bar;
  std::array<std::string, 4> m_colourTexts;
  std::array<ColorRef, 4> m_colourValues{};
  int m_pendingColourCommand = 0xFFFF;
  QPointer<QWidget> m_palette;
  std::array<bool, 11> m_latched{};
  std::string m_shownFontName;
  std::string m_shownFontSize;

  int m_controlId = 0;
  int m_routedId = 0;        // the id a button is sending to the owner
  bool m_routedBack = false;  // the owner has passed it back to OnToolCommand
  std::map<int, QAction*> m_actions;      // by id
  std::vector<QAction*> m_itemActions;    // by item index
};

}  // namespace htmleditor
