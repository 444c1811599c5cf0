// CSysConfig::LoadDefaults and the default tables of the colour, font and option items.

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <array>

#include "settings/CSysConfig.h"
#include "settings/CommonFormulas.h"
#include "settings/ConfigInternal.h"
#include "settings/Cursors.h"
#include "settings/StringTable.h"

namespace settings {
namespace {

// System colours that defaults may name, read when the defaults are set.
enum class SysColor { kNone, kFace, kButtonText, kTipBack, kTipText };

struct ColorRow {
  std::int16_t id;
  const char* name;
  ColorRef colour;
  SysColor system;
  std::int32_t penStyle;  // -1: colour only
  std::int32_t penWidth;
  bool listed;
};

constexpr ColorRef C(int r, int g, int b) { return MakeColorRef(r, g, b); }
constexpr SysColor N = SysColor::kNone;

// In the order of the setter calls; this order is the order of the colour list.
constexpr ColorRow kColorRows[] = {
    {2, "稷羽菜单文本", C(255, 255, 0), N, -1, 0, false},
    {3, "稷羽菜单标题文本", C(0, 255, 255), N, -1, 0, false},
    {4, "背景", C(0, 0, 0), N, -1, 0, true},
    {5, "固定文本", C(229, 229, 229), N, -1, 0, true},
    {6, "名称文本", C(255, 255, 0), N, -1, 0, true},
    {7, "代码文本", C(255, 255, 0), N, -1, 0, true},
    {8, "图元内顶部标题文本", C(255, 255, 0), N, -1, 0, false},
    {9, "上涨", C(255, 60, 60), N, -1, 0, true},
    {10, "下跌", C(0, 230, 0), N, -1, 0, true},
    {11, "平盘", C(255, 255, 255), N, -1, 0, true},
    {12, "总手;手数", C(196, 196, 0), N, -1, 0, true},
    {13, "现手", C(196, 196, 0), N, -1, 0, true},
    {14, "成交额", C(196, 196, 0), N, -1, 0, true},
    {15, "日期/时间", C(255, 255, 255), N, -1, 0, true},
    {16, "买卖差值", C(255, 84, 255), N, -1, 0, true},
    {17, "横线", C(128, 0, 0), N, -1, 0, true},
    {18, "竖线", C(128, 0, 0), N, -1, 0, true},
    {19, "分时图，网格横线", C(128, 0, 0), N, 0, 1, true},
    {20, "分时图，网格竖线", C(128, 0, 0), N, -1, 0, true},
    {21, "图形边框线", C(128, 0, 0), N, 0, 1, true},
    {22, "图形坐标刻度线", C(128, 0, 0), N, 0, 1, true},
    {23, "日线横坐标文本", C(168, 0, 0), N, -1, 0, true},
    {24, "日线纵坐标文本", C(168, 0, 0), N, -1, 0, true},
    {25, "成交量纵坐标文本", C(204, 204, 0), N, -1, 0, true},
    {26, "量比纵坐标文本", C(204, 204, 0), N, -1, 0, true},
    {27, "买卖力道纵坐标文本", C(204, 204, 0), N, -1, 0, true},
    {28, "ＡＤＬ纵坐标文本", C(204, 204, 0), N, -1, 0, true},
    {29, "多空纵坐标文本", C(204, 204, 0), N, -1, 0, true},
    {30, "分时图, 价格线", C(255, 255, 255), N, -1, 0, true},
    {31, "分时图, 中间横线", C(128, 0, 0), N, 0, 2, true},
    {32, "均线", C(255, 255, 84), N, -1, 0, true},
    {33, "成交量跌", C(0, 255, 255), N, -1, 0, true},
    {34, "成交量涨", C(255, 255, 84), N, -1, 0, true},
    {35, "量比指标", C(255, 255, 255), N, -1, 0, true},
    {36, "ＡＤＬ指标线", C(255, 255, 255), N, 0, 0, true},
    {37, "多空指标线", C(255, 255, 255), N, 0, 0, true},
    {38, "买卖力道之买量", C(255, 255, 255), N, -1, 0, true},
    {39, "买卖力道之卖量", C(255, 255, 84), N, -1, 0, true},
    {40, "日线顶部横线", C(168, 0, 0), N, -1, 0, true},
    {41, "上涨线(阳线)", C(255, 60, 60), N, -1, 0, true},
    {42, "下跌线(阴线)", C(0, 255, 230), N, -1, 0, true},
    {43, "上涨填充(阳线)", C(0, 0, 0), N, -1, 0, true},
    {44, "下跌填充(阴线)", C(0, 255, 230), N, -1, 0, true},
    {46, "图形标题", C(0, 192, 192), N, -1, 0, false},
    {47, "图形背景", C(0, 192, 0), N, -1, 0, false},
    {48, "Tab背景", C(0, 0, 0), N, -1, 0, true},
    {49, "Tab文本", C(229, 229, 229), N, -1, 0, true},
    {50, "Tab击活背景", C(0, 0, 0), N, -1, 0, true},
    {51, "Tab击活文本", C(255, 60, 60), N, -1, 0, true},
    {52, "Tab边框", C(128, 0, 0), N, 0, 1, true},
    {53, "Tab左右滚动条", C(128, 0, 0), N, -1, 0, true},
    {54, "移动标记背景", C(10, 36, 106), N, -1, 0, false},
    {55, "移动光标线", C(128, 128, 128), N, 0, 1, true},
    {56, "参数修改背景", C(192, 192, 192), N, -1, 0, true},
    {57, "对话框背景", 0, SysColor::kFace, -1, 0, false},
    {58, "对话框前景", 0, SysColor::kButtonText, -1, 0, false},
    {59, "对话框静态文本背景", 0, SysColor::kFace, -1, 0, false},
    {60, "对话框静态文本前景", 0, SysColor::kButtonText, -1, 0, false},
    {61, "编辑框背景", C(255, 255, 255), N, -1, 0, false},
    {62, "编辑框前景", 0, SysColor::kButtonText, -1, 0, false},
    {63, "列表框背景", C(255, 255, 255), N, -1, 0, false},
    {64, "列表框前景", 0, SysColor::kButtonText, -1, 0, false},
    {65, "滚动条背景", C(0, 0, 0), N, -1, 0, true},
    {66, "滚动条前景", C(128, 0, 0), N, -1, 0, true},
    {67, "按钮背景", C(255, 255, 255), N, -1, 0, false},
    {68, "按钮前景", 0, SysColor::kButtonText, -1, 0, false},
    {69, "列表树背景", C(255, 255, 255), N, -1, 0, false},
    {70, "列表树前景", 0, SysColor::kButtonText, -1, 0, false},
    {71, "列表控件背景", C(255, 255, 255), N, -1, 0, false},
    {72, "列表控件前景", 0, SysColor::kButtonText, -1, 0, false},
    {73, "Tab菜单背景", C(0, 0, 255), N, -1, 0, true},
    {74, "Tab菜单前景", C(255, 255, 255), N, -1, 0, true},
    {75, "状态条文本", C(0, 0, 0), N, -1, 0, true},
    {76, "进 度 条", C(255, 128, 0), N, -1, 0, true},
    {77, "跑马灯文本", C(255, 84, 255), N, -1, 0, false},
    {78, "报表横线", C(128, 0, 0), N, 0, 1, true},
    {79, "报表竖线", C(128, 0, 0), N, 0, 1, true},
    {80, "成本分布", C(32, 32, 32), N, -1, 0, true},
    {81, "火焰山", C(255, 0, 0), N, -1, 0, true},
    {82, "活跃度", C(0, 0, 255), N, -1, 0, true},
    {83, "资讯背景颜色", C(0, 0, 0), N, -1, 0, true},
    {84, "资讯前景颜色", C(255, 255, 0), N, -1, 0, true},
    {85, "资讯标题背景颜色", C(0, 128, 0), N, -1, 0, false},
    {86, "资讯标题前景颜色", C(0, 255, 0), N, -1, 0, false},
    {87, "日线图，网格横线", C(168, 0, 0), N, 2, 0, true},
    {88, "日线图，网格竖线", C(168, 0, 0), N, 2, 0, true},
    {89, "加亮背景颜色", C(0, 0, 0), N, 2, 0, true},
    {90, "加亮前景颜色", C(255, 255, 0), N, 2, 0, true},
    {91, "主标题线条", C(192, 192, 192), N, 2, 1, true},
    {92, "主标题文本填充", C(212, 208, 200), N, -1, 0, true},
    {93, "主标题条主文本", C(255, 0, 0), N, -1, 0, true},
    {94, "主标题条副文本", C(0, 0, 255), N, -1, 0, true},
    {95, "报表降序加亮", C(0, 0, 0), N, -1, 0, true},
    {96, "报表升序加亮", C(0, 0, 0), N, -1, 0, true},
    {97, "缺省指标线1", C(255, 255, 255), N, 0, 1, true},
    {98, "缺省指标线2", C(234, 234, 0), N, 0, 1, true},
    {99, "缺省指标线3", C(174, 0, 174), N, 0, 1, true},
    {100, "缺省指标线4", C(0, 255, 255), N, 0, 1, true},
    {101, "缺省指标线5", C(0, 0, 255), N, 0, 1, true},
    {102, "缺省指标线6", C(0, 255, 0), N, 0, 1, true},
    {103, "缺省指标线7", C(128, 128, 128), N, 0, 1, true},
    {104, "缺省指标线8", C(128, 128, 0), N, 0, 1, true},
    {105, "缺省指标线9", C(128, 0, 0), N, 0, 1, true},
    {106, "缺省指标线10", C(0, 128, 128), N, 0, 1, true},
    {107, "缺省指标线11", C(0, 0, 128), N, 0, 1, true},
    {108, "缺省指标线12", C(0, 128, 0), N, 0, 1, true},
    {109, "缺省指标线13", C(0, 0, 255), N, 0, 1, true},
    {110, "缺省指标线14", C(123, 123, 192), N, 0, 1, true},
    {111, "缺省指标线15", C(102, 102, 102), N, 0, 1, true},
    {112, "缺省指标线16", C(255, 0, 0), N, 0, 1, true},
    {113, "缺省指标线17", C(255, 173, 91), N, 0, 1, true},
    {114, "缺省指标线18", C(50, 205, 50), N, 0, 1, true},
    {115, "缺省指标线19", C(60, 179, 113), N, 0, 1, true},
    {116, "缺省指标线20", C(255, 255, 0), N, 0, 1, true},
    {117, "缺省指标线21", C(0, 255, 0), N, 0, 1, true},
    {118, "缺省指标线22", C(104, 131, 139), N, 0, 1, true},
    {119, "缺省指标线23", C(255, 255, 255), N, 0, 1, true},
    {120, "状态条背景", 0, SysColor::kFace, -1, 0, true},
    {121, "tip提示标题背景", 0, SysColor::kTipBack, -1, 0, true},
    {122, "tip提示标题前景", 0, SysColor::kTipText, -1, 0, true},
    {123, "tip提示文本背景", 0, SysColor::kTipBack, -1, 0, true},
    {124, "tip提示文本前景", 0, SysColor::kTipText, -1, 0, true},
    {125, "报表表头文本", C(229, 229, 229), N, -1, 0, true},
    {126, "报表固定文本", C(229, 229, 229), N, -1, 0, true},
    {127, "报表动态文本", C(229, 229, 229), N, -1, 0, true},
    {128, "报表标题条文本", C(255, 255, 0), N, -1, 0, true},
    {129, "港股买盘标题背景", C(192, 0, 0), N, -1, 0, true},
    {130, "港股卖盘标题背景", C(128, 128, 255), N, -1, 0, true},
    {131, "港股相关证券标题背景", C(128, 128, 225), N, -1, 0, true},
    {132, "港股相关证券标题前景", C(0, 0, 225), N, -1, 0, true},
    {133, "可翻页箭头色", C(255, 0, 0), N, -1, 0, true},
    {134, "不可翻页箭头色", C(118, 118, 118), N, -1, 0, true},
    {135, "拆分边框色", C(128, 0, 0), N, 0, 1, true},
    {136, "经纪名色一", C(0, 0, 0), N, -1, 0, true},
    {137, "经纪名色二", C(0, 0, 255), N, -1, 0, true},
    {138, "经纪名色三", C(255, 0, 0), N, -1, 0, true},
    {139, "报表动态提示背景颜色", C(0, 0, 0), N, -1, 0, true},
    {140, "报表动态提示前景颜色", C(255, 255, 0), N, -1, 0, true},
};

enum class FontSlot { kById, kF10Tab, kSmallTitle, kTitleMain, kTitleSub };

struct FontRow {
  std::int16_t id;
  const char* name;
  const char* face;
  int height;
  int style;
  bool listed;
  FontSlot slot;
};

constexpr int kBold = kFontStyleBold;
constexpr int kRegular = 0;
constexpr FontSlot B = FontSlot::kById;

constexpr FontRow kFontRows[] = {
    {2000, "稷羽菜单体文本", "楷体_GB2312", 14, kBold, false, B},
    {2002, "稷羽菜单标题文本", "楷体_GB2312", 35, kBold, false, B},
    {2001, "指数条", "宋体", 12, kBold, true, B},
    {2003, "固定文本", "宋体", 16, kBold, true, B},
    {2004, "名称标题文本", "宋体", 16, kBold, true, B},
    {2005, "报表字段文本", "宋体", 16, kBold, true, B},
    {2006, "报表固定文本", "宋体", 16, kBold, true, B},
    {2007, "报表动态文本", "System", 16, kBold, true, B},
    {2008, "Tab标签文本", "宋体", 12, kRegular, true, B},
    {-1, "F10资讯Tab标签文本", "宋体", 16, kRegular, false, FontSlot::kF10Tab},
    {2009, "资讯浏览", "宋体", 14, kRegular, true, B},
    {2010, "横向坐标", "Arial", 12, kRegular, true, B},
    {2011, "纵向坐标", "Arial", 12, kRegular, true, B},
    {2012, "放大倍数", "Arial", 12, kRegular, false, B},
    {2013, "图元顶部标题", "Arial", 12, kRegular, true, B},
    {2014, "图元内文本", "Arial", 12, kRegular, true, B},
    {0, "图形内标题文本(小)", "Arial", 9, kRegular, false, FontSlot::kSmallTitle},
    {2015, "浮动小窗口文本", "Arial", 14, kRegular, false, B},
    {2016, "打印标题文本", "宋体", 14, kRegular, true, B},
    {2017, "打印页脚文本", "宋体", 12, kRegular, true, B},
    {2018, "报表动态提示文本", "Arial", 14, kRegular, true, B},
    {2019, "报价代码字体", "system", 16, kBold, true, B},
    {2020, "标题代码字体", "system", 16, kBold, true, B},
    {0, "", "宋体", 16, kBold, false, FontSlot::kTitleMain},
    {0, "", "宋体", 14, kRegular, false, FontSlot::kTitleSub},
    {2021, "TIP提示标题字体", "Arial", 12, kBold, true, B},
    {2022, "TIP提示文本字体", "Arial", 12, kRegular, true, B},
    {2023, "右边小图表格字体", "System", 14, kBold, true, B},
    {2024, "表格大字报价字体", "Courier New", 19, kBold, false, B},
    {2025, "成本分布云文本", "System", 16, kBold, true, B},
    {2026, "港股龙虎榜字体", "System", 16, kBold, true, B},
    {2027, "港股买卖盘字体", "System", 16, kBold, true, B},
    {2028, "页面Tab标签文本", "宋体", 12, kRegular, true, B},
    {2029, "报价页面Tab标签文本", "宋体", 12, kRegular, true, B},
    {2030, "右边小图数字字体", "system", 12, kRegular, true, B},
};

struct OptionRow {
  std::int16_t id;
  const char* name;
  OptionKind kind;
  std::uint32_t key;
  const char* value;
};

constexpr OptionKind F = OptionKind::kFlag;
constexpr OptionKind V = OptionKind::kValue;

constexpr OptionRow kOptionRows[] = {
    {4000, "分时图, 横坐标", F, 0x8, ""},
    {4001, "分时图, 纵坐标", F, 0x10, ""},
    {4002, "日线图, 最大最小值加亮显示", F, 0x1, ""},
    {4003, "日线图, 横坐标", F, 0x2, ""},
    {4004, "日线图, 纵坐标", F, 0x4, ""},
    {4005, "日线图, 从右边开始缩放", F, 0x20, ""},
    {4006, "日线图, 纵向从底部开始缩放", F, 0x40, ""},
    {4007, "分时图, 纵坐标右边显示", F, 0x800, ""},
    {4008, "日线图, 曲线任意拖放", F, 0x1000, ""},
    {4009, "日线图, 不同股票图形叠加", F, 0x2000, ""},
    {4010, "日线图, 可删除副图", F, 0x4000, ""},
    {4011, "日线图, 纵向年月日星期显示", F, 0x8000, ""},
    {4012, "日线图, 当前点需要数据提示", F, 0x10000, ""},
    {4013, "日线图, 显示除权详细文本", F, 0x20000, ""},
    {4014, "日线图, 自动除权", F, 0x40000, ""},
    {4015, "日线图, 向后除权", F, 0x80000, ""},
    {4016, "日线图, 纵坐标右边显示", F, 0x100000, ""},
    {4017, "行情报价, 有行情更新时高亮显示", F, 0x4000000, ""},
    {4019, "自动换页时间", V, 26165, "1"},
    {4020, "涨速比较时间", V, 26166, ""},
    {4021, "公告新闻保存", V, 26167, ""},
    {4022, "买入交易费率", V, 26168, ""},
    {4023, "卖出交易费率", V, 26169, ""},
    {4024, "多日线天数", V, 26170, "10"},
    {4025, "主力大单门限", V, 26177, "500"},
    {4026, "登陆获取最快站点", V, 26178, "2"},
    {4027, "K线右边边界宽度", V, 26179, "24"},
    {4028, "预警时间间隔", V, 26171, ""},
    {4029, "多分钟线5分钟数", V, 26172, "120"},
    {4030, "日线资料存储", V, 26173, ""},
    {4031, "分笔成交存储", V, 26174, ""},
    {4032, "默认主图", V, 26186, "K线"},
    {4033, "多图组合", V, 26187, "2*2"},
    {4034, "报价分析表格线", V, 26188, "4,无表格线"},
    {4035, "报表分析表格线", V, 26189, "4,无表格线"},
    {4036, "财务分析系列表格线", V, 26190, "1,横向表格线"},
    {4037, "未完成的收益测试", V, 26191, ""},
    {4038, "多分时组合", V, 26192, "10"},
    {4039, "中价计算方法", V, 26193, ""},
    {4040, "计算条件选股, 交易系统时权息校正", V, 26207, ""},
    {4041, "权息校正时调整成交量成交额", V, 26208, ""},
    {4042, "自动从本地盘读取数据", V, 26209, "1"},
    {4043, "开机自动启动预警", V, 26210, "1"},
    {4044, "关闭系统时候显示提示", V, 26211, "1"},
    {4045, "系统登录连接后自动更新:系统板块/除权数据/财务数据", V, 26212, "1"},
    {4046, "K线总是保留前一缩放状态", V, 26217, "0"},
    {4047, "快速隐藏时候显示提示", V, 26213, "1"},
    // Ctrl (2) in the high half, F11 (0x7A) in the low half.
    {4048, "快速隐藏热键", V, 26228, "131194"},
    {4049, "窗口风格", V, 26194, "1, 单窗口风格"},
    {4050, "TIP提示文本显示最大行数", V, 26175, "10"},
    {4051, "TIP提示自动激活等待时间", V, 26176, "800"},
    {4052, "状态栏使用Windows标准风格", V, 26214, "0"},
    {4053, "多分时组图中，不使用多图组合", V, 26215, "1"},
};

ColorRef SystemColor(SysColor which) {
  // Without an application object the common desktop defaults stand in.
  QPalette palette;
  if (QGuiApplication::instance() != nullptr) palette = QGuiApplication::palette();
  QColor colour;
  switch (which) {
    case SysColor::kFace: colour = palette.color(QPalette::Active, QPalette::Button); break;
    case SysColor::kButtonText: colour = palette.color(QPalette::Active, QPalette::ButtonText); break;
    case SysColor::kTipBack: colour = palette.color(QPalette::Active, QPalette::ToolTipBase); break;
    case SysColor::kTipText: colour = palette.color(QPalette::Active, QPalette::ToolTipText); break;
    case SysColor::kNone: return 0;
  }
  return MakeColorRef(colour.red(), colour.green(), colour.blue());
}

}  // namespace

int CSysConfig::LoadDefaults() {
  GetCommonFormulaMap();
  BuildUserBlockInfo();
  SetDefaultColors();
  SetDefaultFonts();
  SetDefaultOptions();
  m_strDefaultIndexCode = GetProfileStringById(kStringSystemSection, kStringDefBigCodeKey, "1A0001");
  LoadCursors();
  m_nMultiDayLimit = 3;
  DefaultFlags().Assign(kDefaultFlagsLow, kDefaultFlagsHigh);
  m_flags = DefaultFlags();
  m_dynamicTipStyle = DynamicTipStyle{&Color(139), &Color(140), &Font(2018)};
  m_alternateHint = DynamicTipStyle{&Color(139), &Color(140), &Font(2024)};
  RunDialogTipStyleSink(DialogTipStyle{&Font(2022), &Font(2021), &Color(123), &Color(124),
                                       &Color(121), &Color(122)});
  return 1;
}

void CSysConfig::SetDefaultColors() {
  for (const ColorRow& row : kColorRows) {
    const ColorRef colour = row.system == SysColor::kNone ? row.colour : SystemColor(row.system);
    ColorItemList* list = row.listed ? &m_colorList : nullptr;
    if (row.id >= kFirstIndicatorLineId && row.id < kFirstIndicatorLineId + kIndicatorLineCount) {
      auto item = std::make_unique<CColorItem>();
      item->Set(row.id, colour, row.name, list, row.penStyle, row.penWidth);
      m_indicatorLineColors.push_back(item.get());
      m_indicatorLineItems.push_back(std::move(item));
      continue;
    }
    m_colors[static_cast<std::size_t>(row.id)].Set(row.id, colour, row.name, list, row.penStyle, row.penWidth);
  }
}

void CSysConfig::SetDefaultFonts() {
  for (const FontRow& row : kFontRows) {
    CFontItem* item = nullptr;
    switch (row.slot) {
      case FontSlot::kById: item = &Font(row.id); break;
      case FontSlot::kF10Tab: item = &m_fontF10Tab; break;
      case FontSlot::kSmallTitle: item = &m_fontSmallTitle; break;
      case FontSlot::kTitleMain: item = &m_fontTitleMain; break;
      case FontSlot::kTitleSub: item = &m_fontTitleSub; break;
    }
    item->Set(row.id, MakeFont(row.face, row.height, row.style), row.name, row.listed ? &m_fontList : nullptr);
  }
}

void CSysConfig::SetDefaultOptions() {
  for (const OptionRow& row : kOptionRows) {
    auto item = std::make_unique<CSysOptionItem>();
    item->Set(row.id, row.name, row.key, row.kind, row.value);
    m_optionList.Add(std::move(item));
  }
}

void CSysConfig::LoadCursors() {
  for (int slot = 0; slot < kCursorSlots; ++slot) {
    std::optional<QCursor> cursor = MakeSlotCursor(slot);
    m_hCursors[static_cast<std::size_t>(slot)] = std::move(cursor);
  }
}

}  // namespace settings
