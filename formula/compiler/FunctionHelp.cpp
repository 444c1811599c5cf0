#include "formula/compiler/FunctionHelp.h"

#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"

namespace formula {
namespace {

constexpr std::size_t kMaxHelpBytes = 1023;

}  // namespace

std::string FunctionHelpPath() { return platform::ProgramFolder() + "Setting/FunctionHelp.cfg"; }

std::string ReadFunctionHelp(const std::string& section, const std::string& key) {
  if (section.empty()) return {};
  const std::string value = platform::ReadProfileString(FunctionHelpPath(), section, key, "");
  return platform::GbkFieldToUtf8(platform::Utf8ToGbkField(value, kMaxHelpBytes));
}

}  // namespace formula
