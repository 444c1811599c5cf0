// Export of the store's bars to ".dfx" exchange files, the ".dfx" and ".dad" readers, and the
// installation of bars from them into the store.

#include <minizip/zip.h>

#include <QDir>
#include <QFile>
#include <atomic>
#include <map>

#include "foundation/PackedDate.h"
#include "marketdata/CDadFileReader.h"
#include "marketdata/CDayDataExporter.h"
#include "marketdata/CDfxFileReader.h"
#include "marketdata/MarketDataInstaller.h"
#include "marketdata/StockFiles.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteWriter.h"
#include "tools/sampledata/SampleData.h"

#include "tests/marketdata/StoreTestSupport.h"

namespace {

// The sample program folder with its code tables loaded.
class Exchange : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ASSERT_TRUE(WriteKeptSampleData("exchange", sampledata::SampleOptions{}));
    DestroyAllTables();
    ResetStore();
    LoadPinyinAbbreviations();
    LoadStockFiles("");
    // The Shanghai and Shenzhen instruments, which carry bars (the other markets' snapshots only).
    GetAllStocks(&m_stocks, kMarketClassStock);
    ASSERT_EQ(m_stocks.size(), 38u);
  }

  std::map<StockCode, std::vector<DayRecord>> StoredBars() const {
    std::map<StockCode, std::vector<DayRecord>> bars;
    for (const CStockRecord* stock : m_stocks) {
      ReadBarFile(GetDataFilePath(&stock->Code(), kKindDayBars), bars[stock->Code()]);
    }
    return bars;
  }

  static void RemoveDayFolders() {
    for (MarketType market : {MarketType{0x1100}, MarketType{0x1200}}) {
      QDir(QString::fromStdString(GetMarketDataDirectory(market) + "day")).removeRecursively();
    }
  }

  static std::string Export(const std::string& name, std::int32_t start, std::int32_t countOrEnd, int period = 0) {
    CDayDataExporter exporter;
    ExportParameters parameters;
    parameters.startDate = start;
    parameters.dayCountOrEnd = countOrEnd;
    parameters.outputPath = testsupport::ProgramFolder() + name;
    parameters.period = period;
    return exporter.Run(parameters);
  }

  static std::string Install(const std::string& path, std::vector<DataTaskProgress>* records = nullptr,
                             std::atomic<int>* keepRunning = nullptr) {
    InstallRequest request;
    request.flags = kInstallFlagInstall;
    request.sourcePath = path;
    return InstallData(request, [records](const DataTaskProgress& p) { if (records) records->push_back(p); },
                       keepRunning);
  }

  std::vector<CStockRecord*> m_stocks;
};

TEST_F(Exchange, AnExportedStoreInstallsIntoAnEmptyStoreBarForBar) {
  const auto original = StoredBars();
  const std::string text = Export("all.dfx", 0, 0);
  ASSERT_EQ(text, "^_^ 数据生成成功,结果文件:" + testsupport::ProgramFolder() + "all.dfx\r\n\r\n");

  // Ten years of bars make blocks far beyond 32767 bytes: the readers index them whole.
  CDfxFileReader reader;
  ASSERT_TRUE(reader.Open(testsupport::ProgramFolder() + "all.dfx", nullptr));
  EXPECT_TRUE(reader.IsComplete());
  EXPECT_EQ(reader.BlockCount(), 38u);
  reader.Open("", nullptr);

  RemoveDayFolders();
  std::vector<DataTaskProgress> records;
  const std::string report = Install(testsupport::ProgramFolder() + "all.dfx", &records);
  EXPECT_EQ(report.find("提示信息开始\r\n\r\n"), 0u);
  EXPECT_NE(report.find(" 0000.股票 "), std::string::npos);
  EXPECT_NE(report.find(" 0033.股票 "), std::string::npos);
  EXPECT_NE(report.find("提示信息终止\r\n\r\n"), std::string::npos);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().kind, install_progress::kEnd);
  EXPECT_EQ(records.back().total, 1);

  // Shanghai indices and Shenzhen shares share codes such as 000001: each gets its own bars.
  const auto installed = StoredBars();
  for (const auto& [code, bars] : original) {
    SCOPED_TRACE(code.GetCodeText() + " " + std::to_string(code.marketType));
    const std::vector<DayRecord>& copy = installed.at(code);
    ASSERT_GT(bars.size(), 2000u);
    ASSERT_EQ(copy.size(), bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
      DayRecord expected = bars[i];
      expected.reference = kDfxReferencePrice;  // the exchange form does not carry it
      expected.flags = 0;
      expected.attachment = 0;
      ASSERT_EQ(copy[i], expected) << i;
    }
  }
}

TEST_F(Exchange, ACutExchangeFileIsReportedAndChangesNothing) {
  ASSERT_EQ(Export("one.dfx", 20241231, 1).find("^_^ 数据生成成功!"), 0u);
  const std::string whole = testsupport::ReadFile(testsupport::ProgramFolder() + "one.dfx");
  // Head, 34 blocks of one record and the trailer.
  ASSERT_EQ(whole.size(), 16u + 38u * (28u + 30u) + 8u);
  const auto before = StoredBars();
  // Cut inside a record, between two blocks, and just before the trailer's last word.
  for (const std::size_t length : std::vector<std::size_t>{whole.size() - 1, 16 + 58 * 3 + 10, 16 + 58 * 5, whole.size() - 4, 17}) {
    SCOPED_TRACE(length);
    const std::string path = testsupport::WriteFile("cut.dfx", whole.substr(0, length));
    CDfxFileReader reader;
    ASSERT_TRUE(reader.Open(path, nullptr));
    EXPECT_FALSE(reader.IsComplete());
    std::vector<DataTaskProgress> records;
    const std::string report = Install(path, &records);
    EXPECT_NE(report.find("文件 " + path + " 数据不完整,没有安装!!!"), std::string::npos) << report;
    EXPECT_EQ(report.find("数据成功安装"), std::string::npos);
    EXPECT_EQ(StoredBars(), before);
  }
}

TEST_F(Exchange, DateListsFollowTheRequest) {
  struct Case {
    std::int32_t start;
    std::int32_t countOrEnd;
    int period;
    const char* expectedStart;
    std::size_t recordsPerStock;  // in a complete run
    std::uint32_t day;            // of the records
  };
  const std::string out = testsupport::ProgramFolder() + "x.dfx";
  const Case cases[] = {
      // Weekend days find nothing and add nothing.
      {20241227, 3, 0, "^_^ 数据生成成功,结果文件:", 1, 20241227},
      // A range whose start lies after its end asks where to put what.
      {20241231, 20241201, 0, "^_^ 请您告诉我您要将结果输出到何处?", 0, 0},
      // An impossible date is no date.
      {20240230, 1, 0, "^_^ 请您告诉我您要将结果输出到何处?", 0, 0},
      // A single day without bars in the store.
      {20240106, 1, 0, ":-( 没有找到任何数据,生成 ", 0, 0},
      // Five-minute bars carry their year: the minutes of the requested day are found.
      {20241231, 1, 1, "^_^ 数据生成成功!", 48, 20241231},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.countOrEnd));
    QFile::remove(QString::fromStdString(out));
    const std::string text = Export("x.dfx", c.start, c.countOrEnd, c.period);
    EXPECT_EQ(text.find(c.expectedStart), 0u) << text;
    if (c.recordsPerStock == 0) {
      EXPECT_FALSE(testsupport::FileExists(out));
      continue;
    }
    CDfxFileReader reader;
    ASSERT_TRUE(reader.Open(out, nullptr));
    EXPECT_TRUE(reader.IsComplete());
    std::vector<DayRecord> bars;
    ASSERT_TRUE(reader.ReadBars(StockCode(0x1101, "600000"), 100, bars));
    EXPECT_EQ(bars.size(), c.recordsPerStock);
    for (const DayRecord& bar : bars) EXPECT_EQ(DayOfDateKey(bar.date), c.day);
  }
}

TEST_F(Exchange, AStoppedExportLeavesNoFile) {
  std::atomic<int> keepRunning{1};
  int steps = 0;
  CDayDataExporter exporter;
  exporter.SetNotify([&](const DataTaskProgress& p) { if (p.kind == 5 && ++steps == 3) keepRunning = 0; }, &keepRunning);
  ExportParameters parameters{20241201, 20241231, testsupport::ProgramFolder() + "stop.dfx", 0};
  EXPECT_EQ(exporter.Run(parameters), "O_O 用户终止生成" + parameters.outputPath + "\r\n\r\n");
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(testsupport::FileExists(parameters.outputPath));
}

// A ".dad" file: a block head {-1, "SH600000"} and 32-byte records.
std::string DadBlock(const std::string& name, const std::vector<std::array<float, 7>>& records,
                     std::int32_t integerAmount = -1) {
  platform::ByteWriter writer;
  writer.WriteI32LE(-1);
  std::string text = name;
  text.resize(8, ' ');
  writer.WriteBytes(text);
  writer.WriteZeros(20);
  for (const auto& r : records) {
    writer.WriteU32LE(static_cast<std::uint32_t>(r[0]));
    for (int k = 1; k <= 5; ++k) writer.WriteF32LE(r[k]);
    if (integerAmount >= 0) {
      writer.WriteI32LE(integerAmount);
    } else {
      writer.WriteF32LE(r[6]);
    }
    writer.WriteZeros(4);
  }
  return writer.ToString();
}

float Seconds(int year, int month, int day) {
  return static_cast<float>(foundation::MakeLocalTime(year, month, day, 0, 0, 0));
}

TEST_F(Exchange, DadFilesConvertToStoreUnitsAndInstallWithScaledAmounts) {
  // Junk before the first marker is skipped; "SZ0001" names 000001 of Shenzhen and "SZ1" the
  // code 001 (only two zeros go in front); an index keeps its integer amount.
  const std::string file = std::string("JUNK") +
                           DadBlock("sh600000", {{Seconds(2024, 12, 30), 10.5f, 11.f, 10.f, 10.75f, 1234.9f, 123456.f},
                                                 {Seconds(2024, 12, 31), 10.75f, 10.9f, 10.6f, 10.8f, 99.f, 999.f}}) +
                           DadBlock("SZ0001", {{Seconds(2024, 12, 31), 12.f, 12.f, 12.f, 12.f, 5.f, 123456.f}}) +
                           DadBlock("SZ1", {{Seconds(2024, 12, 31), 13.f, 13.f, 13.f, 13.f, 5.f, 123456.f}}) +
                           DadBlock("SH000001", {{Seconds(2024, 12, 31), 3000.f, 3001.f, 2999.f, 3000.5f, 7.f, 0.f}}, 4567890);
  const std::string path = testsupport::WriteFile("day.dad", file);
  CDadFileReader reader;
  ASSERT_TRUE(reader.Open(path, nullptr));
  EXPECT_TRUE(reader.IsComplete());
  EXPECT_EQ(reader.BlockCount(), 4u);
  std::vector<DayRecord> bars(1, Bar(1, 1, 1, 1, 1));
  ASSERT_TRUE(reader.ReadBars(StockCode(0x1101, "600000"), 100, bars));
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0], (DayRecord{20241230, 1050, 1100, 1000, 1075, 123456, 1234, 0, 0, 0}));
  EXPECT_EQ(bars[1].date, 20241231u);
  ASSERT_TRUE(reader.ReadBars(StockCode(0x1201, "000001"), 100, bars));
  EXPECT_EQ(bars[0].close, 1200);
  ASSERT_TRUE(reader.ReadBars(StockCode(0x1200, "001"), 100, bars));
  EXPECT_EQ(bars[0].close, 1300);
  ASSERT_TRUE(reader.ReadBars(StockCode(0x1100, "000001"), 100, bars));
  EXPECT_EQ(bars[0].amount, 4567890);
  EXPECT_FALSE(reader.ReadBars(StockCode(0x1101, "600001"), 100, bars));
  EXPECT_TRUE(bars.empty());
  reader.Open("", nullptr);

  RemoveDayFolders();
  const std::string report = Install(path);
  EXPECT_NE(report.find("数据成功安装"), std::string::npos) << report;
  std::vector<DayRecord> stored;
  const StockCode absent(0x1101, "600001");
  ASSERT_EQ(ReadBarFile(GetDataFilePath(&absent, kKindDayBars), stored), 0u)
      << "an instrument without bars in the file gets no file";
  const StockCode share(0x1101, "600000");
  ASSERT_EQ(ReadBarFile(GetDataFilePath(&share, kKindDayBars), stored), 2u);
  EXPECT_EQ(stored[0].amount, 123);  // 123456 / 1000
  const StockCode index(0x1100, "000001");
  ASSERT_EQ(ReadBarFile(GetDataFilePath(&index, kKindDayBars), stored), 1u);
  EXPECT_EQ(stored[0].amount, 4567);
}

TEST_F(Exchange, DadReadersRefuseWhatIsNotTheirs) {
  const std::string good = DadBlock("SH600000", {{Seconds(2024, 12, 31), 1, 1, 1, 1, 1, 1}});
  struct Case {
    const char* name;
    std::string bytes;
    bool opens;
    bool complete;
    std::size_t blocks;
  };
  const Case cases[] = {
      {"a.dad", good, true, true, 1},
      {"A.DAD", good, true, true, 1},
      {"a.dad.bak", good, false, false, 0},
      {"none.dad", std::string(100, 'x'), true, true, 0},
      {"cut.dad", good.substr(0, good.size() - 3), true, false, 0},
      {"market.dad", DadBlock("HK000001", {{1, 1, 1, 1, 1, 1, 1}}), true, false, 0},
      {"a.dfx", good, false, false, 0},  // no exchange signature
      {"short.dfx", std::string("\x01\x5c\xbc\x00", 4), false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = testsupport::WriteFile(c.name, c.bytes);
    std::unique_ptr<CDadFileReader> reader = std::string(c.name).find(".dfx") != std::string::npos
                                                 ? std::make_unique<CDfxFileReader>()
                                                 : std::make_unique<CDadFileReader>();
    EXPECT_EQ(reader->Open(path, nullptr), c.opens);
    if (c.opens) {
      EXPECT_EQ(reader->IsComplete(), c.complete);
    }
    EXPECT_EQ(reader->BlockCount(), c.blocks);
  }
}

TEST_F(Exchange, ArchivesUnpackOnlyIntoTheirOwnFolder) {
  ASSERT_EQ(Export("one.dfx", 20241231, 1).find("^_^"), 0u);
  const std::string dfx = testsupport::ReadFile(testsupport::ProgramFolder() + "one.dfx");
  const std::string archive = testsupport::ProgramFolder() + "data.zip";
  zipFile zip = zipOpen64(archive.c_str(), 0);
  ASSERT_NE(zip, nullptr);
  for (const char* name : {"../../escaped.dfx", "sub/inner.dfx", "/tmp/absolute.txt"}) {
    ASSERT_EQ(zipOpenNewFileInZip64(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0), ZIP_OK);
    const std::string& bytes = std::string(name).ends_with(".dfx") ? dfx : std::string("text");
    zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
    zipCloseFileInZip(zip);
  }
  zipClose(zip, nullptr);

  std::vector<std::string> list;
  EXPECT_EQ(UnpackToTemp(archive, list), 3);
  const std::string temp = InstallTempFolder();
  EXPECT_EQ(list, (std::vector<std::string>{temp + "absolute.txt", temp + "escaped.dfx", temp + "inner.dfx"}));
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "../escaped.dfx"));
  EXPECT_FALSE(testsupport::FileExists("/tmp/absolute.txt") && testsupport::ReadFile("/tmp/absolute.txt") == "text");

  RemoveDayFolders();
  const std::string report = Install(archive);
  EXPECT_NE(report.find("打开文件 " + temp + "absolute.txt 错误!!!"), std::string::npos) << report;
  EXPECT_NE(report.find("):安装文件 " + temp + "inner.dfx 数据开始!!!"), std::string::npos);
  std::vector<DayRecord> stored;
  const StockCode share(0x1101, "600000");
  EXPECT_EQ(ReadBarFile(GetDataFilePath(&share, kKindDayBars), stored), 1u);
}

TEST_F(Exchange, AStopDuringAFileKeepsTheStoreAsItWas) {
  ASSERT_EQ(Export("one.dfx", 20241231, 1).find("^_^"), 0u);
  const auto before = StoredBars();
  std::atomic<int> keepRunning{1};
  std::vector<DataTaskProgress> records;
  InstallRequest request;
  request.flags = kInstallFlagInstall;
  request.sourcePath = testsupport::ProgramFolder() + "one.dfx";
  const std::string report = InstallData(
      request,
      [&](const DataTaskProgress& p) {
        records.push_back(p);
        if (p.kind == install_progress::kStep && p.done == 10) keepRunning = 0;
      },
      &keepRunning);
  EXPECT_NE(report.find("\r\n被用户强制终止!!!\r\n\r\n"), std::string::npos) << report;
  EXPECT_EQ(records.back().kind, install_progress::kEnd);
  EXPECT_EQ(records.back().total, -1);
  EXPECT_EQ(keepRunning.load(), 0);
  EXPECT_EQ(StoredBars(), before);
}

TEST_F(Exchange, SourcesAreChosenByKind) {
  struct Case {
    std::string path;
    std::vector<std::string> listed;
  };
  const std::string root = testsupport::ProgramFolder();
  const Case cases[] = {
      {root + "old/DATA", {root + "old/DATA/shase/DAY/", root + "old/DATA/sznse/DAY/"}},
      {root + "old/bars", {root + "old/bars/"}},
      {root + "x.DAD", {root + "x.DAD"}},
      {root + "x.txt", {root + "x.txt"}},
      {root + "missing.zip", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<std::string> list;
    std::uint32_t flags = 0;
    EXPECT_EQ(OpenInstallSource(c.path, flags, &list), nullptr);
    EXPECT_EQ(list, c.listed);
  }
  std::uint32_t flags = 0;
  EXPECT_EQ(OpenInstallSource(root + "x.txt", flags, nullptr), nullptr);
  EXPECT_EQ(flags, kSourceDayBars | kSourceFolder | kSourceUnknown);
  EXPECT_TRUE(HasExtension("a/b.c/x. Dfx ", "dfx"));
  EXPECT_FALSE(HasExtension("a.dfx/x", "dfx"));
  std::vector<DayRecord> bars{Bar(1, 1, 1, 1, 1, 1, 123456), Bar(1, 1, 1, 1, 1, 1, -1999)};
  ScaleAmounts(bars, 1000.0);
  EXPECT_EQ(bars[0].amount, 123);
  EXPECT_EQ(bars[1].amount, -1);
  EXPECT_EQ(Install(root + "nothing.zip").find("提示信息开始\r\n\r\n无法识别的数据格式!!!\r\n\r\n"), 0u);
}

TEST_F(Exchange, AFolderOfBarFilesInstallsPerMarket) {
  const StockCode shIndex(0x1100, "000001");
  const StockCode szShare(0x1201, "000001");
  const std::string root = testsupport::ProgramFolder() + "old/DATA/";
  std::string one = SerializeBarRecords(std::vector<DayRecord>{Bar(20200102, 1, 2, 1, 2)});
  testsupport::WriteFile("old/DATA/shase/DAY/000001.day", one);
  testsupport::WriteFile("old/DATA/sznse/DAY/000001", SerializeBarRecords(std::vector<DayRecord>{Bar(20200103, 5, 6, 5, 6)}));
  RemoveDayFolders();
  Install(testsupport::ProgramFolder() + "old/DATA");
  std::vector<DayRecord> stored;
  ASSERT_EQ(ReadBarFile(GetDataFilePath(&shIndex, kKindDayBars), stored), 1u);
  EXPECT_EQ(stored[0].date, 20200102u);
  ASSERT_EQ(ReadBarFile(GetDataFilePath(&szShare, kKindDayBars), stored), 1u);
  EXPECT_EQ(stored[0].date, 20200103u);
}

}  // namespace
