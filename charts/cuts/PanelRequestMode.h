#pragma once
// The mode a chart passes to the right-hand panel's BuildRequest for the quote table's own row
// when the chart's batch carries the panel's requests: the panel's mode (the tick detail, say)
// asks for something else, and a store that answers no code list leaves the quote empty.

namespace charts {

inline constexpr int kPanelQuoteRequestMode = 40000;

}  // namespace charts
