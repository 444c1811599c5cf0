// ARRAY, ISNULL, NULL and SYSPARAM; numbered pictures and sounds named by formula text, which are
// looked up only inside the outside-library folder; a sound plays once per new last bar.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formula/builtins/drawing/ArrayIconBodies.h"
#include "formula/builtins/LibraryBodies.h"
#include "formula/compiler/BuiltinRegistry.h"
#include "foundation/ProgramPaths.h"
#include "tests/formula/builtins/LibraryBodyFixture.h"
#include "tests/formula/builtins/BodyFixture.h"
#include "tests/formula/builtins/SourceFixture.h"

namespace formulatest {
namespace {

TEST(ArrayIconTest, ArrayAndNullSeries) {
  const SeriesCase cases[] = {
      {"ARRAY at bar 0", LibraryBody("ARRAY"), {Ser({4, 5, 6}), Num(0)}, {4, 4, 4}},
      {"ARRAY at bar 2.9", LibraryBody("ARRAY"), {Ser({4, 5, 6}), Num(2.9)}, {6, 6, 6}},
      {"ARRAY before the first bar", LibraryBody("ARRAY"), {Ser({4, 5, 6}), Num(-1)}, {kNone, kNone, kNone}},
      {"ARRAY beyond the last bar", LibraryBody("ARRAY"), {Ser({4, 5, 6}), Num(3)}, {kNone, kNone, kNone}},
      {"ARRAY tests X at the bar itself", LibraryBody("ARRAY"), {Ser({kNone, 5, 6}), Ser({1, 0, 0})}, {kNone, kNone, kNone}},
      {"ISNULL", LibraryBody("ISNULL"), {Ser({kNone, 0, 2})}, {1, 0, 0}},
  };
  for (const SeriesCase& row : cases) EXPECT_TRUE(RunsTo(row)) << row.label;
  const ScalarCase scalars[] = {
      {"NULL", LibraryBody("NULL"), {}, 1, formula::InvalidValue},
      {"SYSPARAM", LibraryBody("SYSPARAM"), {Num(5)}, 1, 0},
      {"SYSPARAM without an argument", LibraryBody("SYSPARAM"), {}, 1, formula::InvalidValue, formula::kBodyStatusFailed},
      {"ARRAY with one argument", LibraryBody("ARRAY"), {Ser({1})}, 1, formula::InvalidValue, formula::kBodyStatusFailed},
      {"DRAWICONEX with three arguments", LibraryBody("DRAWICONEX"), {Num(1), Num(1), Num(1)}, 1, 0,
       formula::kBodyStatusFailed},
  };
  for (const ScalarCase& row : scalars) EXPECT_TRUE(YieldsScalar(row)) << row.label;
}

TEST(ArrayIconTest, NumberedPicturesStayInsideTheOutsideLibraryFolder) {
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kExternDll);
  struct Case {
    const char* type;
    std::string expected;
  };
  const Case cases[] = {
      {"flags", folder + "flags/7.bmp"},
      {"../../etc", folder + "etc/7.bmp"},
      {"..", ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.type);
    BodyCall call(2);
    call.Series({0, 1}).Series({3, 4}).Text(row.type).Scalar(7.9);
    ASSERT_EQ(call.Run(LibraryBody("DRAWICONEX")), formula::SeriesResult);
    EXPECT_TRUE(SeriesNear(call.Values(), {3, 4}));
    const formula::DrawCommand* command = call.target.values[1].GetCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->kind, 1);
    EXPECT_EQ(command->GetText(), row.expected);
    EXPECT_EQ(call.target.values[0].GetCommand(), nullptr);
  }
}

class SoundTest : public testing::Test {
 protected:
  void SetUp() override {
    formula::ResetSoundMemory();
    formula::InstallSoundPlayer([this](const std::string& path) { played.push_back(path); });
    folder = foundation::GetPathByKind(foundation::path_kind::kExternDll);
    std::filesystem::create_directories(folder + "bells");
    std::ofstream(folder + "bells/2.wav") << "RIFF";
  }
  void TearDown() override {
    formula::InstallSoundPlayer({});
    formula::ResetSoundMemory();
  }
  // PLAYSOUNDEX(cond, 0, type, 2) on a chart of 600000 whose last bar has the given date.
  void Play(const std::vector<double>& dates, const std::string& type, const char* code = "600000") {
    SourceCall s;
    s.source.SetField(kFieldDateWord, dates);
    formula::StockCode stock;
    stock.marketType = 0x1101;
    stock.code = code;
    s.source.SetCurrentStock(stock, {});
    s.call.Scalar(1).Scalar(0).Text(type).Scalar(2);
    EXPECT_EQ(s.call.Run(LibraryBody("PLAYSOUNDEX")), formula::SeriesResult);
  }

  std::vector<std::string> played;
  std::string folder;
};

TEST_F(SoundTest, ASoundPlaysOncePerNewLastBarAndInstrument) {
  const std::string bell = folder + "bells/2.wav";
  Play({20240102, 20240103}, "bells");
  EXPECT_EQ(played, (std::vector<std::string>{bell}));
  Play({20240102, 20240103}, "bells");
  EXPECT_EQ(played.size(), 1u);
  Play({20240102, 20240103, 20240104}, "bells");
  EXPECT_EQ(played, (std::vector<std::string>{bell, bell}));
  Play({20240102, 20240103, 20240104}, "bells", "600001");
  EXPECT_EQ(played.size(), 3u);
}

TEST_F(SoundTest, NoSoundOutsideTheFolderOrWithoutAFile) {
  std::ofstream(folder + "../2.wav") << "RIFF";
  Play({20240102, 20240103}, "..");
  Play({20240102, 20240103, 20240104}, "horns");
  EXPECT_TRUE(played.empty());
}

}  // namespace
}  // namespace formulatest
