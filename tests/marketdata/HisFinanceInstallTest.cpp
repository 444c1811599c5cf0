// Installing a history-finance data file into the per-stock files.

#include <atomic>

#include "marketdata/HisFinanceInstall.h"
#include "platform/ByteWriter.h"
#include "tests/marketdata/StoreTestSupport.h"

namespace {

class HisFinanceInstall : public StoreTest {
 protected:
  static std::string Record(const char* code, std::int32_t date, std::int32_t stamp, float value = 1) {
    platform::ByteWriter writer;
    std::string field(code);
    field.resize(6, '\0');
    writer.WriteBytes(field);
    writer.WriteI32LE(date);
    writer.WriteI32LE(stamp);
    for (int k = 0; k < kHisFinanceValueCount; ++k) writer.WriteF32LE(k == 0 ? value : 0.0f);
    return writer.ToString();
  }
  static std::string DataFile(const std::string& records, std::int32_t tag = kDataFileTag, std::int32_t version = 2) {
    platform::ByteWriter writer;
    writer.WriteI32LE(tag);
    writer.WriteI32LE(0);
    writer.WriteI32LE(version);
    writer.WriteI32LE(0);
    return writer.ToString() + records;
  }
  static std::string Store() { return testsupport::ProgramFolder() + "FinancialData/"; }
  static std::string Stored(const char* code) { return testsupport::ReadFile(Store() + code + ".dat"); }

  // A store that an installation must leave alone when it fails.
  void Prefill() {
    m_old = Record("600000", 20200331, 1, 7);
    testsupport::WriteFile("FinancialData/600000.dat", m_old);
  }
  void ExpectStoreUnchanged() {
    EXPECT_EQ(Stored("600000"), m_old);
    EXPECT_FALSE(testsupport::FileExists(Store() + "600001.dat"));
    EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "FinancialData.installing"));
  }
  std::string m_old;
};

TEST_F(HisFinanceInstall, AValidFileReplacesTheStore) {
  Prefill();
  testsupport::WriteFile("FinancialData/999999.dat", Record("999999", 20190101, 1));
  const std::string records = Record("600000", 20230331, 3) + Record("600001", 20230331, 9) +
                              Record("600000", 20230630, 4) + Record("600000", 20230630, 2, 5) +
                              Record("600000", 20230630, 6, 8);
  const std::string path = testsupport::WriteFile("hisfinance.dat", DataFile(records));
  std::vector<DataTaskProgress> progress;
  const std::string result = InstallDataFile(path, nullptr, [&](const DataTaskProgress& p) { progress.push_back(p); });
  EXPECT_EQ(result, "成功安装了4个数据,请到" + Store() + "查看安装结果");
  // The 20230630 record of stamp 2 is dropped, the one of stamp 6 replaces the one of stamp 4.
  EXPECT_EQ(Stored("600000"), Record("600000", 20230331, 3) + Record("600000", 20230630, 6, 8));
  EXPECT_EQ(Stored("600001"), Record("600001", 20230331, 9));
  EXPECT_FALSE(testsupport::FileExists(Store() + "999999.dat"));
  EXPECT_EQ(ReadHisFinanceStamp(), 9);
  ASSERT_EQ(progress.size(), 6u);
  EXPECT_EQ(progress.front().done, 0);
  EXPECT_EQ(progress.back().done, 5 * 486);
  EXPECT_EQ(progress.back().total, 5 * 486);
  EXPECT_EQ(progress.back().mode, 2);
}

TEST_F(HisFinanceInstall, RefusedFilesLeaveTheStoreAsItWas) {
  Prefill();
  const std::string two = Record("600001", 20230331, 1) + Record("600001", 20230630, 1);
  struct Case {
    const char* name;
    std::string bytes;
    std::string result;
  };
  const Case cases[] = {
      {"wrong version", DataFile(two, kDataFileTag, 1),
       "试图安装错误类型(或版本)的数据文件,\t\t\t\t\t\t\t\t  失败!\r\n文件类型:20040401 版本:1"},
      {"wrong tag", DataFile(two, 20040402), "试图安装错误类型(或版本)的数据文件,\t\t\t\t\t\t\t\t  失败!\r\n文件类型:20040402 版本:2"},
      {"short head", DataFile("").substr(0, 6), "试图安装错误类型(或版本)的数据文件,\t\t\t\t\t\t\t\t  失败!\r\n文件类型:20040401 版本:0"},
      {"no record", DataFile(two.substr(0, 485)), "试图安装没有数据的文件,失败!"},
      // Fixed fault: a file cut off inside a record was installed in part after the store was deleted.
      {"truncated", DataFile(two + two.substr(0, 100)), "数据文件不完整(最后一条记录被截断),安装失败!"},
  };
  for (const Case& c : cases) {
    const std::string path = testsupport::WriteFile("bad.dat", c.bytes);
    EXPECT_EQ(InstallDataFile(path, nullptr, {}), c.result) << c.name;
    ExpectStoreUnchanged();
  }
  EXPECT_EQ(InstallDataFile(testsupport::ProgramFolder() + "missing.dat", nullptr, {}),
            "无法打开指定的文件，请确定文件是否存在或是否有足够的访问权限！");
  ExpectStoreUnchanged();
}

TEST_F(HisFinanceInstall, RecordsWithoutDataAreNotCounted) {
  // Fixed fault: records that were skipped (all values zero, no usable code) counted as installed.
  const std::string records = Record("600000", 20230331, 1) + Record("600002", 20230331, 1, 0) + Record("../x", 20230331, 1);
  const std::string path = testsupport::WriteFile("h.dat", DataFile(records));
  EXPECT_EQ(InstallDataFile(path, nullptr, {}), "成功安装了1个数据,请到" + Store() + "查看安装结果");
  EXPECT_FALSE(testsupport::FileExists(Store() + "600002.dat"));
}

TEST_F(HisFinanceInstall, StoppingByTheUser) {
  Prefill();
  const std::string records = Record("600001", 20230331, 1) + Record("600001", 20230630, 1) + Record("600002", 20230630, 1);
  const std::string path = testsupport::WriteFile("h.dat", DataFile(records));
  std::atomic<int> go{0};
  // Before the first record: the old store stays.
  EXPECT_EQ(InstallDataFile(path, &go, {}), "被用户强制终止, 没有安装任何数据!");
  ExpectStoreUnchanged();
  // After two records: those two make the new store.
  go = 1;
  const std::string result = InstallDataFile(path, &go, [&](const DataTaskProgress& p) {
    if (p.done == 2 * 486) go = 0;
  });
  EXPECT_EQ(result, "被用户强制终止,但已成功安装了2个数据,请到" + Store() + "查看安装结果\r\n\r\n");
  EXPECT_EQ(Stored("600001"), Record("600001", 20230331, 1) + Record("600001", 20230630, 1));
  EXPECT_FALSE(testsupport::FileExists(Store() + "600000.dat"));
  EXPECT_FALSE(testsupport::FileExists(Store() + "600002.dat"));
}

TEST_F(HisFinanceInstall, ReplaceModeFindsTheRecordOfItsDate) {
  CHisFinanceWriter writer(Store());
  const std::string first = Record("600000", 20230331, 1) + Record("600000", 20230630, 1) + Record("600000", 20230930, 1);
  ASSERT_TRUE(writer.WriteHisFinanceRecords(AsBytes(first), true));
  ASSERT_TRUE(writer.WriteHisFinanceRecords(AsBytes(Record("600000", 20230630, 0, 42)), false));
  ASSERT_TRUE(writer.WriteHisFinanceRecords(AsBytes(Record("600000", 20231231, 0, 43)), false));
  ASSERT_TRUE(writer.CloseHisFinanceFiles());
  EXPECT_EQ(Stored("600000"), Record("600000", 20230331, 1) + Record("600000", 20230630, 0, 42) +
                                  Record("600000", 20230930, 1) + Record("600000", 20231231, 0, 43));
  EXPECT_EQ(writer.WrittenCount(), 5);
  EXPECT_FALSE(writer.WriteHisFinanceRecords(AsBytes(first.substr(0, 100)), true));
}

}  // namespace
