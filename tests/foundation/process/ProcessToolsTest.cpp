#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "foundation/LanguageTool.h"
#include "foundation/ProcessTools.h"
#include "foundation/WindowRecords.h"
#include "platform/Window.h"
#include "tests/platform/EventPump.h"
#include "tests/support/TestFolder.h"

namespace {

std::string LogPath() { return testsupport::ProgramFolder() + "diag.log"; }

class DiagnosticLog : public ::testing::Test {
 protected:
  void SetUp() override { foundation::SetDiagnosticLogPath(LogPath()); }
  void TearDown() override {
    foundation::SetDiagnosticLogPath({});
    foundation::SetLastMessageBuffer(nullptr, 0);
  }
};

TEST_F(DiagnosticLog, LinesAreStampedAndTheFileStartsOverBeyondThreeMegabytes) {
  struct Row {
    std::size_t size;
    bool kept;
  };
  for (const Row& row : {Row{3145728, true}, Row{3145729, false}}) {
    {
      std::ofstream out(LogPath(), std::ios::binary | std::ios::trunc);
      out << std::string(row.size, 'x');
    }
    foundation::AppendLogLine("line", 4, LogPath());
    const std::string text = testsupport::ReadFile(LogPath());
    const std::size_t lineBytes = 22 + 4 + 2;  // "[YYYY-MM-DD hh:mm:ss] " + text + "\r\n"
    EXPECT_EQ(text.size(), (row.kept ? row.size : 0) + lineBytes) << row.size;
    const std::string line = text.substr(text.size() - lineBytes);
    EXPECT_EQ(line.front(), '[');
    EXPECT_EQ(line.substr(20), "] line\r\n");
  }
  std::filesystem::remove(LogPath());
  foundation::AppendLogLine("", 4, LogPath());
  foundation::AppendLogLine("text", 0, LogPath());
  foundation::AppendLogLine("text", 4, "");
  EXPECT_FALSE(testsupport::FileExists(LogPath()));
  std::string last = "old";
  foundation::SetLastMessageBuffer(&last, 3);
  foundation::AppendLogLine("message", 7, LogPath());
  EXPECT_EQ(last, "mes");
}

TEST_F(DiagnosticLog, ForceExitWithoutASecondCopyEndsNothing) {
  EXPECT_EQ(foundation::ForceExitProcess(0), 0);
  const std::string text = testsupport::ReadFile(LogPath());
  EXPECT_NE(text.find("ForceExit错误号:"), std::string::npos) << text;
  EXPECT_NE(text.find(",nProcess:0\r\n"), std::string::npos) << text;
}

TEST(ProcessTools, ForceExitOfTheOwnProcessEndsItWithCodeZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(foundation::ForceExitProcess(static_cast<std::uint32_t>(::getpid())),
              ::testing::ExitedWithCode(0), "");
}

TEST(ProcessTools, FindsOtherProcessesByPathButNeverItself) {
  foundation::CProcessTools tools;
  ASSERT_TRUE(tools.Bind());
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(tools.FindOtherProcessByPath(self), 0u);
  std::vector<foundation::ProcessEntry> entries;
  ASSERT_TRUE(tools.ListProcesses(entries));
  const auto own = std::find_if(entries.begin(), entries.end(),
                                [](const auto& e) { return e.id == std::uint32_t(::getpid()); });
  ASSERT_NE(own, entries.end());
  EXPECT_EQ(own->path, self);
  EXPECT_TRUE(own->ownUser);

  // A program of our own under a name of its own, started without a shell.
  const std::string program = testsupport::ProgramFolder() + "dir with space/waiter";
  std::filesystem::create_directories(std::filesystem::path(program).parent_path());
  std::filesystem::copy_file("/bin/sleep", program);
  foundation::CProgramLauncher launcher;
  // A copy under the same file name elsewhere, started first: the very file still wins over it.
  const std::string decoy = testsupport::ProgramFolder() + "decoy/waiter";
  std::filesystem::create_directories(std::filesystem::path(decoy).parent_path());
  std::filesystem::copy_file("/bin/sleep", decoy);
  const std::int64_t decoyPid = launcher.Launch(decoy, {"30"}, {});
  ASSERT_GT(decoyPid, 0);
  ASSERT_TRUE(testpump::PumpUntil([&] {
    return tools.FindOtherProcessByPath(decoy) == static_cast<std::uint32_t>(decoyPid);
  }));
  const std::int64_t pid = launcher.Launch(program, {"30"}, {});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(testpump::PumpUntil([&] {
    return tools.FindOtherProcessByPath(program) == static_cast<std::uint32_t>(pid);
  }));
  struct Row {
    std::string path;
    bool exact;
    bool found;
  };
  const std::vector<Row> rows = {
      {program, true, true},
      {program, false, true},
      {"/elsewhere/waiter", true, false},
      {"/elsewhere/other", false, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(launcher.FindProcessByPath(row.path, row.exact) == std::uint32_t(pid), row.found)
        << row.path << " exact " << row.exact;
  }
  // Only the same file name: either copy will do.
  const std::uint32_t byName = launcher.FindProcessByPath("/elsewhere/waiter", false);
  EXPECT_TRUE(byName == std::uint32_t(pid) || byName == std::uint32_t(decoyPid)) << byName;
  EXPECT_TRUE(tools.Terminate(static_cast<std::uint32_t>(pid)));
  EXPECT_TRUE(tools.Terminate(static_cast<std::uint32_t>(decoyPid)));
  EXPECT_FALSE(tools.Terminate(0));
}

TEST(ProgramLauncher, ArgumentsReachTheProgramAsGivenAndLinksAreNotStarted) {
  const std::string folder = testsupport::ProgramFolder() + "my tools/";
  const std::string script = testsupport::WriteFile(
      "my tools/echo args", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.out\"\n");
  ::chmod(script.c_str(), 0755);
  foundation::CProgramLauncher launcher;
  ASSERT_GT(launcher.Launch(script, {"a b", "\"q\"", "$(x);y"}, folder), 0);
  ASSERT_TRUE(testpump::PumpUntil([&] { return testsupport::ReadFile(script + ".out").size() > 10; }));
  EXPECT_EQ(testsupport::ReadFile(script + ".out"), "a b\n\"q\"\n$(x);y\n");

  const std::string link = folder + "link";
  std::filesystem::create_symlink(script, link);
  std::string target;
  EXPECT_TRUE(launcher.ResolveShortcut(link, target));
  EXPECT_EQ(target, script);
  EXPECT_FALSE(launcher.ResolveShortcut(script, target));
  EXPECT_FALSE(launcher.ResolveShortcut(folder + "missing", target));
  const std::string plain = testsupport::WriteFile("my tools/plain.txt", "x");
  EXPECT_EQ(launcher.Launch(plain, {}, {}), -1);  // not a program
}

// A window that answers the share query with its own value.
class SharingWindow : public platform::Window {
 public:
  int shareAnswer = 1;
  std::vector<std::string> records;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam,
                              platform::LParam lParam) override {
    if (message == platform::RegisterMessage(foundation::kShareMessageName)) return shareAnswer;
    if (message == foundation::kMsgCopyData) {
      const auto* record = reinterpret_cast<const foundation::CopyDataRecord*>(lParam);
      records.push_back(std::to_string(record->dataKind) + ":" + std::to_string(wParam) + ":" +
                        std::string(reinterpret_cast<const char*>(record->data), record->size));
      return 1;
    }
    return platform::Window::OnMessage(message, wParam, lParam);
  }
};

// Runs `work` on a worker thread while the user-interface thread serves the windows.
template <class F>
auto OffUiThread(F work) {
  auto future = std::async(std::launch::async, work);
  testpump::PumpUntil([&] {
    return future.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
  }, 10000);
  return future.get();
}

TEST(WindowRecords, TopWindowsOfAProcessAndRecordsToThem) {
  ASSERT_FALSE(foundation::WindowRecordsFolder().empty());
  const auto self = static_cast<std::uint32_t>(::getpid());
  SharingWindow untitled;
  SharingWindow titled;
  titled.setWindowTitle("行情终端");
  foundation::CWindowRecordPublisher first(&untitled, "QuoteMain");
  foundation::CWindowRecordPublisher second(&titled, "QuoteFrame");
  ASSERT_TRUE(first.IsListening());
  ASSERT_TRUE(second.IsListening());
  const std::uint64_t untitledId = (std::uint64_t{self} << 32) | untitled.Handle();
  const std::uint64_t titledId = (std::uint64_t{self} << 32) | titled.Handle();
  struct Row {
    const char* what;
    int flags;
    const char* className;
    int untitledShare, titledShare;
    std::uint64_t expected;
  };
  const Row rows[] = {
      {"untitled skipped", 0, "", 1, 1, titledId},
      {"flag 2 takes untitled", 2, "", 1, 1, untitledId},
      {"class name, any case", 0, "quoteframe", 1, 1, titledId},
      {"silent share answer skips", 0, "", 1, 0, 0},
      {"flag 1 asks no share", 1, "", 0, 0, titledId},
      {"unknown class", 0, "Other", 1, 1, 0},
  };
  for (const Row& row : rows) {
    untitled.shareAnswer = row.untitledShare;
    titled.shareAnswer = row.titledShare;
    const std::string className = row.className;
    EXPECT_EQ(OffUiThread([&] {
                return foundation::FindProcessTopWindow(self, row.flags, className);
              }),
              row.expected)
        << row.what;
  }
  const std::string record = "file.fml";
  EXPECT_TRUE(OffUiThread([&] {
    return foundation::SendWindowRecord(titledId, 8192, std::as_bytes(std::span(record)), 42);
  }));
  EXPECT_EQ(titled.records, std::vector<std::string>{"8192:42:file.fml"});
  EXPECT_FALSE(OffUiThread([&] { return foundation::ActivateVisibleProcessWindow(self); }));
  EXPECT_EQ(OffUiThread([&] { return foundation::ActivateProcessWindow(self); }), titledId);
  EXPECT_TRUE(titled.isVisible());
  EXPECT_EQ(OffUiThread([&] { return foundation::FindProcessTopWindow(self + 1000000, 1, ""); }),
            0u);
}

}  // namespace

namespace {

TEST(ProcessServices, InstalledServicesFindTheMainWindowOfAProgram) {
  foundation::InstallProcessTools();
  SharingWindow window;
  window.setWindowTitle("主窗口");
  foundation::CWindowRecordPublisher publisher(&window, "Main");
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const auto expected = (std::uint64_t{static_cast<std::uint32_t>(::getpid())} << 32) |
                        window.Handle();
  EXPECT_EQ(OffUiThread([&] { return foundation::FindProcessWindow(self); }), expected);
  std::vector<std::string> paths;
  std::vector<std::uint32_t> ids;
  EXPECT_GE(foundation::FindProcessesByName({self}, &paths, &ids), 1);
  foundation::InstallProcessServices({});
  foundation::InstallLanguageToolServices({});
}

}  // namespace
