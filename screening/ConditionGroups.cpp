#include "screening/ConditionGroups.h"

#include <climits>
#include <cstdio>

#include "formula/bridges/CFormulaCondition.h"
#include "formula/bridges/CalcRequest.h"
#include "formula/bridges/ConditionList.h"

namespace screening {
namespace {

// Days since 1970-01-01 of a yyyymmdd date.
std::int64_t DayNumber(std::int32_t date) {
  std::int64_t y = date / 10000;
  const std::int64_t m = date / 100 % 100;
  const std::int64_t d = date % 100;
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool IsDataField(const ConditionContext& context) {
  return context.condition != nullptr && (context.condition->GetKind() & 0xFF) == kDataFieldKind;
}

bool InDates(const ConditionHit& hit, std::int32_t start, std::int32_t end) {
  return start == 0 || (hit.date >= start && hit.date <= end);
}

std::unique_ptr<ConditionContext> MakeContext(const formula::CFormulaCondition& condition, std::int32_t periodCode,
                                              const RunFormulaSet* formulas, formula::CZQDataSource* source,
                                              bool countEveryBar) {
  auto context = std::make_unique<ConditionContext>();
  context->condition = &condition;
  context->formulas = formulas;
  context->source = source;
  context->countEveryBar = countEveryBar;
  SetConditionPeriod(context.get(), periodCode == kOwnPeriod ? condition.GetPeriod() : periodCode, &condition);
  return context;
}

// The hits (or marks) of every context combined into out.
void Combine(ConditionGroup& group, std::int32_t start, std::int32_t end, bool marks) {
  auto listOf = [marks](ConditionContext& context) -> std::vector<ConditionHit>& {
    return marks ? context.marks : context.hits;
  };
  std::vector<ConditionHit>& out = marks ? group.marks : group.hits;
  if (group.mode == 0) {
    for (auto context = group.contexts.rbegin(); context != group.contexts.rend(); ++context) {
      std::vector<ConditionHit>& list = listOf(**context);
      for (auto hit = list.rbegin(); hit != list.rend(); ++hit) {
        if (marks || IsDataField(**context) || InDates(*hit, start, end)) out.push_back(*hit);
      }
      list.clear();
    }
    return;
  }
  // Mode all: the context with the fewest dated hits is the base.
  ConditionContext* base = nullptr;
  std::int64_t running = INT_MAX;
  bool empty = false;
  for (auto it = group.contexts.rbegin(); it != group.contexts.rend(); ++it) {
    std::vector<ConditionHit>& list = listOf(**it);
    if (list.empty()) {
      empty = true;
      break;
    }
    const bool dated = list.front().date != -1 && list.front().bar != -1;
    if (dated && static_cast<std::int64_t>(list.size()) < running) base = it->get();
    running = static_cast<std::int64_t>(list.size());
  }
  if (!empty && !group.contexts.empty()) {
    if (base == nullptr) base = group.contexts.front().get();
    const bool skipDates = group.contexts.size() == 1 && IsDataField(*group.contexts.front());
    std::vector<ConditionHit>& baseList = listOf(*base);
    for (auto hit = baseList.rbegin(); hit != baseList.rend(); ++hit) {
      bool everywhere = true;
      for (auto it = group.contexts.rbegin(); it != group.contexts.rend() && everywhere; ++it) {
        if (it->get() == base) continue;
        everywhere = FindCommonHit(*hit, listOf(**it)) != nullptr;
      }
      if (!everywhere) continue;
      if (!marks && !skipDates && start != 0 && !InDates(*hit, start, end)) continue;
      out.push_back(*hit);
    }
  }
  for (auto& context : group.contexts) listOf(*context).clear();
}

const char* KindName(std::int32_t kind) {
  switch (kind & 0xFF) {
    case 1: return "技术指标";
    case 2: return "条件选股";
    case 4: return "交易系统";
    case 8: return "五彩Ｋ线";
    default: return "";
  }
}

}  // namespace

ConditionGroups BuildConditionGroups(const formula::CalcRequest& request, std::int32_t periodCode,
                                     const RunFormulaSet* formulas, formula::CZQDataSource* source) {
  ConditionGroups groups;
  const bool countEveryBar = (request.GetKind() & formula::kRequestCountEveryBar) != 0;
  if ((request.GetKind() & formula::kRequestOneCondition) != 0) {
    if (request.GetCondition() == nullptr) return groups;
    auto group = std::make_unique<ConditionGroup>();
    group->from = request.GetStartDate();
    group->to = request.GetEndDate();
    group->contexts.push_back(MakeContext(*request.GetCondition(), periodCode, formulas, source, countEveryBar));
    groups.push_back(std::move(group));
  } else if ((request.GetKind() & formula::kRequestConditionList) != 0 && request.GetList() != nullptr) {
    for (const auto& set : request.GetList()->GetGroups()) {
      auto group = std::make_unique<ConditionGroup>();
      const std::int16_t from = set->GetShortOption(0);
      const std::int16_t to = set->GetShortOption(1);
      const bool noWindow = from == 0 && to == 0;
      group->from = noWindow ? request.GetStartDate() : from;
      group->to = noWindow ? request.GetEndDate() : to;
      group->mode = set->GetByteOption();
      for (const auto& condition : set->GetConditions()) {
        group->contexts.push_back(MakeContext(*condition, periodCode, formulas, source, countEveryBar));
      }
      groups.push_back(std::move(group));
    }
  }
  return groups;
}

void CombineGroupHits(ConditionGroup& group, std::int32_t start, std::int32_t end) { Combine(group, start, end, false); }
void CombineGroupMarks(ConditionGroup& group, std::int32_t start, std::int32_t end) { Combine(group, start, end, true); }

const ConditionHit* FindCommonHit(const ConditionHit& hit, const std::vector<ConditionHit>& hits) {
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    if (it->date == hit.date || (it->date == -1 && it->bar == -1)) return &hit;
  }
  return nullptr;
}

bool HitInDayWindow(const ConditionGroup& group, std::int32_t earlierDate, std::int32_t laterDate) {
  const std::int64_t earlier = DayNumber(earlierDate);
  const std::int64_t later = DayNumber(laterDate);
  return earlier - group.to <= later && later <= earlier - group.from;
}

std::int32_t ChainGroupHits(const ConditionGroups& groups, std::vector<ConditionHit>* matches) {
  if (groups.empty()) return 0;
  std::int32_t count = 0;
  for (const ConditionHit& first : groups.front()->hits) {
    for (std::size_t g = 1; g < groups.size(); ++g) {
      for (const ConditionHit& later : groups[g]->hits) {
        if (!HitInDayWindow(*groups[g], first.date, later.date)) continue;
        ++count;
        if (matches != nullptr) matches->push_back(first);
      }
    }
  }
  return count;
}

void ClearConditionGroups(ConditionGroups& groups) {
  for (auto& group : groups) {
    for (auto& context : group->contexts) {
      if (context->condition != nullptr) ResolveConditionLine(*context, std::string(), kResolveRelease);
    }
  }
  groups.clear();
}

std::string FormatConditionText(const ConditionGroups& groups) {
  std::string text;
  char number[32];
  for (std::size_t i = 0; i < groups.size(); ++i) {
    std::snprintf(number, sizeof number, "%i.", static_cast<int>(i + 1));
    text += number;
    text += groups[i]->mode != 0 ? "下列条件同时成立" : "下列条件之一成立";
    text += "\r\n";
    std::size_t j = 0;
    for (const auto& context : groups[i]->contexts) {
      if (context->condition == nullptr) continue;
      std::snprintf(number, sizeof number, "%i.%i", static_cast<int>(i + 1), static_cast<int>(++j));
      const std::string caption = KindName(context->condition->GetKind());
      text += number + context->condition->Describe(&caption) + "\r\n";
    }
  }
  return text;
}

}  // namespace screening
