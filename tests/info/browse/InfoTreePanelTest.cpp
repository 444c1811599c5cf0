// The information-tree page's panel: a title answer of a featured column read into the page's
// content (a stock's column keeps the titles naming the stock; other answers, and answers cut short,
// give nothing), and the embedded browser showing titles, kept records with the named row selected,
// or nothing.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "info/browse/CDlgZQInfoDataBrowse.h"
#include "info/browse/InfoTreePanel.h"
#include "info/service/InfoPageViews.h"
#include "platform/Gbk.h"
#include "tests/info/browse/InfoBrowseTestItems.h"

namespace {

using info::browse_test::PutText;
using info::browse_test::PutWord;

info::InfoIndexRecord TreeTitle(std::uint32_t date, std::uint32_t time, const std::string& title) {
  info::InfoIndexRecord record{};
  PutWord(record, 3, date);
  PutWord(record, 7, time);
  PutText(record, 11, 64, title);
  PutText(record, 75, 80, "快讯.txt");
  return record;
}

std::vector<std::byte> TitleAnswer(std::uint16_t type, const foundation::StockCode& stock, const std::string& entry,
                                   const std::vector<info::InfoIndexRecord>& titles) {
  std::vector<std::byte> answer(420, std::byte{0});
  answer[0] = static_cast<std::byte>(type & 0xFF);
  answer[1] = static_cast<std::byte>(type >> 8);
  const auto code = stock.ToBytes();
  std::copy(code.begin(), code.end(), answer.begin() + 8);
  const std::string gbk = platform::Utf8ToGbk(entry);
  std::copy_n(reinterpret_cast<const std::byte*>(gbk.data()), std::min<std::size_t>(gbk.size(), 127), answer.begin() + 32);
  const std::uint32_t length = static_cast<std::uint32_t>(titles.size() * 256);
  for (std::size_t i = 0; i < 4; ++i) answer[416 + i] = static_cast<std::byte>((length >> (8 * i)) & 0xFF);
  for (const info::InfoIndexRecord& record : titles) answer.insert(answer.end(), record.begin(), record.end());
  return answer;
}

std::string TitleOf(const info::InfoIndexRecord& record) { return foundation::InfoRecordTitle(record); }

TEST(InfoTreeTitles, AnAnswerOfAFeaturedColumnBecomesThePagesTitles) {
  const std::vector<info::InfoIndexRecord> titles = {TreeTitle(20240329, 93500, "600000年报摘要"),
                                                     TreeTitle(20240329, 113000, "两市午间快讯"),
                                                     TreeTitle(20240328, 150500, "600000分红公告")};
  const std::string entry = "%s特色资讯路径;_系统信息_;市场快讯;InfoTree.ini";
  struct Case {
    const char* what;
    std::uint16_t type;
    foundation::StockCode stock;
    std::string entry;
    std::vector<info::InfoIndexRecord> titles;
    std::vector<std::string> kept;  // empty: not taken
  };
  const std::vector<Case> cases = {
      {"no stock keeps every title", 0x0502, {}, entry, titles, {"600000年报摘要", "两市午间快讯", "600000分红公告"}},
      {"a stock keeps the titles naming it", 0x0502, {0x1101, "600000"}, entry, titles, {"600000年报摘要", "600000分红公告"}},
      {"no title names the stock", 0x0502, {0x1201, "000002"}, entry, titles, {}},
      {"another key format", 0x0502, {}, "%sF10资讯路径;_系统信息_;市场快讯;InfoTree.ini", titles, {}},
      {"another answer type", 0x0503, {}, entry, titles, {}},
      {"no titles", 0x0502, {}, entry, {}, {}},
  };
  for (const Case& c : cases) {
    info::InfoBrowseContent content;
    const bool taken = info::ReadColumnTitles(TitleAnswer(c.type, c.stock, c.entry, c.titles), content);
    EXPECT_EQ(taken, !c.kept.empty()) << c.what;
    if (!taken) continue;
    std::vector<std::string> kept;
    for (const info::InfoIndexRecord& record : content.titles) kept.push_back(TitleOf(record));
    EXPECT_EQ(kept, c.kept) << c.what;
    EXPECT_EQ(content.values[0], 0) << c.what;
    EXPECT_EQ(content.address, "%s特色资讯路径");
    EXPECT_EQ(content.path, "_系统信息_");
    EXPECT_EQ(content.text1, "市场快讯");
    EXPECT_EQ(content.text2, "InfoTree.ini");
    EXPECT_EQ(content.stock, c.stock);
  }
  // Cut anywhere, or with a length past its bytes: read within bounds and not taken.
  std::vector<std::byte> whole = TitleAnswer(0x0502, {}, entry, titles);
  for (std::size_t cut = 0; cut < whole.size(); cut += 7) {
    info::InfoBrowseContent content;
    EXPECT_FALSE(info::ReadColumnTitles(std::span<const std::byte>(whole.data(), cut), content)) << cut;
  }
  whole[417] = std::byte{0x7F};
  info::InfoBrowseContent content;
  EXPECT_FALSE(info::ReadColumnTitles(whole, content));
}

TEST(InfoTreePanel, ThePanelShowsTitlesOrKeptRecordsWithTheNamedRowOrNothing) {
  QWidget owner;
  owner.resize(600, 400);
  std::unique_ptr<QWidget> made(info::CreateInfoTreePanel(&owner));
  auto* panel = qobject_cast<info::CDlgZQInfoDataBrowse*>(made.get());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->TemplateId(), info::info_browser::kEmbeddedTemplate);
  EXPECT_EQ(panel->parentWidget(), &owner);

  info::InfoBrowseContent titles;
  titles.address = "%s特色资讯路径";
  titles.titles = {TreeTitle(20240329, 93500, "早盘快讯"), TreeTitle(20240329, 113000, "午间快讯"),
                   TreeTitle(20240328, 150500, "收盘快讯")};
  titles.values[0] = 0;
  titles.path = "_系统信息_";
  titles.text1 = "市场快讯";
  titles.text2 = "InfoTree.ini";
  titles.style = 1;
  info::LoadInfoTreeContent(*panel, titles);
  ASSERT_EQ(panel->TitleList().GetItemCount(), 3);
  EXPECT_EQ(panel->TitleList().GetItemText(0, 0), "2024年03月29日11:30:00  午间快讯") << "newest first";
  EXPECT_EQ(panel->TitleList().GetSelectionMark(), 0);

  // Kept records (520 bytes each): the one values[0] names is selected.
  std::vector<std::byte> records;
  for (const char* title : {"收藏一", "收藏二", "收藏三"}) {
    info::InfoIndexRecord record = TreeTitle(20240301, 90000, title);
    records.insert(records.end(), record.begin(), record.end());
    records.resize(records.size() + (info::kInfoFileRecordBytes - 256), std::byte{0});
  }
  info::InfoBrowseContent kept;
  kept.title = "实时解盘";
  kept.records = records;
  kept.recordCount = 3;
  kept.values[0] = 2;
  info::LoadInfoTreeContent(*panel, kept);
  ASSERT_EQ(panel->TitleList().GetItemCount(), 3);
  EXPECT_EQ(panel->TitleList().GetSelectionMark(), 2);
  EXPECT_NE(panel->TitleList().GetItemText(2, 0).find("收藏三"), std::string::npos);
  // A count above the bytes lists what is there.
  kept.recordCount = 9;
  kept.values[0] = 7;
  info::LoadInfoTreeContent(*panel, kept);
  EXPECT_EQ(panel->TitleList().GetItemCount(), 3);

  // Style 2 clears the panel.
  info::InfoBrowseContent clear;
  clear.style = 2;
  info::LoadInfoTreeContent(*panel, clear);
  EXPECT_EQ(panel->TitleList().GetItemCount(), 0);
  made.reset();
  QApplication::processEvents();
}

}  // namespace
