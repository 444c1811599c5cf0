#include "outside/Teskel/FormulaCatalog.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/CompileErrors.h"

namespace teskel {
namespace {

std::string FoldCase(std::string_view text) {
  std::string folded(text);
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return folded;
}

bool SameName(std::string_view a, std::string_view b) { return FoldCase(a) == FoldCase(b); }

}  // namespace

std::string TestFormulaText(const FormulaSource& source) {
  formula::CExpression test;
  test.SetName(source.name);
  if (test.CompileText(source.text) == 0) return {};
  std::string text = "公式编译错误";
  if (const formula::FormulaError* error = formula::GetCompileError(0)) {
    text += "(" + std::to_string(error->GetCode()) + "): " + formula::GetCompileErrorText(error->GetCode()) + " " +
            error->GetText();
  }
  return text;
}

CFormulaCatalog::CFormulaCatalog(std::string folder, formula::CFormulaNameMap* map)
    : m_folder(std::move(folder)), m_map(map) {
  Reload();
}

void CFormulaCatalog::Reload(std::vector<std::string>* problems) { m_files = ReadFormulaFolder(m_folder, problems); }

std::vector<const FormulaSource*> CFormulaCatalog::Find(std::string_view text, std::uint8_t kind) const {
  const std::string wanted = FoldCase(text);
  std::vector<const FormulaSource*> found;
  for (const FormulaFile& file : m_files) {
    for (const FormulaSource& source : file.sources) {
      if (kind != 0 && source.kind != kind) continue;
      if (!wanted.empty() && FoldCase(source.name).find(wanted) == std::string::npos &&
          FoldCase(source.description).find(wanted) == std::string::npos) {
        continue;
      }
      found.push_back(&source);
    }
  }
  return found;
}

const FormulaSource* CFormulaCatalog::Get(std::string_view name, std::uint8_t kind) const {
  for (const FormulaFile& file : m_files) {
    for (const FormulaSource& source : file.sources) {
      if (source.kind == kind && SameName(source.name, name)) return &source;
    }
  }
  return nullptr;
}

FormulaSource* CFormulaCatalog::Locate(std::string_view name, std::uint8_t kind, FormulaFile** file) {
  for (FormulaFile& candidate : m_files) {
    for (FormulaSource& source : candidate.sources) {
      if (source.kind == kind && SameName(source.name, name)) {
        *file = &candidate;
        return &source;
      }
    }
  }
  return nullptr;
}

FormulaFile& CFormulaCatalog::UserFile() {
  const std::string path = m_folder + kUserFormulaFile;
  for (FormulaFile& file : m_files) {
    if (file.path == path) return file;
  }
  m_files.push_back(FormulaFile{path, {}});
  return m_files.back();
}

std::string CFormulaCatalog::Save(const FormulaSource& source, std::string_view originalName,
                                  std::uint8_t originalKind) {
  if (!IsValidFormulaName(source.name)) return kBadNameText;
  FormulaFile* holder = nullptr;
  FormulaSource* original = originalName.empty() ? nullptr : Locate(originalName, originalKind, &holder);
  if (!originalName.empty() && original == nullptr) return kNotFoundText;
  FormulaFile* sameFile = nullptr;
  const FormulaSource* same = Locate(source.name, source.kind, &sameFile);
  if (same != nullptr && same != original) return kDuplicateNameText;
  if (std::string error = TestFormulaText(source); !error.empty()) return error;
  FormulaFile& target = original != nullptr ? *holder : UserFile();
  FormulaFile changed = target;
  if (original != nullptr) {
    const auto at = static_cast<std::size_t>(original - target.sources.data());
    changed.sources[at] = source;
  } else {
    changed.sources.push_back(source);
  }
  if (!WriteFormulaFile(changed)) return kWriteFailedText;
  target = std::move(changed);
  // A new formula is there at once; a changed one once the program starts again.
  if (original == nullptr && m_map != nullptr) CompileFormulaSet({source}, *m_map, nullptr);
  return {};
}

std::string CFormulaCatalog::Remove(std::string_view name, std::uint8_t kind) {
  FormulaFile* holder = nullptr;
  const FormulaSource* source = Locate(name, kind, &holder);
  if (source == nullptr) return kNotFoundText;
  FormulaFile changed = *holder;
  changed.sources.erase(changed.sources.begin() + (source - holder->sources.data()));
  if (!WriteFormulaFile(changed)) return kWriteFailedText;
  *holder = std::move(changed);
  return {};
}

}  // namespace teskel
