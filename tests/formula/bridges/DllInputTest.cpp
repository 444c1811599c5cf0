#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formula/bridges/BridgeBodies.h"
#include "formula/bridges/DllInputLibraries.h"
#include "tests/formula/bridges/BridgeFixture.h"
#include "tests/support/TestFolder.h"

namespace formulatest {
namespace {

using namespace formula;

std::string SampleLibrary(int version) {
  return testsupport::ReadFile(version == 1 ? DLLINPUT_SAMPLE1 : DLLINPUT_SAMPLE2);
}

void PlaceLibrary(const std::string& fileName, const std::string& bytes) {
  testsupport::WriteFile("ExternDll/" + fileName, bytes);
}

// A "DllFile" container: signature, 282 unread bytes, the payload length and the payload.
std::string Container(const std::string& payload, std::int32_t length) {
  std::string bytes("DllFile\0", 8);
  bytes += std::string(282, '\x5A');
  bytes.append(reinterpret_cast<const char*>(&length), 4);
  return bytes + payload;
}

class DllInputTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    ClearDllInputCache();
  }
  void TearDown() override {
    ClearDllInputCache();
    BridgeTest::TearDown();
  }
};

TEST_F(DllInputTest, CallsTheLibraryAndTakesItsSeries) {
  PlaceLibrary("MYLIB.so", SampleLibrary(1));
  BarSource source(Ramp(100));
  BodyCall call;
  UseSource(call, source);
  call.Text("MYLIB@CALC").Series(Ramp(100)).Scalar(5);
  EXPECT_EQ(call.Run(&BuiltinDLLINPUT), SeriesResult);
  EXPECT_EQ(call.status, kBodyStatusUnset);
  const std::vector<double> values = call.Values();
  ASSERT_EQ(values.size(), 100u);
  for (std::size_t j = 0; j < 10; ++j) EXPECT_EQ(values[j], InvalidValue) << j;
  for (std::size_t j = 10; j < 100; ++j) EXPECT_EQ(values[j], 2.0 * static_cast<double>(j + 1) + 5.0) << j;

  // The library name ignores letter case; the folder's file is found either way.
  BodyCall lower;
  UseSource(lower, source);
  lower.Text("mylib@CALC").Series(Ramp(100)).Scalar(1);
  EXPECT_EQ(lower.Run(&BuiltinDLLINPUT), SeriesResult);
  EXPECT_EQ(lower.Values()[50], 2.0 * 51 + 1);
  EXPECT_EQ(GetDllInputCache().GetCount(), 1u);
}

TEST_F(DllInputTest, TheCallRecordHoldsWhatTheHostPromises) {
  PlaceLibrary("MYLIB.so", SampleLibrary(1));
  BarSource source(Ramp(20));
  BodyCall call;
  UseSource(call, source);
  std::vector<double> partial = Ramp(20);
  partial[0] = partial[1] = partial[2] = InvalidValue;
  call.Text("MYLIB@INFO").Series(partial).Scalar(5);
  ASSERT_EQ(call.Run(&BuiltinDLLINPUT), SeriesResult);
  const std::vector<double> facts = call.Values();
  ASSERT_EQ(facts.size(), 20u);
  EXPECT_EQ(facts[0], static_cast<double>(sizeof(DllInputCall)));
  EXPECT_EQ(facts[1], 528);
  EXPECT_EQ(facts[2], 2);   // parameters
  EXPECT_EQ(facts[3], 8);   // day bars
  EXPECT_EQ(facts[4], 3);   // first bar of parameter 1 with a value
  EXPECT_EQ(facts[5], 5);   // parameter 2 is the number 5
  EXPECT_EQ(facts[6], 0);
  EXPECT_EQ(facts[7], 6);   // the code "600000"
  EXPECT_EQ(facts[8], 20);  // the last bar's close
  EXPECT_EQ(facts[9], static_cast<float>(20240121));
  EXPECT_EQ(facts[10], 1);  // parameter 1 is a series
  EXPECT_EQ(facts[11], 3);
  EXPECT_EQ(facts[12], 1);  // no parameter 3
  EXPECT_EQ(facts[13], 1);  // the reserved block is there
  EXPECT_EQ(facts[15], 1);
}

TEST_F(DllInputTest, FailuresGiveNoValue) {
  PlaceLibrary("MYLIB.so", SampleLibrary(1));
  BarSource source(Ramp(30));
  struct Case {
    const char* label;
    const char* text;          // the first argument as a text constant, or null for a number
    std::int32_t status;       // the status after the call
    bool series;               // the target holds a series of InvalidValue
  };
  const Case cases[] = {
      {"no @", "MYLIBCALC", kBodyStatusFailed, false},
      {"no library name", "@CALC", kBodyStatusFailed, false},
      {"export name with a path", "MYLIB@../CALC", kBodyStatusFailed, false},
      {"library name with a path", "../MYLIB@CALC", kBodyStatusFailed, false},
      {"missing library", "NOLIB@CALC", kBodyStatusFailed, false},
      {"missing export", "MYLIB@ABSENT", kBodyStatusFailed, false},
      {"a number, not a text", nullptr, kBodyStatusFailed, false},
      {"the function produced nothing", "MYLIB@NOTHING", kBodyStatusUnset, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BodyCall call;
    UseSource(call, source);
    if (c.text != nullptr) {
      call.Text(c.text);
    } else {
      call.Scalar(3);
    }
    call.Series(Ramp(30)).Scalar(1);
    const double answer = call.Run(&BuiltinDLLINPUT);
    EXPECT_EQ(call.status, c.status);
    if (c.series) {
      EXPECT_EQ(answer, SeriesResult);
      EXPECT_EQ(call.Values(), std::vector<double>(30, InvalidValue));
    } else {
      EXPECT_EQ(answer, InvalidValue);
    }
  }

  // Without arguments, without bars or without a bar field: no value.
  BodyCall none;
  UseSource(none, source);
  EXPECT_EQ(none.Run(&BuiltinDLLINPUT), InvalidValue);
  EXPECT_EQ(none.status, kBodyStatusFailed);
  BarSource empty({});
  BodyCall noBars;
  UseSource(noBars, empty);
  noBars.Text("MYLIB@CALC");
  EXPECT_EQ(noBars.Run(&BuiltinDLLINPUT), InvalidValue);
  source.DropField(kFieldAmount);
  BodyCall noAmount;
  UseSource(noAmount, source);
  noAmount.Text("MYLIB@CALC").Series(Ramp(30)).Scalar(1);
  EXPECT_EQ(noAmount.Run(&BuiltinDLLINPUT), InvalidValue);
}

// Fault pinned: the container's payload length was trusted and read past the end of the file.
TEST_F(DllInputTest, ContainersAreUnwrappedAndTruncatedOnesRefused) {
  const std::string library = SampleLibrary(1);
  const auto length = static_cast<std::int32_t>(library.size());
  struct Case {
    const char* label;
    std::string file;
    bool loads;
  };
  const Case cases[] = {
      {"container", Container(library, length), true},
      {"container with bytes after the payload", Container(library, length) + "tail", true},
      {"truncated payload", Container(library.substr(0, library.size() - 1), length), false},
      {"length past the end", Container(library, length + 1), false},
      {"negative length", Container(library, -1), false},
      {"zero length", Container(library, 0), false},
      {"header only", Container("", length).substr(0, 290), false},
      {"empty file", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ClearDllInputCache();
    PlaceLibrary("WRAP.so", c.file);
    BarSource source(Ramp(12));
    BodyCall call;
    UseSource(call, source);
    call.Text("WRAP@VERSION");
    const double answer = call.Run(&BuiltinDLLINPUT);
    if (c.loads) {
      EXPECT_EQ(answer, SeriesResult);
      EXPECT_EQ(call.Values(), std::vector<double>(12, 1.0));
    } else {
      EXPECT_EQ(answer, InvalidValue);
      EXPECT_EQ(call.status, kBodyStatusFailed);
    }
  }

  // The unwrapping itself: the payload is exactly the bytes from offset 294.
  const std::string payload(1000, '\x11');
  const std::string file = Container(payload, 1000);
  std::span<const std::byte> image;
  EXPECT_EQ(UnwrapDllFile(std::as_bytes(std::span(file)), image), DllImage::kContainer);
  EXPECT_EQ(image.size(), 1000u);
  EXPECT_EQ(static_cast<const void*>(image.data()), static_cast<const void*>(file.data() + 294));
  // "DllFile" followed by a non-zero byte is a plain library.
  std::string almost = file;
  almost[7] = '!';
  EXPECT_EQ(UnwrapDllFile(std::as_bytes(std::span(almost)), image), DllImage::kPlain);
  EXPECT_EQ(image.size(), almost.size());
}

// Fault pinned: every call wrote a fresh copy with a new time, so the library was reloaded each time.
TEST_F(DllInputTest, ALibraryIsLoadedOnceAndAgainWhenItsFileChanges) {
  PlaceLibrary("MYLIB.so", SampleLibrary(1));
  BarSource source(Ramp(5));
  auto version = [&] {
    BodyCall call;
    UseSource(call, source);
    call.Text("MYLIB@VERSION");
    call.Run(&BuiltinDLLINPUT);
    return call.Values().empty() ? 0.0 : call.Values()[0];
  };
  const std::int32_t loadsBefore = GetDllInputCache().GetLoadCount();
  EXPECT_EQ(version(), 1.0);
  EXPECT_EQ(version(), 1.0);
  EXPECT_EQ(GetDllInputCache().GetLoadCount(), loadsBefore + 1);
  // The loaded module is a private copy, not the file of the folder.
  DllFunction function = GetDllInputCache().GetFunction("MYLIB.DLL", "VERSION");
  ASSERT_TRUE(function);
  const std::string copy = function.library->GetCopyPath();
  EXPECT_EQ(copy.rfind(GetDllCopyFolder(), 0), 0u);
  EXPECT_EQ(copy.find(testsupport::ProgramFolder()), std::string::npos);

  // The user replaces the library while the program runs.
  PlaceLibrary("MYLIB.so", SampleLibrary(2));
  EXPECT_EQ(version(), 2.0);
  EXPECT_EQ(GetDllInputCache().GetLoadCount(), loadsBefore + 2);
  // The first copy stays loaded while held, and is deleted once nothing holds it.
  EXPECT_TRUE(testsupport::FileExists(copy));
  function = {};
  EXPECT_FALSE(testsupport::FileExists(copy));
}

}  // namespace
}  // namespace formulatest
