#include "childframe/FrameGlobals.h"

#include <utility>

namespace childframe {
namespace {

TrayIndicator g_tray;

}  // namespace

foundation::CFormulaEditorLibrary& GetFormulaLibrary() {
  static foundation::CFormulaEditorLibrary library;
  return library;
}

CommParams& GetFrameCommParams() {
  static CommParams params;
  return params;
}

void CPageWindowMap::Register(std::string_view name, platform::WindowHandle frame) {
  if (frame == 0) {
    Remove(name);
    return;
  }
  m_windows[std::string(name)] = frame;
}

void CPageWindowMap::Remove(std::string_view name) { m_windows.erase(std::string(name)); }

void CPageWindowMap::RemoveWindow(platform::WindowHandle frame) {
  std::erase_if(m_windows, [frame](const auto& entry) { return entry.second == frame; });
}

platform::WindowHandle CPageWindowMap::Find(std::string_view name) const {
  const auto found = m_windows.find(std::string(name));
  if (found == m_windows.end() || !platform::IsWindowAlive(found->second)) return 0;
  return found->second;
}

CPageWindowMap& GetPageWindowMap() {
  static CPageWindowMap map;
  return map;
}

TrayIndicator InstallTrayIndicator(TrayIndicator tray) { return std::exchange(g_tray, std::move(tray)); }

const TrayIndicator& GetTrayIndicator() { return g_tray; }

}  // namespace childframe
