#include "pages/LayoutUnits.h"

#include <array>
#include <map>
#include <utility>

#include "foundation/ProgramPaths.h"
#include "pages/CZQDocManager.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "settings/DisplayFlags.h"

namespace pages {
namespace {

std::map<int, std::unique_ptr<LayoutUnit>>& LayoutUnitTable() {
  static std::map<int, std::unique_ptr<LayoutUnit>> table;
  return table;
}

struct RightTabTitle {
  int kind;
  const char* full;
  const char* brief;
};

constexpr std::array<RightTabTitle, 39> kRightTabTitles = {{
    {40000, "报价", "报"},       {40001, "分笔明细", "笔"}, {40002, "分价表", "价"},   {40003, "走势", "势"},
    {40004, "指数", "指"},       {40007, "网", "网"},       {40008, "成本分布", "成"}, {40010, "分笔明细", "笔"},
    {40012, "报价", "报"},       {40013, "买卖盘", "盘"},   {40014, "买-号", "买"},    {40015, "卖-号", "卖"},
    {40016, "买-名", "买"},      {40017, "卖-名", "卖"},    {40018, "相关证券", "关"}, {40019, "静态数据", "静"},
    {40020, "值", "值"},         {40021, "报价", "报"},     {40022, "静态数据", "静"}, {40023, "值", "值"},
    {40024, "值", "值"},         {40025, "分笔明细", "笔"}, {40026, "报价", "报"},     {40027, "报价", "报"},
    {40028, "多空统计表", "多"}, {40030, "财务指标", "财"}, {40031, "买卖盘", "盘"},   {40032, "配股", "配"},
    {40033, "大单", "单"},       {40034, "值", "值"},       {40035, "龙", "龙"},       {40036, "预", "预"},
    {40037, "选股", "选"},       {40038, "异动", "异"},     {40049, "ETF", "ETF"},     {40050, "标题", "标题"},
    {40051, "庄", "庄"},         {40055, "饼", "饼"},       {40056, "解", "解"},
}};

}  // namespace

void RegisterLayoutUnit(int number, std::unique_ptr<LayoutUnit> unit) {
  if (unit == nullptr) {
    RemoveLayoutUnit(number);
    return;
  }
  LayoutUnitTable()[number] = std::move(unit);
}

void RemoveLayoutUnit(int number) { LayoutUnitTable().erase(number); }

void ClearLayoutUnits() { LayoutUnitTable().clear(); }

LayoutUnit* FindLayoutUnitRecord(int number) {
  const auto found = LayoutUnitTable().find(number);
  return found == LayoutUnitTable().end() ? nullptr : found->second.get();
}

std::string GetRightTabTitle(int kind, bool shortForm) {
  for (const RightTabTitle& title : kRightTabTitles) {
    if (title.kind == kind) return shortForm ? title.brief : title.full;
  }
  return {};
}

std::vector<int> RightTabIdsOfMarket(bool simple, int style, std::uint16_t type) {
  const std::uint16_t market = type & 0xF000;
  if (platform::ReadProfileInt(GetFilterMenuCfgPath(), "选项", "右边小图只显示ie页面", 0) != 0) return {40007};
  if (simple) {
    if (style == 3 || style == 6 || style == 7 || style == 9) return {};
    return {40003};
  }
  const bool futuresLike = market == 0x4000 || market == 0x5000;
  std::vector<int> tabs;
  bool cost = false;
  if (style == 3 || style == 6 || style == 7 || style == 15) {
    tabs.push_back(futuresLike ? 40025 : 40001);
    if (market == 0x8000) return tabs;
    tabs.push_back(40002);
    if (market == 0x1000) tabs.push_back(40004);
  } else {
    if (market == 0x8000) return {40001, 40003};
    const settings::CSysConfig* config = settings::GetSysConfig();
    cost = market == 0x1000 && !(config != nullptr && config->TestFlags(settings::display_flag::kCostSwitch, 0));
    tabs.push_back(futuresLike ? 40025 : 40001);
    tabs.push_back(40002);
    tabs.push_back(40003);
    if (market == 0x1000) tabs.push_back(40004);
  }
  switch (market) {
    case 0x2000: tabs.insert(tabs.end(), {40014, 40015, 40018, (type & 0xF) == 3 ? 40023 : 40020}); break;
    case 0x1000: tabs.insert(tabs.end(), {40032, 40030, 40034}); break;
    case 0x5000: tabs.push_back(40024); break;
    default: break;
  }
  // The cost distribution went in at the end first: every later tab stands before it.
  if (cost) tabs.push_back(40008);
  return tabs;
}

std::string GetRightTabCfgPath() { return foundation::GetPathByKind(foundation::path_kind::kSetting) + "RightTabFile.cfg"; }

std::string LayoutUnitTitle(const LayoutUnit& unit) {
  std::string title = GetRightTabTitle(unit.panelKind, true);
  return title.empty() ? unit.text : title;
}

}  // namespace pages
