#pragma once
// The formula library's catalogue of the formula source files: what the management, editing and
// search windows show and change. A change is written to its file at once (whole, through a
// temporary file); a new formula is compiled into the published formula map at once, a changed or
// removed one takes effect with the next start (charts may hold the compiled formula meanwhile).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "outside/Teskel/FormulaSetFile.h"

namespace formula {
class CFormulaNameMap;
}

namespace teskel {

// The user's own file in the formula source folder; new formulas go there.
inline constexpr const char* kUserFormulaFile = "UserFormulas.fml";

// The first compile error of the formula text ("" when it compiles).
std::string TestFormulaText(const FormulaSource& source);

class CFormulaCatalog {
 public:
  // folder: the formula source folder, with its trailing '/'; map: the published formula map that
  // new formulas join (may be null).
  CFormulaCatalog(std::string folder, formula::CFormulaNameMap* map);

  void Reload(std::vector<std::string>* problems = nullptr);
  // The formulas of a kind (0: any) whose name or description holds the text (ASCII letters
  // compared without case; an empty text: all), in file and file order.
  std::vector<const FormulaSource*> Find(std::string_view text, std::uint8_t kind = 0) const;
  const FormulaSource* Get(std::string_view name, std::uint8_t kind) const;
  // Stores a new formula (originalName empty) or changes the one named: "" when saved, else why
  // not (a name that cannot be used, a name the kind has already, a compile error, a file that
  // cannot be written; nothing changes then).
  std::string Save(const FormulaSource& source, std::string_view originalName, std::uint8_t originalKind);
  // Removes the formula from its file: "" when done.
  std::string Remove(std::string_view name, std::uint8_t kind);

 private:
  FormulaSource* Locate(std::string_view name, std::uint8_t kind, FormulaFile** file);
  FormulaFile& UserFile();

  std::string m_folder;
  formula::CFormulaNameMap* m_map = nullptr;
  std::vector<FormulaFile> m_files;
};

// Texts of the catalogue.
inline constexpr const char* kBadNameText = "公式名称不合法：只能用字母、数字、下划线和汉字，不超过32字节";
inline constexpr const char* kDuplicateNameText = "已有同名的公式";
inline constexpr const char* kNotFoundText = "找不到这个公式";
inline constexpr const char* kWriteFailedText = "公式文件无法写入";

}  // namespace teskel
