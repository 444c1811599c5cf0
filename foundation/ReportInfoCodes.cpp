#include "foundation/ReportInfoCodes.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/TextSplit.h"

namespace foundation {
namespace {

std::unordered_set<std::string>& Codes() {
  static std::unordered_set<std::string> codes;
  return codes;
}

}  // namespace

int RebuildReportInfoCodes(std::string_view text) {
  std::vector<std::string> lines;
  SplitString(text, "\r\n", lines);
  std::unordered_set<std::string>& codes = Codes();
  codes.clear();
  for (std::string& line : lines) {
    if (!line.empty()) codes.insert(std::move(line));
  }
  return static_cast<int>(codes.size());
}

bool IsReportInfoCode(std::string_view codeText) {
  return !codeText.empty() && Codes().contains(std::string(codeText));
}

int CountReportInfoCodes() { return static_cast<int>(Codes().size()); }

void ClearReportInfoCodes() { Codes().clear(); }

}  // namespace foundation
