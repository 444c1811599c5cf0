#include "tools/sampledata/SampleNames.h"

#include <map>
#include <string_view>

namespace sampledata {

namespace {

// A word and the initials of its characters, one letter each.
struct Word {
  std::string_view text;
  std::string_view initials;
};

constexpr Word kPrefixes[] = {
    {"浦发", "PF"}, {"华夏", "HX"}, {"中信", "ZX"}, {"东方", "DF"}, {"长江", "CJ"},
    {"海通", "HT"}, {"招商", "ZS"}, {"万科", "WK"}, {"深发", "SF"}, {"金桥", "JQ"},
    {"宝钢", "BG"}, {"上汽", "SQ"}, {"南方", "NF"}, {"北辰", "BC"}, {"西部", "XB"},
    {"光明", "GM"}, {"天坛", "TT"}, {"红星", "HX"}, {"新华", "XH"}, {"中华", "ZH"},
    {"国泰", "GT"}, {"民生", "MS"}, {"兴业", "XY"}, {"华能", "HN"}, {"大唐", "DT"},
    {"广州", "GZ"}, {"江南", "JN"}, {"湖北", "HB"}, {"四川", "SC"}, {"山东", "SD"},
    {"云南", "YN"}, {"福建", "FJ"}, {"安徽", "AH"}, {"黄河", "HH"}, {"泰山", "TS"},
    {"振华", "ZH"}, {"恒通", "HT"}, {"金龙", "JL"}, {"华联", "HL"}, {"永安", "YA"},
    {"天海", "TH"}, {"丰华", "FH"}, {"东风", "DF"}, {"飞乐", "FL"}, {"申达", "SD"},
    {"凤凰", "FH"}, {"春兰", "CL"}, {"长城", "CC"}, {"同仁", "TR"}, {"中原", "ZY"},
};

constexpr Word kSuffixes[] = {
    {"银行", "YH"}, {"科技", "KJ"}, {"电子", "DZ"}, {"实业", "SY"}, {"股份", "GF"},
    {"地产", "DC"}, {"能源", "NY"}, {"医药", "YY"}, {"汽车", "QC"}, {"钢铁", "GT"},
    {"电力", "DL"}, {"化工", "HG"}, {"机械", "JX"}, {"证券", "ZQ"}, {"航空", "HK"},
    {"港口", "GK"}, {"食品", "SP"}, {"纺织", "FZ"}, {"水泥", "SN"}, {"百货", "BH"},
    {"传媒", "CM"}, {"通信", "TX"}, {"矿业", "KY"}, {"控股", "KG"},
};

// A third character that tells apart the names of large sets.
constexpr Word kMiddles[] = {{"", ""}, {"新", "X"}, {"大", "D"}, {"华", "H"}, {"中", "Z"}, {"宏", "H"}};

constexpr Word kShanghaiIndices[] = {
    {"上证指数", "SZZS"}, {"Ａ股指数", "GZS"}, {"Ｂ股指数", "GZS"}, {"工业指数", "GYZS"},
    {"商业指数", "SYZS"}, {"地产指数", "DCZS"}, {"公用指数", "GYZS"}, {"综合指数", "ZHZS"},
    {"上证50", "SZ"}, {"上证180", "SZ"},
};

constexpr Word kShenzhenIndices[] = {
    {"深证成指", "SZCZ"}, {"成份Ａ指", "CFZ"}, {"成份Ｂ指", "CFZ"}, {"深证综指", "SZZZ"},
    {"深证Ａ指", "SZZ"}, {"深证Ｂ指", "SZZ"}, {"工业分类", "GYFL"}, {"商业分类", "SYFL"},
    {"金融分类", "JRFL"}, {"中小板指", "ZXBZ"},
};

// The sector indexes, each named after the sample sector it follows (its first four characters).
constexpr Word kSectorIndices[] = {
    {"沪市精选指数", "HSJXZS"}, {"沪市基金指数", "HSJJZS"}, {"深市精选指数", "SSJXZS"}, {"深市基金指数", "SSJJZS"},
};

constexpr Word kOthers[] = {{"股", "G"}, {"国债", "GZ"}, {"基金", "JJ"}};
// The Chinese words of the standard formulas' names, whose initials the formula choosers search.
constexpr Word kFormulaWords[] = {{"净值", "JZ"}, {"买点", "MD"}, {"均线多头", "JXDT"}, {"放量上涨", "FLSZ"}, {"交易系统", "JYXT"}};

std::string CompanyName(int n) {
  constexpr int kP = static_cast<int>(std::size(kPrefixes));
  constexpr int kS = static_cast<int>(std::size(kSuffixes));
  constexpr int kM = static_cast<int>(std::size(kMiddles));
  const int p = n % kP;
  const int s = (n / kP) % kS;
  const int m = (n / (kP * kS)) % kM;
  return std::string(kPrefixes[p].text) + std::string(kMiddles[m].text) + std::string(kSuffixes[s].text);
}

// Characters of a word in UTF-8, one by one.
std::vector<std::string> Characters(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    out.emplace_back(text.substr(i, n));
    i += n;
  }
  return out;
}

void AddWord(const Word& word, std::map<char, std::string>& letters) {
  std::size_t letter = 0;
  for (const std::string& character : Characters(word.text)) {
    if (character.size() == 1) continue;  // ASCII digits and letters need no initial
    // Full-width letters are no Chinese characters.
    if (character == "Ａ" || character == "Ｂ") continue;
    if (letter >= word.initials.size()) break;
    std::string& list = letters[word.initials[letter++]];
    if (list.find(character) == std::string::npos) {
      if (!list.empty()) list += ",";
      list += character;
    }
  }
}

}  // namespace

std::string SampleName(SampleKind kind, int market, int n) {
  switch (kind) {
    case SampleKind::kIndex: {
      const auto& list = market == 0 ? kShanghaiIndices : kShenzhenIndices;
      return std::string(list[static_cast<std::size_t>(n) % std::size(list)].text);
    }
    case SampleKind::kAShare:
      return CompanyName(n * 2 + market);
    case SampleKind::kBShare:
      return std::string(kPrefixes[static_cast<std::size_t>(n * 2 + market) % std::size(kPrefixes)].text) + "Ｂ股";
    case SampleKind::kBond: {
      char digits[8];
      std::snprintf(digits, sizeof digits, "%04d", (market * 5000 + 101 + n * 7) % 10000);
      return "国债" + std::string(digits);
    }
    case SampleKind::kFund:
      return "基金" + std::string(kPrefixes[static_cast<std::size_t>(n * 2 + market + 7) % std::size(kPrefixes)].text);
    case SampleKind::kSectorIndex:
      return std::string(kSectorIndices[static_cast<std::size_t>(n) % std::size(kSectorIndices)].text);
  }
  return {};
}

std::vector<std::pair<char, std::string>> SampleNameInitials() {
  std::map<char, std::string> letters;
  for (const Word& word : kPrefixes) AddWord(word, letters);
  for (const Word& word : kSuffixes) AddWord(word, letters);
  for (const Word& word : kMiddles) AddWord(word, letters);
  for (const Word& word : kShanghaiIndices) AddWord(word, letters);
  for (const Word& word : kShenzhenIndices) AddWord(word, letters);
  for (const Word& word : kSectorIndices) AddWord(word, letters);
  for (const Word& word : kOthers) AddWord(word, letters);
  for (const Word& word : kFormulaWords) AddWord(word, letters);
  return {letters.begin(), letters.end()};
}

}  // namespace sampledata
