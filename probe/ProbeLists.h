#pragma once
// Reports of the ranked lists: the rows of a ranking table as they show.

#include <string>

namespace probe {

// "rankrows FLAG TITLE CODE=PRICE=VALUE,...": the rows, top to bottom, of the shown ranking table of
// the active page frame whose kind has the flag, with the texts of its price and value cells
// (spaces as "_"); "rankrows -" when no such table shows.
std::string RankingRowsReport(int flag);

}  // namespace probe
