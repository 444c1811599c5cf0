// A stand-in for the outside libraries of the holder tests; copied under each library's name.

#include <cstring>
#include <string>

#include "foundation/OutDataLibrary.h"
#include "foundation/OutsideRecords.h"

namespace {
std::string g_last;
}

extern "C" {

const char* SampleLast() { return g_last.c_str(); }

std::int32_t GetOutData(void* in, void* out, std::int32_t command) {
  auto* buffer = static_cast<foundation::CDataBuffer*>(in);
  g_last = buffer && buffer->IsValid() ? reinterpret_cast<const char*>(buffer->Data()) : "";
  if (out) *static_cast<std::int32_t*>(out) = 1;
  return command + static_cast<std::int32_t>(g_last.size());
}

std::intptr_t OrvOpenExpress(std::intptr_t operation, const CommSendBlock* block) {
  const auto* request = static_cast<const FormulaEditorRequest*>(block->data);
  g_last = "express " + std::to_string(operation) + " " + std::to_string(request->code) + " " +
           std::to_string(block->length);
  return 77;
}
int OrvOpenCompile(std::uint32_t window, std::int32_t value, std::int32_t mode) {
  g_last = "compile " + std::to_string(window) + " " + std::to_string(mode);
  return 1;
}
int OrvCloseCompile(std::int32_t value) { return 5 + value; }
int OperatorA(const DownloadRequest* request) {
  g_last = std::string("operator ") + (request->text1 ? request->text1 : "") + " " +
           std::to_string(request->operationBits);
  for (std::int32_t i = 0; request->items != nullptr && i < request->itemCount; ++i) {
    g_last += std::string(" [") + request->items[i].name + "]";
  }
  return 3;
}
std::uint32_t CreateJyWindow(std::uint32_t parent, std::int32_t value) {
  return parent + 1000 + static_cast<std::uint32_t>(value);
}
int UnZip(const char* archive, const char* folder) {
  g_last = std::string("unzip ") + archive + " " + folder;
  return 1;
}

}  // extern "C"
