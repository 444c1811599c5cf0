// The finance graphics page: the one caption table, the item sequence with its units and colours,
// the 0x0802 request, the reading of answers whatever their counts claim, one report a year, the
// scrolling by bar, keys and wheel, and the page title.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QWheelEvent>

#include <cstring>
#include <string>
#include <vector>

#include "controls/SkinScrollBar.h"
#include "foundation/CStockRecord.h"
#include "foundation/OutsideRecords.h"
#include "pages/CZQGraphicFinanceView.h"
#include "pages/FinanceItemNames.h"
#include "platform/Messages.h"
#include "platform/VirtualKeys.h"

namespace {

using pages::FinanceItemNames;
using pages::FinanceRecord;

FinanceRecord Report(std::int32_t date, float value = 1.0f) {
  FinanceRecord record{};
  std::memcpy(record.data(), &date, 4);
  for (int k = 1; k <= 39; ++k) {
    const float v = value * static_cast<float>(k);
    std::memcpy(record.data() + 4 * k, &v, 4);
  }
  return record;
}

std::vector<std::int32_t> DatesOf(const std::vector<FinanceRecord>& records) {
  std::vector<std::int32_t> dates;
  for (const FinanceRecord& record : records) dates.push_back(pages::FinanceRecordDate(record));
  return dates;
}

// A 0x0802 answer with the count at 16 and the records from 20.
std::vector<std::byte> Answer(std::int16_t count, const std::vector<FinanceRecord>& records, std::int8_t tag = 1,
                              std::uint32_t key = 0) {
  std::vector<std::byte> answer(20);
  const std::uint16_t type = pages::kFinanceRequestType;
  std::memcpy(answer.data(), &type, 2);
  answer[2] = static_cast<std::byte>(tag);
  std::memcpy(answer.data() + 4, &key, 4);
  std::memcpy(answer.data() + 16, &count, 2);
  for (const FinanceRecord& record : records) answer.insert(answer.end(), record.begin(), record.end());
  return answer;
}

TEST(FinanceGraphicsTest, CaptionsComeFromTheOneTableByItemNumber) {
  const std::vector<const char*> rows = {
      "应收款",   "备用",     "总股本",     "国家股",     "发起人法人股", "法人股",     "B股",        "H股",
      "流通A股",  "职工股",   "A2转配股",   "总资产",     "流动资产",     "固定资产",   "无形资产",   "长期投资",
      "流动负债", "长期负债", "资本公积金", "每股公积金", "股东权益",     "主营收入",   "主营利润",   "其他利润",
      "营业利润", "投资收益", "补贴收入",   "营业外收支", "上年损益调整", "利润总额",   "税后利润",   "净利润",
      "未分配利润", "每股未分配", "每股收益", "每股净资产", "调整每股收益", "股东权益比", "资产收益率"};
  ASSERT_EQ(rows.size(), 39u);
  for (int n = 1; n <= 39; ++n) EXPECT_EQ(FinanceItemNames::Caption(n), rows[static_cast<std::size_t>(n - 1)]) << n;
  for (int outside : {0, 40, -1, 1000}) EXPECT_TRUE(FinanceItemNames::Caption(outside).empty()) << outside;
}

TEST(FinanceGraphicsTest, SequenceUnitsAndColoursOfThePositions) {
  struct Row {
    int position;
    int item;
    const char* caption;
    settings::ColorRef colour;
    std::int32_t divisor;
    const char* unit;
  };
  for (const Row& row : {Row{0, 1, "应收款", 0x008000, 1000, "千元"}, Row{1, 22, "主营收入", 0xD46E3A, 1000, "千元"},
                         Row{8, 20, "每股公积金", 0x4080FF, 1, "元"}, Row{10, 36, "每股净资产", 0xFFFF00, 1, "元"},
                         Row{11, 37, "调整每股收益", 0x008000, 1, "元"}, Row{14, 38, "股东权益比", 0xC00080, 1, "％"},
                         Row{15, 39, "资产收益率", 0x808000, 1, "％"}, Row{18, 18, "长期负债", 0x808000, 1000, "千元"}}) {
    SCOPED_TRACE(row.position);
    EXPECT_EQ(pages::FinanceSequenceItem(row.position), row.item);
    EXPECT_EQ(FinanceItemNames::Caption(row.item), row.caption);
    EXPECT_EQ(pages::FinanceSequenceColour(row.position), row.colour);
    EXPECT_EQ(pages::FinanceItemUnit(row.item).base, row.divisor);
    EXPECT_EQ(pages::FinanceItemUnit(row.item).name, row.unit);
  }
  EXPECT_EQ(pages::FinanceItemUnit(2).base, 1000000);
  EXPECT_EQ(pages::FinanceItemUnit(3).name, "万股");
  EXPECT_EQ(pages::FinanceSequenceItem(19), 0) << "past the sequence";
  EXPECT_EQ(pages::FinanceItemUnit(40).name, "");
}

TEST(FinanceGraphicsTest, RequestCarriesTheCodeTwiceAndOneCount) {
  const foundation::StockCode code(0x1101, "600000");
  const std::vector<std::byte> request = pages::BuildFinanceRequest(code, 9, 0x12345678);
  ASSERT_EQ(request.size(), pages::kFinanceRequestBytes);
  std::uint16_t type = 0;
  std::uint32_t key = 0;
  std::int16_t count = 0;
  std::memcpy(&type, request.data(), 2);
  std::memcpy(&key, request.data() + 4, 4);
  std::memcpy(&count, request.data() + 16, 2);
  EXPECT_EQ(type, 0x0802);
  EXPECT_EQ(static_cast<int>(request[2]), 9);
  EXPECT_EQ(request[3], std::byte{0});
  EXPECT_EQ(key, 0x12345678u);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(request[18], std::byte{0});
  EXPECT_EQ(request[19], std::byte{0});
  const auto bytes = code.ToBytes();
  EXPECT_EQ(std::memcmp(request.data() + 8, bytes.data(), 8), 0);
  EXPECT_EQ(std::memcmp(request.data() + 20, bytes.data(), 8), 0);
}

TEST(FinanceGraphicsTest, AnswersAreReadOnlyAsFarAsTheirBytesHoldWholeRecords) {
  const std::vector<FinanceRecord> three = {Report(20011231), Report(20021231), Report(20031231)};
  const std::vector<std::byte> whole = Answer(3, three);
  for (std::size_t n = 0; n <= whole.size(); ++n) {
    const auto records = pages::FinanceAnswerRecords(std::span<const std::byte>(whole).first(n));
    const std::size_t expected = n < 20 ? 0 : (n - 20) / 160;
    EXPECT_EQ(records.size(), expected) << n;
  }
  struct Claim {
    std::int16_t count;
    std::size_t read;
  };
  // 2^15 and 2^31 do not fit the 16-bit count: what is left of them is not positive.
  for (const Claim& claim : {Claim{0, 0}, Claim{-1, 0}, Claim{1, 1}, Claim{0x7FFF, 3},
                             Claim{static_cast<std::int16_t>(0x8000), 0}, Claim{static_cast<std::int16_t>(0x80000000u & 0xFFFF), 0}}) {
    EXPECT_EQ(pages::FinanceAnswerRecords(Answer(claim.count, three)).size(), claim.read) << claim.count;
  }
}

TEST(FinanceGraphicsTest, OneReportAYearTheLatestOfIt) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> dates;
    std::vector<std::int32_t> kept;
  };
  for (const Case& c : {Case{"in date order", {20011231, 20020630, 20021231, 20030630}, {20011231, 20021231, 20030630}},
                        Case{"one report", {20050630}, {20050630}},
                        Case{"none", {}, {}},
                        // Newest first used to leave only the oldest report of all.
                        Case{"newest first", {20031231, 20030630, 20021231, 20011231}, {20011231, 20021231, 20031231}},
                        Case{"mixed", {20020630, 20011231, 20021231, 20010630}, {20011231, 20021231}}}) {
    SCOPED_TRACE(c.what);
    std::vector<FinanceRecord> records;
    for (std::int32_t date : c.dates) records.push_back(Report(date));
    EXPECT_EQ(DatesOf(pages::KeepLatestReportOfEachYear(records)), c.kept);
  }
}

TEST(FinanceGraphicsTest, TitleNamesTheInstrumentAndItsCode) {
  EXPECT_EQ(pages::FinancePageTitle("浦发银行", "600000"), "浦发银行 600000 - 多股财务图");
  EXPECT_EQ(pages::FinancePageTitle("", "600000"), "600000 - 多股财务图");
  EXPECT_EQ(pages::FinancePageTitle("", ""), "多股财务图");
}

class FinancePageTest : public testing::Test {
 protected:
  void SetUp() override {
    m_page.resize(600, 600);
    m_page.show();
    m_stock.SetCode(foundation::StockCode(0x1101, "600000"));
    m_stock.SetName("");
    m_page.SetStock(&m_stock, 1);
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const auto& figure : m_page.Figures()) titles.push_back(figure->Title());
    return titles;
  }
  void Scroll(int code, int position = 0) {
    platform::SendMessage(m_page.Handle(), controls::kMsgVScroll,
                          static_cast<platform::WParam>(code | (position << 16)), 0);
  }

  pages::CZQGraphicFinanceView m_page;
  foundation::CStockRecord m_stock;
};

TEST_F(FinancePageTest, ThePageIsTheInstrumentsFinanceGraphics) {
  EXPECT_EQ(m_page.GetCodeRecord()->kind, pages::kFinanceGraphicsKind);
  EXPECT_EQ(m_page.GetTitleText(), "600000 - 多股财务图");
  EXPECT_EQ(m_page.GetPageTitle(), "财务图示");
  ASSERT_EQ(m_page.Figures().size(), 3u);
  ASSERT_NE(m_page.ScrollBar(), nullptr);
  EXPECT_EQ(m_page.ScrollBar()->geometry(), QRect(584, 0, 16, 600));
  QRect draw;
  m_page.GetDrawRect(draw);
  EXPECT_EQ(draw.width(), 584) << "the scroll bar's strip is not drawn on";
  EXPECT_EQ(m_page.LastRequestTag(), 0) << "no frame: nothing was asked";
  // Without a request of its own the page takes no answer.
  const std::vector<std::byte> answer = Answer(1, {Report(20031231)}, 0, m_page.RequestKey());
  CommEvent event;
  event.state = comm_event::kAnswerComplete;
  event.totalLength = event.receivedLength = static_cast<std::int32_t>(answer.size());
  event.answer = answer.data();
  EXPECT_EQ(m_page.OnPageCommData(0, &event), 0);
  EXPECT_TRUE(m_page.Records().empty());
}

TEST_F(FinancePageTest, ChartsFollowTheScrollPosition) {
  EXPECT_EQ(Titles(), (std::vector<std::string>{"应收款(千元)", "主营收入(千元)", "利润总额(千元)"}));
  struct Step {
    int from;
    int code;
    int position;
    int to;
  };
  for (const Step& step : {Step{1, 2, 0, 0}, Step{0, 2, 0, 0}, Step{17, 3, 0, 18}, Step{3, 3, 0, 6}, Step{6, 0, 0, 5},
                           Step{5, 1, 0, 6}, Step{4, 7, 0, 18}, Step{9, 6, 0, 0}, Step{0, 5, 19, 18}, Step{0, 4, 7, 7},
                           Step{7, 4, 7, 7}, Step{2, 8, 0, 2}}) {
    SCOPED_TRACE(std::to_string(step.from) + " code " + std::to_string(step.code));
    Scroll(5, step.from);
    ASSERT_EQ(m_page.FirstItem(), step.from);
    Scroll(step.code, step.position);
    EXPECT_EQ(m_page.FirstItem(), step.to);
    EXPECT_EQ(m_page.ScrollBar()->State().pos, step.to);
    EXPECT_EQ(m_page.ScrollBar()->State().max, 19);
  }
  Scroll(7);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"长期负债(千元)", "", ""})) << "the bottom shows the last item alone";
}

TEST_F(FinancePageTest, KeysAndTheWheelScroll) {
  struct Key {
    int key;
    int to;
  };
  Scroll(5, 4);
  for (const Key& key : {Key{platform::vk::kNext, 7}, Key{platform::vk::kPrior, 4}, Key{platform::vk::kDown, 5},
                         Key{platform::vk::kUp, 4}, Key{platform::vk::kEnd, 18}, Key{platform::vk::kHome, 0}}) {
    m_page.OnViewKeyDown(key.key, 1, 0);
    EXPECT_EQ(m_page.FirstItem(), key.to) << key.key;
  }
  // The wheel posts one page step per whole notch.
  QWheelEvent small(QPointF(10, 300), QPointF(10, 300), QPoint(), QPoint(0, 60), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&m_page, &small);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(m_page.FirstItem(), 0) << "a delta of 60 posts nothing";
  QWheelEvent down(QPointF(10, 300), QPointF(10, 300), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&m_page, &down);
  EXPECT_EQ(m_page.FirstItem(), 0) << "posted, not run at once";
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(m_page.FirstItem(), 6) << "-240: two page steps down";
}

TEST_F(FinancePageTest, AnswerRecordsReachEveryChartOneAYear) {
  const std::vector<std::byte> answer =
      Answer(4, {Report(20011231, 2.0f), Report(20020630), Report(20021231, 3.0f), Report(20030630, 4.0f)});
  ASSERT_EQ(m_page.StoreFinanceRecords(answer), 1);
  EXPECT_EQ(DatesOf(m_page.Records()), (std::vector<std::int32_t>{20011231, 20021231, 20030630}));
  for (const auto& figure : m_page.Figures()) {
    ASSERT_EQ(figure->Items().size(), 3u);
    EXPECT_EQ(figure->Items()[2].date, 20030630);
  }
  // The first chart is item 1: its values are the records' first values.
  EXPECT_FLOAT_EQ(static_cast<float>(m_page.Figures()[0]->Items()[0].value), 2.0f);
  // The second chart is item 22.
  EXPECT_FLOAT_EQ(static_cast<float>(m_page.Figures()[1]->Items()[1].value), 66.0f);
  // An empty answer keeps what the page holds.
  EXPECT_EQ(m_page.StoreFinanceRecords(Answer(0, {})), 0);
  EXPECT_EQ(m_page.Records().size(), 3u);
}

}  // namespace
