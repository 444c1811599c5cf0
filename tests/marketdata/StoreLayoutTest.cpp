// The store's layout: bar records and files, the paths of every kind and the data folders.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <unistd.h>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "tests/marketdata/StoreTestSupport.h"

namespace {

using StoreLayout = StoreTest;

TEST_F(StoreLayout, DayRecordBytesAndEveryTruncatedPrefix) {
  const DayRecord bar{1906151430u, 1, -2, 3, 4, -5, 6, 7, 0x80, 9};
  platform::ByteWriter writer;
  ASSERT_TRUE(bar.Write(writer));
  const std::string bytes = writer.ToString();
  ASSERT_EQ(bytes.size(), DayRecord::kSize);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x06\x90\x9d\x71\x01\x00\x00\x00", 8));
  EXPECT_EQ(bytes.substr(8, 4), std::string("\xfe\xff\xff\xff", 4));
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    platform::ByteReader reader(bytes.data(), n);
    DayRecord out;
    out.date = 77;
    EXPECT_FALSE(out.Read(reader)) << n;
    EXPECT_EQ(out.date, 77u) << n;
  }
  platform::ByteReader reader(bytes);
  DayRecord back;
  ASSERT_TRUE(back.Read(reader));
  EXPECT_EQ(back, bar);
}

TEST_F(StoreLayout, BarFilesOfOtherLengthsHoldNoData) {
  const std::vector<DayRecord> bars = {Bar(20240102, 1, 2, 1, 2), Bar(20240103, 2, 3, 1, 3)};
  const std::string good = testsupport::ProgramFolder() + "bars.day";
  ASSERT_TRUE(WriteBarFile(good, bars));
  std::vector<DayRecord> read{Bar(1, 1, 1, 1, 1)};
  EXPECT_EQ(ReadBarFile(good, read), 2u);
  EXPECT_EQ(read, bars);

  const std::string valid = SerializeBarRecords(bars);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {{"empty", ""}, {"one byte short", valid.substr(0, 79)},
                        {"41 bytes", valid.substr(0, 41)}, {"one byte over", valid + "x"}};
  for (const Case& c : cases) {
    const std::string path = testsupport::WriteFile(std::string("bad_") + c.name, c.bytes);
    read = {Bar(1, 1, 1, 1, 1)};
    EXPECT_EQ(ReadBarFile(path, read), 0u) << c.name;
    EXPECT_TRUE(read.empty()) << c.name;
  }
  EXPECT_EQ(ReadBarFile(testsupport::ProgramFolder() + "missing.day", read), 0u);
}

TEST_F(StoreLayout, MinuteKeysAreRefusedWhenTheyWouldWrap) {
  // Minute keys of 2033 and later exceed 32 bits and must not wrap into an early date.
  struct Case {
    int year, month, day, hour, minute;
    std::optional<std::uint32_t> key;
  };
  const Case cases[] = {
      {2009, 6, 15, 14, 30, 1906151430u},
      {1990, 1, 1, 9, 30, std::nullopt},  // below 10^8 it would read as a day date
      {2032, 12, 31, 15, 0, 4212311500u},
      {2033, 1, 1, 9, 30, std::nullopt},
      {1989, 12, 31, 9, 30, std::nullopt},
      {2020, 13, 1, 9, 30, std::nullopt},
      {2020, 1, 1, 24, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto key = MakeMinuteDateKey(c.year, c.month, c.day, c.hour, c.minute);
    EXPECT_EQ(key, c.key) << c.year << "-" << c.month;
  }
  EXPECT_EQ(DayOfDateKey(1906151430u), 20090615u);
  EXPECT_EQ(DayOfDateKey(20090615u), 20090615u);
}

TEST_F(StoreLayout, PathsOfEveryKind) {
  const std::string root = GetAfterCloseDataPath();
  EXPECT_EQ(root, testsupport::ProgramFolder() + "data/");
  const std::string sh = root + "国内股票-上证证券/";
  const StockCode a(0x1101, "600000");
  const std::int16_t units[] = {7, 5, 30, 90, 360, 3, 6, 12, 24, 1};
  struct Case {
    std::uint16_t kind;
    const std::int16_t* units;
    std::string expected;
  };
  const Case cases[] = {
      {kKindDayBars, &units[0], sh + "week/600000.week"},
      {kKindDayBars, &units[1], sh + "day/600000.day"},
      {kKindDayBars, nullptr, sh + "day/600000.day"},
      {kKindDayBars, &units[2], sh + "month/600000.month"},
      {kKindDayBars, &units[3], sh + "season/600000.season"},
      {kKindDayBars, &units[4], sh + "year/600000.year"},
      {kKindFiveMinuteBars, &units[5], sh + "min15/600000.15"},
      {kKindFiveMinuteBars, &units[6], sh + "min30/600000.30"},
      {kKindFiveMinuteBars, &units[7], sh + "min60/600000.60"},
      {kKindFiveMinuteBars, &units[8], sh + "min120/600000.120"},
      {kKindFiveMinuteBars, &units[9], sh + "min/600000.nmn"},
      {kKindMinuteBars, nullptr, sh + "min1/600000.nmn"},
      {kKindTrendOfDay, nullptr, sh + "tend/600000.ten3"},
      {kKindTicks, nullptr, sh + "TICK/600000.tik"},
      {kKindDayRecords16, nullptr, sh + "TICK/600000.tkr"},
      {kKindHistoryTrend, nullptr, sh + "tend/600000.bso"},
      {kKindFinance, nullptr, sh + "FINANCE/600000.fin"},
      {kKindBaseText, nullptr, sh + "BASE/600000.txt"},
      {kKindOtherGen, nullptr, sh + "OTHER/"},
      {0x0505, nullptr, root + "notice.txt"},
      {0x0B02, nullptr, root + "szNew.txt"},
      {0x0777, nullptr, sh + "600000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetDataFilePath(&a, c.kind, 0, {}, c.units), c.expected) << std::hex << c.kind;
  }
  EXPECT_TRUE(testsupport::FileExists(sh + "min120/"));

  // Trailing blanks go; with mode 0 a base folder is the file's exact folder.
  EXPECT_EQ(GetDataFilePath(nullptr, 0x0505), root + "notice.txt");
  const StockCode padded(0x1101, "2A01");
  EXPECT_EQ(GetDataFilePath(&padded, kKindDayBars), sh + "day/2A01.day");
  EXPECT_EQ(GetDataFilePath(&a, kKindDayBars, 0, "/tmp/x", &units[0]), "/tmp/x/600000");
  EXPECT_EQ(GetDataFilePath(&a, kKindHistoryTrend, 0, "/tmp/x/"), "/tmp/x/600000.bso");
  EXPECT_EQ(GetDataFilePath(&a, kKindDayBars, 2, testsupport::ProgramFolder() + "base", &units[0]),
            testsupport::ProgramFolder() + "base/week/600000.week");
  // A market without a category name has its own type in hexadecimal.
  const StockCode odd(0x7A31, "X1");
  EXPECT_EQ(GetDataFilePath(&odd, kKindDayBars), root + "7a31/day/X1.day");
}

TEST_F(StoreLayout, CodesThatCannotNameAPlainFileGiveNoPath) {
  for (const char* text : {"../etc", "a/b", "..", "a\\b", ""}) {
    const StockCode code(0x1101, text);
    if (std::string(text).empty()) continue;
    EXPECT_EQ(GetDataFilePath(&code, kKindDayBars), "") << text;
  }
  EXPECT_EQ(GetDataFilePath(nullptr, kKindDayBars), "");
}

TEST_F(StoreLayout, FuturesContractsShareFiles) {
  struct Case {
    MarketType type;
    const char* code;
    const char* file;  // null: not mapped
  };
  const Case cases[] = {
      {0x4101, "A0909", "A09"},  {0x4101, "A1009", "A09A"}, {0x4101, "M0909", "M09"},
      {0x4301, "SR901", "SR01"}, {0x4301, "WS805", "WS05A"}, {0x4201, "cu0909", "cu09"},
      {0x4611, "IF0909", "IF09"}, {0x4101, "ABC", nullptr}, {0x1101, "600000", nullptr},
      {0x4701, "X0909", nullptr}, {0x4101, "1909", nullptr},
  };
  for (const Case& c : cases) {
    StockCode out(0x1, "KEEP");
    const int mapped = MapFuturesFileCode(StockCode(c.type, c.code), out);
    if (c.file) {
      EXPECT_EQ(mapped, 1) << c.code;
      EXPECT_EQ(out.GetCodeText().substr(0, std::strlen(c.file)), c.file) << c.code;
      EXPECT_EQ(GetFileCode(StockCode(c.type, c.code)), c.file) << c.code;
    } else {
      EXPECT_EQ(mapped, 0) << c.code;
      EXPECT_EQ(out, StockCode(0x1, "KEEP")) << c.code;
    }
  }
}

TEST_F(StoreLayout, DataFoldersComeFromTheSettingsFile) {
  const std::string ini = testsupport::ProgramFolder() + "Setting/DovuRev.INI";
  // Missing keys give the defaults and are written back empty for the user to fill.
  EXPECT_EQ(GetIntradayDataPath(), testsupport::ProgramFolder() + "LOND/dat/");
  EXPECT_EQ(platform::ReadProfileValue(ini, "数据读取路径", "盘后数据"), std::optional<std::string>(""));
  EXPECT_TRUE(testsupport::FileExists(GetAfterCloseDataPath() + "qsinfo/"));
  EXPECT_TRUE(testsupport::FileExists(GetAfterCloseDataPath() + "OTHER/"));
  EXPECT_TRUE(testsupport::FileExists(GetInfoDataFolder() + "SHASE/F10/"));
  EXPECT_TRUE(testsupport::FileExists(GetInfoDataFolder() + "spec/"));

  const std::string elsewhere = testsupport::ProgramFolder() + "store";
  platform::WriteProfileString(ini, "数据读取路径", "盘后数据", elsewhere);
  platform::WriteProfileString(ini, "数据读取路径", "盘中数据", elsewhere + "\\live\\");
  const std::string before = testsupport::ReadFile(ini);
  ResetLocalDataPaths();
  EXPECT_EQ(GetAfterCloseDataPath(), elsewhere + "/");
  EXPECT_EQ(GetIntradayDataPath(), elsewhere + "/live/");
  EXPECT_EQ(testsupport::ReadFile(ini), before);
}

// "DovuRev.INI" may have come from a server: a folder it names outside the program folder is
// refused (the store stays in its default folder and the run log says why), so that nothing is
// ever written there; a relative folder lies below the program folder.
TEST_F(StoreLayout, DataFoldersStayInsideTheProgramFolder) {
  const std::string program = testsupport::ProgramFolder();
  const std::string ini = program + "Setting/DovuRev.INI";
  const std::string outside = QDir::tempPath().toStdString() + "/outside-store-" + std::to_string(::getpid());
  const struct Row {
    const char* what;
    std::string value;
    std::string afterClose;
  } rows[] = {
      {"relative", "store\\", program + "store/"},
      {"relative with a dot folder", "./a/../store2", program + "store2/"},
      {"absolute inside", program + "kept", program + "kept/"},
      {"absolute outside", outside, program + "data/"},
      {"leading out with ..", "../elsewhere", program + "data/"},
      {"the program folder itself", program, program},
      {"the root", "/", program + "data/"},
  };
  for (const Row& row : rows) {
    platform::WriteProfileString(ini, "数据读取路径", "盘后数据", row.value);
    platform::WriteProfileString(ini, "数据读取路径", "盘中数据", row.value);
    QFile::remove(QString::fromStdString(program + "Setting/runlog.dat"));
    ResetLocalDataPaths();
    EXPECT_EQ(GetAfterCloseDataPath(), row.afterClose) << row.what;
    EXPECT_EQ(GetIntradayDataPath(), row.afterClose == program + "data/" ? program + "LOND/dat/" : row.afterClose)
        << row.what;
    const bool refused = row.afterClose == program + "data/";
    EXPECT_EQ(testsupport::FileExists(program + "Setting/runlog.dat"), refused) << row.what;
  }
  EXPECT_FALSE(testsupport::FileExists(outside)) << "nothing is made outside";
}

TEST_F(StoreLayout, DataFilesOpenAndMeasure) {
  const std::string path = testsupport::ProgramFolder() + "f.bin";
  EXPECT_EQ(GetDataFileLength(path), 0);
  auto file = OpenDataFile(path, true);
  ASSERT_TRUE(file);
  file->write("abcdef", 6);
  file.reset();
  EXPECT_EQ(GetDataFileLength(path), 6);
  EXPECT_TRUE(OpenDataFile(path, true));
  EXPECT_EQ(GetDataFileLength(path), 6);
  EXPECT_TRUE(OpenDataFile(path, false));
  EXPECT_EQ(GetDataFileLength(path), 0);
}

}  // namespace
