#pragma once
// A formula error: the code of the compiler's error table, the span of the formula text it is
// reported at, the offending symbol or name, and a further text.

#include <cstdint>
#include <string>

namespace formula {

class FormulaError {
 public:
  FormulaError() = default;
  FormulaError(std::int32_t code, std::int32_t start, std::int32_t end, const std::string& text,
               const std::string& detail = std::string())
      : m_code(code), m_start(start), m_end(end), m_text(text), m_detail(detail) {}

  std::int32_t GetCode() const { return m_code; }
  // Byte position in the work text; -1 for errors of an evaluation, 0 for script errors.
  std::int32_t GetStart() const { return m_start; }
  std::int32_t GetEnd() const { return m_end; }
  const std::string& GetText() const { return m_text; }
  const std::string& GetDetail() const { return m_detail; }
  const std::string& GetText2() const { return m_detail; }

 private:
  std::int32_t m_code = 0;
  std::int32_t m_start = 0;
  std::int32_t m_end = 0;
  std::string m_text;
  std::string m_detail;
};

// The compiler's name for the same record.
using CompileError = FormulaError;

}  // namespace formula
