// The main window's menus. Each item carries its command number: choosing it sends the command to
// the active page frame, and before a menu shows, the page frame decides which of its items are
// enabled, checked or relabelled.

#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <array>

#include "controls/AboutDialogs.h"
#include "shell/CMainFrame.h"
#include "shell/CommandUi.h"

namespace {

// Placeholders of the menus built when they pop up (the page frames' command layer fills them).
constexpr std::uint32_t kWindowListPlaceholder = 29158;
constexpr std::uint32_t kSavedPagePlaceholder = 29115;
constexpr std::uint32_t kLayoutMenuPlaceholder = 40624;
constexpr std::uint32_t kMarketClassPlaceholder = 30037;
constexpr std::uint32_t kRankingMenuPlaceholder = 30047;
constexpr std::uint32_t kShanghaiShenzhenRankingPlaceholder = 30048;
constexpr std::uint32_t kHongKongRankingPlaceholder = 30049;
constexpr std::uint32_t kFuturesMenuPlaceholder = 30036;
// The categories of "block.def", then the sector files "block.1" to "block.3".
constexpr std::uint32_t kSectorPlaceholders[] = {26263, 41223, 41224, 41225};
constexpr std::uint32_t kContextHelpCommand = 57669;

constexpr MainMenuItem kFunctionItems[] = {
    {"选股系统...", 29864},           {"选择股票...\tCtrl+S", 29878},   {"备忘录(&M)...", 29804},
    {nullptr, 0},                     {"预警开关(&O)", 29812},            {"预警设置...(&S)", 29813},
    {"预警列表...(&L)", 29814},       {nullptr, 0},                       {"财务/除权数据(&F)...", 30019},
    {nullptr, 0},                     {"股市计算器(&C)...", 29815},       {"期货计算器(&C)...", 29818},
    {"浮动盈亏计算器(&U)...", 30059},
};
constexpr MainMenuItem kQuoteItems[] = {
    {"自选板块...", 29887}, {"分类打开...", 29888},     {"系统板块...", 29889},        {nullptr, 0},
    {"技术分析\tF5", 30012}, {"分时走势\tF5", 30013},   {"个股资料\tF10", 30014},     {"TICK分笔图", 30038},
};
constexpr MainMenuItem kAnalysisItems[] = {
    {"1分钟", 29844},          {"5分钟", 29845},          {"15分钟", 29846},           {"30分钟", 29847},
    {"60分钟", 29848},         {"日线", 29849},           {"周线", 29850},             {"月线", 29851},
    {"多日线图", 29852},       {"180分钟线", 29853},      {nullptr, 0},                {"前复权\tF11", 29925},
    {"后复权", 29926},         {"高级复权", 29927},       {"不复权", 29928},           {nullptr, 0},
    {"十字光标", 29801},       {"选择指标...\tCtrl+I", 29862}, {"历史重演(&h)", 30070}, {nullptr, 0},
    {"全屏显示\tALT+ENTER", 29996}, {"隐藏/显示右边信息栏", 29974}, {"自动换页", 29803},
};
// The sector dialogs first, in the order the pictures of the terminal take them.
constexpr MainMenuItem kToolItems[] = {
    {"设置自选(&B)...", 30023},       {"批量加入板块...", 30039},         {"板块组合计算(&U)...", 29810},
    {"加入到板块...\tCtrl+Z", 29998}, {"所属板块...\tCtrl+R", 30045},     {"从文件导入板块...", 30066},
    {nullptr, 0},                     {"公式管理...\tCtrl+F", 30006},     {"字体设置...", 29993},
    {"系统设置(&S)...", 30000},
};
constexpr MainMenuItem kWindowItems[] = {
    {"主工具条(&T)", 29796}, {"状态条(&S)", 29799}, {"画线工具条\tCtrl+X", 29797}, {nullptr, 0},
};
constexpr MainMenuItem kHelpItems[] = {
    {"帮助主题(&H)", 30448}, {"上下文相关帮助\tShift+F1", kContextHelpCommand}, {"网上帮助", 30449},
    {"客服中心", 30450},     {nullptr, 0},                                            {"每日提示(&T)...", 30020},
};
// The first three items of the market-class menu; the markets follow them.
constexpr MainMenuItem kMarketClassItems[] = {
    {"自选板块...", 29887}, {"分类打开...", 29888}, {"系统板块...", 29889}};

// Adds the hidden places of built menus; before the menu shows, each place is filled anew.
void AddPlaceholders(QMenu* menu, std::span<const std::uint32_t> placeholders) {
  for (const std::uint32_t id : placeholders) {
    QAction* place = menu->addAction(QString());
    place->setVisible(false);
    place->setProperty(shell::kMenuPlaceholderProperty, id);
  }
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
    for (QAction* action : menu->actions()) {
      bool ok = false;
      const std::uint32_t id = action->property(shell::kMenuPlaceholderProperty).toUInt(&ok);
      if (ok) shell::FillMenu(id, *menu);
    }
  });
}

}  // namespace

void CMainFrame::AddCommandItems(QMenu* menu, std::span<const MainMenuItem> items) {
  for (const MainMenuItem& item : items) {
    if (item.text == nullptr) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(QString::fromUtf8(item.text));
    action->setData(item.command);
    const std::uint32_t command = item.command;
    connect(action, &QAction::triggered, this, [this, command] { SendToActivePage(command); });
  }
  connect(menu, &QMenu::aboutToShow, menu, [menu] { shell::UpdateMenuItems(*menu); });
}

void CMainFrame::BuildMenus() {
  QMenu* system = menuBar()->addMenu(QStringLiteral("系统(&S)"));
  const std::pair<const char*, std::uint32_t> pageCommands[] = {
      {"新建页面(&N)", 57600}, {"拆分页面(&P)", 26043}, {"打开页面(&O)...", 57601}, {"保存页面(&V)", 57603},
      {"页面另存为(&A)...", 57604}, {"关闭页面(&L)", 57602}};
  for (const auto& [text, command] : pageCommands) {
    const std::uint32_t id = command;
    connect(system->addAction(QString::fromUtf8(text)), &QAction::triggered, this,
            [this, id] { shell::RunPageCommand(id, this); });
  }
  // The saved pages follow the page commands; the layout files open into a split page.
  QMenu* layouts = system->addMenu(QStringLiteral("页面布局"));
  AddCommandItems(layouts, {});
  AddPlaceholders(layouts, std::array{kLayoutMenuPlaceholder});
  system->addSeparator();
  AddPlaceholders(system, std::array{kSavedPagePlaceholder});
  system->addSeparator();
  constexpr MainMenuItem kSystemItems[] = {
      {"连接主站(&C)...", kCommandConnectMainSite}, {"断开连接(&D)", kCommandDisconnectAll},
      {"通讯设置...", kCommandCommSettings},         {"连接到资讯...", kCommandConnectInfo},
      {nullptr, 0},                                  {"数据下载(&L)...", 30025},
      {"数据维护(&M)...", 30026},                    {"导出文件(&E)...", 30040},
      {"重新初始化数据(&R)", 29894},
      {"修改密码...", 30057},                        {nullptr, 0},
  };
  AddCommandItems(system, kSystemItems);
  QAction* quit = system->addAction(QStringLiteral("退出系统(&X)"));
  connect(quit, &QAction::triggered, this, &QWidget::close);
  AddCommandItems(menuBar()->addMenu(QStringLiteral("功能(&F)")), kFunctionItems);
  QMenu* quotes = menuBar()->addMenu(QStringLiteral("报价(&B)"));
  AddCommandItems(quotes, kQuoteItems);
  quotes->addSeparator();
  // The configured rankings of the report tables.
  QMenu* rankings = quotes->addMenu(QStringLiteral("排名"));
  AddCommandItems(rankings, {});
  AddPlaceholders(rankings, std::array{kRankingMenuPlaceholder});
  // Menus filled from the code tables and the sector files when they pop up.
  QMenu* markets = quotes->addMenu(QStringLiteral("分类报价"));
  AddCommandItems(markets, kMarketClassItems);
  AddPlaceholders(markets, std::array{kMarketClassPlaceholder});
  const std::pair<const char*, std::uint32_t> builtMenus[] = {{"沪深综合排名", kShanghaiShenzhenRankingPlaceholder},
                                                              {"港股综合排名", kHongKongRankingPlaceholder},
                                                              {"期货", kFuturesMenuPlaceholder}};
  for (const auto& [title, placeholder] : builtMenus) {
    QMenu* built = quotes->addMenu(QString::fromUtf8(title));
    AddCommandItems(built, {});
    AddPlaceholders(built, std::array{placeholder});
  }
  QMenu* sectors = quotes->addMenu(QStringLiteral("板块分类"));
  AddCommandItems(sectors, {});
  AddPlaceholders(sectors, kSectorPlaceholders);
  AddCommandItems(menuBar()->addMenu(QStringLiteral("分析(&A)")), kAnalysisItems);
  AddCommandItems(menuBar()->addMenu(QStringLiteral("工具(&T)")), kToolItems);
  QMenu* windows = menuBar()->addMenu(QStringLiteral("窗口(&W)"));
  AddCommandItems(windows, kWindowItems);
  AddPlaceholders(windows, std::array{kWindowListPlaceholder});
  QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
  AddCommandItems(help, kHelpItems);
  for (QAction* action : help->actions()) {
    if (action->data().toUInt() != kContextHelpCommand) continue;
    action->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    action->setShortcutContext(Qt::ApplicationShortcut);
  }
  help->addSeparator();
  connect(help->addAction(QStringLiteral("关于本系统(&A)...")), &QAction::triggered, this,
          [this] { controls::CVerInfoDlg::ShowAbout(this); });
  // The version list of the program files, for the people who publish updates: a key only.
  QAction* versionList = new QAction(this);
  versionList->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F11));
  versionList->setShortcutContext(Qt::ApplicationShortcut);
  addAction(versionList);
  connect(versionList, &QAction::triggered, this, [this] { SendToActivePage(kCommandWriteVersionList); });
}
