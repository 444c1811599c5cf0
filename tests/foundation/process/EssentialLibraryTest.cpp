// An essential outside library that cannot be loaded ends the program, saying why first.

#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/CommChannel.h"
#include "platform/ProgramFolder.h"
#include "tests/support/TestFolder.h"

namespace {

constexpr const char* kSharedFolder = "ESSENTIAL_LIBRARY_TEST_FOLDER";

TEST(EssentialLibrary, AMissingOrDamagedCommunicationLibrarySaysWhyBeforeTheEnd) {
  // Fixed fault: the program ended silently, with exit code 0.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The death test's child runs this body again: it works in the parent's folder, so that the
  // parent can read the run log it wrote.
  if (const char* shared = std::getenv(kSharedFolder)) {
    platform::SetProgramFolder(shared);
  } else {
    ::setenv(kSharedFolder, testsupport::ProgramFolder().c_str(), 1);
  }
  struct Case {
    const char* name;
    bool present;  // a file of that name, but no library
    const char* reason;
  } cases[] = {
      {"damaged", true, "invalid ELF header"},
      {"missing", false, "library not found"},
  };
  const std::string library = testsupport::ProgramFolder() + "Palomi.so";
  const std::string runLog = testsupport::ProgramFolder() + "Setting/runlog.dat";
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::remove(library.c_str());
    if (row.present) testsupport::WriteFile("Palomi.so", std::string(4096, 'x'));
    EXPECT_EXIT({ foundation::CCommLibrary communication; },
                ::testing::ExitedWithCode(foundation::kEssentialLibraryExitCode),
                std::string("Palomi\\.so.*") + row.reason);
    const std::string log = testsupport::ReadFile(runLog);
    EXPECT_NE(log.find("Palomi.so"), std::string::npos) << log;
    EXPECT_NE(log.find(row.reason), std::string::npos) << log;
  }
  ::unsetenv(kSharedFolder);
}

}  // namespace
