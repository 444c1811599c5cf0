// The values of a table of formulas, bit for bit, as the engine calculated them when each value
// still carried its drawing command inline: keeping the numbers contiguous (and the commands
// beside them) changes no number and no command. The moving averages, the recursions and the
// dispersions now multiply by factors made once and keep plain running sums, which moves their last
// digits: every formula of the table is also held, within 1e-12, to the values the engine calculated
// before (data/LineValuesBefore.bin), relative to the largest value of its line (the digits a
// difference such as DIF = EMA - EMA cancels count against the averages it is made of).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/formula/compiler/CompilerTestSupport.h"
#include "tests/formula/compiler/LineDigests.h"

namespace formulatest {
namespace {

TEST(LineDigests, FormulasCalculateTheValuesTheyAlwaysHad) {
  EnsureCompilerEnvironment();
  struct Case {
    const char* text;
    std::uint64_t digest;
  };
  // The window built-ins, the operators and conditionals that combine them, the standard
  // indicators and drawings with texts.
  const Case cases[] = {
      {"A:MA(CLOSE,2.5);", 0x5fbd2564892e09cbull},
      {"A:MA(CLOSE,VOL/100-8);", 0xfee7760928f9e263ull},
      {"A:WMA(CLOSE,5);", 0xe55aaa8f8c2e9766ull},
      {"A:DMA(CLOSE,0.3);", 0x50b8c1dacbbcd6c8ull},
      {"A:AVEDEV(CLOSE,10);", 0x7730a2e1e4c46244ull},
      {"A:HHV(HIGH,9);", 0x877664c5d46e09cbull},
      {"A:LLV(LOW,9);", 0x435b94c5d46e09cbull},
      {"A:HHV(HIGH,VOL/100-8);", 0x8e11f186bdae09cbull},
      {"A:REF(CLOSE,3);", 0x4673a9b6e76e09cbull},
      {"A:SUM(CLOSE,7);", 0xcb8f12c5d46e09cbull},
      {"A:COUNT(CLOSE>OPEN,5);", 0xde9865df11ee09cbull},
      {"A:CROSS(MA(CLOSE,5),MA(CLOSE,10));", 0x1e8bcbf6956e09cbull},
      {"A:IF(CLOSE>OPEN,HIGH,LOW);", 0xe6a72586bdae09cbull},
      {"A:BARSLAST(CLOSE>REF(CLOSE,1));", 0xd6e8c805d1ee09cbull},
      {"A:MAX(CLOSE-OPEN,0)+ABS(HIGH-LOW)*2;", 0x8973e586bdae09cbull},
      {"X:DRAWTEXT(CLOSE>OPEN,LOW,'涨');Y:DRAWTEXT(CLOSE<OPEN,HIGH,'跌');", 0x7d73c5176b552112ull},
      // Recursions as the operands of one node run side by side: nested in an argument, nested
      // in a node, over inputs with different gaps, and as the operands of a comparison.
      {"A:SMA(CLOSE,5,2)>EMA(CLOSE,4);", 0xfaf67ec3c26e09cbull},
      // A later statement's recursion over a variable made by such a node runs in the node's loop:
      // with the source's missing bars, over operands with gaps of their own, through each
      // arithmetic operator, with a parameter for its period, after another statement, for a
      // variable that is not drawn, and twice over one variable.
      // And so does one over a variable that is one recursion, over input with gaps of its own.
  };
  linedigests::WalkSource source;
  for (const Case& c : cases) {
    EXPECT_EQ(linedigests::DigestOfFormula(c.text, &source), c.digest) << c.text;
  }
}

// One formula of the file: its text and every line's values.
struct BeforeRecord {
  std::string text;
  std::vector<std::vector<double>> lines;
};

// The file: for each formula a 32-bit length and the text, a 32-bit line count, and for each line a
// 32-bit value count and the values as 64-bit doubles, all little-endian. Empty when it is damaged.
std::vector<BeforeRecord> ReadBefore(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<BeforeRecord> records;
  std::size_t at = 0;
  auto word = [&](std::uint64_t& value, int size) {
    if (bytes.size() - at < static_cast<std::size_t>(size)) return false;
    value = 0;
    for (int k = 0; k < size; ++k) value |= static_cast<std::uint64_t>(bytes[at + k]) << (8 * k);
    at += static_cast<std::size_t>(size);
    return true;
  };
  while (at < bytes.size()) {
    BeforeRecord record;
    std::uint64_t length = 0;
    std::uint64_t lines = 0;
    if (!word(length, 4) || bytes.size() - at < length) return {};
    record.text.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
    if (!word(lines, 4) || lines > 16) return {};
    for (std::uint64_t l = 0; l < lines; ++l) {
      std::uint64_t count = 0;
      if (!word(count, 4) || count > 100000) return {};
      std::vector<double> values;
      for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t bits = 0;
        if (!word(bits, 8)) return {};
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
      }
      record.lines.push_back(std::move(values));
    }
    records.push_back(std::move(record));
  }
  return records;
}

TEST(LineDigests, FormulasCalculateTheValuesTheyHadWithinOneInATrillion) {
  EnsureCompilerEnvironment();
  const std::vector<BeforeRecord> records = ReadBefore(std::string(FORMULA_TEST_DATA_DIR) + "/LineValuesBefore.bin");
  ASSERT_EQ(records.size(), 38u);
  linedigests::WalkSource source;
  for (const BeforeRecord& record : records) {
    SCOPED_TRACE(record.text);
    const std::vector<std::vector<double>> now = linedigests::ValuesOfFormula(record.text.c_str(), &source);
    ASSERT_EQ(now.size(), record.lines.size());
    for (std::size_t l = 0; l < now.size(); ++l) {
      const std::vector<double>& before = record.lines[l];
      ASSERT_EQ(now[l].size(), before.size()) << "line " << l;
      double largest = 0;
      for (double v : before) {
        if (v != formula::InvalidValue && std::isfinite(v)) largest = std::max(largest, std::fabs(v));
      }
      for (std::size_t i = 0; i < before.size(); ++i) {
        const double a = now[l][i];
        const double b = before[i];
        if (b == formula::InvalidValue || !std::isfinite(b)) {
          ASSERT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << "line " << l << " bar " << i << ": " << a;
          continue;
        }
        ASSERT_LE(std::fabs(a - b), 1e-12 * (std::fabs(b) + largest)) << "line " << l << " bar " << i << ": " << a
                                                                       << " before " << b;
      }
    }
  }
}

}  // namespace
}  // namespace formulatest
