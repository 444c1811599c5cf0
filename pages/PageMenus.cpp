// The page view's own menus, built from code under their resource numbers.

#include "pages/PageMenus.h"

#include <QtCore/QString>
#include <QtWidgets/QMenu>

#include <initializer_list>
#include <iterator>
#include <span>

#include "childframe/CZQChildFrame.h"
#include "controls/OrvMenu.h"
#include "controls/ToolBarEx.h"
#include "pages/CViewCutPage.h"
#include "pages/PageViewServices.h"
#include "platform/PopupMenu.h"

namespace pages {
namespace {

// One item of a menu: a command with its text, a separator (command 0), or a submenu (text only,
// command 0, with `popup` set) that the page fills.
struct PageMenuItem {
  std::uint32_t command;
  const char* text;
  bool popup = false;
};

void AddItems(QMenu& menu, std::initializer_list<PageMenuItem> items) {
  for (const PageMenuItem& item : items) {
    if (item.popup) {
      menu.addMenu(QString::fromUtf8(item.text));
    } else if (item.command == 0) {
      menu.addSeparator();
    } else {
      platform::SetCommandId(menu.addAction(QString::fromUtf8(item.text)), item.command);
    }
  }
}

QMenu& Popup(QMenu& bar, const char* title) { return *bar.addMenu(QString::fromUtf8(title)); }

// The tool bars a page frame shows above its page, by the page's kind (ToolBarIdOfKind): the
// K-line page's periods, zoom, line studies and main-chart kinds; the intraday page's lower panes
// and days; the table pages' sector lists.
constexpr std::uint32_t kTechPageToolBarButtons[] = {29844, 29845, 29846, 29847, 29848, 29849, 29850, 29851, 0,
                                                     29975, 29976, 0,     29797, 30065, 30070, 0,     28724, 28725,
                                                     28726, 28727};
constexpr std::uint32_t kTrendPageToolBarButtons[] = {28403, 28404, 28405, 28406, 0, 29858, 29937, 29938, 29940,
                                                      0,     30012, 30038, 29797};
constexpr std::uint32_t kTablePageToolBarButtons[] = {29887, 29888, 29889, 30039};
// The line-study tools of the "画线工具" submenu of the K-line page (as the main menu's).
constexpr std::uint32_t kFirstLineStudyTool = 30082;
constexpr const char* kLineStudyTools[] = {"阻速线", "上下甘线", "线段", "直线", "平行线", "黄金分割线", "波段线",
                                           "百分比线", "线性回归", "线性回归带", "回归通道", "周期线", "费波拉契线",
                                           "矩形", "圆弧", "半圆弧", "文本", "上箭头", "下箭头", "水平线", "画线交易"};

void BuildTrendBottomList(QMenu& bar) {
  QMenu& menu = Popup(bar, "分时指标");
  AddItems(menu, {{28404, "量比"}, {28405, "买卖力道"}});
  for (const char* name : {"MACD", "KDJ", "RSI"}) {
    platform::SetCommandId(menu.addAction(QString::fromUtf8(name)), static_cast<std::uint32_t>(-3));
  }
}

void BuildTechPageMenu(QMenu& bar) {
  QMenu& menu = Popup(bar, "技术分析");
  AddItems(menu, {{kCommandMenuBack, "返回"},
                  {0, nullptr},
                  {kCommandMinuteTrend, "分时走势\tF5"},
                  {kCommandTickChart, "TICK分笔图"},
                  {kCommandCompanyInfo, "个股资料\tF10"},
                  {0, nullptr}});
  // The formula submenus: the common indicators after their settings item, the moving-average
  // groups (whose first item the page replaces) and the stored indicator chart sets.
  QMenu* common = menu.addMenu(QString::fromUtf8(kCommonIndicatorMenu));
  platform::SetCommandId(common->addAction(QStringLiteral("设置常用指标...")), kCommandCommonIndicatorSettings);
  QMenu* groups = menu.addMenu(QString::fromUtf8(kMAGroupMenu));
  platform::SetCommandId(groups->addAction(QStringLiteral("无均线")), kCommandMAGroupNone);
  menu.addMenu(QString::fromUtf8(kChartSetMenu));
  // The main chart's kinds and the price scale's kinds, which the chart marks as it shows them.
  AddItems(Popup(menu, "主图类型"), {{28724, "Ｋ线图"}, {28725, "收盘价线"}, {28726, "美国线"}, {28727, "宝塔线"},
                                    {28728, "压缩线"}, {28731, "圈叉线"}});
  AddItems(Popup(menu, "坐标类型"), {{28732, "普通坐标"}, {28733, "百分比坐标"}, {28744, "等比坐标"}, {28745, "等分坐标"},
                                    {28746, "对数坐标"}, {28747, "黄金分割坐标"}, {0, nullptr}, {28736, "坐标翻转"}});
  AddItems(menu, {{0, nullptr},
                  {28716, "阶段统计"},
                  {28751, "显隐指标"},
                  {28750, "删除指示"},
                  {kCommandPanMode, "平移画面"},
                  {30042, "放大"},
                  {30043, "缩小"},
                  {28742, "左移"},
                  {28743, "右移"},
                  {0, nullptr},
                  {30065, "区间统计"},
                  {28729, "修改数据"},
                  {0, nullptr},
                  {29925, "前复权\tF11"},
                  {29926, "后复权"},
                  {29928, "不复权"},
                  {0, nullptr},
                  {kCommandFavourites, kFavouritesAddText}});
  menu.addMenu(QString::fromUtf8(kAddToSectorMenu));
  AddItems(menu, {{0, nullptr}, {29797, "画线工具条\tCtrl+X"}});
  QMenu* studies = menu.addMenu(QStringLiteral("画线"));
  for (std::size_t i = 0; i < std::size(kLineStudyTools); ++i) {
    platform::SetCommandId(studies->addAction(QString::fromUtf8(kLineStudyTools[i])),
                           kFirstLineStudyTool + static_cast<std::uint32_t>(i));
  }
}

void BuildTrendPageMenu(QMenu& bar) {
  QMenu& menu = Popup(bar, "分时走势");
  AddItems(menu, {{kCommandTechAnalysis, "技术分析\tF5"},
                  {kCommandTickChart, "TICK分笔图"},
                  {kCommandCompanyInfo, "个股资料\tF10"},
                  {0, nullptr},
                  {28402, "成交明细\tF1"},
                  {28407, "分价表\tF2"},
                  {28408, "大单..."},
                  {0, nullptr},
                  {28403, "分时走势"},
                  {28404, "量比指标"},
                  {28405, "买卖力道"},
                  {28406, "总持指标"},
                  {0, nullptr},
                  {28716, "阶段统计"},
                  {30065, "区间统计"},
                  {0, nullptr},
                  {kCommandFavourites, kFavouritesAddText}});
  menu.addMenu(QString::fromUtf8(kAddToSectorMenu));
}

void BuildIndexPageMenu(QMenu& bar) {
  QMenu& menu = Popup(bar, "大盘走势");
  AddItems(menu, {{kCommandTechAnalysis, "技术分析\tF5"},
                  {0, nullptr},
                  {28466, "上证走势"},
                  {28474, "深证综指走势"},
                  {28475, "深证成指走势"},
                  {28483, "上证深证走势"},
                  {0, nullptr},
                  {28467, "上证领先指标"},
                  {28476, "深证领先指标"}});
}

// The Gann tools' menus: the square offers the hexagon, the hexagon the square.
void BuildGannMenu(QMenu& bar, std::uint32_t other, const char* otherText) {
  QMenu& menu = Popup(bar, "江恩分析");
  AddItems(menu, {{30009, "返回\tEsc"},
                  {0, nullptr},
                  {kCommandTechAnalysis, "技术分析\tF5"},
                  {other, otherText},
                  {0, nullptr},
                  {30014, "个股资料\tF10"},
                  {29804, "备忘录..."},
                  {0, nullptr},
                  {30080, "参数设置..."},
                  {0, nullptr},
                  {30045, "所属板块...\tCtrl+R"},
                  {29998, "加入到板块...\tCtrl+Z"},
                  {0, nullptr},
                  {29996, "全屏显示\tALT+ENTER"}});
}

void BuildGannSquareMenu(QMenu& bar) { BuildGannMenu(bar, 30075, "江恩六角"); }
void BuildGannHexagonMenu(QMenu& bar) { BuildGannMenu(bar, 30074, "江恩正方"); }

void AddSectorOpeners(QMenu& menu) {
  AddItems(menu, {{29887, "自选板块..."}, {29888, "分类打开..."}, {29889, "系统板块..."}});
}

void BuildTableMenu(QMenu& bar) {
  QMenu& menu = Popup(bar, "报表");
  AddItems(menu, {{kCommandTechAnalysis, "技术分析\tF5"},
                  {kCommandMinuteTrend, "分时走势\tF5"},
                  {0, nullptr},
                  {kCommandFavourites, kFavouritesAddText}});
  menu.addMenu(QString::fromUtf8(kAddToSectorMenu));
  AddItems(menu, {{30039, "批量加入板块..."}, {0, nullptr}});
  AddSectorOpeners(menu);
  menu.addSeparator();
  QMenu* turning = menu.addMenu(QStringLiteral("自动换页"));
  AddItems(*turning, {{30027, "停止自动换页"},
                      {0, nullptr},
                      {30028, "逐行向上"},
                      {30029, "逐行向下"},
                      {30031, "逐页向上"},
                      {30032, "逐页向下"}});
  // The commands of the table itself: the sort by the column under the click, the grid lines,
  // the column's alignment and the printout.
  menu.addSeparator();
  AddItems(Popup(menu, "排序"), {{27433, "升序排列"}, {27434, "降序排列"}});
  AddItems(Popup(menu, "表格线"), {{27435, "横向表格线"}, {27436, "纵向表格线"}, {27437, "纵横表格线"}, {27438, "无表格线"}});
  AddItems(Popup(menu, "对齐方式"), {{27439, "左对齐"}, {27440, "右对齐"}, {27441, "居中"}});
  AddItems(menu, {{kCommandLargeQuote, "大字报价\tCtrl+F6"}, {27470, "打印表格"}, {0, nullptr}, {30033, "设置显示字段..."}});
}

// The default menu of a page that is neither a chart nor a table page.
void BuildDefaultPageMenu(QMenu& bar) {
  QMenu& menu = Popup(bar, "页面");
  AddItems(menu, {{kCommandTechAnalysis, "技术分析\tF5"},
                  {kCommandMinuteTrend, "分时走势\tF5"},
                  {kCommandCompanyInfo, "个股资料\tF10"},
                  {0, nullptr},
                  {kCommandFavourites, kFavouritesAddText}});
  menu.addMenu(QString::fromUtf8(kAddToSectorMenu));
}

// The finance graphics page's menu.
void BuildFinancePageMenu(QMenu& bar) {
  QMenu& menu = Popup(bar, "财务图示");
  AddItems(menu, {{kCommandCompanyInfo, "个股资料\tF10"},
                  {30040, "导出文件(&E)..."},
                  {0, nullptr},
                  {kCommandFavourites, kFavouritesAddText}});
  menu.addMenu(QString::fromUtf8(kAddToSectorMenu));
}

// The menu of a table without rows.
void BuildEmptyTableMenu(QMenu& bar) {
  QMenu& menu = Popup(bar, "报表");
  AddSectorOpeners(menu);
  AddItems(menu, {{0, nullptr}, {30039, "批量加入板块..."}});
}

}  // namespace

void RegisterPageToolBars() {
  const auto add = [](int number, std::span<const std::uint32_t> buttons) {
    controls::ToolBarResource resource;
    resource.commands.assign(buttons.begin(), buttons.end());
    controls::RegisterToolBarResource(number, std::move(resource));
  };
  add(ToolBarIdOfKind(105), kTechPageToolBarButtons);
  add(ToolBarIdOfKind(96), kTrendPageToolBarButtons);
  add(ToolBarIdOfKind(130), kTablePageToolBarButtons);
}

void RegisterPageMenus() {
  for (int id : {kMenuTechPage, kMenuTechPageLayout, kMenuTechEmbedded, kMenuTechDerived}) {
    controls::RegisterMenuResource(id, &BuildTechPageMenu);
  }
  for (int id : {kMenuTrendPage, kMenuTrendUnit, kMenuTrendSmall}) controls::RegisterMenuResource(id, &BuildTrendPageMenu);
  controls::RegisterMenuResource(kMenuTrendBottomList, &BuildTrendBottomList);
  controls::RegisterMenuResource(kMenuIndexPage, &BuildIndexPageMenu);
  controls::RegisterMenuResource(kMenuTable, &BuildTableMenu);
  controls::RegisterMenuResource(kMenuEmptyTable, &BuildEmptyTableMenu);
  controls::RegisterMenuResource(kMenuFinancePage, &BuildFinancePageMenu);
  controls::RegisterMenuResource(kMenuDefaultTrend, &BuildTrendPageMenu);
  controls::RegisterMenuResource(kMenuDefaultTech, &BuildTechPageMenu);
  controls::RegisterMenuResource(kMenuDefaultPage, &BuildDefaultPageMenu);
  controls::RegisterMenuResource(kMenuDefaultTable, &BuildTableMenu);
  controls::RegisterMenuResource(kMenuGannSquare, &BuildGannSquareMenu);
  controls::RegisterMenuResource(kMenuGannHexagon, &BuildGannHexagonMenu);
}

}  // namespace pages
