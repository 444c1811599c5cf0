#include "formula/compiler/CExpression.h"

#include <gtest/gtest.h>

#include "formula/compiler/CNumericValue.h"
#include "formula/compiler/FormulaRecord.h"
#include "platform/Archive.h"
#include "platform/Gbk.h"

namespace formula {
namespace {

std::string Bytes(const platform::Archive& archive) {
  const auto bytes = archive.Bytes();
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string Stored(const CExpression& formula) {
  platform::Archive out;
  EXPECT_TRUE(formula.Store(out));
  return Bytes(out);
}

CNumericValue* Parameter(const CExpression& formula, std::int32_t index) {
  return dynamic_cast<CNumericValue*>(GetParameterAt(formula.GetParameterMap(), index));
}

// A TECH formula with two parameters and every text set.
void FillMacd(CExpression& formula) {
  formula.SetKindByte(kFormulaKindTech);
  formula.SetName("MACD");
  formula.SetPassword("秘密1");
  formula.SetText("DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID)");
  formula.SetDescription("平滑异同平均");
  formula.SetNotes("用法注释");
  formula.SetWizardText("请设置");
  formula.SetRemarks("备注");
  formula.SetExcludedPeriods(0x40);
  formula.SetPeriodWord2(7);
  formula.SetStyleWord(0x8011);
  formula.AddParameter("short", MakeParameter("SHORT", {"12", "2", "200", "1"}));
  formula.AddParameter("ＬＯＮＧ", MakeParameter("LONG", {"26", "2", "200", "1"}));
}

TEST(CExpression, NewObjectState) {
  const CExpression formula;
  EXPECT_EQ(formula.GetStyleWord(), 16u);
  EXPECT_EQ(formula.GetPeriodWord2(), 64);
  EXPECT_EQ(formula.GetExcludedPeriods(), 0);
  EXPECT_EQ(formula.GetKindByte(), 0);
  EXPECT_EQ(formula.GetParameterCount(), 0);
  EXPECT_EQ(formula.GetParameterMap(), nullptr);
  EXPECT_FALSE(formula.IsCompiled());
  EXPECT_EQ(formula.GetCurrentSource(), nullptr);
  EXPECT_FALSE(formula.HasPassword());
}

TEST(CExpression, NewObjectStoresAsVersion2) {
  const CExpression formula;
  // version 2, kind 0, seven empty strings, two words, the style, no parameters.
  const std::string expected = std::string("\x02\0\0\0", 4) + std::string(1, '\0') + std::string(7, '\0') +
                               std::string("\0\0\x40\0", 4) + std::string("\x10\0\0\0", 4) +
                               std::string("\0\0\0\0", 4);
  EXPECT_EQ(Stored(formula), expected);
}

TEST(CExpression, ArchiveRoundTripWithParameters) {
  CExpression formula;
  FillMacd(formula);
  const std::string bytes = Stored(formula);

  platform::Archive in(bytes);
  CExpression loaded;
  ASSERT_TRUE(loaded.Load(in));
  EXPECT_TRUE(in.Ok());
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(loaded.GetKindByte(), kFormulaKindTech);
  EXPECT_EQ(loaded.GetName(), "MACD");
  EXPECT_TRUE(loaded.CheckPassword("秘密1"));
  EXPECT_EQ(loaded.GetText(), "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID);");
  EXPECT_EQ(loaded.GetDescription(), "平滑异同平均");
  EXPECT_EQ(loaded.GetNotes(), "用法注释");
  EXPECT_EQ(loaded.GetWizardText(), "请设置");
  EXPECT_EQ(loaded.GetRemarks(), "备注");
  EXPECT_EQ(loaded.GetExcludedPeriods(), 0x40);
  EXPECT_EQ(loaded.GetPeriodWord2(), 7);
  EXPECT_EQ(loaded.GetStyleWord(), 0x8011u);
  ASSERT_EQ(loaded.GetParameterCount(), 2);
  const auto& ordered = loaded.GetParameterMap()->Ordered();
  EXPECT_EQ(ordered[0].key, "SHORT");
  EXPECT_EQ(ordered[1].key, "LONG");
  EXPECT_EQ(Parameter(loaded, 1)->GetValue(), 26);
  EXPECT_EQ(Parameter(loaded, 1)->GetMinimum(), 2);
  EXPECT_EQ(Parameter(loaded, 1)->GetMaximum(), 200);
  EXPECT_EQ(Parameter(loaded, 1)->GetStep(), 1);
  // Storing the loaded formula gives the same bytes: the stored form is stable.
  EXPECT_EQ(Stored(loaded), bytes);
}

TEST(CExpression, StoredTextIsClosedWithASemicolon) {
  struct Case {
    std::string text;
    std::string stored;
  };
  const Case cases[] = {
      {"MA(C,5)", "MA(C,5);"},
      {"MA(C,5);", "MA(C,5);"},
      {"MA(C,5)；", "MA(C,5)；"},
      {"C", "C"},
      {"", ""},
      {std::string("C+1\0\0", 5), "C+1;"},  // the text ends at its first NUL
  };
  for (const Case& c : cases) {
    CExpression formula;
    formula.SetText(c.text);
    platform::Archive in(Stored(formula));
    CExpression loaded;
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_EQ(loaded.GetText(), c.stored) << c.text;
  }
}

// A version-1 record of the same layout, with nonsense in the two period words.
std::string Version1Record() {
  CExpression formula;
  FillMacd(formula);
  formula.SetExcludedPeriods(0x1234);
  formula.SetPeriodWord2(0x5678);
  std::string bytes = Stored(formula);
  bytes[0] = 1;
  return bytes;
}

TEST(CExpression, Version1LoadsWithDefaultPeriodWords) {
  platform::Archive in(Version1Record());
  CExpression loaded;
  ASSERT_TRUE(loaded.Load(in));
  EXPECT_EQ(loaded.GetExcludedPeriods(), 0);
  EXPECT_EQ(loaded.GetPeriodWord2(), 64);
  EXPECT_EQ(loaded.GetName(), "MACD");
  EXPECT_EQ(loaded.GetParameterCount(), 2);
}

TEST(CExpression, UnknownVersionsAreRefused) {
  CExpression formula;
  FillMacd(formula);
  for (char version : {'\0', '\3', '\x7F'}) {
    std::string bytes = Stored(formula);
    bytes[0] = version;
    platform::Archive in(bytes);
    CExpression loaded;
    EXPECT_FALSE(loaded.Load(in)) << int(version);
    EXPECT_EQ(loaded.GetName(), "") << int(version);
  }
}

TEST(CExpression, EveryTruncatedRecordFailsAndChangesNothing) {
  CExpression formula;
  FillMacd(formula);
  const std::string bytes = Stored(formula);
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    platform::Archive in(bytes.substr(0, length));
    CExpression loaded;
    loaded.SetName("kept");
    loaded.AddParameter("P", MakeParameter("P", {"1"}));
    EXPECT_FALSE(loaded.Load(in)) << length;
    EXPECT_EQ(loaded.GetName(), "kept") << length;
    EXPECT_EQ(loaded.GetParameterCount(), 1) << length;
  }
}

TEST(CExpression, ParameterCountBeyondTheBytesIsRefused) {
  CExpression formula;
  formula.SetName("X");
  std::string bytes = Stored(formula);
  for (std::uint32_t count : {1u, 1000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    std::string forged = bytes;
    for (int b = 0; b < 4; ++b) forged[forged.size() - 4 + b] = static_cast<char>((count >> (8 * b)) & 0xFF);
    platform::Archive in(forged);
    CExpression loaded;
    EXPECT_FALSE(loaded.Load(in)) << count;
    EXPECT_EQ(loaded.GetName(), "") << count;
  }
}

TEST(CExpression, SerializeFollowsTheArchiveDirection) {
  CExpression formula;
  FillMacd(formula);
  platform::Archive out;
  formula.Serialize(out);
  platform::Archive in(Bytes(out));
  CExpression loaded;
  EXPECT_TRUE(loaded.Serialize(in));
  EXPECT_EQ(loaded.GetFullName(), "1MACD");
}

TEST(CExpression, FullNamesAndKindCharacters) {
  struct Case {
    std::uint8_t kind;
    const char* fullName;
  };
  const Case cases[] = {
      {1, "1MACD"}, {4, "2MACD"}, {2, "3MACD"}, {8, "4MACD"}, {17, "5MACD"}, {16, "6MACD"}, {0, "MACD"}, {'Z', "ZMACD"},
  };
  for (const Case& c : cases) {
    CExpression formula;
    formula.SetName("MACD");
    formula.SetKindByte(c.kind);
    EXPECT_EQ(formula.GetFullName(), c.fullName) << int(c.kind);
  }
}

TEST(CExpression, ExcludedPeriods) {
  CExpression formula;
  formula.SetExcludedPeriods(0x40);
  for (std::int32_t period = 0; period <= 11; ++period) EXPECT_EQ(formula.IsPeriodExcluded(period), period == 6) << period;
  formula.SetExcludedPeriods(0x83FE);  // negative as a signed word: excludes nothing
  for (std::int32_t period = 0; period <= 11; ++period) EXPECT_FALSE(formula.IsPeriodExcluded(period)) << period;
  formula.SetExcludedPeriods(0x7FFE);
  EXPECT_TRUE(formula.IsPeriodExcluded(9));
  EXPECT_FALSE(formula.IsPeriodExcluded(10));
}

TEST(CExpression, InitFromRecordMapsCodes) {
  struct Case {
    std::int32_t code;
    std::uint8_t kind;
    std::uint32_t style;
  };
  const Case cases[] = {{4, 1, 16}, {3, 1, 8}, {5, 8, 0}, {1, 4, 0}, {0, 2, 0}, {2, 0, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    CExpression formula;
    formula.SetName("KEEP");
    formula.SetPassword("pw");
    formula.SetNotes("old notes");
    formula.SetRemarks("old");
    FormulaEditorRecord record;
    record.code = c.code;
    const std::string text = "MA(C,N)";
    record.text = &text;
    record.parameters.push_back({1.0f, 100.0f, 5.0f, "n"});
    record.parameters.push_back({0.0f, 0.0f, 0.0f, ""});  // no name: skipped
    formula.InitFromRecord(&record);
    EXPECT_EQ(formula.GetKindByte(), c.kind) << c.code;
    EXPECT_EQ(formula.GetStyleWord(), c.style) << c.code;
    EXPECT_EQ(formula.GetName(), "KEEP");
    EXPECT_FALSE(formula.CheckPassword("pw"));
    EXPECT_EQ(formula.GetText(), "MA(C,N)");
    EXPECT_EQ(formula.GetNotes(), "old notes");  // absent in the record: kept
    EXPECT_EQ(formula.GetRemarks(), "");
    EXPECT_EQ(formula.GetPeriodWord2(), 0);
    ASSERT_EQ(formula.GetParameterCount(), 1);
    EXPECT_EQ(Parameter(formula, 0)->GetValue(), 5.0);
    EXPECT_EQ(Parameter(formula, 0)->GetMaximum(), 100.0);
    EXPECT_EQ(Parameter(formula, 0)->GetMinimum(), 1.0);
    EXPECT_EQ(formula.GetParameterMap()->Ordered()[0].key, "N");
  }
  CExpression untouched;
  untouched.InitFromRecord(nullptr);
  EXPECT_EQ(untouched.GetStyleWord(), 16u);
}

TEST(CExpression, CopyFrom) {
  CExpression source;
  FillMacd(source);
  CExpression named;
  named.SetName("MINE");
  named.AddParameter("OLD", MakeParameter("OLD", {"1"}));
  named.CopyFrom(&source);
  EXPECT_EQ(named.GetName(), "MINE");
  EXPECT_EQ(named.GetKindByte(), kFormulaKindTech);
  EXPECT_EQ(named.GetStyleWord(), 0x8011u);
  EXPECT_TRUE(named.CheckPassword("秘密1"));
  EXPECT_EQ(named.GetRemarks(), "备注");
  EXPECT_EQ(named.GetPeriodWord2(), 7);
  ASSERT_EQ(named.GetParameterCount(), 2);
  EXPECT_EQ(Parameter(named, 0)->GetValue(), 12);
  EXPECT_EQ(Parameter(named, 0)->GetStep(), 1);
  EXPECT_NE(Parameter(named, 0), Parameter(source, 0));  // copies, not shared

  CExpression unnamed;
  unnamed.CopyFrom(&source);
  EXPECT_EQ(unnamed.GetName(), "MACD");

  CExpression nameless;
  CExpression target;
  target.SetText("X");
  target.CopyFrom(&nameless);
  target.CopyFrom(nullptr);
  EXPECT_EQ(target.GetText(), "X");
}

TEST(CExpression, ResetCompiledKeepsParameters) {
  CExpression formula;
  FillMacd(formula);
  formula.ResetCompiled();
  EXPECT_FALSE(formula.IsCompiled());
  EXPECT_EQ(formula.GetParameterCount(), 2);
  formula.GetDataRequests().push_back(DataRequest{2, {}, 6, 1});
  formula.ClearDataRequests();
  EXPECT_TRUE(formula.GetDataRequests().empty());
}

TEST(FormulaRecord, BytesAndCurrency) {
  FormulaRecord record;
  EXPECT_TRUE(record.IsCurrent());
  platform::Archive out;
  ASSERT_TRUE(record.Serialize(out));
  const std::string bytes = Bytes(out);
  EXPECT_EQ(bytes, std::string("\0\0\0\0\xE9\xE4\xF5\x05\x0AHowAreYou!", 19));

  platform::Archive in(bytes);
  FormulaRecord loaded;
  ASSERT_TRUE(loaded.Serialize(in));
  EXPECT_TRUE(loaded.IsCurrent());
  EXPECT_EQ(loaded.GetMarker(), "HowAreYou!");

  std::string older = bytes;
  older[4] = static_cast<char>(0xE8);
  platform::Archive oldIn(older);
  FormulaRecord old;
  ASSERT_TRUE(old.Serialize(oldIn));
  EXPECT_FALSE(old.IsCurrent());

  for (std::size_t length = 0; length < bytes.size(); ++length) {
    platform::Archive shortIn(bytes.substr(0, length));
    FormulaRecord cut;
    EXPECT_FALSE(cut.Serialize(shortIn)) << length;
    EXPECT_TRUE(cut.IsCurrent()) << length;  // unchanged
  }
}

}  // namespace
}  // namespace formula
