// The finance graphics page reached as a user does: 600000 opened, Ctrl+F5 (功能 → 财务图示) shows
// its finance reports from the test quote server, one a year, in three charts captioned by item;
// Page Down, End, Home and the wheel scroll the charts; the typed entry "3" stays on the page while
// "03" goes on to the default page as F3 does.

#include <gtest/gtest.h>

#include <QtCore/QDirIterator>
#include <QtCore/QString>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::TerminalTest;

// The value of "key=" in a finance line, up to the next blank.
std::string Field(const std::string& line, const std::string& key) {
  const std::size_t at = line.find(" " + key + "=");
  if (at == std::string::npos) return {};
  const std::size_t from = at + key.size() + 2;
  const std::size_t end = key == "title" ? line.size() : line.find(' ', from);
  return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t end = text.find(separator, from);
    parts.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return parts;
}

// The sample's finance reports of the code: date -> the 39 item values.
std::map<int, std::vector<float>> SampleReports(const std::string& folder, const std::string& code) {
  std::map<int, std::vector<float>> reports;
  QDirIterator it(QString::fromStdString(folder), {QString::fromStdString(code + ".fin")}, QDir::Files,
                  QDirIterator::Subdirectories);
  if (!it.hasNext()) return reports;
  std::ifstream in(it.next().toStdString(), std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (std::size_t at = 0; at + 160 <= bytes.size(); at += 160) {
    std::int32_t date = 0;
    std::memcpy(&date, bytes.data() + at, 4);
    std::vector<float> values(39);
    std::memcpy(values.data(), bytes.data() + at + 4, 156);
    reports[date] = values;
  }
  return reports;
}

TEST_F(TerminalTest, FinanceGraphicsShowOneReportAYearAndScroll) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("key ctrl+F5"));
  std::string line = terminal.Ask("await finance", "finance ");
  EXPECT_EQ(e2e::Words(terminal.Ask("page"))[1], "CZQGraphicFinanceView");
  EXPECT_EQ(Field(line, "first"), "0") << line;
  EXPECT_NE(Field(line, "title").find("600000 - 多股财务图"), std::string::npos) << line;

  // The latest report of each year of the sample, oldest first.
  const std::map<int, std::vector<float>> reports = SampleReports(folder, "600000");
  ASSERT_FALSE(reports.empty());
  std::vector<int> kept;
  for (const auto& [date, values] : reports) {
    if (!kept.empty() && kept.back() / 10000 == date / 10000) kept.back() = date;
    else kept.push_back(date);
  }
  std::string dates;
  for (int date : kept) dates += (dates.empty() ? "" : ",") + std::to_string(date);
  EXPECT_EQ(Field(line, "dates"), dates) << line;
  std::vector<std::string> charts = Split(Field(line, "charts"), ';');
  ASSERT_EQ(charts.size(), 3u) << line;
  EXPECT_EQ(charts[0].rfind("应收款(", 0), 0u) << line;
  EXPECT_EQ(charts[1].rfind("主营收入(", 0), 0u) << line;
  EXPECT_EQ(charts[2].rfind("利润总额(", 0), 0u) << line;

  // Down to 每股收益 (position 9, in 元): each column's label is its report's value.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(terminal.Do("key PageDown"));
  line = terminal.Ask("await finance =first=9", "finance ");
  charts = Split(Field(line, "charts"), ';');
  ASSERT_EQ(charts.size(), 3u) << line;
  ASSERT_EQ(charts[0].rfind("每股收益(元):", 0), 0u) << line;
  const std::vector<std::string> labels = Split(charts[0].substr(charts[0].find(':') + 1), '/');
  ASSERT_EQ(labels.size(), kept.size()) << line;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const float eps = reports.at(kept[i])[34];
    EXPECT_EQ(labels[i], QString::asprintf(eps < 1 ? "%.5f" : "%4.2f", static_cast<double>(eps)).toStdString()) << kept[i];
  }

  // End: the last item alone; Home back to the top; the wheel pages down twice for two notches.
  ASSERT_TRUE(terminal.Do("key End"));
  line = terminal.Ask("await finance =first=18", "finance ");
  charts = Split(Field(line, "charts"), ';');
  ASSERT_EQ(charts.size(), 3u) << line;
  EXPECT_EQ(charts[0].rfind("长期负债(", 0), 0u) << line;
  EXPECT_EQ(charts[1], "-");
  EXPECT_EQ(charts[2], "-");
  ASSERT_TRUE(terminal.Do("key Home"));
  ASSERT_NE(terminal.Ask("await finance =first=0", "finance "), "");
  const std::optional<e2e::Point> view = e2e::Where(terminal, "view");
  ASSERT_TRUE(view.has_value());
  ASSERT_TRUE(terminal.Do("wheel " + view->Text() + " -240"));
  ASSERT_NE(terminal.Ask("await finance =first=6", "finance "), "");

  // The entry "3" stays with the page; "03" takes the instrument to the default page as F3 does.
  ASSERT_TRUE(terminal.Do("type 3"));
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(e2e::Words(terminal.Ask("page"))[1], "CZQGraphicFinanceView");
  ASSERT_TRUE(terminal.Do("type 03"));
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::string page = terminal.Ask("await page !CZQGraphicFinanceView", "page ");
  EXPECT_NE(e2e::Words(page)[1], "CZQGraphicFinanceView") << page;
  Quit(terminal);
}

}  // namespace
