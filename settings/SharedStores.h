#pragma once
// Process-wide odds and ends of the page frames: the shared Gann square tool, the release of the
// shared data stores when the page frame closes, the refresh flag, and two answers that are fixed.

#include <cstdint>
#include <functional>

namespace settings {

// The Gann square tool belongs to the chart panels: their start-up (charts::InstallGannTools)
// installs how it is made and freed.
void InstallGannSquareTool(std::function<void*()> create, std::function<void(void*)> destroy);
// The one tool, made on first use; null when no maker is installed.
void* GetGannSquareTool();

// Releases, in order: the stock-code tables, the Gann square tool, then each store registered
// here in the order of registration.
void ReleaseSharedStores();
void RegisterSharedStoreRelease(std::function<void()> release);
// The release of the stock-code tables: shell/Startup.cpp installs the market-data layer's.
void InstallCodeTableRelease(std::function<void()> release);

// The column-property table of the report tables, as the formula host table hands it on: the
// report-table framework stores its table here when it builds it; null until then.
void*& ColumnPropertyTablePointer();

// User functions: none for every kind.
int GetUserFunctionCount(int kind);
// A switch that nothing turns on.
bool IsSectorSwitchOn();

// Set by the child frame around one of its page commands; read by the technical-analysis page.
void SetRefreshFlag(std::uint8_t value);
void ClearRefreshFlag();
std::uint8_t GetRefreshFlag();

}  // namespace settings
