// The index bar's settings file (whole, cut short at every length, random) and the status
// window's cells: the groups shown, the stepping and its interval, the settings command.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "frame/CMainStatusWnd.h"
#include "frame/IndexBarSettings.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockFiles.h"
#include "marketdata/TradingSessions.h"
#include "platform/MessageBox.h"
#include "tests/support/TestFolder.h"
#include "tools/sampledata/SampleData.h"

namespace frametest {
namespace {

using foundation::StockCode;
using frame::IndexBarSettings;

IndexBarSettings Sample() {
  IndexBarSettings settings;
  settings.Slot(0, 0).record.SetCode(StockCode(0x1100, "1A0001"));
  settings.Slot(0, 0).record.SetName("上证综合指数");
  settings.Slot(0, 0).live[3] = std::byte{7};
  settings.Slot(3, 5).record.SetCode(StockCode(0x1201, "000001"));
  settings.currentSlot = 4;
  settings.intervalMs = 3000;
  settings.showGroup4 = 1;
  return settings;
}

TEST(IndexBarSettingsTest, FileHoldsHeaderAndRecordAndReadsBackWhole) {
  const std::string bytes = Sample().ToBytes();
  ASSERT_EQ(bytes.size(), frame::IndexBarFileHeader::kSize + IndexBarSettings::kRecordSize);
  EXPECT_EQ(bytes.substr(0, 16), std::string("\0\0\0\0\1\0\0\0\0\0\0\0\0\0\0\0", 16));
  EXPECT_EQ(IndexBarSettings::kRecordSize, 24u * 76u + 10u);

  std::string other = bytes;
  other[0] = 9;  // the header is taken whatever it holds
  IndexBarSettings read;
  ASSERT_TRUE(read.FromBytes(other));
  EXPECT_EQ(read.Slot(0, 0).record.Code(), StockCode(0x1100, "1A0001"));
  EXPECT_EQ(read.Slot(0, 0).record.GetName(), "上证综合指数");
  EXPECT_EQ(read.Slot(0, 0).live[3], std::byte{7});
  EXPECT_EQ(read.Slot(3, 5).record.Code(), StockCode(0x1201, "000001"));
  EXPECT_TRUE(read.Slot(1, 0).IsEmpty());
  EXPECT_EQ(read.currentSlot, 4);
  EXPECT_EQ(read.intervalMs, 3000);
  EXPECT_EQ(read.showGroup3, 0);
  EXPECT_EQ(read.showGroup4, 1);
  EXPECT_TRUE(read.IsGroupShown(3));
  EXPECT_FALSE(read.IsGroupShown(2));
  EXPECT_EQ(read.ToBytes(), bytes);

  const std::string path = testsupport::ProgramFolder() + "Setting/IndexBarTest.dat";
  ASSERT_TRUE(frame::SaveIndexBarSettings(Sample(), path));
  IndexBarSettings loaded;
  ASSERT_TRUE(frame::LoadIndexBarSettings(loaded, path));
  EXPECT_EQ(loaded.ToBytes(), bytes);
  EXPECT_FALSE(frame::LoadIndexBarSettings(loaded, path + ".missing"));
}

TEST(IndexBarSettingsTest, ShortOrRandomFilesLeaveTheSettingsAsTheyWere) {
  const std::string bytes = Sample().ToBytes();
  const std::string before = IndexBarSettings::Defaults().ToBytes();
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    IndexBarSettings settings = IndexBarSettings::Defaults();
    EXPECT_FALSE(settings.FromBytes(bytes.substr(0, length))) << length;
    ASSERT_EQ(settings.ToBytes(), before) << length;
  }
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::string noise(bytes.size() + static_cast<std::size_t>(round % 3), '\0');
    for (char& c : noise) c = static_cast<char>(random());
    IndexBarSettings settings;
    if (settings.FromBytes(noise)) {
      EXPECT_GE(settings.currentSlot, 0);
      EXPECT_LT(settings.currentSlot, IndexBarSettings::kSlotCount);
      EXPECT_GE(settings.intervalMs, 0);
    }
  }
}

class StatusWndTest : public testing::Test {
 protected:
  void SetUp() override {
    m_saved = frame::GetIndexBarSettings();
    IndexBarSettings& settings = frame::GetIndexBarSettings();
    settings = IndexBarSettings();
    settings.Slot(0, 0).record.SetCode(StockCode(0x1100, "1A0001"));
    settings.Slot(0, 2).record.SetCode(StockCode(0x1100, "000016"));
    settings.Slot(1, 1).record.SetCode(StockCode(0x1200, "2A01"));
    settings.Slot(2, 0).record.SetCode(StockCode(0x1200, "399005"));
  }
  void TearDown() override {
    frame::InstallIndexBarEditor({});
    frame::GetIndexBarSettings() = m_saved;
  }
  IndexBarSettings m_saved;
};

TEST_F(StatusWndTest, CellsStepThroughTheFilledSlotsOfTheShownGroups) {
  frame::CMainStatusWnd status;
  EXPECT_EQ(frame::CMainStatusWnd::Instance(), &status);
  const auto texts = [&status] {
    return std::vector<std::string>{status.CellText(0), status.CellText(1), status.CellText(2), status.CellText(3)};
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{"1A0001 1A0001", "2A01   2A01  ", "", ""}));
  status.Step();
  EXPECT_EQ(texts()[0], "000016 000016") << "the empty second slot is passed over";
  EXPECT_EQ(texts()[1], "2A01   2A01  ");
  status.Step();
  status.Step();
  EXPECT_EQ(texts()[0], "1A0001 1A0001");
  EXPECT_TRUE(status.IsStepping());
}

TEST_F(StatusWndTest, SettingsCommandStoresTheDialogsValuesAndAnIntervalOfZeroStopsTheSteps) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  frame::CMainStatusWnd status;
  EXPECT_FALSE(status.EditIndexBarSettings());
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"「指数条设置」暂不可用"});

  frame::IndexBarDialogValues seen;
  int answer = 0;
  frame::InstallIndexBarEditor([&](QWidget*, frame::IndexBarDialogValues& values) {
    seen = values;
    values.seconds = answer;
    values.showGroup3 = true;
    frame::GetIndexBarSettings().showGroup3 = 1;
    return true;
  });
  frame::GetIndexBarSettings().currentSlot = 3;
  answer = 0;
  ASSERT_TRUE(status.EditIndexBarSettings());
  EXPECT_EQ(seen.seconds, 5);
  EXPECT_FALSE(status.IsStepping());
  EXPECT_EQ(frame::GetIndexBarSettings().intervalMs, 0);
  EXPECT_EQ(frame::GetIndexBarSettings().currentSlot, 0);
  EXPECT_EQ(status.CellText(2), "399005 399005") << "group three is shown now";

  answer = 2;
  ASSERT_TRUE(status.EditIndexBarSettings());
  EXPECT_TRUE(status.IsStepping());
  EXPECT_EQ(frame::GetIndexBarSettings().intervalMs, 2000);
  IndexBarSettings saved;
  ASSERT_TRUE(frame::LoadIndexBarSettings(saved, frame::IndexBarFilePath()));
  EXPECT_EQ(saved.intervalMs, 2000);
  EXPECT_EQ(saved.showGroup3, 1);
}

TEST(IndexBarValueTextTest, PriceChangeAndAmountOfAQuote) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::int32_t last, previousClose;
    double amount;
    int unit;
    const char* text;
  } const cases[] = {
      {3065430, 3050180, 1.2345e11, 1000, "3065.43 +15.25 1234.5亿"},
      {3000000, 3050180, 0, 1000, "3000.00 -50.18 0.0亿"},
      {0, 3050180, 5e10, 1000, "3050.18 0.00 500.0亿"},  // before the first trade
      {3065430, 0, 1e8, 1000, "3065.43 0.00 1.0亿"},     // no previous close: no change
      {1250, 1200, nan, 0, "1250.00 +50.00 0.0亿"},      // unit 0 counts as 1, a wild amount as 0
      {0, 0, 1e9, 1000, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frame::IndexBarValueText(c.last, c.previousClose, c.amount, c.unit), c.text) << c.last << " " << c.previousClose;
  }
}

TEST_F(StatusWndTest, CellsShowTheInstrumentsValuesAndTakeThePushedQuotes) {
  sampledata::SampleOptions options;
  options.years = 1;
  std::string error;
  ASSERT_TRUE(sampledata::WriteSampleData(options, nullptr, &error)) << error;
  marketdata::DestroyAllTables();
  marketdata::CreateBuiltInTables();
  marketdata::LoadStockFiles("");
  frame::CMainStatusWnd status;
  status.Refresh();
  const foundation::CStockRecord* shanghai = frame::FindIndexBarStock(StockCode(0x1100, "1A0001"));
  ASSERT_NE(shanghai, nullptr);
  const std::string head = shanghai->GetName() + " " + shanghai->GetCodeText() + " ";
  const int unit = marketdata::GetPriceUnit(shanghai->Code().marketType);
  EXPECT_TRUE(status.CellText(0).starts_with(head)) << status.CellText(0);
  EXPECT_NE(status.CellText(0).find("亿"), std::string::npos) << status.CellText(0);

  // Only the shown groups' known instruments are asked for, each once.
  const std::vector<const foundation::CStockRecord*> shown = status.ShownInstruments();
  EXPECT_NE(std::find(shown.begin(), shown.end(), shanghai), shown.end());
  EXPECT_EQ(std::count(shown.begin(), shown.end(), shanghai), 1);
  const foundation::CStockRecord* smallCaps = frame::FindIndexBarStock(StockCode(0x1200, "399005"));
  if (smallCaps != nullptr) EXPECT_EQ(std::find(shown.begin(), shown.end(), smallCaps), shown.end()) << "group three is hidden";

  // A pushed quote replaces what the summary said. Fault pinned: an index's amount counts
  // hundreds of yuan (its rows and pushes alike) and showed a hundred times too small.
  const std::int32_t previous = shanghai->PreviousClose() > 0 ? shanghai->PreviousClose() : 3000 * unit;
  const std::int32_t pushed = previous + previous / 200;
  status.TakeIndexQuote(shanghai->Code(), pushed, 2.5e8);
  const std::string text = status.CellText(0);
  EXPECT_TRUE(text.starts_with(head)) << text;
  EXPECT_TRUE(text.ends_with(" 250.0亿")) << text;
  char price[32];
  std::snprintf(price, sizeof price, "%.2f", pushed / static_cast<double>(unit));
  EXPECT_NE(text.find(std::string(" ") + price + " "), std::string::npos) << text;
  // The pushed price's change counts from the code table's previous close (a server's), whatever
  // the store's summary holds.
  const_cast<foundation::CStockRecord*>(shanghai)->SetPreviousClose(pushed - 15 * unit);
  status.TakeIndexQuote(shanghai->Code(), pushed, 2.5e8);
  EXPECT_NE(status.CellText(0).find(std::string(" ") + price + " +15.00 "), std::string::npos) << status.CellText(0);
  marketdata::DestroyAllTables();
}

}  // namespace
}  // namespace frametest
