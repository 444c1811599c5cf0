#pragma once
// The pages that F5, 技术分析 (30012) and 分时走势 (30013) look for: a record in the page store for
// each name the page-switching commands ask for under the default interface mode, for every market
// class the sample holds ("股票技术" and "股票分时" of the A shares, "港股技术", "港股实时" and
// "港股指数" of Hong Kong, "期货技术" and "期货分时" of the futures and spot markets, "外汇技术" and
// "外汇分时" of the exchange rates). Each names the built-in chart page without a page file of its
// own: the commands switch that page between its charts, until the user saves a page of the name
// (页面另存为), which they open from then on.

#include <string>

namespace sampledata {

// Writes each record that is missing (every one when `force` is set). false with the reason in
// `error`.
bool WriteSampleCommandPages(bool force, std::string* error);

}  // namespace sampledata
