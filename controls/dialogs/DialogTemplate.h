#pragma once
// Dialog layouts described in code: a template lists a dialog's caption, size and controls with
// their ids and rectangles in dialog units, and a dialog is built from it. Templates are kept by
// their numbers in one process-wide table (the program's dialog resources), so a dialog names its
// template by number as every dialog of the system does.
//
// Dialog units keep a layout's proportions with any font: a horizontal unit is a quarter of the
// dialog font's average character width, a vertical unit an eighth of its height.

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QFont>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace controls {

// Kinds of the controls a template places; each is built as the Qt control named beside it, and a
// dialog may bind a control of its own in its place (DDX_ControlEx).
enum class ItemKind {
  PushButton,     // QPushButton
  DefPushButton,  // QPushButton, the default button
  CheckBox,       // QCheckBox
  RadioButton,    // QRadioButton
  GroupBox,       // QGroupBox
  Static,         // QLabel
  Edit,           // QLineEdit
  MultiLineEdit,  // QPlainTextEdit
  ListBox,        // QListWidget
  ComboBox,       // QComboBox
  ListView,       // CListCtrl
  TreeView,       // QTreeWidget
  TabControl,     // CTabCtrl
  Progress,       // QProgressBar
  UpDown,         // a place holder for a spin control bound by the dialog
  RichEdit,       // QTextEdit, read-only
  Custom,         // a place holder for a control of the dialog's own
};

// Style bits of a template item; the built control keeps them (ItemStyleOf), so a control bound in
// its place can read how the template wanted it.
namespace item_style {
inline constexpr std::uint32_t kHidden = 0x0001;
inline constexpr std::uint32_t kDisabled = 0x0002;
inline constexpr std::uint32_t kReadOnly = 0x0004;
inline constexpr std::uint32_t kNoTabStop = 0x0008;
inline constexpr std::uint32_t kPassword = 0x0010;
inline constexpr std::uint32_t kNotify = 0x0020;         // a static that reports clicks
inline constexpr std::uint32_t kOwnerDrawFixed = 0x0040; // a tab control that draws its tabs itself
inline constexpr std::uint32_t kMultiline = 0x0080;      // a tab control with stacked rows
inline constexpr std::uint32_t kHasButtons = 0x0100;     // tree: expand buttons
inline constexpr std::uint32_t kHasLines = 0x0200;       // tree: lines
inline constexpr std::uint32_t kLinesAtRoot = 0x0400;    // tree: lines at the root
inline constexpr std::uint32_t kWrap = 0x0800;           // spin: wraps at the ends
inline constexpr std::uint32_t kSortAscending = 0x1000;  // list view: rows sorted
inline constexpr std::uint32_t kAutoHScroll = 0x2000;    // edit: scrolls sideways
}  // namespace item_style

// Styles of a whole template.
namespace dialog_style {
inline constexpr std::uint32_t kVisible = 0x0001;      // shown as soon as it is created
inline constexpr std::uint32_t kSysMenu = 0x0002;      // a close button in the caption
inline constexpr std::uint32_t kMinimizeBox = 0x0004;
inline constexpr std::uint32_t kMaximizeBox = 0x0008;
inline constexpr std::uint32_t kContextHelp = 0x0010;  // answers the help mark
inline constexpr std::uint32_t kChild = 0x0020;        // a page or bar inside another window
inline constexpr std::uint32_t kNoIdleMessage = 0x0040;
inline constexpr std::uint32_t kCentre = 0x0080;       // centred on its owner when created
}  // namespace dialog_style

struct DialogItem {
  int id = -1;  // -1: a control no code addresses (labels)
  ItemKind kind = ItemKind::Static;
  std::string text;
  QRect rect;  // dialog units
  std::uint32_t style = 0;
};

struct DialogTemplate {
  int id = 0;
  std::string caption;
  QSize size;  // dialog units
  std::string fontName = "宋体";
  int pointSize = 9;
  std::uint32_t style = dialog_style::kSysMenu | dialog_style::kCentre;
  std::vector<DialogItem> items;
};

// Enters a template under its number; a later one of the same number replaces it.
void RegisterDialogTemplate(DialogTemplate dialogTemplate);
// The template of a number, or null (a dialog without one cannot be created).
const DialogTemplate* FindDialogTemplate(int id);

// Converts dialog units of one font into pixels.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  DialogUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY) {}

  int BaseX() const { return m_baseX; }
  int BaseY() const { return m_baseY; }
  int ToPixelsX(int units) const;
  int ToPixelsY(int units) const;
  // Each edge converted on its own, as a layout's edges meet exactly.
  QRect ToPixels(const QRect& units) const;
  QSize ToPixels(const QSize& units) const;

 private:
  int m_baseX = 6;
  int m_baseY = 12;
};

// The font a template asks for (the font mapper stands in for a face that is not installed).
QFont TemplateFont(const DialogTemplate& dialogTemplate);

// Builds one item as a child of `parent` at its pixel rectangle, with its id and style kept.
QWidget* CreateDialogItem(const DialogItem& item, QWidget* parent, const DialogUnits& units);

// Creates a control by code: places it in `parent` at `rect` with the id and style, runs its
// creation step (-1 from it fails) and shows it unless the style hides it.
bool CreateControlWindow(QWidget* control, std::uint32_t style, const QRect& rect, QWidget* parent, int id,
                         const std::function<int()>& onCreate);

// The template style bits a control was built or bound with (0 for others).
std::uint32_t ItemStyleOf(const QWidget* control);
void SetItemStyle(QWidget* control, std::uint32_t style);

// A control bound to an object of a dialog (DDX_ControlEx) belongs to that code: the button
// skinner and other helpers leave it alone.
void MarkBoundControl(QWidget* control, bool bound);
bool IsBoundControl(const QWidget* control);

// The caption or text of any control the templates build, and its setter.
std::string ItemText(const QWidget* control);
void SetItemText(QWidget* control, const std::string& text);

}  // namespace controls
