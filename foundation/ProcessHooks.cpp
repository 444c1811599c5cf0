#include "foundation/ProcessHooks.h"

#include <mutex>

namespace foundation {
namespace {

std::mutex g_processMutex;
ProcessServices g_processServices;

ProcessServices CurrentProcessServices() {
  std::lock_guard lock(g_processMutex);
  return g_processServices;
}

}  // namespace

void InstallProcessServices(ProcessServices services) {
  std::lock_guard lock(g_processMutex);
  g_processServices = std::move(services);
}

ProcessWindowId FindProcessWindow(std::string_view exeName) {
  const ProcessServices services = CurrentProcessServices();
  if (!services.findProcessByPath || !services.findProcessTopWindow) return 0;
  const std::uint32_t process = services.findProcessByPath(exeName, false);
  if (process == 0) return 0;
  return services.findProcessTopWindow(process, 0, {});
}

int FindProcessesByName(const std::vector<std::string>& words, std::vector<std::string>* outPaths,
                        std::vector<std::uint32_t>* outIds) {
  if (outPaths == nullptr || outIds == nullptr) return 0;
  const ProcessServices services = CurrentProcessServices();
  std::vector<RunningProcess> processes;
  if (!services.listProcesses || !services.listProcesses(processes)) return 0;
  int count = 0;
  for (const RunningProcess& process : processes) {
    for (const std::string& word : words) {
      if (process.modulePath.find(word) == std::string::npos) continue;
      outPaths->push_back(process.modulePath);
      outIds->push_back(process.id);
      ++count;
      break;
    }
  }
  return count;
}

}  // namespace foundation
