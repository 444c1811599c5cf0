#include <map>
#include <string>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CFunExpresion.h"
#include "formula/compiler/FunctionHelp.h"
#include "platform/AtomicFile.h"
#include "platform/Gbk.h"
#include "tools/sampledata/FunctionHelpTexts.h"

namespace sampledata {
namespace {

// The name of a category number; the built-ins outside the named categories are "其他".
std::string CategoryName(std::int32_t category) {
  for (const formula::CNameIdPair& pair : formula::FunctionCategoryTable()) {
    if (pair.id == category && category != 0) {
      std::string name = pair.name;
      while (!name.empty() && (name.back() == '\t' || name.back() == ' ')) name.pop_back();
      return name;
    }
  }
  return "其他";
}

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

bool WriteFunctionHelp(std::string* error) {
  formula::BuiltinRegistry registry;
  registry.Fill();
  std::map<std::string, const formula::CFunExpresion*> builtins;
  for (const auto& [key, object] : registry.Entries()) {
    if (const auto* entry = dynamic_cast<const formula::CFunExpresion*>(object)) builtins[UpperAscii(key)] = entry;
  }
  std::string file;
  for (const FunctionHelpText& text : FunctionHelpTexts()) {
    const std::string section = UpperAscii(text.name);
    const auto found = builtins.find(section);
    if (found == builtins.end()) continue;
    file += "[" + section + "]\r\n";
    file += section + "=" + text.title + "\r\n";
    file += section + "0=用法：" + std::string(text.usage) + "　类别：" + CategoryName(found->second->GetKind()) +
            "　说明：" + text.text + "　例：" + text.example + "\r\n";
    builtins.erase(found);
  }
  if (!builtins.empty()) {
    if (error != nullptr) *error = "no help text for " + builtins.begin()->first;
    return false;
  }
  if (!platform::WriteFileAtomically(formula::FunctionHelpPath(), platform::Utf8ToGbk(file))) {
    if (error != nullptr) *error = "cannot write " + formula::FunctionHelpPath();
    return false;
  }
  return true;
}

}  // namespace sampledata
