#include <QtGui/QImage>

#include "MarketDataFixture.h"
#include "marketdata/NegativeIndexOptions.h"
#include "marketdata/StartupFiles.h"
#include "platform/ByteWriter.h"

namespace {

class StartupFilesTest : public MarketDataTest {
 protected:
  void TearDown() override {
    ClearNegativeIndexOptions();
    ClearCodeNumbers();
    MarketDataTest::TearDown();
  }
  static std::string Setting(const std::string& name) {
    return testsupport::ProgramFolder() + "Setting/" + name;
  }
};

TEST_F(StartupFilesTest, NegativeIndexClassKeys) {
  EXPECT_EQ(NegativeIndexClassKey(0x5101), "5100");
  EXPECT_EQ(NegativeIndexClassKey(0x8100), "8100");
  EXPECT_EQ(NegativeIndexClassKey(0x1A3F), "1A30");
  EXPECT_EQ(NegativeIndexClassKey(0x0012), "10");
}

TEST_F(StartupFilesTest, NegativeIndexInfoLoadsOncePerClass) {
  platform::WriteProfileString(Setting("NegativeIndex.ini"), "SHOWVALUE", "5100", "");
  platform::WriteProfileString(Setting("NegativeIndex.ini"), "SHOWVALUE", "8100", "forex.ini");
  platform::WriteProfileString(Setting("NegativeIndex.ini"), "SHOWVALUE", "4100", "../escape.ini");
  const std::string items = std::string("1=一") + "\x02" + "=无名" + "\x02" + "没有等号" + "\x02" + "2=二";
  platform::WriteProfileString(Setting("5100.ini"), "INFO", "DJI", items);
  platform::WriteProfileString(Setting("forex.ini"), "INFO", "USD", "9=美元");
  testsupport::WriteFile("escape.ini", "[INFO]\r\nX=1=outside\r\n");
  LoadNegativeIndexOptions();

  std::string out = "stale";
  GetNegativeIndexInfo("DJI-1", 0x5101, out);
  EXPECT_EQ(out, "") << "not loaded yet";
  EXPECT_EQ(LoadNegativeIndexInfo(0x5101, true), 1);
  GetNegativeIndexInfo("DJI-1", 0x5101, out);
  EXPECT_EQ(out, "一");
  GetNegativeIndexInfo("DJI-2", 0x5105, out);
  EXPECT_EQ(out, "二") << "every type of the class";
  GetNegativeIndexInfo("DJI-", 0x5101, out);
  EXPECT_EQ(out, "") << "an item beginning with '=' is ignored";
  EXPECT_EQ(LoadNegativeIndexInfo(0x5101, true), 0) << "loaded once";
  EXPECT_EQ(LoadNegativeIndexInfo(0x8100, true), 2);
  GetNegativeIndexInfo("USD-9", 0x8100, out);
  EXPECT_EQ(out, "美元");
  // A file name from the option file stays inside the settings folder.
  EXPECT_EQ(LoadNegativeIndexInfo(0x4101, true), 0);
  GetNegativeIndexInfo("X-1", 0x4101, out);
  EXPECT_EQ(out, "");
  EXPECT_EQ(LoadNegativeIndexInfo(0x2101, true), 0) << "not listed";

  EXPECT_EQ(LoadNegativeIndexInfo(0x5101, false), 1) << "dropped; one class left";
  GetNegativeIndexInfo("DJI-1", 0x5101, out);
  EXPECT_EQ(out, "");
  EXPECT_EQ(LoadNegativeIndexInfo(0x5101, true), 2) << "may be loaded again";
  LoadNegativeIndexOptions();
  GetNegativeIndexInfo("USD-9", 0x8100, out);
  EXPECT_EQ(out, "") << "reloading the options drops every loaded class";
}

TEST_F(StartupFilesTest, AReceivedInfoFileIsReadAgainAtItsNextUse) {
  platform::WriteProfileString(Setting("NegativeIndex.ini"), "SHOWVALUE", "5100", "");
  platform::WriteProfileString(Setting("NegativeIndex.ini"), "SHOWVALUE", "8100", "Forex.ini");
  platform::WriteProfileString(Setting("5100.ini"), "INFO", "DJI", "1=旧");
  platform::WriteProfileString(Setting("Forex.ini"), "INFO", "USD", "9=美元");
  struct Case {
    const char* received;
    int marked;
    bool shares, forex;  // loaded afterwards
  } cases[] = {
      {"Setting/5100.ini", 1, false, true},      // by the class key
      {"forex.ini", 1, true, false},             // by the class's file, letter case aside
      {"c:\\x\\FOREX.INI", 1, true, false},   // only the name counts
      {"5100.dat", 1, false, true},              // the name without its extension
      {"other.ini", 0, true, true},
      {"", 0, true, true},
  };
  for (const Case& c : cases) {
    LoadNegativeIndexOptions();
    LoadNegativeIndexInfo(0x5101, true);
    LoadNegativeIndexInfo(0x8101, true);
    EXPECT_EQ(MarkNegativeIndexFileReceived(c.received), c.marked) << c.received;
    EXPECT_EQ(IsNegativeIndexInfoLoaded(0x5101), c.shares) << c.received;
    EXPECT_EQ(IsNegativeIndexInfoLoaded(0x8101), c.forex) << c.received;
  }
  // The next use reads the new file.
  LoadNegativeIndexOptions();
  LoadNegativeIndexInfo(0x5101, true);
  platform::WriteProfileString(Setting("5100.ini"), "INFO", "DJI", "1=新");
  platform::ClearProfileCache();
  MarkNegativeIndexFileReceived("5100.ini");
  EXPECT_EQ(LoadNegativeIndexInfo(0x5101, true), 1);
  std::string out;
  GetNegativeIndexInfo("DJI-1", 0x5101, out);
  EXPECT_EQ(out, "新");
}

TEST_F(StartupFilesTest, MissingNegativeIndexFileLeavesNothing) {
  LoadNegativeIndexOptions();
  EXPECT_EQ(LoadNegativeIndexInfo(0x5101, true), 0);
  EXPECT_EQ(LoadNegativeIndexInfo(0x5101, false), 0);
}

TEST_F(StartupFilesTest, MemoIndexRecords) {
  const StockCode code(0x1101, "600000");
  std::vector<MemoIndexRecord> records(3);
  EXPECT_EQ(ReadMemoIndex(&code, records), 0);
  EXPECT_TRUE(records.empty()) << "emptied when there is no file";
  std::string bytes(700, '\x11');
  bytes[335] = '\x22';
  testsupport::WriteFile("Memo/600000/600000.idx", bytes);
  EXPECT_EQ(ReadMemoIndex(&code, records), 2);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].bytes[0], std::byte{0x22});
  records.resize(5);
  EXPECT_EQ(ReadMemoIndex(nullptr, records), 0);
  EXPECT_EQ(records.size(), 5u) << "untouched";
  const StockCode escape(0x1101, "../x");
  EXPECT_EQ(ReadMemoIndex(&escape, records), 0);
  EXPECT_EQ(records.size(), 5u);
}

TEST_F(StartupFilesTest, BitmapFiles) {
  QImage image(3, 2, QImage::Format_Indexed8);
  image.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
  image.fill(1);
  const std::string indexed = testsupport::ProgramFolder() + "indexed.bmp";
  ASSERT_TRUE(image.save(QString::fromStdString(indexed), "BMP"));
  QImage loaded;
  std::vector<QRgb> palette;
  ASSERT_EQ(LoadBitmapFile(loaded, indexed, &palette), 1);
  EXPECT_EQ(loaded.size(), QSize(3, 2));
  ASSERT_GE(palette.size(), 2u);
  EXPECT_EQ(palette[0], qRgb(255, 0, 0));

  QImage rgb(4, 4, QImage::Format_RGB888);
  rgb.fill(Qt::green);
  const std::string truecolour = testsupport::ProgramFolder() + "rgb.bmp";
  ASSERT_TRUE(rgb.save(QString::fromStdString(truecolour), "BMP"));
  palette = {qRgb(1, 2, 3)};
  ASSERT_EQ(LoadBitmapFile(loaded, truecolour, &palette), 1);
  EXPECT_EQ(palette, std::vector<QRgb>{qRgb(1, 2, 3)}) << "no palette for 24 bits";

  const std::string bytes = testsupport::ReadFile(indexed);
  const struct {
    const char* what;
    std::string content;
  } bad[] = {{"empty", ""},
             {"13 bytes", bytes.substr(0, 13)},
             {"not BM", "XM" + bytes.substr(2)},
             {"colour table cut", bytes.substr(0, 60)}};
  for (const auto& row : bad) {
    const std::string path = testsupport::WriteFile("bad.bmp", row.content);
    loaded = QImage(1, 1, QImage::Format_RGB32);
    EXPECT_EQ(LoadBitmapFile(loaded, path, nullptr), 0) << row.what;
    EXPECT_EQ(loaded.size(), QSize(1, 1)) << row.what;
  }
  EXPECT_EQ(LoadBitmapFile(loaded, testsupport::ProgramFolder() + "none.bmp", nullptr), 0);
}

TEST_F(StartupFilesTest, CodeNumbers) {
  EXPECT_EQ(FindCodeNumber("600000"), -1);
  StoreCodeNumber("600000", 12);
  StoreCodeNumber("600000", 13);
  EXPECT_EQ(FindCodeNumber("600000"), 13);
  EXPECT_EQ(FindCodeNumber(StockCode(0x1101, "600000")), 13);
  EXPECT_EQ(AfterStockListsReload(), 0);
}

}  // namespace
