#pragma once
// CToolBarEx: the customisable tool bar. It is filled from a tool-bar resource (a picture strip and
// the command of each button, 0 for a separator) and names its saved button layout after that
// resource's number ("ToolBars-<number>"; no name before a resource was given). The text and icon
// options say whether buttons show their text and how large their icons are. A button sends its
// command to the nearest window of the system that holds the bar.
//
// CFrameToolBar: the page frame's tool bar, a CToolBarEx that loads its buttons by resource
// number and lays itself out again; the owner-painted tool bar builds on it.

#include <QtWidgets/QToolBar>
#include <cstdint>
#include <string>
#include <vector>

class QPainter;

namespace controls {

// A tool-bar resource: the picture strip (one image of imageWidth per button, the mask colour made
// transparent) and the buttons' commands in order, 0 for a separator.
struct ToolBarResource {
  int bitmapId = 0;
  int imageWidth = 16;
  int imageHeight = 15;
  std::uint32_t maskColour = 0x00C0C0C0;
  std::vector<std::uint32_t> commands;
};

// Enters a resource under its number (a second call replaces it); false for a number below 0 or a
// resource without buttons.
bool RegisterToolBarResource(int number, ToolBarResource resource);
// The resource of a number; null when none is entered.
const ToolBarResource* FindToolBarResource(int number);

class CToolBarEx : public QToolBar {
  Q_OBJECT
 public:
  enum class TextOption { kNone, kBelow, kBeside };
  enum class IconOption { kSmall, kLarge };

  explicit CToolBarEx(QWidget* parent = nullptr);
  ~CToolBarEx() override;

  // The resource number the bar was filled from; -1 before the first.
  int ResourceNumber() const { return m_resourceNumber; }
  // "ToolBars-<number>"; empty while the number is -1.
  std::string SavedLayoutName() const;

  void SetTextOption(TextOption option) { m_textOption = option; }
  void SetIconOption(IconOption option) { m_iconOption = option; }
  TextOption GetTextOption() const { return m_textOption; }
  IconOption GetIconOption() const { return m_iconOption; }

  // The commands of the buttons in order (0 for separators).
  std::vector<std::uint32_t> ButtonCommands() const;

  // Paints the dotted gripper inside the rectangle.
  virtual void DrawGripper(QPainter& painter, const QRect& rect);
  // A left press on the bar (not on a button): the default does nothing more than a tool bar does.
  virtual void OnLButtonDown(Qt::KeyboardModifiers flags, QPoint point);

 protected:
  void SetResourceNumber(int number) { m_resourceNumber = number; }
  // Fills `m_loaded` from the resource; false when there is no resource of that number.
  bool LoadResource(int number);
  // Makes the buttons anew from the loaded resource and applies the text and icon options; a saved
  // layout (its name) is restored when given, which this bar keeps no store for.
  void RebuildButtons(const std::string* savedLayout);

  void mousePressEvent(QMouseEvent* event) override;
  // The grip of a movable bar is painted by DrawGripper.
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_resourceNumber = -1;
  TextOption m_textOption = TextOption::kNone;
  IconOption m_iconOption = IconOption::kSmall;
  ToolBarResource m_loaded;
};

class CFrameToolBar : public CToolBarEx {
  Q_OBJECT
 public:
  explicit CFrameToolBar(QWidget* parent = nullptr);
  ~CFrameToolBar() override;

  // Keeps the number, loads its resource, rebuilds the buttons and lays the bar out (the last two
  // whether or not the load worked); true when the resource was loaded.
  bool LoadToolBar(std::uint32_t resourceNumber);

  void DrawGripper(QPainter& painter, const QRect& rect) override;
  void OnLButtonDown(Qt::KeyboardModifiers flags, QPoint point) override;
};

}  // namespace controls
