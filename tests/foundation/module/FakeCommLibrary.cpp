// A stand-in communication library for the manager and channel tests: the ten exports over a
// small table of handles whose link state the tests set through the FakeComm* controls.

#include <cstring>
#include <map>
#include <string>

#include "foundation/OutsideRecords.h"

namespace {

struct Link {
  int connected = 0;
  int linkStatus = 0;
};

std::map<int, Link> g_links;
int g_nextHandle = 100;
int g_initResult = 1;
int g_sendResult = 1;
int g_connectOnConnect = 0;
int g_connectCalls = 0;
int g_disconnectCalls = 0;
int g_sendCalls = 0;
int g_keepAliveCalls = 0;
int g_lastExtraLength = -1;
const void* g_lastExtraBlock = nullptr;
std::string g_lastAddress;
int g_lastPort = 0;
int g_optionCalls = 0;
int g_lastOptionMode = -1;
int g_lastOptionServerType = 0;

}  // namespace

extern "C" {

void FakeCommReset() {
  g_links.clear();
  g_initResult = 1;
  g_sendResult = 1;
  g_connectOnConnect = 0;
  g_connectCalls = g_disconnectCalls = g_sendCalls = g_keepAliveCalls = 0;
  g_optionCalls = 0;
  g_lastOptionMode = -1;
  g_lastOptionServerType = 0;
  g_lastExtraLength = -1;
  g_lastExtraBlock = nullptr;
  g_lastAddress.clear();
  g_lastPort = 0;
}
void FakeCommSetInitResult(int value) { g_initResult = value; }
void FakeCommSetSendResult(int value) { g_sendResult = value; }
void FakeCommSetConnectOnConnect(int value) { g_connectOnConnect = value; }
void FakeCommSetConnected(int handle, int value) { g_links[handle].connected = value; }
void FakeCommSetLinkStatus(int handle, int value) { g_links[handle].linkStatus = value; }
int FakeCommConnectCalls() { return g_connectCalls; }
int FakeCommDisconnectCalls() { return g_disconnectCalls; }
int FakeCommSendCalls() { return g_sendCalls; }
int FakeCommKeepAliveCalls() { return g_keepAliveCalls; }
int FakeCommLastExtraLength() { return g_lastExtraLength; }
const void* FakeCommLastExtraBlock() { return g_lastExtraBlock; }
const char* FakeCommLastAddress() { return g_lastAddress.c_str(); }
int FakeCommLastPort() { return g_lastPort; }

int OrvCommInit(const char* settingsPath, CommParams* params) {
  return (settingsPath != nullptr && params != nullptr) ? g_initResult : 0;
}

int OrvConnect(CommParams* params) {
  ++g_connectCalls;
  if (params == nullptr || params->handleSlot == nullptr) return 0;
  g_lastExtraLength = params->extraLength;
  g_lastExtraBlock = params->extraBlock;
  g_lastAddress = params->address;
  g_lastPort = params->port;
  if (*params->handleSlot == 0) *params->handleSlot = g_nextHandle++;
  g_links[*params->handleSlot].connected = g_connectOnConnect;
  return 1;
}

int OrvIsConnect(std::int32_t handle) {
  const auto it = g_links.find(handle);
  return it == g_links.end() ? 0 : it->second.connected;
}

int OrvDisconnect(std::int32_t handle) {
  ++g_disconnectCalls;
  g_links.erase(handle);
  return 1;
}

int OrvSendData(std::int32_t handle, const CommSendBlock* block, std::int32_t) {
  if (block == nullptr) return 0;
  if (block->data == nullptr && block->length == -1) {
    ++g_keepAliveCalls;
    return OrvIsConnect(handle) ? g_sendResult : 0;
  }
  ++g_sendCalls;
  return g_sendResult;
}

int OrvSendFile(std::int32_t, std::int32_t) { return 0; }
int OrvGetLastError(std::int32_t, std::int32_t) { return 0; }
int OrvSetCommOptions(std::int32_t, CommParams* params, std::uint32_t, std::int32_t mode, CommParams*) {
  ++g_optionCalls;
  g_lastOptionMode = mode;
  g_lastOptionServerType = params != nullptr ? params->serverType : 0;
  return 1;
}
int FakeCommOptionCalls() { return g_optionCalls; }
int FakeCommLastOptionMode() { return g_lastOptionMode; }
int FakeCommLastOptionServerType() { return g_lastOptionServerType; }
void OrvSetControlColor(std::int32_t, const void*) {}

int OrvGetConnectStatus(std::int32_t handle, std::int32_t) {
  const auto it = g_links.find(handle);
  return it == g_links.end() ? 0 : it->second.linkStatus;
}

}  // extern "C"
