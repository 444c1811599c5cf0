#include "info/service/DlgFunctionPalette.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtCore/QRegularExpression>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <string>
#include <string_view>
#include <vector>

#include "commands/CommandEnabling.h"
#include "commands/CommandTargets.h"
#include "controls/BuiltMenuItem.h"
#include "controls/OutBarCtrl.h"
#include "controls/dialogs/DialogTip.h"
#include "info/service/NewsTreeCtrl.h"
#include "pages/BlockMenu.h"
#include "platform/PopupMenu.h"
#include "frame/CMainFrame.h"

namespace info {
namespace {

using namespace news_tree;

constexpr int kPaletteBarId = 1000;
constexpr int kFunctionPaletteWidth = 200;
constexpr int kFunctionPaletteHeight = 420;
// The main menus whose commands the functions folder lists, by their titles.
constexpr std::string_view kPaletteMenuTitles[] = {"功能(&F)", "报价(&B)", "分析(&A)", "工具(&T)"};
constexpr char kUserSectorsLabel[] = "用户板块";
constexpr char kCategorySectorsLabel[] = "系统板块";
// The commands of the main menus that open the formula library's windows, in the order the formulas
// folder lists them: the formula manager and finder, the indicator choosers of the chart pages and
// the library's screening and testing windows.
constexpr std::uint32_t kPaletteFormulaCommands[] = {30006, 29886, 29862, 29874, 29900, 29901,
                                                     29898, 29864, 29866, 29873, 29876};

QPointer<CDlgFunctionPalette>& PaletteSlot() {
  static QPointer<CDlgFunctionPalette> palette;
  return palette;
}

// A menu text as a tree label: no accelerator part after the tab, no mnemonic "(&X)" or "&".
QString PaletteLabelOf(QString text) {
  if (const qsizetype tab = text.indexOf(QLatin1Char('\t')); tab >= 0) text.truncate(tab);
  static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)"));
  text.remove(mnemonic);
  text.remove(QLatin1Char('&'));
  return text.trimmed();
}

// The command items of a menu below the parent; a sub-menu becomes a branch (command 1) when it
// holds any. The number of items added.
int AddPaletteMenuItems(const QMenu& menu, QTreeWidgetItem* parent) {
  int added = 0;
  for (const QAction* action : menu.actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    const QString label = PaletteLabelOf(action->text());
    if (label.isEmpty()) continue;
    if (const QMenu* sub = action->menu()) {
      auto* branch = new QTreeWidgetItem(parent);
      branch->setText(0, label);
      CNewsTreeCtrl::SetItemCommand(branch, kPaletteNoCommand);
      if (AddPaletteMenuItems(*sub, branch) == 0) {
        delete branch;
        continue;
      }
      ++added;
      continue;
    }
    bool ok = false;
    const std::uint32_t command = action->data().toUInt(&ok);
    if (!ok || command == 0 || command == kPaletteNoCommand) continue;
    auto* item = new QTreeWidgetItem(parent);
    item->setText(0, label);
    CNewsTreeCtrl::SetItemCommand(item, command);
    ++added;
  }
  return added;
}

// Built sector items below the parent: a pop-up becomes a branch without a command.
void AddPaletteSectorItems(const std::vector<controls::BuiltMenuItem>& items, QTreeWidgetItem* parent) {
  for (const controls::BuiltMenuItem& built : items) {
    if (built.separator || built.text.empty()) continue;
    auto* item = new QTreeWidgetItem(parent);
    item->setText(0, QString::fromStdString(built.text));
    if (built.popup) {
      AddPaletteSectorItems(built.children, item);
    } else {
      CNewsTreeCtrl::SetItemCommand(item, built.command);
    }
  }
}

CNewsTreeCtrl* MakePaletteTree(QWidget* parent, int controlId) {
  auto* tree = new CNewsTreeCtrl(parent);
  tree->SetTreeMode(kModePalette);
  controls::SetControlId(tree, controlId);
  return tree;
}

QTreeWidgetItem* AddPaletteRoot(CNewsTreeCtrl& tree, const QString& label, std::uint32_t command) {
  auto* item = new QTreeWidgetItem(&tree);
  item->setText(0, label);
  CNewsTreeCtrl::SetItemCommand(item, command);
  return item;
}

}  // namespace

CDlgFunctionPalette::CDlgFunctionPalette(QWidget* parent, const QMenuBar* menus)
    : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("CDlgFunctionPalette"));
  setWindowTitle(QStringLiteral("收藏"));
  resize(kFunctionPaletteWidth, kFunctionPaletteHeight);
  m_bar = new controls::CWobCoolOutBarCtrl(this);
  m_bar->Create(rect(), this, kPaletteBarId, controls::outbar_flag::kSmallIcons | controls::outbar_flag::kFrameSelected);
  m_functions = MakePaletteTree(m_bar, kPaletteFunctionsId);
  m_sectors = MakePaletteTree(m_bar, kPaletteSectorsId);
  m_formulas = MakePaletteTree(m_bar, kPaletteFormulasId);
  m_bar->AddFolderBar("功能", m_functions, kPaletteFunctionsId, m_bar);
  m_bar->AddFolderBar("板块", m_sectors, kPaletteSectorsId, m_bar);
  m_bar->AddFolderBar("公式", m_formulas, kPaletteFormulasId, m_bar);

  if (menus != nullptr) FillFunctionTree(*m_functions, *menus);
  BuildBlockMenu(*m_sectors, kPaletteBlockCommand1,
                 AddPaletteRoot(*m_sectors, QString::fromUtf8(kUserSectorsLabel), kPaletteBlockCommand1));
  BuildBlockMenu(*m_sectors, kPaletteBlockCommand2,
                 AddPaletteRoot(*m_sectors, QString::fromUtf8(kCategorySectorsLabel), kPaletteBlockCommand2));
  if (menus != nullptr) FillFormulaTree(*m_formulas, *menus);
  m_bar->SetSelFolder(0);
}

CDlgFunctionPalette::~CDlgFunctionPalette() = default;

CNewsTreeCtrl* CDlgFunctionPalette::Tree(int controlId) const {
  switch (controlId) {
    case kPaletteFunctionsId: return m_functions;
    case kPaletteSectorsId: return m_sectors;
    case kPaletteFormulasId: return m_formulas;
    default: return nullptr;
  }
}

void CDlgFunctionPalette::BuildBlockMenu(CNewsTreeCtrl& tree, std::uint32_t command, QTreeWidgetItem* item) {
  if (item == nullptr || item->treeWidget() != &tree) return;
  std::uint32_t first = 0;
  int mask = 0;
  if (command == kPaletteBlockCommand1) {
    first = pages::kFirstUserSectorCommand;
    mask = pages::kUserSectorMask;
  } else if (command == kPaletteBlockCommand2) {
    first = pages::kFirstCategorySectorCommand;
    mask = pages::kCategorySectorMask;
  } else {
    return;
  }
  std::vector<controls::BuiltMenuItem> items;
  pages::BuildBlockMenu(nullptr, &items, first, mask, {}, false, {}, pages::kSectorDefinitionFile,
                        pages::BlockMenuStyle::kPlainMenu);
  qDeleteAll(item->takeChildren());
  AddPaletteSectorItems(items, item);
  item->setExpanded(true);
}

void CDlgFunctionPalette::FillFunctionTree(CNewsTreeCtrl& tree, const QMenuBar& menus) {
  tree.clear();
  for (const QAction* action : menus.actions()) {
    const QMenu* menu = action->menu();
    if (menu == nullptr) continue;
    const std::string title = action->text().toStdString();
    bool listed = false;
    for (std::string_view wanted : kPaletteMenuTitles) listed = listed || title == wanted;
    if (!listed) continue;
    QTreeWidgetItem* branch = AddPaletteRoot(tree, PaletteLabelOf(action->text()), kPaletteNoCommand);
    if (AddPaletteMenuItems(*menu, branch) == 0) delete branch;
  }
  if (tree.topLevelItemCount() > 0) tree.topLevelItem(0)->setExpanded(true);
}

void CDlgFunctionPalette::FillFormulaTree(CNewsTreeCtrl& tree, const QMenuBar& menus) {
  tree.clear();
  for (const std::uint32_t command : kPaletteFormulaCommands) {
    const QAction* found = nullptr;
    for (const QAction* action : menus.actions()) {
      if (const QMenu* menu = action->menu(); menu != nullptr && found == nullptr) found = platform::FindCommandAction(*menu, command, true);
    }
    if (found == nullptr) continue;
    const QString label = PaletteLabelOf(found->text());
    if (!label.isEmpty()) AddPaletteRoot(tree, label, command);
  }
}

void CDlgFunctionPalette::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_bar->setGeometry(rect());
}

CDlgFunctionPalette* GetFunctionPalette(bool create) {
  if (PaletteSlot() == nullptr && create) {
    CMainFrame* main = CMainFrame::Instance();
    if (main == nullptr) return nullptr;
    auto* palette = new CDlgFunctionPalette(main, main->menuBar());
    // Beside the main window's top right corner, inside the screen.
    const QRect frame = main->geometry();
    palette->move(frame.right() - palette->width() - 24, frame.top() + 80);
    PaletteSlot() = palette;
  }
  return PaletteSlot();
}

bool ToggleFunctionPalette() {
  CDlgFunctionPalette* palette = GetFunctionPalette(true);
  if (palette == nullptr) return false;
  if (palette->isVisible()) {
    palette->hide();
  } else {
    palette->show();
    palette->raise();
  }
  return true;
}

bool IsFunctionPaletteShown() {
  const CDlgFunctionPalette* palette = GetFunctionPalette(false);
  return palette != nullptr && palette->isVisible();
}

void InstallFunctionPalette() {
  commands::InstallCommandTarget(kCommandToggleFunctionPalette,
                                 [](childframe::CZQChildFrame&, std::uint32_t) { return ToggleFunctionPalette(); });
  commands::InstallFunctionPaletteShown(&IsFunctionPaletteShown);
  InstallPaletteBlockMenu(&CDlgFunctionPalette::BuildBlockMenu);
}

}  // namespace info
