#pragma once
// CDlgFunctionPalette: the floating function palette "收藏", a tool window over the main window
// with an outlook bar of three folders, each a tree of mode 1 whose items carry command ids:
// "功能" (control 32801: the commands of the main menus 功能, 报价, 分析 and 工具, a double click
// runs the item's command), "板块" (control 32802: the user's sectors under 241 and the sectors by
// category under 242, a double click opens the sector; on 241 and 242 themselves the list below is
// built anew) and "公式" (control 32803: the menus' commands that open the formula library's
// windows, a double click runs the item's command). One palette for the run, created on first use; closing
// it only hides it. User-interface thread only.

#include <QtWidgets/QWidget>

#include <cstdint>

class QMenuBar;
class QTreeWidgetItem;

namespace controls {
class CWobCoolOutBarCtrl;
}  // namespace controls

namespace info {

class CNewsTreeCtrl;

// 29884: the palette is shown when hidden and hidden when shown ("关闭收藏").
inline constexpr std::uint32_t kCommandToggleFunctionPalette = 29884;

class CDlgFunctionPalette : public QWidget {
  Q_OBJECT
 public:
  // The functions folder lists the commands of the given menu bar (none without one).
  CDlgFunctionPalette(QWidget* parent, const QMenuBar* menus);
  ~CDlgFunctionPalette() override;

  controls::CWobCoolOutBarCtrl* Bar() const { return m_bar; }
  // The tree of a control id (32801, 32802, 32803); null for any other.
  CNewsTreeCtrl* Tree(int controlId) const;

  // Builds anew the sector list below a sectors-tree item: 241 the user's sectors, 242 the sectors
  // by category of "block.def"; nothing for another command or a null item.
  static void BuildBlockMenu(CNewsTreeCtrl& tree, std::uint32_t command, QTreeWidgetItem* item);
  // The functions tree from the menus 功能, 报价, 分析 and 工具 of a menu bar: one branch per menu
  // (command 1, which runs nothing), an item per command, a branch per non-empty sub-menu.
  static void FillFunctionTree(CNewsTreeCtrl& tree, const QMenuBar& menus);
  // The formulas tree from a menu bar: an item per command of the formula library's windows (the
  // formula manager and finder, the indicator choosers, screening and testing) that the menus
  // offer, labelled as its menu item; a command no menu offers is left out.
  static void FillFormulaTree(CNewsTreeCtrl& tree, const QMenuBar& menus);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  controls::CWobCoolOutBarCtrl* m_bar = nullptr;
  CNewsTreeCtrl* m_functions = nullptr;
  CNewsTreeCtrl* m_sectors = nullptr;
  CNewsTreeCtrl* m_formulas = nullptr;
};

// The palette, created over the main window when `create` is set and there is none yet; null
// otherwise (and without a main window).
CDlgFunctionPalette* GetFunctionPalette(bool create);
// Shows the palette when hidden (creating it), hides it when shown; false without a main window.
bool ToggleFunctionPalette();
// Whether the palette exists and is shown.
bool IsFunctionPaletteShown();

// The page frame's command 29884, the checked state of its menu item and the palette's sector
// lists (the trees' commands 241 and 242); called once by the start-up.
void InstallFunctionPalette();

}  // namespace info
