#pragma once
// Digests of the output lines of a formula, bit for bit: every number of every line and the kind
// and text of every drawing command, over a fixed walk of bars with missing stretches. Two builds
// whose digests agree calculate the same values.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaLine.h"

namespace linedigests {

inline constexpr std::int32_t kDigestBars = 700;

// A walk of integer steps (exact in binary), with the first bars and a few stretches missing.
class WalkSource : public formula::CZQDataSource {
 public:
  WalkSource() {
    std::uint64_t state = 12345;
    double close = 20.0;
    for (std::int32_t i = 0; i < kDigestBars; ++i) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      const auto step = static_cast<std::int32_t>((state >> 33) % 41) - 20;
      close = std::max(1.0, close + step / 64.0);
      const bool missing = i < 4 || (i >= 300 && i < 306) || i % 97 == 50;
      const double none = formula::InvalidValue;
      m_fields[formula::kFieldOpen].emplace_back(missing ? none : close - step / 128.0);
      m_fields[formula::kFieldHigh].emplace_back(missing ? none : close + ((state >> 20) % 9) / 32.0);
      m_fields[formula::kFieldLow].emplace_back(missing ? none : close - ((state >> 24) % 9) / 32.0);
      m_fields[formula::kFieldClose].emplace_back(missing ? none : close);
      m_fields[formula::kFieldVolume].emplace_back(missing ? none : 1000.0 + static_cast<double>((state >> 40) % 500));
      m_fields[formula::kFieldDate].emplace_back(20000101.0 + i);
    }
  }
  std::int32_t GetBarCount() const override { return kDigestBars; }
  formula::FormulaValue* GetSeries(std::uint16_t fieldId) override {
    auto found = m_fields.find(fieldId);
    return found != m_fields.end() ? found->second.data() : nullptr;
  }

 private:
  std::map<std::uint16_t, std::vector<formula::FormulaValue>> m_fields;
};

inline void Mix(std::uint64_t& digest, std::uint64_t bits) { digest = (digest ^ bits) * 1099511628211ull; }

// The output lines of the compiled formula, each calculated twice over source (the second time into
// the kept lines, as a chart recalculates); false when the text does not compile.
using CalculatedLines = std::vector<std::pair<formula::CExpValue*, std::unique_ptr<formula::FormulaLine>>>;
inline bool CalculateTwice(formula::CExpression& formula, const char* text, formula::CZQDataSource* source,
                           CalculatedLines& lines) {
  if (formula.CompileFormula(text) != 0) return false;
  for (const auto& entry : formula.GetVariables()->Ordered()) {
    if (formula::CExpValue* line = formula::AsExpValue(entry.object)) {
      lines.emplace_back(line, std::make_unique<formula::FormulaLine>());
      lines.back().second->SetDataSource(source);
    }
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& [line, output] : lines) line->CalculateLine(output.get(), 0, 0, nullptr, nullptr);
  }
  return true;
}

// The digest of every output line of text calculated twice (the second time into the kept lines,
// as a chart recalculates) over source; 0 when the text does not compile.
inline std::uint64_t DigestOfFormula(const char* text, formula::CZQDataSource* source) {
  formula::CExpression formula;
  CalculatedLines lines;
  if (!CalculateTwice(formula, text, source, lines)) return 0;
  std::uint64_t digest = 14695981039346656037ull;
  for (const auto& [line, output] : lines) {
    Mix(digest, static_cast<std::uint64_t>(output->GetCount()));
    for (std::int32_t i = 0; i < output->GetCount(); ++i) {
      const formula::FormulaValue& value = output->GetValues()[i];
      const double number = value.GetValue();
      std::uint64_t bits = 0;
      std::memcpy(&bits, &number, sizeof bits);
      Mix(digest, bits);
      if (const formula::DrawCommand* command = value.GetCommand()) {
        Mix(digest, command->kind);
        for (const char c : command->GetText()) Mix(digest, static_cast<unsigned char>(c));
      }
    }
  }
  return digest;
}

// The numbers of every output line of text, calculated twice as DigestOfFormula does; empty when the
// text does not compile.
inline std::vector<std::vector<double>> ValuesOfFormula(const char* text, formula::CZQDataSource* source) {
  formula::CExpression formula;
  CalculatedLines lines;
  if (!CalculateTwice(formula, text, source, lines)) return {};
  std::vector<std::vector<double>> values;
  for (const auto& [line, output] : lines) {
    values.emplace_back();
    for (std::int32_t i = 0; i < output->GetCount(); ++i) values.back().push_back(output->GetValues()[i].GetValue());
  }
  return values;
}

}  // namespace linedigests
