// Filling a sector from a text file of codes, and the text that an export writes.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "CommandTestViews.h"
#include "commands/CommandRouting.h"
#include "commands/SectorImport.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "tests/settings/SectorFixture.h"

namespace commandtests {
namespace {

using foundation::StockCode;
using sectortest::kMaotai;
using sectortest::kPingan;
using sectortest::kPufa;

class SectorImportTest : public sectortest::SectorTest {
 protected:
  std::vector<StockCode> Members(const std::string& name) {
    std::vector<foundation::CStockRecord*> records;
    m_config.ReadBlockMembers(&records, name, 0);
    std::vector<StockCode> codes;
    for (const foundation::CStockRecord* record : records) codes.push_back(record->Code());
    return codes;
  }
};

TEST_F(SectorImportTest, LinesGiveCodesInFileOrder) {
  const struct {
    std::string text;
    std::vector<StockCode> codes;
  } cases[] = {
      {"4353 600000 浦发\r\n4609 000001\r\n", {kPufa, kPingan, }},
      {"4353 600519 x y z", {kMaotai}},
      {"4353\r\n\r\n4353 600000", {kPufa}},                      // short lines are skipped
      {"4353 6000001234\r\n", {kPufa}},                          // six characters count
      {"4353 600000\n4609 000001\n", {StockCode(4353, "600000")}},  // LF alone does not end a line
      {"4353 600000\r\n4353 600000\r\n", {kPufa, kPufa}},         // duplicates kept
      {"", {}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(commands::ParseSectorCodes(test.text), test.codes) << test.text;
  }
}

TEST_F(SectorImportTest, ExportThenImportRoundTripsTheMembers) {
  const std::vector<const foundation::CStockRecord*> members = {Stock(kMaotai), Stock(kPingan), Stock(kPufa)};
  const std::string text = commands::FormatSectorCodes(members);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "4353 600519 " + platform::Utf8ToGbk("贵州茅台"));

  ASSERT_EQ(m_config.UpdateBlock("试验", settings::BlockOperation::kAddList,
                                 std::vector<const foundation::CStockRecord*>{Stock(kPufa)}),
            1);
  EXPECT_EQ(commands::ImportSectorCodes("试验", text), 3);
  EXPECT_EQ(Members("试验"), (std::vector<StockCode>{kMaotai, kPingan, kPufa})) << "the file replaces the members";
}

// Files written while it lives may not grow beyond `bytes` (a full disk, as this process sees it).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_before);
    m_signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_before;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_before);
    std::signal(SIGXFSZ, m_signal);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit m_before{};
  void (*m_signal)(int) = nullptr;
};

TEST_F(SectorImportTest, AnImportThatCannotBeWrittenLeavesTheOldMembers) {
  // Fixed fault: the sector was emptied and then filled, so a failed second write lost every member.
  ASSERT_EQ(m_config.UpdateBlock("自选股", settings::BlockOperation::kAddList,
                                 std::vector<const foundation::CStockRecord*>{Stock(kPufa)}),
            1);
  const std::string text = commands::FormatSectorCodes(
      std::vector<const foundation::CStockRecord*>{Stock(kMaotai), Stock(kPingan), Stock(kPufa)});
  {
    // Room for a member file of one member, not of three.
    const FileSizeLimit full(12);
    EXPECT_EQ(commands::ImportSectorCodes("自选股", text), 0);
  }
  EXPECT_EQ(Members("自选股"), (std::vector<StockCode>{kPufa}));
  EXPECT_EQ(commands::ImportSectorCodes("自选股", text), 3);
  EXPECT_EQ(Members("自选股"), (std::vector<StockCode>{kMaotai, kPingan, kPufa}));
}

TEST_F(SectorImportTest, AFileOfUnknownCodesLeavesTheSectorAsItWas) {
  ASSERT_EQ(m_config.UpdateBlock("自选股", settings::BlockOperation::kAddList,
                                 std::vector<const foundation::CStockRecord*>{Stock(kPufa), Stock(kMaotai)}),
            2);
  const std::string unknown = "4353 123456 x\r\n9999 600000\r\n";
  EXPECT_EQ(commands::ImportSectorCodes("自选股", unknown), 0);
  EXPECT_EQ(Members("自选股"), (std::vector<StockCode>{kPufa, kMaotai}));
}

TEST_F(SectorImportTest, TheMenuCommandAsksForTheFileAndFillsTheSelfSelected) {
  commands::InstallCommandRouting();
  const std::string path = testsupport::WriteFile("codes.txt", "4609 000001 平安\r\n4353 600519\r\n");
  std::vector<std::string> boxes;
  platform::SetMessageBoxAnswerer([&boxes](const platform::MessageBoxRequest& request) {
    boxes.push_back(request.text);
    return platform::MessageBoxReply(platform::MessageBoxAnswer::Ok);
  });
  std::string chosen = path;
  platform::SetFilePickAnswerer([&chosen](const platform::FilePickRequest& request) {
    EXPECT_EQ(request.defaultExtension, "txt");
    return platform::FilePickReply{!chosen.empty(), {chosen}};
  });
  CNotingFrame frame;
  platform::SendMessage(frame.Handle(), platform::kMsgCommand, 30066, 0);
  EXPECT_EQ(Members("自选股"), (std::vector<StockCode>{kPingan, kMaotai}));

  // A file that cannot be read is reported; cancelling changes nothing.
  chosen = testsupport::ProgramFolder() + "missing.txt";
  platform::SendMessage(frame.Handle(), platform::kMsgCommand, 30066, 0);
  EXPECT_EQ(boxes, std::vector<std::string>{"导入板块失败, 请重试!"});
  chosen.clear();
  platform::SendMessage(frame.Handle(), platform::kMsgCommand, 30066, 0);
  EXPECT_EQ(Members("自选股"), (std::vector<StockCode>{kPingan, kMaotai}));

  platform::SetFilePickAnswerer({});
  platform::SetMessageBoxAnswerer({});
  commands::UninstallCommandRouting();
}

}  // namespace
}  // namespace commandtests
