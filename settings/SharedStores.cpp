#include "settings/SharedStores.h"

#include <utility>
#include <vector>

namespace settings {
namespace {

struct GannTool {
  std::function<void*()> create;
  std::function<void(void*)> destroy;
  void* object = nullptr;
};

GannTool& Gann() {
  static GannTool tool;
  return tool;
}

std::vector<std::function<void()>>& Releases() {
  static std::vector<std::function<void()>> releases;
  return releases;
}

std::function<void()>& CodeTableRelease() {
  static std::function<void()> release;
  return release;
}

std::uint8_t g_refreshFlag = 0;

}  // namespace

void InstallGannSquareTool(std::function<void*()> create, std::function<void(void*)> destroy) {
  Gann().create = std::move(create);
  Gann().destroy = std::move(destroy);
}

void* GetGannSquareTool() {
  GannTool& tool = Gann();
  if (tool.object == nullptr && tool.create) tool.object = tool.create();
  return tool.object;
}

void ReleaseSharedStores() {
  if (CodeTableRelease()) CodeTableRelease()();
  GannTool& tool = Gann();
  if (tool.object != nullptr && tool.destroy) tool.destroy(tool.object);
  tool.object = nullptr;
  for (const std::function<void()>& release : Releases()) {
    if (release) release();
  }
}

void RegisterSharedStoreRelease(std::function<void()> release) { Releases().push_back(std::move(release)); }

void InstallCodeTableRelease(std::function<void()> release) { CodeTableRelease() = std::move(release); }

int GetUserFunctionCount(int) { return 0; }

bool IsSectorSwitchOn() { return false; }

void SetRefreshFlag(std::uint8_t value) { g_refreshFlag = value; }
void ClearRefreshFlag() { g_refreshFlag = 0; }
std::uint8_t GetRefreshFlag() { return g_refreshFlag; }

void*& ColumnPropertyTablePointer() {
  static void* table = nullptr;
  return table;
}

}  // namespace settings
