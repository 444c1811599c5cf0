#include "platform/LiveTokens.h"

#include <limits>

namespace platform {

LiveTokenRegistry& LiveTokenRegistry::Process() {
  // Never destroyed: objects may end their tokens while the process shuts down.
  static auto* registry = new LiveTokenRegistry();
  return *registry;
}

LiveToken LiveTokenRegistry::RegisterAs(void* object, std::type_index type) {
  if (object == nullptr) return 0;
  std::lock_guard lock(m_mutex);
  if (m_last == std::numeric_limits<LiveToken>::max()) return 0;
  const LiveToken token = ++m_last;
  m_entries.emplace(token, Entry{object, type});
  return token;
}

void* LiveTokenRegistry::ResolveAs(LiveToken token, std::type_index type) const {
  if (token == 0) return nullptr;
  std::lock_guard lock(m_mutex);
  const auto it = m_entries.find(token);
  if (it == m_entries.end() || it->second.type != type) return nullptr;
  return it->second.object;
}

void LiveTokenRegistry::Unregister(LiveToken token) {
  if (token == 0) return;
  std::lock_guard lock(m_mutex);
  m_entries.erase(token);
}

}  // namespace platform
