#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "formula/builtins/signals/SoundBodies.h"
#include "foundation/ProgramPaths.h"
#include "platform/Sound.h"
#include "tests/formula/builtins/BodyFixture.h"
#include "tests/formula/builtins/SourceFactsFixture.h"
#include "tests/support/TestFolder.h"

namespace formulatest {
namespace {

using namespace formula;

constexpr std::int32_t kDateField = 7;

std::string ExternDll() { return foundation::GetPathByKind(foundation::path_kind::kExternDll); }

// A PLAYSOUND call on an instrument of its own, whose last bar is dated `lastDate`.
class SoundCall {
 public:
  SoundCall(const char* code, std::int32_t lastDate, double condition, const std::string& file)
      : m_call(3), m_facts(m_call, Facts(code)) {
    m_call.source.SetField(kDateField, {double(lastDate - 2), double(lastDate - 1), double(lastDate)});
    m_call.Series({0, 0, condition}).Scalar(1).Text(file);
  }
  double Run() { return m_call.Run(&BuiltinPLAYSOUND); }
  BodyCall& Call() { return m_call; }

 private:
  static SourceFacts Facts(const char* code) {
    SourceFacts facts;
    facts.hasStock = true;
    facts.stock = Stock(0x1100, code);
    return facts;
  }
  BodyCall m_call;
  ScopedSourceFacts m_facts;
};

TEST(PlaySoundTest, SoundsOncePerInstrumentAndLastBar) {
  const platform::SoundRecorder recorder;
  testsupport::WriteFile("ExternDll/alarm.wav", "RIFF");
  const std::string path = ExternDll() + "alarm.wav";

  EXPECT_EQ(SoundCall("900001", 20240105, 1, "alarm.wav").Run(), SeriesResult);
  EXPECT_EQ(recorder.Played(), std::vector<std::string>{path});
  // The same instrument and last bar again: no sound.
  EXPECT_EQ(SoundCall("900001", 20240105, 1, "alarm.wav").Run(), SeriesResult);
  EXPECT_EQ(recorder.Played().size(), 1u);
  // A new last bar sounds again.
  SoundCall("900001", 20240106, 1, "alarm.wav").Run();
  EXPECT_EQ(recorder.Played(), (std::vector<std::string>{path, path}));
  // Another instrument on the same bar sounds too.
  SoundCall("900002", 20240106, 1, "alarm.wav").Run();
  EXPECT_EQ(recorder.Played().size(), 3u);
}

TEST(PlaySoundTest, AFalseConditionStillTakesTheBar) {
  const platform::SoundRecorder recorder;
  testsupport::WriteFile("ExternDll/alarm.wav", "RIFF");
  SoundCall quiet("900011", 20240105, 0, "alarm.wav");
  ASSERT_EQ(quiet.Run(), SeriesResult);
  EXPECT_TRUE(quiet.Call().target.TestFlags(SeriesFlagDrawing));
  EXPECT_TRUE(SeriesNear(quiet.Call().Values(), {kNone, kNone, kNone}));
  SoundCall("900011", 20240105, 1, "alarm.wav").Run();
  EXPECT_TRUE(recorder.Played().empty());
}

TEST(PlaySoundTest, NamesOnlyFilesOfTheOutsideLibraryFolder) {
  const platform::SoundRecorder recorder;
  // A file outside the folder that a path in the formula text would reach.
  testsupport::WriteFile("secret.wav", "RIFF");
  testsupport::WriteFile("ExternDll/alarm.wav", "RIFF");
  struct Row {
    const char* code;
    std::string text;
    std::vector<std::string> played;
  };
  const Row rows[] = {
      {"900021", "../secret.wav", {}},
      {"900022", "..\\secret.wav", {}},
      {"900023", testsupport::ProgramFolder() + "secret.wav", {}},
      {"900024", "sub/../../alarm.wav", {ExternDll() + "alarm.wav"}},
      {"900025", "missing.wav", {}},
      {"900026", "..", {}},
      {"900027", "", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const platform::SoundRecorder rowRecorder;
    EXPECT_EQ(SoundCall(row.code, 20240105, 1, row.text).Run(), SeriesResult);
    EXPECT_EQ(rowRecorder.Played(), row.played);
  }
  EXPECT_TRUE(recorder.Played().empty());
}

TEST(PlaySoundTest, SoundFilePathKeepsTheFileNameOnly) {
  const std::string folder = ExternDll();
  const std::pair<std::string, std::string> rows[] = {
      {"ding.wav", folder + "ding.wav"},
      {"a/b/ding.wav", folder + "ding.wav"},
      {"a\\b\\ding.wav", folder + "ding.wav"},
      {"/etc/passwd", folder + "passwd"},
      {"../", ""},
      {"..", ""},
      {".", ""},
      {"", ""},
      {std::string("ding\0.wav", 9), ""},
  };
  for (const auto& [name, expected] : rows) EXPECT_EQ(SoundFilePath(name), expected) << name;
}

TEST(PlaySoundTest, StaysQuietWithoutATextAnInstrumentOrBars) {
  const platform::SoundRecorder recorder;
  testsupport::WriteFile("ExternDll/alarm.wav", "RIFF");

  BodyCall number(3);
  const ScopedSourceFacts numberFacts(number, SourceFacts{LowestValue, true, Stock(0x1100, "900031"), {}});
  number.source.SetField(kDateField, {1, 2, 3});
  number.Series({1, 1, 1}).Scalar(1).Scalar(5);
  EXPECT_EQ(number.Run(&BuiltinPLAYSOUND), SeriesResult);

  BodyCall anonymous(3);
  anonymous.source.SetField(kDateField, {1, 2, 3});
  anonymous.Series({1, 1, 1}).Scalar(1).Text("alarm.wav");
  EXPECT_EQ(anonymous.Run(&BuiltinPLAYSOUND), SeriesResult);

  BodyCall undated(3);
  const ScopedSourceFacts undatedFacts(undated, SourceFacts{LowestValue, true, Stock(0x1100, "900032"), {}});
  undated.Series({1, 1, 1}).Scalar(1).Text("alarm.wav");
  EXPECT_EQ(undated.Run(&BuiltinPLAYSOUND), SeriesResult);

  BodyCall oneBar(1);
  const ScopedSourceFacts oneBarFacts(oneBar, SourceFacts{LowestValue, true, Stock(0x1100, "900033"), {}});
  oneBar.source.SetField(kDateField, {1});
  oneBar.Series({1}).Scalar(1).Text("alarm.wav");
  EXPECT_EQ(oneBar.Run(&BuiltinPLAYSOUND), 0.0);

  EXPECT_TRUE(recorder.Played().empty());
}

TEST(PlaySoundTest, FailedCallsYieldANumberAndLeaveTheTarget) {
  const ScalarCase rows[] = {
      {"without arguments", &BuiltinPLAYSOUND, {}, 3, 0.0, 0},
      {"with one argument", &BuiltinPLAYSOUND, {Ser({1, 1, 1})}, 3, 0.0, 0},
      {"with two arguments", &BuiltinPLAYSOUND, {Ser({1, 1, 1}), Num(1)}, 3, 0.0},
  };
  for (const ScalarCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(YieldsScalar(row));
  }
}

TEST(PlaySoundTest, ConcurrentCalculationsSoundOnce) {
  // Calculations on several threads see the same new bar: the memory lets exactly one sound.
  PlaySoundMemory memory;
  const StockCode stock = Stock(0x1100, "900041");
  for (std::int32_t date = 20240101; date < 20240111; ++date) {
    std::atomic<int> fresh{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([&] {
        for (int k = 0; k < 50; ++k) {
          if (memory.Update(date, stock)) ++fresh;
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(fresh.load(), 1) << date;
  }
}

TEST(PlaySoundTest, MemoryTakesTheFirstDateAndEveryNewInstrument) {
  PlaySoundMemory memory;
  const StockCode a = Stock(0x1100, "600000");
  const StockCode b = Stock(0x1200, "600000");
  EXPECT_TRUE(memory.Update(20240105, a));   // the first calculation sounds
  EXPECT_FALSE(memory.Update(20240105, a));
  EXPECT_FALSE(memory.Update(20240104, a));  // an older bar of the same instrument
  EXPECT_TRUE(memory.Update(20240104, b));   // the same code of another market
  EXPECT_TRUE(memory.Update(20240104, a));
  EXPECT_TRUE(memory.Update(20240106, a));
}

}  // namespace
}  // namespace formulatest
