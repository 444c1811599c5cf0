#pragma once
// Condition groups of a screening run: one group per condition set of the request (or one for its
// single condition), each with one context per condition and its mode (all conditions on the
// same date, or any one); how the hits of a group's contexts combine into the group's hits, the
// day window that chains later groups to the first, and the description of a run's conditions.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screening/ConditionEval.h"

namespace formula {
class CalcRequest;
}

namespace screening {

struct ConditionGroup {
  // Day window of a later group, or the request's start and end dates.
  std::int32_t from = 0;
  std::int32_t to = 0;
  // 0 any condition, non-zero all conditions.
  std::int32_t mode = 0;
  std::vector<std::unique_ptr<ConditionContext>> contexts;
  std::vector<ConditionHit> hits;
  std::vector<ConditionHit> marks;
};
using ConditionGroups = std::vector<std::unique_ptr<ConditionGroup>>;

// The groups of a request: kind 0x0100 one group (mode any, window the request's dates) with a
// context for its condition, else kind 0x0200 one group per condition set, in order, with one
// context per condition. Each context's period is its condition's own (periodCode kOwnPeriod) or
// the code given. Every context takes the formulas, data source and count flag given. Empty
// without either kind bit.
inline constexpr std::int32_t kOwnPeriod = -100;
ConditionGroups BuildConditionGroups(const formula::CalcRequest& request, std::int32_t periodCode,
                                     const RunFormulaSet* formulas, formula::CZQDataSource* source);

// Combine the contexts' hits (marks) into the group's and empty the contexts' lists; start and
// end are the request's dates (start 0: no date test).
void CombineGroupHits(ConditionGroup& group, std::int32_t start, std::int32_t end);
void CombineGroupMarks(ConditionGroup& group, std::int32_t start, std::int32_t end);
// The hit of the list with the same date, or one without date and bar; null otherwise.
const ConditionHit* FindCommonHit(const ConditionHit& hit, const std::vector<ConditionHit>& hits);
// Whether the later date lies inside the group's window before the earlier one: earlier − to
// days ≤ later ≤ earlier − from days.
bool HitInDayWindow(const ConditionGroup& group, std::int32_t earlierDate, std::int32_t laterDate);
// The number of matches of the first group's hits with the later groups' hits inside their day
// windows; each match appends a copy of its first-group hit to matches when given.
std::int32_t ChainGroupHits(const ConditionGroups& groups, std::vector<ConditionHit>* matches);
// Releases every context's formula and lines, then the groups.
void ClearConditionGroups(ConditionGroups& groups);
// "1.下列条件同时成立\r\n1.1…\r\n" and so on, one line per group and per condition.
std::string FormatConditionText(const ConditionGroups& groups);

}  // namespace screening
