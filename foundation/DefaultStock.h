#pragma once
// The default stock: the one record that look-ups fall back to. It starts as the Shanghai A share
// "600000"; a hook that the configuration subsystem installs refreshes it with the instrument of
// the active view on every call. User-interface thread only.

#include <functional>

namespace foundation {

class CStockRecord;

// Called with the default record and the number 0; may overwrite the whole record.
using DefaultStockHookFunction = std::function<void(CStockRecord& record, int reason)>;

// The default record (never null), after the hook, when one is installed, has refreshed it.
CStockRecord* GetDefaultStock();

// Installs the hook when none is installed yet; returns true when this call installed it.
bool InstallDefaultStockHook(DefaultStockHookFunction hook);

// Removes the installed hook (its owner calls this before it goes away).
void RemoveDefaultStockHook();

}  // namespace foundation
