#pragma once
// The trading-account built-ins: account figures (TBUYHOLD, TCASH, TEQUITY, ...), the orders
// TBUYK, TBUYP, TSELLK, TSELLP and the cancel TCANCEL, which look only at the last bar and send
// each signal once (TradeLink.h), TDPRICE and TDVOL, TCONFIRM, and SYSSET, which replaces a marker
// value of a series by the nearest earlier real value.

namespace formula {

void RegisterTradingBodies();

}  // namespace formula
