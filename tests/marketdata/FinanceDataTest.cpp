// Current finance records: the two record forms, loading, importing, saving and the getters.

#include "foundation/PackedDate.h"
#include "platform/ByteWriter.h"
#include "tests/marketdata/StoreTestSupport.h"

namespace {

class FinanceData : public StoreTest {
 protected:
  // A 166-byte record whose word n holds base + n.
  static void Record166(platform::ByteWriter& writer, const char* code, float base) {
    writer.WriteZeros(4);
    std::string field(code);
    field.resize(6, ' ');
    writer.WriteBytes(field);
    for (int word = 1; word <= 39; ++word) writer.WriteF32LE(base + static_cast<float>(word));
  }
  static std::string File166(std::initializer_list<std::pair<const char*, float>> records) {
    platform::ByteWriter writer;
    writer.WriteZeros(8);
    for (const auto& [code, base] : records) Record166(writer, code, base);
    return writer.ToString();
  }
  static std::string Default() { return GetDefaultFinancePath(); }
};

TEST_F(FinanceData, LoadsThe166ByteForm) {
  testsupport::WriteFile("Setting/curfinance.fin", File166({{"600000", 0}, {" 6001 ", 100}, {"600000", 500}}));
  EXPECT_EQ(LoadCurrentFinance(""), 2);
  const StockCode a(0x1101, "600000");
  const FinanceRecord* record = FindFinanceRecord(&a);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->stamp, 1);
  // The first record of a code wins; words 1 to 39 are in order.
  EXPECT_FLOAT_EQ(record->words[1], 1);
  EXPECT_FLOAT_EQ(record->words[39], 39);
  const StockCode trimmed(0x1101, "6001");
  ASSERT_NE(FindFinanceRecord(&trimmed), nullptr);
  EXPECT_FLOAT_EQ(FindFinanceRecord(&trimmed)->words[3], 103);
}

TEST_F(FinanceData, LoadsThe216ByteForm) {
  std::string record(216, '\0');
  record.replace(2, 6, "600036");
  auto put = [&](std::size_t offset, float value) {
    std::memcpy(record.data() + offset, &value, 4);
  };
  put(152, 1234.5f);  // word 3 总股本
  put(160, 800.0f);   // word 9 流通A股
  put(24, 0.75f);     // word 35 每股收益
  put(200, 99.0f);    // not a mapped field
  testsupport::WriteFile("Setting/curfinance.fin", std::string(8, '\0') + record + record);
  EXPECT_EQ(LoadCurrentFinance(""), 1);
  const StockCode code(0x1101, "600036");
  const FinanceRecord* loaded = FindFinanceRecord(&code);
  ASSERT_NE(loaded, nullptr);
  EXPECT_DOUBLE_EQ(GetFinanceFloat(loaded, 11151), 1234.5);
  EXPECT_DOUBLE_EQ(GetFinanceFloat(loaded, 11157), 800.0);
  EXPECT_DOUBLE_EQ(GetFinanceFloat(loaded, 11195), 0.75);
  EXPECT_DOUBLE_EQ(GetFinanceByPosition(loaded, -1), 0.0);
  EXPECT_DOUBLE_EQ(GetFinanceFloat(loaded, 11153), 0.0);
}

TEST_F(FinanceData, FileLengthsChooseTheForm) {
  struct Case {
    const char* name;
    std::size_t length;
    int records;
  };
  const Case cases[] = {
      {"head only", 8, 0}, {"one short record", 8 + 165, 0}, {"both forms fit", 8 + 166 * 216, 216},
      {"216 form", 8 + 216 * 3, 3}, {"neither form", 8 + 167, 0},
  };
  for (const Case& c : cases) {
    ReleaseCurrentFinance(true);
    std::string bytes(c.length, '\0');
    // Give every possible record a distinct code so that the count shows the form.
    const std::size_t size = (c.length - 8) % 166 == 0 ? 166 : 216;
    for (std::size_t at = 8, n = 0; at + size <= bytes.size(); at += size, ++n) {
      const std::string code = std::to_string(100000 + n);
      bytes.replace(at + (size == 166 ? 4 : 2), 6, code);
    }
    testsupport::WriteFile("Setting/curfinance.fin", bytes);
    EXPECT_EQ(LoadCurrentFinance(""), c.records) << c.name;
  }
}

TEST_F(FinanceData, ImportCopiesTheFileAndSaveWritesTheMap) {
  const std::string bytes = File166({{"600000", 0}, {"000001", 10}});
  const std::string other = testsupport::WriteFile("import/NEW.FIN", bytes);
  EXPECT_EQ(LoadCurrentFinance(other), 2);
  EXPECT_EQ(testsupport::ReadFile(Default()), bytes);

  // A server merge and a save through the default path (compared without regard to case).
  FinanceRecord merged;
  merged.words[35] = 1.5f;
  SetFinanceRecord(StockCode(0x1101, "600519"), merged);
  std::string upper = Default();
  upper.replace(upper.size() - 14, 14, "CURFINANCE.FIN");
  EXPECT_EQ(LoadCurrentFinance(upper), 0);
  ReleaseCurrentFinance(true);
  EXPECT_EQ(LoadCurrentFinance(""), 3);
  const StockCode code(0x1101, "600519");
  EXPECT_DOUBLE_EQ(GetFinanceFloat(FindFinanceRecord(&code), 11195), 1.5);
}

TEST_F(FinanceData, RecordsAreKeptByMarketAndCode) {
  // The Shenzhen share 000001 has a record; the Shanghai index 000001 never takes it, and a record
  // of the older form (no market) goes to the one share of its code.
  ASSERT_EQ(Build(Shanghai({Instrument(0x1100, "000001", "上证指数", 3000000)})), 1);
  ASSERT_EQ(Build(Shenzhen({Instrument(0x1201, "000001", "平安银行")})), 1);
  testsupport::WriteFile("Setting/curfinance.fin", File166({{"000001", 0}}));
  ASSERT_EQ(LoadCurrentFinance(""), 1);
  const StockCode share(0x1201, "000001");
  const StockCode index(0x1100, "000001");
  ASSERT_NE(FindFinanceRecord(&share), nullptr);
  EXPECT_EQ(FindFinanceRecord(&index), nullptr);
  // A save names the market in the record's first two bytes; a server update without a market
  // replaces that record.
  FinanceRecord update;
  update.words[35] = 0.9f;
  SetFinanceRecord(StockCode(0, "000001"), update);
  EXPECT_EQ(CountFinanceRecords(), 1);
  EXPECT_FLOAT_EQ(FindFinanceRecord(&share)->words[35], 0.9f);
  SaveCurrentFinance();
  const std::string saved = testsupport::ReadFile(Default());
  ASSERT_EQ(saved.size(), 8u + 166u);
  EXPECT_EQ(static_cast<std::uint8_t>(saved[8]) | static_cast<std::uint8_t>(saved[9]) << 8, 0x1201);
  DestroyAllTables();
  ReleaseCurrentFinance(true);
  ASSERT_EQ(LoadCurrentFinance(""), 1);
  EXPECT_FLOAT_EQ(FindFinanceRecord(&share)->words[35], 0.9f) << "read back without code tables";
  const StockCode other(0x1101, "000001");
  EXPECT_EQ(FindFinanceRecord(&other), nullptr) << "a record with a market serves that market only";
}

TEST_F(FinanceData, ImportOfAFileWithoutRecordsChangesNothing) {
  // Fixed fault: an import copied any bytes over the stored finance file and emptied the records.
  const std::string stored = File166({{"600000", 0}});
  testsupport::WriteFile("Setting/curfinance.fin", stored);
  ASSERT_EQ(LoadCurrentFinance(""), 1);
  for (const std::string& bad : {std::string("garbage"), std::string(8 + 100, 'x'), std::string(8, '\0')}) {
    const std::string path = testsupport::WriteFile("import/BAD.FIN", bad);
    EXPECT_EQ(LoadCurrentFinance(path), 0);
    EXPECT_EQ(testsupport::ReadFile(Default()), stored);
    EXPECT_EQ(CountFinanceRecords(), 1);
  }
  EXPECT_EQ(LoadCurrentFinance(testsupport::ProgramFolder() + "missing.fin"), 0);
  EXPECT_EQ(CountFinanceRecords(), 1);
}

// A finance file cut at any length, or random bytes: the records of a file whole in one form, else
// 0 with the stored file and records kept.
TEST_F(FinanceData, CutAndRandomImportsReadWholeFilesOnly) {
  const std::string stored = File166({{"600000", 0}});
  testsupport::WriteFile("Setting/curfinance.fin", stored);
  const std::string whole = File166({{"600001", 0}, {"600002", 10}, {"600003", 20}});
  for (std::size_t size = 0; size <= whole.size(); ++size) {
    ReleaseCurrentFinance(true);
    testsupport::WriteFile("Setting/curfinance.fin", stored);
    ASSERT_EQ(LoadCurrentFinance(""), 1);
    const int read = LoadCurrentFinance(testsupport::WriteFile("import/CUT.FIN", whole.substr(0, size)));
    const bool recordsWhole = size > 8 && (size - 8) % 166 == 0;
    if (size > 8 && (size - 8) % 216 == 0) {
      // The length of the other form: what its records hold, at most one a record.
      EXPECT_LE(read, static_cast<int>((size - 8) / 216)) << size;
      continue;
    }
    EXPECT_EQ(read, recordsWhole ? static_cast<int>((size - 8) / 166) : 0) << size;
    EXPECT_EQ(CountFinanceRecords(), recordsWhole ? read : 1) << size;
    if (!recordsWhole) EXPECT_EQ(testsupport::ReadFile(Default()), stored) << size;
  }
  std::uint32_t seed = 2024;
  for (int round = 0; round < 50; ++round) {
    std::string noise(static_cast<std::size_t>(seed % 700), '\0');
    for (char& c : noise) {
      seed = seed * 1103515245u + 12345u;
      c = static_cast<char>(seed >> 24);
    }
    const int read = LoadCurrentFinance(testsupport::WriteFile("import/NOISE.FIN", noise));
    EXPECT_GE(read, 0);
    EXPECT_LE(read, static_cast<int>(noise.size() / 166));
  }
}

TEST_F(FinanceData, LookUpsAndGetters) {
  testsupport::WriteFile("Setting/curfinance.fin", File166({{"600000", 0}, {"900901", 0}, {"000001", 0}}));
  ASSERT_EQ(LoadCurrentFinance(""), 3);
  // Fixed fault: the Shanghai index 000001 took the record of the Shenzhen stock 000001.
  const StockCode shenzhen(0x1201, "000001");
  EXPECT_NE(FindFinanceRecord(&shenzhen), nullptr);
  const StockCode indexCode(0x1100, "000001");
  EXPECT_EQ(FindFinanceRecord(&indexCode), nullptr);
  const StockCode hongKong(0x2101, "600000");
  EXPECT_EQ(FindFinanceRecord(&hongKong), nullptr);
  EXPECT_EQ(FindFinanceRecord(nullptr), nullptr);
  const StockCode a(0x1101, "600000");
  const StockCode b(0x1102, "900901");
  const StockCode index(0x1100, "000001");
  const FinanceRecord* record = FindFinanceRecord(&a);
  ASSERT_NE(record, nullptr);

  struct Case {
    int field;
    double value;
  };
  const Case floats[] = {{11151, 3}, {11159, 11}, {11160, kNoFinanceValue}, {11171, kNoFinanceValue},
                         {11172, 12}, {11199, 39}, {11200, kNoFinanceValue}};
  for (const Case& c : floats) EXPECT_DOUBLE_EQ(GetFinanceFloat(record, c.field), c.value) << c.field;
  const Case positions[] = {{-2, kNoFinanceValue}, {-1, 1}, {0, 2}, {1, 3}, {37, 39}, {38, kNoFinanceValue}};
  for (const Case& c : positions) EXPECT_DOUBLE_EQ(GetFinanceByPosition(record, c.field), c.value) << c.field;
  EXPECT_DOUBLE_EQ(GetFinanceFloat(nullptr, 11151), kNoFinanceValue);

  EXPECT_DOUBLE_EQ(GetFinanceValue(record, &a), 9 * 100.0);
  EXPECT_DOUBLE_EQ(GetFinanceValue(FindFinanceRecord(&b), &b), 7 * 100.0);
  EXPECT_DOUBLE_EQ(GetFinanceValue(FindFinanceRecord(&index), &index), 0.0);
  EXPECT_DOUBLE_EQ(GetFinanceValue(FindFinanceRecord(&a), &index), 0.0);
  EXPECT_DOUBLE_EQ(GetFinanceValue(record, nullptr), kNoFinanceValue);
  EXPECT_DOUBLE_EQ(GetFinanceValue(nullptr, &a), kNoFinanceValue);
}

}  // namespace
