// Test main shared by every test executable: a headless application object, a fixed time zone,
// and a fresh temporary program folder around each test.

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "platform/ProgramFolder.h"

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
  tzset();
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new ProgramFolderListener);
  return RUN_ALL_TESTS();
}
