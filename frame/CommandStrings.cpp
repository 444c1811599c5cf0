#include "frame/CommandStrings.h"

namespace frame {

std::optional<std::string> CommandString(int id) {
  switch (id) {
    // The pages and their periods.
    case 30012: return "技术分析";
    case 30013: return "分时走势";
    case 30014: return "个股资料";
    case 30038: return "TICK分笔图";
    case 29844: return "1分钟";
    case 29845: return "5分钟";
    case 29846: return "15分钟";
    case 29847: return "30分钟";
    case 29848: return "60分钟";
    case 29849: return "日线";
    case 29850: return "周线";
    case 29851: return "月线";
    case 29852: return "多日线";
    case 29853: return "180分钟";
    // The chart.
    case 29975: return "放大";
    case 29976: return "缩小";
    case 29977: return "左移";
    case 29978: return "右移";
    case 29979: return "前一屏";
    case 29980: return "后一屏";
    case 29981: return "平移画面";
    case 29801: return "十字光标";
    case 29862: return "选择指标";
    case 29863: return "删除指示";
    case 28403: return "分时";
    case 28404: return "量比";
    case 28405: return "买卖力道";
    case 28406: return "总持";
    case 29858: return "当日";
    case 29937: return "2日";
    case 29938: return "3日";
    case 29940: return "5日";
    case 28724: return "Ｋ线图";
    case 28725: return "收盘价线";
    case 28726: return "美国线";
    case 28727: return "宝塔线";
    case 30065: return "区间统计";
    case 30070: return "历史重演";
    // The windows and tools.
    case 29797: return "画线工具";
    case 30024: return "星空图";
    case 30648: return "财务图示";
    case 30006: return "公式管理";
    case 57607: return "打印";
    case 57609: return "打印预览";
    case 29887: return "自选板块";
    case 29888: return "分类打开";
    case 29889: return "系统板块";
    case 30039: return "批量加入板块";
    // The line-study tools.
    case 30082: return "阻速线";
    case 30083: return "上下甘线";
    case 30084: return "线段";
    case 30085: return "直线";
    case 30086: return "平行线";
    case 30087: return "黄金分割线";
    case 30088: return "波段线";
    case 30089: return "百分比线";
    case 30090: return "线性回归";
    case 30091: return "线性回归带";
    case 30092: return "回归通道";
    case 30093: return "周期线";
    case 30094: return "费波拉契线";
    case 30095: return "矩形";
    case 30096: return "圆弧";
    case 30097: return "半圆弧";
    case 30098: return "文本";
    case 30099: return "上箭头";
    case 30100: return "下箭头";
    case 30101: return "水平线";
    case 30102: return "画线交易";
    default: return std::nullopt;
  }
}

}  // namespace frame
