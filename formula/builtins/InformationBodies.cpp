#include "formula/builtins/InformationBodies.h"

#include "formula/builtins/ArrayIconBodies.h"
#include "formula/builtins/DateBodies.h"
#include "formula/builtins/OrderStatisticsBodies.h"
#include "formula/builtins/SelectionBodies.h"
#include "formula/builtins/StringBodies.h"
#include "formula/builtins/TradingBodies.h"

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
