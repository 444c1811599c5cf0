#pragma once
// Chinese names of the sample instruments and the pinyin initials of every character they use.
#include <string>
#include <utility>
#include <vector>

namespace sampledata {

enum class SampleKind { kIndex, kAShare, kBShare, kBond, kFund, kSectorIndex };

// The name of the n-th instrument of a kind in one of the two markets (0 Shanghai, 1 Shenzhen).
std::string SampleName(SampleKind kind, int market, int n);

// (initial letter, characters) pairs covering every character of the sample names.
std::vector<std::pair<char, std::string>> SampleNameInitials();

}  // namespace sampledata
