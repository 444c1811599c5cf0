#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/OutDataLibrary.h"
#include "foundation/OutsideLibraries.h"
#include "foundation/ProgramPaths.h"
#include "tests/foundation/CommTestSupport.h"

namespace {

// The sample library under `file` (relative to the program folder).
void Install(const std::string& file) {
  const std::string path = platform::ProgramFolder() + file;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::filesystem::copy_file(FOUNDATION_SAMPLE_OUTSIDE, path,
                             std::filesystem::copy_options::overwrite_existing);
}

TEST(DataBuffer, ResizeFreeAndText) {
  foundation::CDataBuffer owned;
  EXPECT_FALSE(owned.IsValid());
  ASSERT_TRUE(owned.Resize(4));
  EXPECT_EQ(owned.Length(), 4);
  EXPECT_EQ(owned.Data()[3], std::byte{0});  // zero-filled
  std::byte* before = owned.Data();
  ASSERT_TRUE(owned.Resize(4));
  EXPECT_EQ(owned.Data(), before);  // same size keeps the data
  ASSERT_TRUE(owned.SetText("abc"));
  EXPECT_EQ(owned.Length(), 4);
  EXPECT_STREQ(reinterpret_cast<const char*>(owned.Data()), "abc");
  owned.Resize(0);
  EXPECT_EQ(owned.Data(), nullptr);
  EXPECT_EQ(owned.Length(), 0);

  std::int16_t word = 2;
  foundation::CDataBuffer borrowed(false);
  borrowed.Attach(&word, 0);
  borrowed.Free();  // never frees what it does not own
  EXPECT_EQ(borrowed.Data(), reinterpret_cast<std::byte*>(&word));

  foundation::CDataBuffer hosted;
  hosted.SetAllocator(&foundation::HostAllocate, &foundation::HostFree);
  ASSERT_TRUE(hosted.SetText("host"));
  EXPECT_TRUE(hosted.IsValid());
}

TEST(GetOutDataLibrary, LoadsOnlyFromExternDll) {
  Install("Nesper.so");  // beside the program: not taken
  foundation::CGetOutDataLibrary outside("Nesper.dll");
  EXPECT_FALSE(outside.IsLoaded());
  foundation::CDataBuffer in;
  in.SetText("x");
  EXPECT_EQ(outside.Call(&in, nullptr, 257), 0);

  Install("ExternDll/Nesper.so");
  struct Row {
    const char* name;
    bool loads;
  };
  const Row rows[] = {
      {"Nesper.dll", true},
      {"../Nesper.dll", true},          // reduced to its file name in ExternDll
      {"/tmp/Nesper.dll", true},
      {"C:\\tools\\Nesper.dll", true},
      {"..", false},
      {"Other.dll", false},
  };
  for (const Row& row : rows) {
    foundation::CGetOutDataLibrary library;
    EXPECT_EQ(library.Load(row.name), row.loads) << row.name;
    EXPECT_EQ(library.IsLoaded(), row.loads) << row.name;
  }
  foundation::CGetOutDataLibrary library("Nesper.dll");
  std::int32_t answer = 0;
  in.SetText("param");
  EXPECT_EQ(library.Call(&in, &answer, 100), 105);
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(library.Load("Other.dll"));  // a loaded binding stays as it is
}

TEST(GetOutDataLibrary, TheInformationLibraryIsBoundOnceForTheProcess) {
  foundation::CGetOutDataLibrary& first = foundation::GetInfoLibrary();
  const bool loaded = first.IsLoaded();
  foundation::CDataBuffer in;
  in.SetText("param");
  std::int32_t answer = -7;
  if (!loaded) {
    // Without the library a call answers 0 and leaves the output as it was prepared.
    EXPECT_EQ(first.Call(&in, &answer, 257), 0);
    EXPECT_EQ(answer, -7);
  }
  // A library put in place later is not looked for again: the same binding, as it was.
  Install("ExternDll/Nesper.so");
  foundation::CGetOutDataLibrary& again = foundation::GetInfoLibrary();
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(again.IsLoaded(), loaded);
}

TEST(OutsideLibraries, HoldersBindOnceAndCallTheirExports) {
  commtest::MissingLibraryRecorder missing;
  Install("Teskel.so");
  Install("Vantor.so");
  Install("vivo.so");
  Install("Crumby.so");
  foundation::CFormulaEditorLibrary formula;
  FormulaEditorRequest request;
  request.code = 0x0701;
  EXPECT_EQ(formula.OpenExpress(0, &request), 77);  // binds on first use
  EXPECT_EQ(formula.Bind(), 1);
  EXPECT_EQ(foundation::FormulaLibraryFileName(), "Teskel.dll");
  EXPECT_EQ(formula.OpenCompile(9, 0, 2), 1);
  EXPECT_EQ(formula.CloseCompile(0), 5);
  EXPECT_EQ(formula.OnMessage(1, 2, 3), 0);  // no such export: 0
  EXPECT_EQ(formula.FindExpression("MACD"), nullptr);

  foundation::CDownloadLibrary download;
  EXPECT_EQ(download.RunOperation(nullptr), 0);  // before Bind
  ASSERT_EQ(download.Bind(), 1);
  DownloadRequest first;
  first.text1 = "FennoStar.ini";
  first.operationBits = 0x000A0000;
  EXPECT_EQ(download.RunOperation(&first), 3);

  foundation::CTradeWindowLibrary trade;
  ASSERT_EQ(trade.Bind(), 1);
  EXPECT_EQ(trade.CreateJyWindow(5, 9), 1005u);  // always asked with 0
  EXPECT_EQ(trade.TradeWindow(), 1005u);

  foundation::CZipLibrary zip;
  ASSERT_EQ(zip.Bind(), 1);
  EXPECT_EQ(zip.Bind(), 1);
  EXPECT_EQ(zip.UnZip("a.zip", "out/"), 1);
  EXPECT_TRUE(missing.reported.empty());
}

TEST(OutsideLibraries, MissingLibrariesDisableTheirFeatureOrEndTheProgram) {
  commtest::MissingLibraryRecorder missing;
  foundation::CZipLibrary zip;
  EXPECT_EQ(zip.Bind(), 0);
  EXPECT_EQ(zip.UnZip("a.zip", "out/"), 0);
  foundation::CDownloadLibrary download;
  EXPECT_EQ(download.Bind(), 0);
  foundation::CTradeWindowLibrary trade;
  EXPECT_EQ(trade.Bind(), 0);
  EXPECT_EQ(trade.CreateJyWindow(1, 0), 0u);
  EXPECT_TRUE(missing.reported.empty());
  foundation::CFormulaEditorLibrary formula;
  EXPECT_EQ(formula.Bind(), 0);
  EXPECT_EQ(missing.reported, std::vector<std::string>{"Teskel.dll"});
  FormulaEditorRequest request;
  EXPECT_EQ(formula.OpenExpress(0, &request), 0);
}

}  // namespace
