// The main window's menus and accelerators. Each item carries its command number: choosing it sends
// the command to the active page frame, and before a menu shows, the page frame decides which of
// its items are enabled, checked or relabelled. The accelerators send their commands the same way.

#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <array>
#include <utility>
#include <vector>

#include "controls/AboutDialogs.h"
#include "frame/CMainFrame.h"
#include "frame/CommandUi.h"
#include "frame/ExternalPrograms.h"
#include "platform/PopupMenu.h"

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
constexpr std::uint32_t kColourSchemePlaceholder = kCommandColourSchemeFirst;
constexpr std::uint32_t kContextHelpCommand = 57669;

constexpr MainMenuItem kSplitItems[] = {
    {"单元放大", 30001}, {"左右分割", 30002}, {"上下分割", 30003}};
constexpr MainMenuItem kSystemItems[] = {
    {"打印...\tCtrl+P", kCommandFilePrint},       {"打印预览", kCommandFilePrintPreview},
    {"导出文件(&E)...", 30040},                   {nullptr, 0},
    {"连接主站(&C)...", kCommandConnectMainSite}, {"断开连接(&D)", kCommandDisconnectAll},
    {"通讯设置...", kCommandCommSettings},         {"通讯选项...", 27196},
    {"连接到资讯...", kCommandConnectInfo},        {"资讯站点...", 30055},
    {nullptr, 0},                                  {"数据下载(&L)...", 30025},
    {"数据维护(&M)...", 30026},                    {"重新初始化数据(&R)", 29894},
    {"恢复默认设置", 30063},                       {"自动升级", 30016},
    {"修改密码...", 30057},                        {nullptr, 0},
};
// 系统 → 资讯发布: the information entry dialog of the service's operators and the HTML dialog of
// the information service (its add-account page).
constexpr MainMenuItem kInfoPublishItems[] = {{"资讯录入...", 28694}, {"资讯...", 29811}};
constexpr MainMenuItem kFunctionItems[] = {
    {"选股系统...", 29864},           {"定制选股...", 29865},             {"指标选股...", 29866},
    {"交易系统优选...", 29873},       {"系统测试...", 29876},             {"条件列表...", 27189},
    {"系统股票池", 27190},            {nullptr, 0},                       {"选择股票...\tCtrl+S", 29878},
    {"叠加股票...", 29879},           {"备忘录(&M)...", 29804},           {nullptr, 0},
    {"预警开关(&O)", 29812},          {"预警设置...(&S)", 29813},         {"预警列表...(&L)", 29814},
    {"预警系统...", 29869},           {"新版预警系统...", 29903},         {nullptr, 0},
    {"指标排列报表", 29870},          {"热门板块分析", 29896},            {"强弱分析报表", 29897},
    {"区间分析报表(&O)...", 29918},   {nullptr, 0},                       {"多股票组合\tCtrl+M", 29856},
    {"多周期组合", 29857},            {"财务图示\tCtrl+F5", 30648},       {"星空图(&X)", 30024},
    {"江恩正方", 30074},              {"江恩六角", 30075},
    {"指标计算器...", kCommandIndicatorCalculator}, {nullptr, 0},
    {"新闻订阅...", kCommandNewsSubscriptions},
    {"财务/除权数据(&F)...", 30019},  {"联动分析...", 29809},             {"套利分析...", 30058},
    {"港股期权报表...", 30060},       {"港股经纪追踪...", 29991},         {nullptr, 0},
    {"股市计算器(&C)...", 29815},     {"期货计算器(&C)...", 29818},       {"浮动盈亏计算器(&U)...", 30059},
};
constexpr MainMenuItem kQuoteItems[] = {
    {"自选板块...", 29887},   {"分类打开...", 29888},   {"系统板块...", 29889},       {"常用板块...", 29890},
    {"选择合约", 27331},      {nullptr, 0},             {"技术分析\tF5", 30012},      {"分时走势\tF5", 30013},
    {"个股资料\tF10", 30014}, {"TICK分笔图", 30038},    {"大单...", 28408},       {"资讯信息...", 30067},
    {"LEVEL2走势", 29902},    {"浏览器\tCtrl+F10", 28691},
    {"特色资料浏览", 26040},
};
// Below the configured rankings: the dialog that configures them.
constexpr MainMenuItem kRankingSettingsItems[] = {{"排名菜单项目...", 27220}};
constexpr MainMenuItem kAnalysisItems[] = {
    {"1分钟", 29844},          {"5分钟", 29845},          {"15分钟", 29846},           {"30分钟", 29847},
    {"60分钟", 29848},         {"日线", 29849},           {"周线", 29850},             {"月线", 29851},
    {"多日线图", 29852},       {"180分钟线", 29853},      {nullptr, 0},                {"前复权\tF11", 29925},
    {"后复权", 29926},         {"高级复权", 29927},       {"不复权", 29928},           {nullptr, 0},
    {"十字光标", 29801},       {"选择指标...\tCtrl+I", 29862}, {"系统指示...", 29874}, {"交易系统指示", 29900},
    {"五彩K线指示", 29901},    {"财务指标切换", 29898},   {"公式查找...", 29886},
    {"删除系统指示及股票叠加\tDel", 29863},               {"10%分时图坐标", 29881},    {nullptr, 0},
    {"图形放大", 29975},       {"图形缩小", 29976},       {"图形左移", 29977},         {"图形右移", 29978},
    {"前一屏", 29979},         {"后一屏", 29980},         {"平移画面", 29981},         {nullptr, 0},
};
constexpr MainMenuItem kDaysItems[] = {
    {"当日分时\tAlt+1", 29858}, {"最近2日\tAlt+2", 29937}, {"最近3日\tAlt+3", 29938}, {"最近4日\tAlt+4", 29939},
    {"最近5日\tAlt+5", 29940},  {"最近6日\tAlt+6", 29941}, {"最近7日\tAlt+7", 29942}, {"最近8日\tAlt+8", 29943},
    {"最近9日\tAlt+9", 29944},  {"最近10日\tAlt+0", 29945},
};
// The index pages 28465-28483 (page kinds 16 to 34).
constexpr MainMenuItem kIndexPageItems[] = {
    {"上证１８０指数", 28465}, {"上证走势", 28466},       {"上证领先指标", 28467},   {"上证Ａ股走势", 28468},
    {"上证Ｂ股走势", 28469},   {"上证ＡＤＬ指标", 28470}, {"上证多空指标", 28471},   {"上证买卖力道", 28472},
    {"上证分类指数走势", 28473}, {"深证综指走势", 28474}, {"深证成指走势", 28475},   {"深证领先指标", 28476},
    {"深证Ａ股走势", 28477},   {"深证Ｂ股走势", 28478},   {"深证ＡＤＬ指标", 28479}, {"深证多空指标", 28480},
    {"深证买卖力道", 28481},   {"深证分类指数走势", 28482}, {"上证深证走势", 28483},
};
// The line-study tools of the "画线工具" menu and the line-study tool bar, then the commands on the
// lines drawn.
constexpr MainMenuItem kLineStudyItems[] = {
    {"阻速线", 30082},       {"上下甘线", 30083},     {"线段", 30084},         {"直线", 30085},
    {"平行线", 30086},       {"黄金分割线", 30087},   {"波段线", 30088},       {"百分比线", 30089},
    {"线性回归", 30090},     {"线性回归带", 30091},   {"回归通道", 30092},     {"周期线", 30093},
    {"费波拉契线", 30094},   {"矩形", 30095},         {"圆弧", 30096},         {"半圆弧", 30097},
    {"文本", 30098},         {"上箭头", 30099},       {"下箭头", 30100},       {"水平线", 30101},
    {"画线交易", 30102},     {nullptr, 0},            {"画线列表...", 30103},  {"复制画线", 30106},
    {"删除画线", 30107},     {"全部删除", 30104},     {"保存画线", 30108},     {"重新读入画线", 30109},
};
constexpr MainMenuItem kAnalysisTailItems[] = {
    {"区间统计", 30065},       {"历史重演(&h)", 30070},   {"K线预测...", 30071},       {"两股对比", 29899},       {"历史同步回忆...\tEnter", 30050},
    {nullptr, 0},              {"全屏显示\tALT+ENTER", 29996}, {"隐藏/显示右边信息栏", 29974}, {"自动换页", 29803},
    {"成本分布画在主图内", kCommandCostInPrice}, {"成本分布设置...", kCommandCostSettings},
    {nullptr, 0},              {"强弱分析报表", 29897},   {"指标排列报表", 29870},   {"热门板块分析(&R)", 29896},
    {"区间分析-涨跌幅度", 29913}, {"区间分析-换手率排名", 29914}, {"区间分析-量比幅度", 29915},
    {"区间分析-震荡幅度", 29916}, {"阶段排序", 29917},
};
// The sector dialogs first, in the order the pictures of the terminal take them.
constexpr MainMenuItem kToolItems[] = {
    {"设置自选(&B)...", 30023},       {"批量加入板块...", 30039},         {"板块组合计算(&U)...", 29810},
    {"加入到板块...\tCtrl+Z", 29998}, {"所属板块...\tCtrl+R", 30045},     {"从文件导入板块...", 30066},
    {"导出板块...", 30064},           {nullptr, 0},                       {"公式管理...\tCtrl+F", 30006},
    {"字体设置...", 29993},           {"定义画面...", 29883},             {"分时/日线顶部页签设置...", 27192},
    {"底部指标列表标签设置...", 27193}, {"右侧页签设置...", 27194},       {"用户指标分配...", 27195},
    {"指数条设置...", 29992},         {nullptr, 0},
};
constexpr MainMenuItem kScaleItems[] = {
    {"放大显示", kCommandScaleUp}, {"缩小显示", kCommandScaleDown}, {"恢复显示比例", kCommandScaleReset}};
constexpr MainMenuItem kToolTailItems[] = {
    {nullptr, 0}, {"截屏...", 27191}, {"语言工具", 27201}, {"系统设置(&S)...", 30000},
};
constexpr MainMenuItem kWindowItems[] = {
    {"主工具条(&T)", 29796}, {"状态条(&S)", 29799}, {"画线工具条\tCtrl+X", 29797}, {"跑马灯(&D)", 29798},
    {"页面管理条", 29802},   {"交易框", 27197},     {"资讯树(&I)", 29251},
    // The floating function palette, checked while it is shown.
    {"收藏", 29884},         {nullptr, 0},
};
constexpr MainMenuItem kHelpItems[] = {
    {"帮助主题(&H)", 30448}, {"上下文相关帮助\tShift+F1", kContextHelpCommand}, {"网上帮助", 30449},
    {"客服中心", 30450},     {nullptr, 0},                                            {"每日提示(&T)...", 30020},
    {"用户反馈...", kCommandUserFeedback},
};
// The first three items of the market-class menu; the markets follow them.
constexpr MainMenuItem kMarketClassItems[] = {
    {"自选板块...", 29887}, {"分类打开...", 29888}, {"系统板块...", 29889}, {"HA股价差比较...", 30068}};

// The accelerators of the main window: keys that stand for commands wherever the keyboard focus
// lies in the main window (a control that takes the key itself, an edit's Ctrl+Z, keeps it).
struct Accelerator {
  QKeyCombination key;
  std::uint32_t command;
};
const Accelerator kAccelerators[] = {
    {QKeyCombination(Qt::ALT, Qt::Key_Return), 29996},      {QKeyCombination(Qt::ALT, Qt::Key_Enter), 29996},
    {QKeyCombination(Qt::CTRL, Qt::Key_Z), 29998},          {QKeyCombination(Qt::CTRL, Qt::Key_M), 29856},
    {QKeyCombination(Qt::CTRL, Qt::Key_I), 29862},          {QKeyCombination(Qt::CTRL, Qt::Key_S), 29878},
    {QKeyCombination(Qt::CTRL, Qt::Key_X), 29797},          {QKeyCombination(Qt::CTRL, Qt::Key_R), 30045},
    {QKeyCombination(Qt::CTRL, Qt::Key_F), 30006},          {QKeyCombination(Qt::CTRL, Qt::Key_P), kCommandFilePrint},
    {QKeyCombination(Qt::CTRL, Qt::Key_F5), 30648},         {QKeyCombination(Qt::CTRL, Qt::Key_F6), 27332},
           {QKeyCombination(Qt::ALT, Qt::Key_1), 29858},
    {QKeyCombination(Qt::ALT, Qt::Key_2), 29937},           {QKeyCombination(Qt::ALT, Qt::Key_3), 29938},
    {QKeyCombination(Qt::ALT, Qt::Key_4), 29939},           {QKeyCombination(Qt::ALT, Qt::Key_5), 29940},
    {QKeyCombination(Qt::ALT, Qt::Key_6), 29941},           {QKeyCombination(Qt::ALT, Qt::Key_7), 29942},
    {QKeyCombination(Qt::ALT, Qt::Key_8), 29943},           {QKeyCombination(Qt::ALT, Qt::Key_9), 29944},
    {QKeyCombination(Qt::ALT, Qt::Key_0), 29945},           {QKeyCombination(Qt::Key_F11), 29925},
    {QKeyCombination(Qt::SHIFT, Qt::Key_Return), 29987},    {QKeyCombination(Qt::ALT, Qt::Key_Z), 29997},
    {QKeyCombination(Qt::ALT, Qt::Key_F10), 29929},          {QKeyCombination(Qt::CTRL, Qt::Key_F10), 28691},
    {QKeyCombination(Qt::Key_F10), 30014},
    {QKeyCombination(Qt::CTRL | Qt::ALT | Qt::SHIFT, Qt::Key_H), 29930},
    {QKeyCombination(Qt::CTRL | Qt::ALT | Qt::SHIFT, Qt::Key_5), 29933},
    {QKeyCombination(Qt::CTRL | Qt::ALT | Qt::SHIFT, Qt::Key_6), 29934},
    {QKeyCombination(Qt::CTRL | Qt::ALT | Qt::SHIFT, Qt::Key_F11), kCommandWriteVersionList},
};

// The property of the 工具 menu's items of the outside programs.
constexpr const char* kExternalProgramItem = "externalProgram";

// Adds the hidden places of built menus; before the menu shows, each place is filled anew.
void AddPlaceholders(QMenu* menu, std::span<const std::uint32_t> placeholders) {
  for (const std::uint32_t id : placeholders) {
    QAction* place = menu->addAction(QString());
    place->setVisible(false);
    place->setProperty(frame::kMenuPlaceholderProperty, id);
  }
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
    for (QAction* action : menu->actions()) {
      bool ok = false;
      const std::uint32_t id = action->property(frame::kMenuPlaceholderProperty).toUInt(&ok);
      if (ok) frame::FillMenu(id, *menu);
    }
  });
}

// The page store's items of 系统: 版面属性, the page-file picker and the work-space menu (the work
// spaces with the current one checked, then 管理工作区...), filled when it pops up.
constexpr std::uint32_t kPagePropertiesCommand = 29110;
constexpr std::uint32_t kOpenPageFileCommand = 29111;
constexpr std::uint32_t kWorkSpacePlaceholder = 29109;
void AddPageStoreItems(QMenu* system, QWidget* frame) {
  const std::pair<const char*, std::uint32_t> items[] = {{"版面属性(&B)...", kPagePropertiesCommand},
                                                         {"打开页面文件(&F)...", kOpenPageFileCommand}};
  for (const auto& [text, command] : items) {
    const std::uint32_t id = command;
    QAction* action = system->addAction(QString::fromUtf8(text));
    // The id lets a pop-up of the menu (an HTML page's menu link) name the item it chose.
    platform::SetCommandId(action, id);
    QObject::connect(action, &QAction::triggered, frame, [frame, id] { frame::RunPageCommand(id, frame); });
  }
  AddPlaceholders(system->addMenu(QStringLiteral("工作区(&G)")), std::array{kWorkSpacePlaceholder});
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
  if (!menu->property("updatesItems").toBool()) {
    menu->setProperty("updatesItems", true);
    connect(menu, &QMenu::aboutToShow, menu, [menu] { frame::UpdateMenuItems(*menu); });
  }
}

void CMainFrame::BuildMenus() {
  // A right click on the bar offers the active page's own menu.
  menuBar()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(menuBar(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { frame::ShowMenuBarMenu(menuBar()->mapToGlobal(at)); });
  QMenu* system = menuBar()->addMenu(QStringLiteral("系统(&S)"));
  const std::pair<const char*, std::uint32_t> pageCommands[] = {
      {"新建页面(&N)", 57600}, {"拆分页面(&P)", 26043}, {"打开页面(&O)...", 57601}, {"保存页面(&V)", 57603},
      {"页面另存为(&A)...", 57604}, {"关闭页面(&L)", 57602}};
  for (const auto& [text, command] : pageCommands) {
    const std::uint32_t id = command;
    QAction* action = system->addAction(QString::fromUtf8(text));
    platform::SetCommandId(action, id);
    connect(action, &QAction::triggered, this, [this, id] { frame::RunPageCommand(id, this); });
  }
  AddPageStoreItems(system, this);
  AddCommandItems(system->addMenu(QStringLiteral("页面分割")), kSplitItems);
  // The saved pages follow the page commands; the layout files open into a split page.
  QMenu* layouts = system->addMenu(QStringLiteral("页面布局"));
  AddCommandItems(layouts, {});
  AddPlaceholders(layouts, std::array{kLayoutMenuPlaceholder});
  system->addSeparator();
  AddPlaceholders(system, std::array{kSavedPagePlaceholder});
  system->addSeparator();
  AddCommandItems(system, kSystemItems);
  AddCommandItems(system->addMenu(QStringLiteral("资讯发布")), kInfoPublishItems);
  QAction* quit = system->addAction(QStringLiteral("退出系统(&X)"));
  connect(quit, &QAction::triggered, this, &QWidget::close);
  AddCommandItems(menuBar()->addMenu(QStringLiteral("功能(&F)")), kFunctionItems);
  QMenu* quotes = menuBar()->addMenu(QStringLiteral("报价(&B)"));
  AddCommandItems(quotes, kQuoteItems);
  AddCommandItems(quotes->addMenu(QStringLiteral("大盘分析")), kIndexPageItems);
  quotes->addSeparator();
  // The configured rankings of the report tables.
  QMenu* rankings = quotes->addMenu(QStringLiteral("排名"));
  AddCommandItems(rankings, {});
  AddPlaceholders(rankings, std::array{kRankingMenuPlaceholder});
  rankings->addSeparator();
  AddCommandItems(rankings, kRankingSettingsItems);
  // Menus filled from the code tables and the sector files when they pop up.
  QMenu* markets = quotes->addMenu(QStringLiteral("分类报价"));
  AddCommandItems(markets, kMarketClassItems);
  AddPlaceholders(markets, std::array{kMarketClassPlaceholder});
  const std::pair<const char*, std::uint32_t> builtMenus[] = {{"沪深综合排名", kShanghaiShenzhenRankingPlaceholder},
                                                              {"港股综合排名", kHongKongRankingPlaceholder},
                                                              {"期货", kFuturesMenuPlaceholder}};
  std::vector<std::pair<QMenu*, std::uint32_t>> rankingMenus;
  for (const auto& [title, placeholder] : builtMenus) {
    QMenu* built = quotes->addMenu(QString::fromUtf8(title));
    AddCommandItems(built, {});
    AddPlaceholders(built, std::array{placeholder});
    rankingMenus.emplace_back(built, placeholder);
  }
  // A ranking or futures menu of markets the store does not hold (nothing in it but its "无") is
  // not listed.
  connect(quotes, &QMenu::aboutToShow, quotes, [rankingMenus] {
    for (const auto& [built, placeholder] : rankingMenus) {
      frame::FillMenu(placeholder, *built);
      bool holds = false;
      for (const QAction* action : built->actions()) {
        holds = holds || (action->isVisible() && !action->isSeparator() && action->text() != QStringLiteral("无"));
      }
      built->menuAction()->setVisible(holds);
    }
  });
  QMenu* sectors = quotes->addMenu(QStringLiteral("板块分类"));
  AddCommandItems(sectors, {});
  AddPlaceholders(sectors, kSectorPlaceholders);
  QMenu* analysis = menuBar()->addMenu(QStringLiteral("分析(&A)"));
  AddCommandItems(analysis, kAnalysisItems);
  AddCommandItems(analysis->addMenu(QStringLiteral("多日分时")), kDaysItems);
  AddCommandItems(analysis->addMenu(QStringLiteral("画线工具")), kLineStudyItems);
  AddCommandItems(analysis, kAnalysisTailItems);
  QMenu* tools = menuBar()->addMenu(QStringLiteral("工具(&T)"));
  AddCommandItems(tools, kToolItems);
  QMenu* schemes = tools->addMenu(QStringLiteral("配色方案"));
  AddCommandItems(schemes, {});
  AddPlaceholders(schemes, std::array{kColourSchemePlaceholder});
  AddCommandItems(tools->addMenu(QStringLiteral("显示比例")), kScaleItems);
  AddCommandItems(tools, kToolTailItems);
  // The user's outside programs follow, listed anew each time the menu opens.
  connect(tools, &QMenu::aboutToShow, this, [this, tools] {
    for (QAction* action : tools->actions()) {
      if (action->property(kExternalProgramItem).toBool()) delete action;
    }
    QAction* separator = tools->addSeparator();
    const int before = static_cast<int>(tools->actions().size());
    if (frame::AddExternalProgramMenuItems(tools, [this](std::uint32_t command) { SendToActivePage(command); }) == 0) {
      delete separator;
      return;
    }
    separator->setProperty(kExternalProgramItem, true);
    const QList<QAction*> actions = tools->actions();
    for (int i = before; i < actions.size(); ++i) actions[i]->setProperty(kExternalProgramItem, true);
  });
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
  // A menu taller than the screen (分析 on a low screen) scrolls instead of opening a second
  // column over the menu bar.
  for (QAction* action : menuBar()->actions()) {
    if (action->menu() != nullptr) action->menu()->setStyleSheet(QStringLiteral("QMenu { menu-scrollable: 1; }"));
  }
  AddAccelerators();
}

void CMainFrame::AddAccelerators() {
  for (const Accelerator& accelerator : kAccelerators) {
    auto* action = new QAction(this);
    action->setShortcut(QKeySequence(accelerator.key));
    // The keys reach the main window and its pages; a dialog of its own keeps its keys.
    action->setShortcutContext(Qt::WindowShortcut);
    action->setData(accelerator.command);
    addAction(action);
    const std::uint32_t command = accelerator.command;
    connect(action, &QAction::triggered, this, [this, command] { SendToActivePage(command); });
  }
}
