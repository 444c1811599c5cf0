// Test main shared by every test executable: a headless application object, a fixed time zone,
// and a fresh temporary program folder around each test.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "platform/ProgramFolder.h"

// Sanitizer settings built into every test executable, so that a test run by hand behaves as under
// CTest: leaks are errors, undefined behaviour stops the test, system-library leaks are ignored.
extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libdbus\n";
}

namespace {

class ProgramFolderListener : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    m_dir = std::make_unique<QTemporaryDir>();
    platform::SetProgramFolder(m_dir->path().toStdString());
  }
  void OnTestEnd(const testing::TestInfo&) override { m_dir.reset(); }

 private:
  std::unique_ptr<QTemporaryDir> m_dir;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("TZ", "Asia/Shanghai", 0);
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    const QByteArray runtime = QDir::tempPath().toUtf8() + "/runtime-terminal-tests";
    QDir().mkpath(QString::fromUtf8(runtime));
    QFile::setPermissions(QString::fromUtf8(runtime),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
  }
  tzset();
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new ProgramFolderListener);
  return RUN_ALL_TESTS();
}
