#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Library.h"
#include "platform/ProgramFolder.h"
#include "tests/support/TestFolder.h"

namespace {

// Puts the sample library into the program folder under `file`.
void InstallSample(const std::string& file) {
  std::filesystem::copy_file(PLATFORM_SAMPLE_MODULE, platform::ProgramFolder() + file,
                             std::filesystem::copy_options::overwrite_existing);
}

TEST(Library, FileNameFor) {
  struct Row {
    const char* name;
    const char* file;
  };
  const Row rows[] = {
      {"Palomi.dll", "Palomi.so"},
      {"Crumby.DLL", "Crumby.so"},
      {"Vantor.Dll", "Vantor.so"},
      {"Nesper.so", "Nesper.so"},
      {"OrvNewsDll", "OrvNewsDll.so"},
      {"x.dll.bak", "x.dll.bak.so"},
      {"a.b.dll", "a.b.so"},
      {"dll", "dll.so"},
      {".dll", ""},
      {"", ""},
      {".", ""},
      {"..", ""},
      {"../Palomi.dll", ""},
      {"sub/Palomi.dll", ""},
      {"/usr/lib/Palomi.dll", ""},
      {"..\\Palomi.dll", ""},
      {"Palomi.dll/", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(platform::Library::FileNameFor(row.name), row.file);
  }
  EXPECT_EQ(platform::Library::FileNameFor(std::string_view("Pal\0omi.dll", 11)), "");
}

TEST(Library, LoadsFromTheProgramFolderAndBindsExports) {
  InstallSample("SampleModule.so");
  platform::Library library;
  ASSERT_TRUE(library.Load("SampleModule.dll")) << library.ErrorText();
  EXPECT_TRUE(library.IsLoaded());
  EXPECT_EQ(library.Path(), platform::ProgramFolder() + "SampleModule.so");
  EXPECT_TRUE(library.ErrorText().empty());

  auto* add = library.Bind<int(int, int)>("SampleAdd");
  auto* name = library.Bind<const char*()>("SampleName");
  ASSERT_NE(add, nullptr);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(add(40, 2), 42);
  EXPECT_STREQ(name(), "sample");

  EXPECT_EQ(library.Bind<int()>("OrvGetLastError"), nullptr);
  EXPECT_NE(library.ErrorText().find("OrvGetLastError"), std::string::npos);
  EXPECT_TRUE(library.IsLoaded());  // a missing export leaves the library loaded
  EXPECT_NE(library.Bind<int(int, int)>("SampleAdd"), nullptr);
  EXPECT_TRUE(library.ErrorText().empty());

  library.Unload();
  EXPECT_FALSE(library.IsLoaded());
  EXPECT_TRUE(library.Path().empty());
  EXPECT_EQ(library.Bind<int(int, int)>("SampleAdd"), nullptr);
  EXPECT_FALSE(library.ErrorText().empty());
}

TEST(Library, LoadFailuresAreReportedCleanly) {
  testsupport::WriteFile("Broken.so", "this is not a library");
  testsupport::WriteFile("Folder.so/inside", "x");
  // A library of the same name elsewhere must not be taken in place of the program folder's.
  const std::string elsewhere = platform::ProgramFolder() + "elsewhere/";
  std::filesystem::create_directories(elsewhere);
  std::filesystem::copy_file(PLATFORM_SAMPLE_MODULE, elsewhere + "Only.so");

  struct Row {
    const char* what;
    const char* name;
  };
  const Row rows[] = {
      {"missing file", "Palomi.dll"},
      {"not a library", "Broken.dll"},
      {"a folder", "Folder.dll"},
      {"path in the name", "elsewhere/Only.dll"},
      {"parent folder", "../Only.dll"},
      {"empty name", ""},
      {"only in another folder", "Only.dll"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    platform::Library library;
    EXPECT_FALSE(library.Load(row.name));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_FALSE(library.ErrorText().empty());
    EXPECT_TRUE(library.Path().empty());
    EXPECT_EQ(library.Bind<int(int, int)>("SampleAdd"), nullptr);
  }
}

TEST(Library, ExplicitFolderAndReload) {
  const std::string folder = platform::ProgramFolder() + "libs";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(PLATFORM_SAMPLE_MODULE, folder + "/Other.so");

  platform::Library library;
  ASSERT_TRUE(library.Load("Other.dll", folder)) << library.ErrorText();
  EXPECT_EQ(library.Path(), folder + "/Other.so");
  ASSERT_NE(library.Bind<int(int, int)>("SampleAdd"), nullptr);

  // A failed load drops what was loaded before.
  EXPECT_FALSE(library.Load("Other.dll"));
  EXPECT_FALSE(library.IsLoaded());

  platform::Library moved;
  ASSERT_TRUE(library.Load("Other.dll", folder + "/"));
  moved = std::move(library);
  EXPECT_FALSE(library.IsLoaded());
  ASSERT_TRUE(moved.IsLoaded());
  EXPECT_EQ(moved.Bind<int(int, int)>("SampleAdd")(1, 2), 3);
}

}  // namespace
