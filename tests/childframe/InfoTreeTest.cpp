// The information tree and the left information page built from the information server's list.

#include <gtest/gtest.h>

#include <filesystem>

#include "childframe/CZQChildFrame.h"
#include "childframe/InfoServiceTables.h"
#include "childframe/LeftInfoPage.h"
#include "childframe/ServerFiles.h"
#include "foundation/InfoPackets.h"
#include "foundation/ProgramPaths.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "frame/CMainFrame.h"
#include "tests/childframe/FrameAnswerSupport.h"
#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

using Row = std::vector<std::string>;
const Row kColumns = {"l_service_no", "vc_service_name", "l_color", "l_title", "vc_service_site", "vc_link",
                      "c_view_type", "l_crc_zx"};

foundation::InfoColumnMap Table(const Row& columns, const std::vector<Row>& rows) {
  foundation::InfoColumnMap map;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    auto& values = map[columns[c]];
    for (const Row& row : rows) {
      if (c < row.size()) values.push_back(row[c]);
    }
  }
  return map;
}

// The reply as the information server frames it, in a 0x0C0A answer for the token.
// The services table expects two columns more than the page reads; they come last and empty.
std::string Reply(std::uint32_t token, const Row& pageColumns, const std::vector<Row>& rows,
                  std::uint16_t function = 20054) {
  Row columns = pageColumns;
  columns.push_back("vc_service_type");
  columns.push_back("vc_service_content");
  std::string text = std::to_string(columns.size()) + "\x01" + std::to_string(rows.size()) + "\x01";
  for (const std::string& c : columns) text += c + "\x01";
  for (Row r : rows) {
    r.resize(columns.size());
    for (const std::string& v : r) text += v + "\x01";
  }
  const std::string gbk = platform::Utf8ToGbk(text);
  platform::ByteWriter info;
  info.WriteU8(1);
  info.WriteU8(1);
  info.WriteU16LE(1);
  info.WriteU16LE(function);
  info.WriteU32LE(token);
  info.WriteU8(0);
  info.WriteU32LE(static_cast<std::uint32_t>(gbk.size()));
  info.WriteI32LE(0);
  info.WriteBytes(gbk);
  const std::vector<std::byte> framed = foundation::WrapZiXunPacket(info.Bytes());
  platform::ByteWriter answer;
  answer.WriteU16LE(0x0C0A);
  answer.WriteZeros(2);
  answer.WriteU32LE(token);
  answer.WriteZeros(8);
  answer.WriteU32LE(static_cast<std::uint32_t>(framed.size()));
  answer.WriteBytes(framed);
  return answer.ToString();
}

class InfoTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    windows.gradePrefix = "vip";
    testsupport::WriteFile("Setting/Main.txt", "<html>@@@Body@@@</html>");
  }
  std::string Setting(const std::string& name) const {
    return foundation::GetPathByKind(foundation::path_kind::kSetting) + name;
  }
  std::string Page() const { return platform::GbkToUtf8(testsupport::ReadFile(Setting("vipleftinfo.htm"))); }
  void Build(const foundation::InfoColumnMap& table) {
    const std::string bytes = "x";
    const CommEvent event = roadtest::AnswerEvent(bytes);
    frame.BuildLeftInfoTree(table, &event);
  }
  answertest::RecordingWindows windows;
  childframe::CZQChildFrame frame;
};

TEST_F(InfoTreeTest, TheListBecomesThePageTheTreeFileAndTheTables) {
  CMainFrame main;  // its left tree bar reloads the tree file
  Build(Table(kColumns, {
                            {"1", "行情资讯", "0", "1", "A", "", "", "321"},
                            {"2", "别名", "0", "1", "A", "", "", ""},
                            {"3", "空目录", "0", "1", "B", "", "", ""},
                            {"12", "要闻<script>", "255", "1", "A1", "javascript:alert(1)", "", ""},
                            {"13", "公告", "65280", "0", "A2", "https://info.example/x?a=1&b=2", "3", ""},
                            {"14", "孤儿", "0", "1", "C1", "", "", ""},
                            {"x", "坏编号", "0", "1", "A3", "", "", ""},
                        }));
  const std::string page = Page();
  EXPECT_NE(page.find("<html>"), std::string::npos);
  EXPECT_NE(page.find("行情资讯"), std::string::npos);  // the folder takes its first row's name
  EXPECT_EQ(page.find("别名"), std::string::npos);
  EXPECT_EQ(page.find("空目录"), std::string::npos);  // a folder without items is left out
  EXPECT_EQ(page.find("孤儿"), std::string::npos);    // an item without its folder
  EXPECT_EQ(page.find("坏编号"), std::string::npos);
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_NE(page.find("要闻&lt;script&gt;"), std::string::npos);
  EXPECT_EQ(page.find("javascript:"), std::string::npos);
  EXPECT_NE(page.find("about:blank"), std::string::npos);
  EXPECT_NE(page.find("https://info.example/x?a=1&amp;b=2"), std::string::npos);
  EXPECT_NE(page.find("#FF0000"), std::string::npos);  // 255 is pure red
  EXPECT_NE(page.find("#00FF00"), std::string::npos);

  const std::string tree = Setting("InfoTree.ini");
  EXPECT_EQ(foundation::ReadIniStringValue("_系统信息_", "公告", "", tree), "13\\13;13\\%s");
  const childframe::CInfoServiceTables& tables = childframe::GetInfoServiceTables();
  ASSERT_NE(tables.FindService("公告"), nullptr);
  EXPECT_EQ(tables.FindService("公告")->link, "https://info.example/x?a=1&b=2");
  EXPECT_EQ(tables.TitleFlag("13"), "0");
  EXPECT_EQ(tables.ServiceName("12"), "要闻<script>");
  EXPECT_EQ(answertest::LastUpdated("vipleftinfo.htm"), 321);
  EXPECT_EQ(windows.calls, std::vector<std::string>{"tree"});

  // An item without link and view type gets the defaults in its line.
  childframe::InfoItemFields fields;
  fields.name = "n";
  fields.serviceNumber = "1";
  fields.colour = childframe::InfoColourText(0x123456);
  fields.viewType = "";
  fields.reservation = "";
  fields.link = "";
  EXPECT_EQ(childframe::MakeInfoItemLine(fields), "n|1|#563412|1|0|about:blank|1");
}

TEST_F(InfoTreeTest, AnUnchangedOrInvalidListChangesNothing) {
  Build(Table(kColumns, {{"1", "目录", "0", "1", "A", "", "", "7"}, {"12", "要闻", "0", "1", "A1", "", "", ""}}));
  const std::string page = Page();
  const std::string tree = testsupport::ReadFile(Setting("InfoTree.ini"));
  ASSERT_EQ(childframe::GetInfoServiceTables().ServiceCount(), 1u);
  windows.calls.clear();

  const struct {
    const char* name;
    foundation::InfoColumnMap table;
  } cases[] = {
      {"unchanged since the value sent", Table(kColumns, {{"1", "新目录", "0", "1", "A", "", "", "-1"},
                                                          {"13", "新要闻", "0", "1", "A1", "", "", ""}})},
      {"a required column missing", Table({"l_service_no", "vc_service_name", "l_crc_zx", "vc_service_site"},
                                          {{"1", "新目录", "9", "A"}, {"13", "新要闻", "", "A1"}})},
  };
  for (const auto& c : cases) {
    Build(c.table);
    EXPECT_EQ(Page(), page) << c.name;
    EXPECT_EQ(testsupport::ReadFile(Setting("InfoTree.ini")), tree) << c.name;
    EXPECT_EQ(childframe::GetInfoServiceTables().ServiceCount(), 1u) << c.name;
    // The check value stays: the next announcement asks for the whole list again.
    EXPECT_EQ(answertest::LastUpdated("vipleftinfo.htm"), 7) << c.name;
    EXPECT_TRUE(windows.calls.empty()) << c.name;
  }

  // Without a grade the page holds only the help text.
  windows.gradePrefix.clear();
  Build(Table(kColumns, {{"1", "目录", "0", "1", "A", "", "", ""}}));
  EXPECT_EQ(platform::GbkToUtf8(testsupport::ReadFile(Setting("leftinfo.htm"))),
            "您没有申请任何青禾等级，无法浏览资讯内容。");
}

TEST_F(InfoTreeTest, RepliesAreTakenOnlyForThisFrame) {
  const Row rows[] = {{"1", "目录", "0", "1", "A", "", "", ""}, {"12", "要闻", "0", "1", "A1", "", "", ""}};
  childframe::CZQChildFrame other;
  std::string answer = Reply(other.Token(), kColumns, {rows[0], rows[1]});
  CommEvent event = roadtest::AnswerEvent(answer);
  frame.DispatchAnswer(&event);
  EXPECT_FALSE(fs::exists(Setting("vipleftinfo.htm")));
  // This frame's token on an answer of another function is not the services table's answer.
  answer = Reply(frame.Token(), kColumns, {rows[0], rows[1]}, 20105);
  event = roadtest::AnswerEvent(answer);
  frame.DispatchAnswer(&event);
  EXPECT_FALSE(fs::exists(Setting("vipleftinfo.htm")));
  answer = Reply(frame.Token(), kColumns, {rows[0], rows[1]});
  event = roadtest::AnswerEvent(answer);
  frame.DispatchAnswer(&event);
  EXPECT_NE(Page().find("要闻"), std::string::npos);

  // A grade prefix that would lead out of the settings folder writes no page.
  windows.gradePrefix = "../";
  frame.DispatchAnswer(&event);
  EXPECT_FALSE(fs::exists(foundation::GetPathByKind(foundation::path_kind::kSetting) + "../leftinfo.htm"));
}

TEST_F(InfoTreeTest, TheServicesAnnouncementIsForwardedToTheGradeWindow) {
  std::vector<roadtest::Received> unused;
  struct GradeWindow : platform::Window {
    std::string block;
   protected:
    platform::LResult OnMessage(platform::MessageId m, platform::WParam w, platform::LParam l) override {
      if (m == frame::CommonMessage()) block.assign(reinterpret_cast<const char*>(l), w);
      return platform::Window::OnMessage(m, w, l);
    }
  } grade;
  windows.gradeWindow = grade.Handle();
  platform::ByteWriter w;
  w.WriteU16LE(0x0D04);
  w.WriteZeros(14);
  w.WriteU32LE(3);
  w.WriteBytes(std::string_view("abc"));
  const std::string answer = w.ToString();
  CommEvent event = roadtest::AnswerEvent(answer);
  frame.DispatchAnswer(&event);
  platform::ByteWriter expected;
  expected.WriteU32LE(35);
  expected.WriteU32LE(11);
  expected.WriteBytes(std::string_view("abc"));
  EXPECT_EQ(grade.block, expected.ToString());
  // A body longer than the answer is not forwarded.
  grade.block.clear();
  const std::string cut = answer.substr(0, answer.size() - 1);
  event = roadtest::AnswerEvent(cut);
  frame.DispatchAnswer(&event);
  EXPECT_TRUE(grade.block.empty());
}

}  // namespace
