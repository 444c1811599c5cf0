// The stored lists behind a chart page's indicator tabs over whatever the files hold: the input's
// first byte chooses the reader (the template section of "AdvanceFile.cfg", a bottom indicator
// list or a pane list), the rest is the file or the value. Whatever the bytes, the lists stay
// within their bounds and every template read back keeps a code of at most six characters.

#include <QtCore/QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/ProgramPaths.h"
#include "pages/FormulaTabLists.h"
#include "platform/Profile.h"
#include "tests/support/FuzzSupport.h"

namespace {

void CheckGroups(std::string_view value) {
  const std::vector<views::FormulaGroup> groups = pages::ParseFormulaGroups(value);
  if (groups.size() > pages::kMaxFormulaGroups) std::abort();
  for (const views::FormulaGroup& group : groups) {
    if (group.name.empty() || group.name.size() > pages::kMaxTabTextBytes) std::abort();
    if (group.overlays.size() >= pages::kMaxGroupNames) std::abort();
    for (const std::string& name : group.overlays) {
      if (name.empty() || name.size() > pages::kMaxTabTextBytes) std::abort();
    }
  }
}

std::string Trimmed(std::string code) {
  while (!code.empty() && code.back() == ' ') code.pop_back();
  return code;
}

void CheckTemplate(std::string_view value) {
  const std::optional<pages::TemplateEntry> entry = pages::ParseTemplateValue(value);
  if (!entry.has_value()) return;
  if (entry->code.size() > pages::kTemplateCodeChars || entry->kind < 0 || entry->kind > 0xFFFF) std::abort();
  // Written back with its own kind, the value reads as the same entry (its code without padding).
  const std::optional<std::string> again = pages::ReplaceTemplateKind(value, entry->KindWord(), entry->marketType, entry->code);
  if (!again.has_value()) std::abort();
  const std::optional<pages::TemplateEntry> reread = pages::ParseTemplateValue(*again);
  if (!reread.has_value() || reread->kind != entry->kind || reread->autoSwitch != entry->autoSwitch ||
      reread->marketType != entry->marketType || reread->code != Trimmed(entry->code)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  testsupport::MakeFuzzApplication<QCoreApplication>("formula_tabs_fuzz");
  testsupport::FuzzProgramFolder("formula_tabs_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = testsupport::SplitReaderInput(data, size, 3);
  if (!input) return 0;
  const std::string_view text(reinterpret_cast<const char*>(input->bytes.data()), input->bytes.size());
  if (input->reader == 0) {
    const std::string path = foundation::GetAdvanceFileCfgPath();
    testsupport::WriteFuzzFile(path, input->bytes);
    platform::ClearProfileCache();
    for (const auto& [key, value] : platform::ReadProfileSection(path, pages::kTechTemplateSection)) {
      CheckGroups(value);
      CheckTemplate(value);
      (void)pages::IsValidTemplateName(key);
    }
    return 0;
  }
  if (input->reader == 1) {
    const std::vector<pages::BottomListTab> tabs = pages::ParseBottomList(text);
    if (tabs.size() > pages::kMaxFormulaTabs) std::abort();
    for (const pages::BottomListTab& tab : tabs) {
      if (tab.name.empty() || tab.name.size() > pages::kMaxTabTextBytes) std::abort();
    }
    return 0;
  }
  CheckGroups(text);
  CheckTemplate(text);
  return 0;
}
