// Indexed day files (ticks, history trends, 16-byte records of the day) and the OTHER folder.

#include <QtCore/QFile>

#include <map>

#include "marketdata/CIndexedDayFile.h"
#include "platform/ByteReader.h"
#include "tests/marketdata/StoreTestSupport.h"

namespace {

class IndexedDayFile : public StoreTest {
 protected:
  // n tick records of a day: record i holds (day, i) in its first two words.
  static std::vector<std::byte> Ticks(std::uint32_t day, int n, int first = 0) {
    std::vector<std::byte> bytes(static_cast<std::size_t>(n) * 24);
    for (int i = 0; i < n; ++i) {
      const std::uint32_t words[2] = {day, static_cast<std::uint32_t>(first + i)};
      std::memcpy(bytes.data() + static_cast<std::size_t>(i) * 24, words, 8);
    }
    return bytes;
  }
  static std::vector<std::uint32_t> Read(const CIndexedDayFile& file, int key, int skip = -1, int count = 0,
                                         std::uint32_t today = 20240110) {
    CByteBlock block;
    if (!file.ReadItems(&block, nullptr, key, skip, count, today)) return {};
    std::vector<std::uint32_t> items;
    platform::ByteReader reader(block.Bytes());
    while (reader.Remaining() >= 24) {
      std::uint32_t day = 0, index = 0;
      reader.ReadU32LE(day);
      reader.ReadU32LE(index);
      reader.Skip(16);
      items.push_back(day * 1000 + index);
    }
    return items;
  }
  static std::vector<std::uint32_t> Expect(std::uint32_t day, int from, int to) {
    std::vector<std::uint32_t> items;
    for (int i = from; i < to; ++i) items.push_back(day * 1000 + static_cast<std::uint32_t>(i));
    return items;
  }
  std::string m_path = testsupport::ProgramFolder() + "600000.tik";
};

TEST_F(IndexedDayFile, ANewFileGetsItsHeadAndTheFirstDayFollowsTheIndex) {
  CIndexedDayFile file;
  ASSERT_TRUE(file.Open(m_path, kDayFileTagTicks, 1234u));
  ASSERT_TRUE(file.Load());
  EXPECT_EQ(testsupport::ReadFile(m_path).size(), 24u);
  ASSERT_TRUE(file.WriteItems(Ticks(20240102, 5), 5, {}, 20240102));
  file.Close();
  const std::string bytes = testsupport::ReadFile(m_path);
  ASSERT_EQ(bytes.size(), 24u + 250u * 16u + 5u * 24u);
  platform::ByteReader reader(bytes);
  std::uint32_t tag, created, version, used, position, key;
  std::uint16_t itemSize, entrySize, count, capacity;
  std::uint32_t entries;
  reader.ReadU32LE(tag);
  reader.ReadU32LE(created);
  reader.ReadU32LE(version);
  reader.ReadU32LE(used);
  reader.ReadU16LE(itemSize);
  reader.ReadU16LE(entrySize);
  reader.ReadU32LE(entries);
  reader.Skip(4);
  reader.ReadU32LE(key);
  reader.ReadU32LE(position);
  reader.ReadU16LE(count);
  reader.ReadU16LE(capacity);
  EXPECT_EQ(tag, kDayFileTagTicks);
  EXPECT_EQ(created, 1234u);
  EXPECT_EQ(version, 2003u);
  EXPECT_EQ(used, 1u);
  EXPECT_EQ(itemSize, 24);
  EXPECT_EQ(entrySize, 16);
  EXPECT_EQ(entries, 250u);
  EXPECT_EQ(key, 20240102u);
  EXPECT_EQ(position, 24u + 4000u);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(capacity, 5);
}

TEST_F(IndexedDayFile, ADayThatOutgrowsItsAreaMovesAndTheOthersStayIntact) {
  CIndexedDayFile file;
  ASSERT_TRUE(file.Open(m_path, kDayFileTagTicks));
  ASSERT_TRUE(file.Load());
  ASSERT_TRUE(file.WriteItems(Ticks(20240102, 3), 3, {}, 20240102));
  ASSERT_TRUE(file.WriteItems(Ticks(20240103, 4), 4, {}, 20240103));
  ASSERT_TRUE(file.WriteItems(Ticks(20240104, 2), 2, {}, 20240104));
  ASSERT_TRUE(file.WriteItems(Ticks(20240102, 6, 100), 6, {}, 20240102));
  EXPECT_EQ(testsupport::ReadFile(m_path).size(), 24u + 4000u + (4u + 2u + 6u) * 24u);
  // Fixed fault: the last day growing left its old area behind as dead space.
  ASSERT_TRUE(file.WriteItems(Ticks(20240102, 9, 200), 9, {}, 20240102));
  EXPECT_EQ(testsupport::ReadFile(m_path).size(), 24u + 4000u + (4u + 2u + 9u) * 24u);
  file.Close();

  CIndexedDayFile again;
  ASSERT_TRUE(again.Open(m_path, kDayFileTagTicks));
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.StoredKeys(), (std::vector<std::uint32_t>{20240102, 20240103, 20240104}));
  EXPECT_EQ(Read(again, 20240102), Expect(20240102, 200, 209));
  EXPECT_EQ(Read(again, 20240103), Expect(20240103, 0, 4));
  EXPECT_EQ(Read(again, 20240104), Expect(20240104, 0, 2));
  // A shorter day keeps its area.
  ASSERT_TRUE(again.WriteItems(Ticks(20240103, 1, 50), 1, {}, 20240103));
  EXPECT_EQ(Read(again, 20240103), Expect(20240103, 50, 51));
  EXPECT_EQ(testsupport::ReadFile(m_path).size(), 24u + 4000u + (4u + 2u + 9u) * 24u);
}

TEST_F(IndexedDayFile, DayAfterTheCapacityReplacesTheOldest) {
  CIndexedDayFile file;
  ASSERT_TRUE(file.Open(m_path, kDayFileTagRecords16Short));
  ASSERT_TRUE(file.Load());
  std::vector<std::byte> item(16);
  for (std::uint32_t day = 1; day <= 12; ++day) ASSERT_TRUE(file.WriteItems(item, 1, {}, 20240100 + day));
  const std::size_t full = testsupport::ReadFile(m_path).size();
  ASSERT_TRUE(file.WriteItems(item, 1, {}, 20240113));
  std::vector<std::uint32_t> expected;
  for (std::uint32_t day = 2; day <= 13; ++day) expected.push_back(20240100 + day);
  EXPECT_EQ(file.StoredKeys(), expected);
  // The oldest day's area is reused: the file does not grow.
  EXPECT_EQ(testsupport::ReadFile(m_path).size(), full);
}

TEST_F(IndexedDayFile, KeysCountBackAndSkipAndCountSelectItems) {
  CIndexedDayFile file;
  ASSERT_TRUE(file.Open(m_path, kDayFileTagTicks));
  ASSERT_TRUE(file.Load());
  ASSERT_TRUE(file.WriteItems(Ticks(20240108, 20), 20, {}, 20240108));
  ASSERT_TRUE(file.WriteItems(Ticks(20240109, 3), 3, {}, 20240109));
  // Before today's first write, -1 names the newest stored day; after it, the day before.
  EXPECT_EQ(Read(file, -1), Expect(20240109, 0, 3));
  EXPECT_EQ(Read(file, -2), Expect(20240108, 0, 20));
  EXPECT_TRUE(Read(file, -3).empty());
  ASSERT_TRUE(file.WriteItems(Ticks(20240110, 2), 2, {}, 20240110));
  EXPECT_EQ(Read(file, -1), Expect(20240109, 0, 3));
  EXPECT_EQ(Read(file, 0), Expect(20240110, 0, 2));

  struct Case {
    int skip, count, from, to;
  };
  const Case cases[] = {{2, 5, 13, 18}, {0, 20, 0, 20}, {0, 50, 0, 20}, {18, 5, 0, 5}, {-1, 0, 0, 20}};
  for (const Case& c : cases) {
    EXPECT_EQ(Read(file, 20240108, c.skip, c.count), Expect(20240108, c.from, c.to)) << c.skip << "," << c.count;
  }
  EXPECT_TRUE(Read(file, 20240107).empty());
  std::vector<std::byte> entry;
  EXPECT_TRUE(file.ReadItems(nullptr, &entry, 20240108, -1, 0, 20240110));
  EXPECT_EQ(entry.size(), 16u);
  EXPECT_FALSE(file.ReadItems(nullptr, nullptr, 20240108, -1, 0, 20240110));
}

TEST_F(IndexedDayFile, TicksAndDayRecordsKeepSeparateFiles) {
  // Fixed fault: the ticks and the 16-byte records of the day shared one file, and loading it
  // with the other kind's tag emptied it.
  const StockCode code(0x1101, "600000");
  const std::string ticks = GetDataFilePath(&code, kKindTicks);
  const std::string records = GetDataFilePath(&code, kKindDayRecords16);
  ASSERT_NE(ticks, records);
  CIndexedDayFile tickFile;
  ASSERT_TRUE(tickFile.Open(ticks, kDayFileTagTicks) && tickFile.Load());
  ASSERT_TRUE(tickFile.WriteItems(Ticks(20240102, 3), 3, {}, 20240102));
  tickFile.Close();
  CIndexedDayFile recordFile;
  ASSERT_TRUE(recordFile.Open(records, kDayFileTagRecords16) && recordFile.Load());
  ASSERT_TRUE(recordFile.WriteItems(std::vector<std::byte>(32), 2, {}, 20240102));
  recordFile.Close();
  ASSERT_TRUE(tickFile.Open(ticks, kDayFileTagTicks) && tickFile.Load());
  EXPECT_EQ(Read(tickFile, 20240102), Expect(20240102, 0, 3));

  // A file of another kind under a name is emptied when loaded with this kind's tag.
  CIndexedDayFile wrong;
  ASSERT_TRUE(wrong.Open(ticks, kDayFileTagHistoryTrend) && wrong.Load());
  EXPECT_TRUE(wrong.StoredKeys().empty());
  EXPECT_EQ(testsupport::ReadFile(ticks).size(), 24u);
}

TEST_F(IndexedDayFile, DamagedIndexesAreReadSafely) {
  CIndexedDayFile file;
  ASSERT_TRUE(file.Open(m_path, kDayFileTagTicks) && file.Load());
  ASSERT_TRUE(file.WriteItems(Ticks(20240102, 3), 3, {}, 20240102));
  ASSERT_TRUE(file.WriteItems(Ticks(20240103, 3), 3, {}, 20240103));
  file.Close();
  std::string bytes = testsupport::ReadFile(m_path);
  // The second day's area is said to lie far beyond the file and to hold many items.
  const std::uint32_t far = 1u << 30;
  const std::uint16_t many = 60000;
  std::memcpy(bytes.data() + 24 + 16 + 8, &far, 4);
  std::memcpy(bytes.data() + 24 + 16 + 12, &many, 2);
  std::memcpy(bytes.data() + 24 + 16 + 14, &many, 2);
  testsupport::WriteFile("600000.tik", bytes);
  ASSERT_TRUE(file.Open(m_path, kDayFileTagTicks) && file.Load());
  EXPECT_TRUE(Read(file, 20240103).empty());
  EXPECT_EQ(Read(file, 20240102), Expect(20240102, 0, 3));
  // Writing the damaged day again places it afresh.
  ASSERT_TRUE(file.WriteItems(Ticks(20240103, 2), 2, {}, 20240103));
  EXPECT_EQ(Read(file, 20240103), Expect(20240103, 0, 2));
  EXPECT_EQ(Read(file, 20240102), Expect(20240102, 0, 3));

  // Every truncated prefix of a good file loads without harm.
  const std::string good = testsupport::ReadFile(m_path);
  file.Close();
  for (std::size_t n = 0; n < good.size(); n += 97) {
    testsupport::WriteFile("cut.tik", good.substr(0, n));
    CIndexedDayFile cut;
    ASSERT_TRUE(cut.Open(testsupport::ProgramFolder() + "cut.tik", kDayFileTagTicks));
    EXPECT_TRUE(cut.Load()) << n;
    Read(cut, 20240102);
    Read(cut, -1);
  }
}

// The days a file holds, each with its items as read back.
std::map<std::uint32_t, std::vector<std::uint32_t>> Days(const std::string& path, std::uint32_t tag) {
  CIndexedDayFile file;
  if (!file.Open(path, tag) || !file.Load()) return {};
  std::map<std::uint32_t, std::vector<std::uint32_t>> days;
  for (std::uint32_t key : file.StoredKeys()) {
    CByteBlock block;
    std::vector<std::uint32_t>& items = days[key];
    if (!file.ReadItems(&block, nullptr, static_cast<int>(key), -1, 0, 0)) continue;
    platform::ByteReader reader(block.Bytes());
    std::uint32_t word = 0;
    while (reader.ReadU32LE(word)) items.push_back(word);
  }
  return days;
}

// A kill at every write of a growing day (the operations stop after k of them, as a killed
// process would, and the file is opened afresh): the file reads back as the old days or the new
// ones, never a mix. Killed between moving the areas and writing the index, days used to point
// at other days' data.
TEST_F(IndexedDayFile, AKillAtAnyWriteLeavesTheOldDaysOrTheNew) {
  const struct Operation {
    const char* what;
    std::uint32_t key;
    int items;
    int first;
  } operations[] = {
      {"a day outgrows its area before others", 20240102, 6, 100},
      {"the last day grows in place", 20240104, 5, 300},
      {"a day shrinks in its area", 20240103, 1, 50},
      {"a new day", 20240105, 3, 0},
  };
  const std::string journal = m_path + std::string(kDayFileJournalSuffix);
  for (const Operation& operation : operations) {
    SCOPED_TRACE(operation.what);
    QFile::remove(QString::fromStdString(m_path));
    {
      CIndexedDayFile file;
      ASSERT_TRUE(file.Open(m_path, kDayFileTagTicks, 1) && file.Load());
      ASSERT_TRUE(file.WriteItems(Ticks(20240102, 3), 3, {}, 20240102));
      ASSERT_TRUE(file.WriteItems(Ticks(20240103, 4), 4, {}, 20240103));
      ASSERT_TRUE(file.WriteItems(Ticks(20240104, 2), 2, {}, 20240104));
    }
    const std::string before = testsupport::ReadFile(m_path);
    const auto oldDays = Days(m_path, kDayFileTagTicks);
    const std::vector<std::byte> items = Ticks(operation.key, operation.items, operation.first);
    {
      CIndexedDayFile file;
      ASSERT_TRUE(file.Open(m_path, kDayFileTagTicks, 1) && file.Load());
      ASSERT_TRUE(file.WriteItems(items, operation.items, {}, operation.key));
    }
    const auto newDays = Days(m_path, kDayFileTagTicks);
    ASSERT_NE(oldDays, newDays);
    bool sawOld = false;
    bool sawNew = false;
    for (int steps = 0; steps < 12; ++steps) {
      SCOPED_TRACE("killed after " + std::to_string(steps) + " writes");
      testsupport::WriteFile("600000.tik", before);
      {
        CIndexedDayFile file;
        ASSERT_TRUE(file.Open(m_path, kDayFileTagTicks, 1) && file.Load());
        SetIndexedDayFileStepLimit(steps);
        file.WriteItems(items, operation.items, {}, operation.key);
        SetIndexedDayFileStepLimit(-1);
      }
      const auto days = Days(m_path, kDayFileTagTicks);
      EXPECT_TRUE(days == oldDays || days == newDays);
      sawOld = sawOld || days == oldDays;
      sawNew = sawNew || days == newDays;
      EXPECT_FALSE(QFile::exists(QString::fromStdString(journal))) << "opening the file finished the write";
    }
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(sawNew);
  }
}

// A journal cut short (a kill while it was written) is dropped and the file stays as it was; one
// whose file is gone is removed.
TEST_F(IndexedDayFile, AnIncompleteJournalIsDropped) {
  CIndexedDayFile file;
  ASSERT_TRUE(file.Open(m_path, kDayFileTagTicks, 1) && file.Load());
  ASSERT_TRUE(file.WriteItems(Ticks(20240102, 3), 3, {}, 20240102));
  ASSERT_TRUE(file.WriteItems(Ticks(20240103, 3), 3, {}, 20240103));
  file.Close();
  const std::string before = testsupport::ReadFile(m_path);
  const auto beforeDays = Days(m_path, kDayFileTagTicks);
  ASSERT_EQ(beforeDays.size(), 2u);
  const std::string journal = m_path + std::string(kDayFileJournalSuffix);
  // Capture a whole journal: stop the write right after the journal is written.
  {
    CIndexedDayFile writer;
    ASSERT_TRUE(writer.Open(m_path, kDayFileTagTicks, 1) && writer.Load());
    SetIndexedDayFileStepLimit(1);
    writer.WriteItems(Ticks(20240102, 8, 100), 8, {}, 20240102);
    SetIndexedDayFileStepLimit(-1);
  }
  const std::string whole = testsupport::ReadFile(journal);
  ASSERT_GT(whole.size(), 24u);
  for (std::size_t cut : {std::size_t{0}, std::size_t{10}, whole.size() / 2, whole.size() - 1}) {
    testsupport::WriteFile("600000.tik", before);
    testsupport::WriteFile("600000.tik" + std::string(kDayFileJournalSuffix), whole.substr(0, cut));
    EXPECT_EQ(Days(m_path, kDayFileTagTicks), beforeDays) << cut;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(journal))) << cut;
  }
  testsupport::WriteFile("gone.tik" + std::string(kDayFileJournalSuffix), whole);
  EXPECT_TRUE(RecoverIndexedDayFileJournal(testsupport::ProgramFolder() + "gone.tik" + std::string(kDayFileJournalSuffix)));
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "gone.tik" + std::string(kDayFileJournalSuffix)));
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "gone.tik"));
}

// A damaged index that names a day twice, or two days whose areas overlap, keeps one of each: a
// write to one day can then never change another.
TEST_F(IndexedDayFile, DaysOfADamagedIndexNeverShareAnArea) {
  CIndexedDayFile file;
  ASSERT_TRUE(file.Open(m_path, kDayFileTagTicks, 1) && file.Load());
  for (std::uint32_t day = 20240102; day <= 20240105; ++day) ASSERT_TRUE(file.WriteItems(Ticks(day, 3), 3, {}, day));
  file.Close();
  std::string bytes = testsupport::ReadFile(m_path);
  // The second entry names the first day's key; the fourth points into the third day's area.
  const std::uint32_t firstKey = 20240102;
  std::uint32_t third = 0;
  std::memcpy(&third, bytes.data() + 24 + 2 * 16 + 8, 4);
  const std::uint32_t inside = third + 24;
  std::memcpy(bytes.data() + 24 + 16 + 4, &firstKey, 4);
  std::memcpy(bytes.data() + 24 + 3 * 16 + 8, &inside, 4);
  testsupport::WriteFile("600000.tik", bytes);
  ASSERT_TRUE(file.Open(m_path, kDayFileTagTicks) && file.Load());
  EXPECT_EQ(file.StoredKeys(), (std::vector<std::uint32_t>{20240102, 20240104}));
  ASSERT_TRUE(file.WriteItems(Ticks(20240104, 3, 40), 3, {}, 20240104));
  ASSERT_TRUE(file.WriteItems(Ticks(20240105, 3, 70), 3, {}, 20240105));
  EXPECT_EQ(Read(file, 20240102), Expect(20240102, 0, 3));
  EXPECT_EQ(Read(file, 20240104), Expect(20240104, 40, 43));
  EXPECT_EQ(Read(file, 20240105), Expect(20240105, 70, 73));
}

TEST_F(IndexedDayFile, OtherFolderNamesAndMssRuns) {
  EXPECT_EQ(GetOtherFilePath(0x8100, kKindOtherGen) + "81",
            GetAfterCloseDataPath() + "外汇-基本汇率/OTHER/FFFF8100.GEN81");
  EXPECT_EQ(GetOtherFilePath(0x1100, kKindOtherGen), GetAfterCloseDataPath() + "国内股票-上证证券/OTHER/1100.GEN");
  EXPECT_EQ(GetOtherFilePath(0x1100, kKindOtherMss), GetAfterCloseDataPath() + "国内股票-上证证券/OTHER/901.MSS");
  EXPECT_EQ(GetOtherFilePath(0x1100, 0x0777), GetAfterCloseDataPath() + "国内股票-上证证券/OTHER/");

  ASSERT_EQ(Build(Shanghai({Instrument(0x1101, "600000", "浦发银行")})), 1);
  ASSERT_EQ(Build(Shenzhen({Instrument(0x1201, "000001", "平安银行")})), 1);
  std::vector<std::byte> records(3 * 24);
  const std::int16_t types[] = {0x1101, 0x1100, 0x1201};
  for (int i = 0; i < 3; ++i) {
    std::memcpy(records.data() + i * 24 + 4, &types[i], 2);
    records[static_cast<std::size_t>(i) * 24] = static_cast<std::byte>(i + 1);
  }
  EXPECT_FALSE(WriteMssRecords(records, 0));
  ASSERT_TRUE(WriteMssRecords(records, 3));
  CByteBlock block;
  // 0x1101 and 0x1100 are one market: its file keeps only the latest run.
  ASSERT_TRUE(ReadMssRecords(block, 0x1100));
  ASSERT_EQ(block.Length(), 24);
  EXPECT_EQ(block.Bytes()[0], std::byte{2});
  ASSERT_TRUE(ReadMssRecords(block, 0x1200));
  EXPECT_EQ(block.Length(), 24);
  EXPECT_FALSE(ReadMssRecords(block, 0x4100));
  // Records of a market without a code table stop the writing.
  const std::int16_t unknown = 0x4101;
  std::memcpy(records.data() + 4, &unknown, 2);
  EXPECT_FALSE(WriteMssRecords(records, 1));
}

}  // namespace
