#include "pages/CViewExternExePage.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QDeadlineTimer>

#include <chrono>
#include <filesystem>
#include <thread>
#include <signal.h>

#include "foundation/ProgramPaths.h"
#include "platform/Gbk.h"
#include "tests/support/TestFolder.h"

namespace {

bool Alive(std::int64_t pid) { return pid > 0 && kill(static_cast<pid_t>(pid), 0) == 0; }

// The helper program under "ExternExeProgram/助手/" with the parameters of its section.
class ExternProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string programs = foundation::GetPathByKind(foundation::path_kind::kExternExeProgram);
    std::filesystem::create_directories(programs + "助手");
    std::filesystem::copy_file(PAGES_PROGRAM_HELPER, programs + "助手/helper",
                               std::filesystem::copy_options::overwrite_existing);
    argsFile = folder + "args.txt";
    testsupport::WriteFile("ExternExeProgram/ExternExeProgram.ini", platform::Utf8ToGbk("[助手]\nFileName=helper\nParam=" + argsFile + " -x \"a b\"\n"
                           "[逃逸]\nFileName=../../bin/sh\n"));
  }
  void TearDown() override { pages::EndAllExternPrograms(); }

  QStringList ArgumentsWritten() {
    // The helper writes its arguments once it runs; waits for the file, within a bound.
    const QDeadlineTimer deadline(10000);
    while (QFile(QString::fromStdString(argsFile)).size() == 0) {
      if (deadline.hasExpired()) return {};
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    QFile file(QString::fromStdString(argsFile));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }

  const std::string folder = testsupport::ProgramFolder();
  std::string argsFile;
};

TEST_F(ExternProgramTest, ProgramStartsWithItsPageAndEndsWhenThePageCloses) {
  std::int64_t first = 0, second = 0;
  {
    pages::CViewExternExePage page;
    page.SetSection("助手");
    ASSERT_TRUE(page.StartProgram());
    first = page.ProcessId();
    EXPECT_TRUE(Alive(first));
    // Arguments are passed as a list, the page's window last.
    EXPECT_EQ(ArgumentsWritten(), (QStringList{"-x", "a b", QStringLiteral("/%1").arg(page.Handle())}));
    // No second copy while the first runs.
    EXPECT_FALSE(page.StartProgram());
    EXPECT_EQ(page.ProcessId(), first);

    pages::CViewExternExePage other;
    other.SetSection("助手");
    ASSERT_TRUE(other.StartProgram());
    second = other.ProcessId();
    EXPECT_EQ(pages::RunningExternPrograms().size(), 2u);
  }
  EXPECT_FALSE(Alive(first));
  EXPECT_FALSE(Alive(second));
  EXPECT_TRUE(pages::RunningExternPrograms().empty());
}

TEST_F(ExternProgramTest, ShutdownEndsWhatStillRuns) {
  pages::CViewExternExePage page;
  page.SetSection("助手");
  ASSERT_TRUE(page.StartProgram());
  const std::int64_t pid = page.ProcessId();
  pages::EndAllExternPrograms();
  EXPECT_FALSE(Alive(pid));
  EXPECT_TRUE(pages::RunningExternPrograms().empty());
}

TEST_F(ExternProgramTest, SectionsThatNameNoProgramInsideTheFolderStartNothing) {
  for (const char* section : {"逃逸", "没有", "../助手"}) {
    pages::CViewExternExePage page;
    page.SetSection(section);
    EXPECT_FALSE(page.StartProgram()) << section;
    EXPECT_EQ(page.ProcessId(), 0);
  }
}

}  // namespace
