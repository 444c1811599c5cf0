#pragma once
// Registration of the selection, date, text, array and icon, order-statistics and trading bodies
// of this library. Called from RegisterLibraryBodies, before the registry is filled.

namespace formula {

void RegisterInformationBodies();

}  // namespace formula
