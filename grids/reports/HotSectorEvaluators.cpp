#include "grids/reports/HotSectorEvaluators.h"

#include <algorithm>
#include <cctype>

#include "formula/builtins/market/SectorMembers.h"
#include "formula/compiler/BuiltinBody.h"
#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/FormulaValue.h"
#include "marketdata/TradingSessions.h"

namespace grids {
namespace {

// A status the engine reads as "the value is a position in the member list".
constexpr std::int32_t kLeaderStatus = 1;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The figures of the members, one per list entry so that a leader's index names its list entry;
// a member without a quote has none (no price: the statistics pass it over). The server's volumes
// of securities are shares, as in its real-time rows: the volume column sums them in hands, and
// the turnover columns divide them by the tradable capital in hands, which gives percent.
std::vector<formula::SectorMember> MembersOf(const std::vector<foundation::CStockRecord>& list, const QuoteMap& quotes) {
  std::vector<formula::SectorMember> members;
  members.reserve(list.size());
  for (const foundation::CStockRecord& record : list) {
    formula::SectorMember member;
    member.code = formula::StockCode{record.Code().marketType, record.GetCodeText()};
    if (const auto quote = quotes.find(record.GetCodeText()); quote != quotes.end()) {
      member.open = quote->second.open;
      member.last = quote->second.latest;
      member.volume = static_cast<std::uint32_t>(std::max(quote->second.hands, 0));
      member.amount = quote->second.amount;
    }
    member.previousClose = static_cast<double>(record.PreviousClose());
    int unit = 1;
    for (int decimals = marketdata::GetCodeDecimals(&record.Code()); decimals > 0; --decimals) unit *= 10;
    member.priceUnit = unit;
    members.push_back(member);
  }
  return members;
}

}  // namespace

formula::ColumnEvaluator MakeSectorStatisticEvaluator(const HotSectorColumn& column, std::shared_ptr<const QuoteMap> quotes) {
  formula::ColumnEvaluator evaluator;
  evaluator.key = column.id;
  evaluator.name = column.caption;
  const std::string key = Upper(column.formulaKey);
  const bool leader = column.id == kLeadingGainerColumn || column.id == kLeadingLoserColumn;
  evaluator.callback = [key, quotes, leader](formula::CExpressionBase* context, const std::vector<double>*, std::int32_t,
                                     const std::vector<foundation::CStockRecord>* list, std::int32_t* status) {
    const formula::BuiltinBody body = formula::FindBuiltinBody(key);
    if (body == nullptr || list == nullptr || quotes == nullptr) return formula::InvalidValue;
    formula::CExpression caller;
    formula::CZQDataSource* source = context != nullptr ? context->GetCurrentSource() : nullptr;
    caller.SetCallSource(&source);
    formula::ExprNode node;
    auto* members = new formula::SectorMemberList();
    members->members = MembersOf(*list, *quotes);
    node.attachment = members;
    node.flags |= formula::kNodeOwnsAttachment;
    formula::FormulaArgList args;
    args.Add(&node);
    formula::FormulaValue result(formula::InvalidValue);
    std::int32_t bodyStatus = formula::kBodyStatusUnset;
    formula::FormulaValue* answer = body(&result, &caller, &args, nullptr, &bodyStatus);
    caller.SetCallSource(nullptr);
    args.Clear();
    const double value = answer != nullptr ? answer->GetValue() : formula::InvalidValue;
    // A leader is a position in the list: answered as such, the engine shows that member's name.
    // No member rose (fell) gives no position: the cell stays empty rather than showing -1.
    if (leader && value != formula::InvalidValue) {
      if (value < 0) {
        if (status != nullptr) *status = bodyStatus;
        return formula::InvalidValue;
      }
      bodyStatus = kLeaderStatus;
    }
    if (status != nullptr) *status = bodyStatus;
    return value;
  };
  return evaluator;
}

void FillSectorStatisticsRequest(formula::CalcRequest& request, const SectorQuoteSet& set) {
  const bool adjusted = (request.GetKind() & formula::kRequestAdjusted) != 0;
  request.SetKind(static_cast<std::uint16_t>(formula::kRequestSectorStatistics | (adjusted ? formula::kRequestAdjusted : 0)));
  request.Sectors().clear();
  request.CodeMap().clear();
  for (const auto& sector : set.Sectors()) {
    if (sector == nullptr) continue;
    formula::CalcSector calc;
    calc.name = sector->name;
    for (const foundation::CStockRecord& member : sector->members) {
      const std::string code = member.GetCodeText();
      calc.members.push_back(code);
      if (set.Quotes().contains(code)) request.CodeMap().emplace(code, member);
    }
    request.Sectors().push_back(std::move(calc));
  }
  auto quotes = std::make_shared<const QuoteMap>(set.Quotes());
  request.Columns().clear();
  for (const HotSectorColumn& column : HotSectorColumns()) {
    request.Columns().push_back(MakeSectorStatisticEvaluator(column, quotes));
  }
}

}  // namespace grids
