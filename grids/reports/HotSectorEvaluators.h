#pragma once
// How the calculation engine computes the hot-sector report's ten statistics: each column's
// evaluator builds the figures of the sector's members from the quotes the report received
// (members without a quote are left out) and calls the body of the column's formula with that
// member list on its first argument. The quotes are copied into the evaluators, so the engine's
// worker reads nothing the user-interface thread may change.

#include <unordered_map>
#include <memory>
#include <string>

#include "formula/bridges/CalcRequest.h"
#include "grids/reports/HotSectorQuotes.h"
#include "grids/reports/HotSectorRows.h"

namespace grids {

using QuoteMap = std::unordered_map<std::string, QuoteSnapshot>;

// The evaluator of one statistic column; a key that names no body gives no value. A leader column
// answers the leader's position in the member list so that the engine stores that member's name.
formula::ColumnEvaluator MakeSectorStatisticEvaluator(const HotSectorColumn& column,
                                                      std::shared_ptr<const QuoteMap> quotes);

// Fills the sector-statistics request: kind 0x2000 (0x2020 when the 0x20 bit was set), every
// sector of the list with its members' code texts, the code map of the members that have a quote,
// and the ten columns' evaluators keyed by their ids.
void FillSectorStatisticsRequest(formula::CalcRequest& request, const SectorQuoteSet& set);

}  // namespace grids
