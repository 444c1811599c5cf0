#include "pages/FinanceItemNames.h"

#include <array>

namespace pages {

namespace {

// Row n - 1 is the caption of item n.
constexpr std::array<std::string_view, FinanceItemNames::kLast> kCaptions = {
    "应收款",     "备用",       "总股本",     "国家股",     "发起人法人股", "法人股",     "B股",
    "H股",        "流通A股",    "职工股",     "A2转配股",   "总资产",       "流动资产",   "固定资产",
    "无形资产",   "长期投资",   "流动负债",   "长期负债",   "资本公积金",   "每股公积金", "股东权益",
    "主营收入",   "主营利润",   "其他利润",   "营业利润",   "投资收益",     "补贴收入",   "营业外收支",
    "上年损益调整", "利润总额", "税后利润",   "净利润",     "未分配利润",   "每股未分配", "每股收益",
    "每股净资产", "调整每股收益", "股东权益比", "资产收益率"};

}  // namespace

std::string_view FinanceItemNames::Caption(int n) {
  if (n < kFirst || n > kLast) return {};
  return kCaptions[static_cast<std::size_t>(n - kFirst)];
}

}  // namespace pages
