// A stand-in for the formula library's chooser of the settings dialogs (request 0x0801), installed
// as "Teskel.so" in a test's program folder: it answers with the formula the test gave it, written
// into the request's second pointer as the library does, and keeps the request it was asked.

#include <cstdint>
#include <string>

#include "foundation/OutsideRecords.h"

namespace {
void* g_choice = nullptr;
std::string g_asked;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) void StandInChoose(void* formula) { g_choice = formula; }
__attribute__((visibility("default"))) const char* StandInAsked() { return g_asked.c_str(); }

__attribute__((visibility("default"))) std::intptr_t OrvOpenExpress(std::intptr_t, const CommSendBlock* block) {
  auto* request = static_cast<FormulaEditorRequest*>(const_cast<void*>(block->data));
  g_asked = std::to_string(request->code) + " " + (request->data1 != nullptr ? static_cast<const char*>(request->data1) : "");
  if ((request->code & 0xFFFF) != 0x0801) return 0;
  request->data2 = g_choice;
  return 1;
}
__attribute__((visibility("default"))) int OrvOpenCompile(std::uint32_t, std::int32_t, std::int32_t) { return 1; }
__attribute__((visibility("default"))) int OrvCloseCompile(std::int32_t) { return 1; }

}  // extern "C"
