#pragma once
// The evaluators through which the calculation engine computes a report's analysis columns: each
// calls the column's formula function with the column's arguments over the bars the engine has put
// into the data source, and answers the function's value at the bar asked for. The function is
// compiled on first use for each list of arguments (the interval mode changes the first argument
// per instrument) and kept with the evaluator and its copies.

#include "formula/bridges/CalcRequest.h"
#include "grids/reports/AnalysisCells.h"

namespace grids {

// The evaluator of one column (its key and name stay for the engine to set). A key that names no
// function, or a call that does not compile, gives no value.
formula::ColumnEvaluator MakeAnalysisEvaluator(const AnalysisColumn& column);

// The formula text the evaluator compiles for the key and arguments: "X:KEY;" without arguments,
// else "X:KEY(a1,a2,...);" with the arguments padded with zeros up to `atLeast` of them.
std::string AnalysisCallText(const std::string& key, const std::vector<double>* arguments, std::size_t atLeast);

}  // namespace grids
