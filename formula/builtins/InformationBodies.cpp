#include "formula/builtins/InformationBodies.h"

#include "formula/builtins/drawing/ArrayIconBodies.h"
#include "formula/builtins/time/DateBodies.h"
#include "formula/builtins/market/OrderStatisticsBodies.h"
#include "formula/builtins/market/SelectionBodies.h"
#include "formula/builtins/text/StringBodies.h"
#include "formula/builtins/trading/TradingBodies.h"

namespace formula {

void RegisterInformationBodies() {
  RegisterSelectionBodies();
  RegisterDateBodies();
  RegisterStringBodies();
  RegisterArrayIconBodies();
  RegisterOrderStatisticsBodies();
  RegisterTradingBodies();
}

}  // namespace formula
