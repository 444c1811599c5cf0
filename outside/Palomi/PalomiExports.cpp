// The ten exports of the communication library. Each connection is a Link with a handle that is
// never 0 and never reused while the library is loaded; the library stores it through the
// handle slot of the parameters before the link's thread reports anything.

#include <QtWidgets/QApplication>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/CommSiteWindows.h"
#include "foundation/OutsideRecords.h"
#include "outside/Palomi/PalomiLink.h"

namespace {

std::mutex g_mutex;
std::map<std::int32_t, std::shared_ptr<palomi::Link>> g_links;
std::atomic<std::int32_t> g_nextHandle{1};
// The site file the program named at its last OrvCommInit: what the library's windows edit.
std::string g_settingsPath;

// Set once the links above are destroyed with the process's statics: a program that lets its
// channels go later (its own statics destroyed after these) finds no link instead of a freed map.
std::atomic<bool> g_linksGone{false};
struct LinksGoneMark {
  ~LinksGoneMark() { g_linksGone = true; }
};
// Destroyed before g_links (statics go in the reverse order of their definitions).
LinksGoneMark g_linksGoneMark;

std::shared_ptr<palomi::Link> Find(std::int32_t handle) {
  if (g_linksGone) return nullptr;
  std::lock_guard lock(g_mutex);
  const auto it = g_links.find(handle);
  return it == g_links.end() ? nullptr : it->second;
}

// Removes the link and stops it outside the lock: while the owner waits for the link's thread
// it serves the events that thread sends, and their handlers may call back in here.
bool Remove(std::int32_t handle) {
  if (g_linksGone) return false;
  std::shared_ptr<palomi::Link> link;
  {
    std::lock_guard lock(g_mutex);
    const auto it = g_links.find(handle);
    if (it == g_links.end()) return false;
    link = std::move(it->second);
    g_links.erase(it);
  }
  link->Stop();
  return true;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int OrvCommInit(const char* settingsPath,
                                                       CommParams* params) {
  if (settingsPath == nullptr || params == nullptr || g_linksGone) return 0;
  std::lock_guard lock(g_mutex);
  g_settingsPath = settingsPath;
  return 1;
}

__attribute__((visibility("default"))) int OrvConnect(CommParams* params) {
  if (params == nullptr || params->handleSlot == nullptr || g_linksGone) return 0;
  if (*params->handleSlot != 0) Remove(*params->handleSlot);
  *params->handleSlot = 0;
  const std::int32_t handle = g_nextHandle.fetch_add(1);
  auto link = std::make_shared<palomi::Link>(handle, *params);
  *params->handleSlot = handle;
  {
    std::lock_guard lock(g_mutex);
    g_links[handle] = link;
  }
  if (!link->Start()) {
    Remove(handle);
    *params->handleSlot = 0;
    return 0;
  }
  return 1;
}

__attribute__((visibility("default"))) int OrvIsConnect(std::int32_t handle) {
  const auto link = Find(handle);
  return (link && link->State() == palomi::LinkState::kUp) ? 1 : 0;
}

__attribute__((visibility("default"))) int OrvDisconnect(std::int32_t handle) {
  return Remove(handle) ? 1 : 0;
}

__attribute__((visibility("default"))) int OrvSendData(std::int32_t handle,
                                                       const CommSendBlock* block,
                                                       std::int32_t) {
  const auto link = Find(handle);
  if (!link || block == nullptr) return 0;
  if (block->data == nullptr && block->length == -1) return link->KeepAlive() ? 1 : 0;
  if (block->data == nullptr || block->length <= 0) return 0;
  return link->SendPacket(block->data, static_cast<std::size_t>(block->length)) ? 1 : 0;
}

// The final close of a connection: the library lets go of the handle.
__attribute__((visibility("default"))) int OrvSendFile(std::int32_t handle, std::int32_t) {
  Remove(handle);
  return 0;
}

__attribute__((visibility("default"))) int OrvGetLastError(std::int32_t handle, std::int32_t) {
  const auto link = Find(handle);
  return link ? link->LastError() : 0;
}

// Confirming a site takes the site as it stands. The windows edit the site file of the last
// OrvCommInit over the program's active window; the sites they write are taken at the next
// connection, the connections open now go on as they are.
__attribute__((visibility("default"))) int OrvSetCommOptions(std::int32_t, CommParams* params,
                                                             std::uint32_t, std::int32_t mode,
                                                             CommParams*) {
  std::string file;
  if (!g_linksGone) {
    std::lock_guard lock(g_mutex);
    file = g_settingsPath;
  }
  const bool windows = !file.empty() && QApplication::instance() != nullptr;
  switch (mode) {
    case comm_options::kSiteWindow:
      return windows ? foundation::RunCommSiteWindow(QApplication::activeWindow(), file, 1, false) : -1;
    case comm_options::kInfoSiteWindow:
      return windows ? foundation::RunCommSiteWindow(QApplication::activeWindow(), file, 3, true) : -1;
    case comm_options::kOptionsWindow:
      return windows ? foundation::RunCommOptionsWindow(QApplication::activeWindow(), file) : -1;
    default:
      return params != nullptr ? 1 : 0;
  }
}

__attribute__((visibility("default"))) void OrvSetControlColor(std::int32_t, const void*) {}

__attribute__((visibility("default"))) int OrvGetConnectStatus(std::int32_t handle, std::int32_t) {
  const auto link = Find(handle);
  return link ? static_cast<int>(link->State()) : 0;
}

}  // extern "C"
