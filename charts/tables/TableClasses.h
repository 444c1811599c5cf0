#pragma once
// The run-time class records of the text tables, so that pages and panels make them by name.

namespace charts {

// Registers CDrawRTable, CDrawRStockTitle, CDrawRIndexInfo, CDrawRStockQuote and CDrawRTickDetail;
// true when every name then finds its record.
bool RegisterTableClasses();

}  // namespace charts
