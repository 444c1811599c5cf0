#include "foundation/LanguageTool.h"

#include <gtest/gtest.h>

#include "tests/support/TestFolder.h"

namespace foundation {
namespace {

// Records every service call; the process look-up finds the tool when `running` is set.
class LanguageToolTest : public testing::Test {
 protected:
  void SetUp() override {
    LanguageToolServices services;
    services.showMessage = [this](std::string_view text) { m_messages.emplace_back(text); };
    services.sendRecord = [this](ProcessWindowId target, std::uint32_t kind,
                                 std::span<const std::byte> record, std::uint32_t sender) {
      m_sentTo = target;
      m_kind = kind;
      m_record.assign(record.begin(), record.end());
      m_sender = sender;
      return true;
    };
    services.activateWindow = [this](ProcessWindowId target) { m_activated = target; };
    services.startProgram = [this](const std::string& program, const std::vector<std::string>& arguments) {
      m_program = program;
      m_arguments = arguments;
      return true;
    };
    InstallLanguageToolServices(services);

    ProcessServices processes;
    processes.findProcessByPath = [this](std::string_view name, bool) -> std::uint32_t {
      return m_running && name == "Quillet" ? 4242 : 0;
    };
    processes.findProcessTopWindow = [](std::uint32_t id, int, std::string_view) -> ProcessWindowId {
      return id == 4242 ? 0x5000001 : 0;
    };
    InstallProcessServices(processes);
  }
  void TearDown() override {
    InstallLanguageToolServices({});
    InstallProcessServices({});
  }

  bool m_running = false;
  std::vector<std::string> m_messages;
  ProcessWindowId m_sentTo = 0;
  std::uint32_t m_kind = 0;
  std::vector<std::byte> m_record;
  std::uint32_t m_sender = 0;
  ProcessWindowId m_activated = 0;
  std::string m_program;
  std::vector<std::string> m_arguments;
};

TEST_F(LanguageToolTest, MissingToolShowsTheMessageOnly) {
  EXPECT_EQ(LaunchLanguageTool("a.fml", 17), LanguageToolOutcome::kMissing);
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0], "Quillet.exe 程序不存在，请和软件供应商联系获取。");
  EXPECT_TRUE(m_program.empty());
  EXPECT_EQ(m_sentTo, 0u);
}

TEST_F(LanguageToolTest, StartsTheToolWithTheFileAsOneArgument) {
  const std::string tool = testsupport::WriteFile("Quillet", "#!/bin/sh\n");
  const std::string file = "my file; rm -rf x.fml";  // stays one argument: no shell
  EXPECT_EQ(LaunchLanguageTool(file, 17), LanguageToolOutcome::kStarted);
  EXPECT_EQ(m_program, tool);
  EXPECT_EQ(m_arguments, (std::vector<std::string>{"/file:" + file, "/HWND:17"}));
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(LanguageToolTest, HandsTheFileToARunningTool) {
  testsupport::WriteFile("Quillet", "#!/bin/sh\n");
  m_running = true;
  EXPECT_EQ(LaunchLanguageTool("公式.fml", 0x1234), LanguageToolOutcome::kHandedOver);
  EXPECT_EQ(m_sentTo, 0x5000001u);
  EXPECT_EQ(m_activated, 0x5000001u);
  EXPECT_EQ(m_kind, 8192u);
  EXPECT_EQ(m_sender, 0x1234u);
  ASSERT_EQ(m_record.size(), 136u);
  const auto record = BuildLanguageToolRecord(0x1234, "公式.fml");
  EXPECT_TRUE(std::equal(m_record.begin(), m_record.end(), record.begin()));
  EXPECT_TRUE(m_program.empty());
}

TEST(LanguageToolRecordTest, LayoutAndLongNames) {
  const auto record = BuildLanguageToolRecord(0x01020304, "公式.fml");
  const std::string bytes(reinterpret_cast<const char*>(record.data()), record.size());
  EXPECT_EQ(bytes.substr(0, 8), std::string("\0\0\0\0\x04\x03\x02\x01", 8));
  EXPECT_EQ(bytes.substr(8, 9), std::string("\xB9\xAB\xCA\xBD.fml\0", 9));  // GBK
  EXPECT_EQ(bytes.substr(17), std::string(119, '\0'));

  // 127 bytes at most, the last byte zero, no character split at the cut.
  const auto longRecord = BuildLanguageToolRecord(1, std::string(126, 'a') + "中");
  const std::string longBytes(reinterpret_cast<const char*>(longRecord.data()), longRecord.size());
  EXPECT_EQ(longBytes.substr(8), std::string(126, 'a') + std::string(2, '\0'));
  EXPECT_EQ(LanguageToolArguments("x", 0xFFFFFFFF), (std::vector<std::string>{"/file:x", "/HWND:-1"}));
}

}  // namespace
}  // namespace foundation
