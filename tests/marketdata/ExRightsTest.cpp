// Ex-rights data: the file, the look-ups and the adjustment of bars.

#include "foundation/PackedDate.h"
#include "platform/ByteWriter.h"
#include "tests/marketdata/StoreTestSupport.h"

namespace {

class ExRights : public StoreTest {
 protected:
  struct Event {
    int date;
    float bonus, rights, price, dividend;
  };
  static void Block(platform::ByteWriter& writer, const char* code, std::initializer_list<Event> events,
                    MarketType market = 0) {
    writer.WriteU16LE(market);
    std::string field(code);
    field.resize(6, '\0');
    writer.WriteBytes(field);
    writer.WriteZeros(8);
    for (const Event& e : events) {
      writer.WriteU32LE(static_cast<std::uint32_t>(MakeLocalTime(e.date / 10000, e.date / 100 % 100, e.date % 100, 0, 0, 0)));
      writer.WriteF32LE(e.bonus);
      writer.WriteF32LE(e.rights);
      writer.WriteF32LE(e.price);
      writer.WriteF32LE(e.dividend);
    }
    writer.WriteI32LE(-1);
  }
  static std::vector<const ExRightsItem*> Items(const char* code, MarketType type = 0x1101) {
    std::vector<const ExRightsItem*> items;
    const StockCode stock(type, code);
    CopyExRightsRecords(&stock, items);
    return items;
  }
};

TEST_F(ExRights, FileLoadsSavesAndImports) {
  platform::ByteWriter writer;
  writer.WriteZeros(12);
  Block(writer, "600000", {{20080515, 0.3f, 0.1f, 5.0f, 0.2f}, {20090601, 0, 0, 0, 0.5f}});
  Block(writer, "600001", {});
  Block(writer, "600000", {{20100101, 1, 0, 0, 0}});  // a second block of a code is dropped
  const std::string path = testsupport::WriteFile("import/A.PWR", writer.ToString());
  EXPECT_EQ(LoadExRights(path), 2);
  EXPECT_EQ(testsupport::ReadFile(GetDefaultExRightsPath()), writer.ToString());

  const auto items = Items("600000");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->date, 20080515);
  EXPECT_FLOAT_EQ(items[0]->divisor, 1.4f);
  EXPECT_FLOAT_EQ(items[0]->addend, 0.1f * 5.0f - 0.2f);
  EXPECT_EQ(items[0]->inUse, 1);
  EXPECT_FLOAT_EQ(items[1]->divisor, 1.0f);
  EXPECT_FLOAT_EQ(items[1]->addend, -0.5f);
  EXPECT_TRUE(Items("600001").empty());
  const StockCode empty(0x1101, "600001");
  ASSERT_NE(FindExRightsRecords(&empty), nullptr);
  EXPECT_TRUE(FindExRightsRecords(&empty)->empty());

  // Items dated 19700101 are not saved.
  const StockCode added(0x1101, "600002");
  FindExRightsRecords(&added)->push_back(std::make_unique<ExRightsItem>(ExRightsItem::Make(19700101, 1, 0, 0, 0)));
  FindExRightsRecords(&added)->push_back(std::make_unique<ExRightsItem>(ExRightsItem::Make(20200302, 0, 0, 0, 0.1f)));
  EXPECT_EQ(SaveExRights(), 0);
  ReleaseExRights(true);
  EXPECT_EQ(LoadExRights(""), 3);
  ASSERT_EQ(Items("600002").size(), 1u);
  EXPECT_EQ(Items("600002")[0]->date, 20200302);
}

TEST_F(ExRights, DatesAfter2038SurviveASave) {
  // Fixed fault: 32-bit signed seconds turned ex-rights dates after 2038 into dates of 1901.
  const StockCode code(0x1101, "600000");
  LoadExRights("");
  FindExRightsRecords(&code)->push_back(std::make_unique<ExRightsItem>(ExRightsItem::Make(20400615, 0, 0, 0, 0.3f)));
  SaveExRights();
  ReleaseExRights(true);
  ASSERT_EQ(LoadExRights(""), 1);
  ASSERT_EQ(Items("600000").size(), 1u);
  EXPECT_EQ(Items("600000")[0]->date, 20400615);
}

TEST_F(ExRights, TruncatedAndInvalidFiles) {
  platform::ByteWriter writer;
  writer.WriteZeros(12);
  Block(writer, "600000", {{20080515, 0.3f, 0, 0, 0}, {20090601, 0, 0, 0, 0.5f}});
  const std::string whole = writer.ToString();
  // Cut inside the second record: the first record and the code stay.
  testsupport::WriteFile("Setting/default.PWR", whole.substr(0, 12 + 16 + 20 + 7));
  EXPECT_EQ(LoadExRights(""), 1);
  EXPECT_EQ(Items("600000").size(), 1u);
  // Fixed fault: an import copied unreadable bytes over the stored ex-rights file.
  testsupport::WriteFile("Setting/default.PWR", whole);
  ASSERT_EQ(LoadExRights(""), 1);
  for (const std::string& bad : {std::string("short"), std::string(12, '\0') + std::string(4, '\xff')}) {
    const std::string path = testsupport::WriteFile("import/BAD.PWR", bad);
    EXPECT_EQ(LoadExRights(path), 0);
    EXPECT_EQ(testsupport::ReadFile(GetDefaultExRightsPath()), whole);
    EXPECT_EQ(Items("600000").size(), 2u);
  }
  EXPECT_TRUE(Items("600000", 0x2101).empty());
  EXPECT_TRUE(Items("600000", 0x1101).size() == 2u);
}

// An import keeps the events of the stocks the file does not hold: the file's stocks take the
// file's events (their lists stay the lists callers hold), and the merged store is written.
TEST_F(ExRights, AnImportReplacesOnlyTheStocksOfTheFile) {
  // Fixed fault: an import replaced the whole store and the default file by the imported file.
  platform::ByteWriter kept;
  kept.WriteZeros(12);
  Block(kept, "600000", {{20080515, 0.3f, 0, 0, 0}}, 0x1101);
  Block(kept, "600001", {{20090601, 0, 0, 0, 0.5f}}, 0x1101);
  testsupport::WriteFile("Setting/default.PWR", kept.ToString());
  ASSERT_EQ(LoadExRights(""), 2);
  const StockCode first(0x1101, "600000");
  const ExRightsItems* held = FindExRightsRecords(&first);

  platform::ByteWriter imported;
  imported.WriteZeros(12);
  Block(imported, "600000", {{20100104, 1, 0, 0, 0}, {20110104, 0, 0, 0, 0.25f}}, 0x1101);
  Block(imported, "600002", {{20120104, 0, 0.2f, 5, 0}}, 0x1101);
  const std::string whole = imported.ToString();
  EXPECT_EQ(ImportExRights(testsupport::WriteFile("import/B.PWR", whole)), 2);
  EXPECT_EQ(FindExRightsRecords(&first), held);
  ASSERT_EQ(Items("600000").size(), 2u);
  EXPECT_EQ(Items("600000")[0]->date, 20100104);
  ASSERT_EQ(Items("600001").size(), 1u);
  EXPECT_EQ(Items("600001")[0]->date, 20090601);
  ASSERT_EQ(Items("600002").size(), 1u);
  // The default file holds the merged store: loaded again, all three stocks are there.
  ReleaseExRights(true);
  ASSERT_EQ(LoadExRights(""), 3);
  EXPECT_EQ(Items("600000").size(), 2u);
  EXPECT_EQ(Items("600001").size(), 1u);

  // Every cut of the file imports what is whole of it; a cut with no whole block head changes
  // nothing. Fixed fault: the bytes of a cut event were read as the head of a further block.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    ReleaseExRights(true);
    ASSERT_EQ(LoadExRights(""), 3);
    const std::string before = testsupport::ReadFile(GetDefaultExRightsPath());
    const int read = ImportExRights(testsupport::WriteFile("import/CUT.PWR", whole.substr(0, size)));
    EXPECT_EQ(read, size < 12 + 16 ? 0 : size < 12 + 16 + 2 * 20 + 4 + 16 ? 1 : 2) << size;
    if (read == 0) EXPECT_EQ(testsupport::ReadFile(GetDefaultExRightsPath()), before) << size;
    EXPECT_EQ(Items("600001").size(), 1u) << size;
  }
  // Random bytes never break the store; a missing file imports nothing.
  std::uint32_t seed = 12345;
  for (int round = 0; round < 50; ++round) {
    std::string noise(static_cast<std::size_t>(seed % 400), '\0');
    for (char& c : noise) {
      seed = seed * 1103515245u + 12345u;
      c = static_cast<char>(seed >> 24);
    }
    ImportExRights(testsupport::WriteFile("import/NOISE.PWR", noise));
    EXPECT_EQ(Items("600001").size(), 1u);
  }
  EXPECT_EQ(ImportExRights(testsupport::ProgramFolder() + "import/NONE.PWR"), 0);
  EXPECT_EQ(ImportExRights(""), 0);
}

// A split of one bonus share per share on 5 January, a dividend of 0.2 on 8 January.
class ExRightsAdjust : public ExRights {
 protected:
  void SetUp() override {
    ExRights::SetUp();
    // The Shanghai table gives the A shares their price unit of 1000.
    ASSERT_EQ(Build(Shanghai({Instrument(0x1101, "600000", "浦发银行")})), 1);
    LoadExRights("");
    const StockCode code(0x1101, "600000");
    ExRightsItems* items = FindExRightsRecords(&code);
    items->push_back(std::make_unique<ExRightsItem>(ExRightsItem::Make(20240105, 1.0f, 0, 0, 0)));
    items->push_back(std::make_unique<ExRightsItem>(ExRightsItem::Make(20240108, 0, 0, 0, 0.2f)));
  }
  static std::vector<DayRecord> Series() {
    return {Bar(20240102, 20000, 20500, 19800, 20000, 1000, 50), Bar(20240104, 20000, 20100, 19900, 20100, 1000, 50),
            Bar(20240105, 10000, 10200, 9900, 10050, 3000, 70), Bar(20240108, 9800, 9900, 9700, 9850, 500, 20)};
  }
};

TEST_F(ExRightsAdjust, ForwardAndBackwardGiveTheHandComputedBars) {
  const StockCode code(0x1101, "600000");
  struct Expected {
    std::int32_t open, high, low, close;
    std::uint32_t volume;
  };
  // Forward: earlier bars are brought down to today's terms, (p/U + addend) / divisor × U.
  // 20000 → 20/2 = 10 → 10 − 0.2 = 9.8 → 9800.
  const Expected forward[] = {{9800, 10050, 9700, 9800, 2000}, {9800, 9850, 9750, 9850, 2000},
                              {9800, 10000, 9700, 9850, 3000}, {9800, 9900, 9700, 9850, 500}};
  std::vector<DayRecord> bars = Series();
  ASSERT_EQ(AdjustBarsForExRights(bars, &code, 1), 4);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    EXPECT_EQ(bars[i].open, forward[i].open) << i;
    EXPECT_EQ(bars[i].high, forward[i].high) << i;
    EXPECT_EQ(bars[i].low, forward[i].low) << i;
    EXPECT_EQ(bars[i].close, forward[i].close) << i;
    EXPECT_EQ(bars[i].volume, forward[i].volume) << i;
  }
  // Backward: later bars are raised to the first bar's terms, p/U × divisor − addend, in order.
  // 9800 → 9.8 × 2 = 19.6 → 19.6 + 0.2 = 19.8 → 19800.
  const Expected backward[] = {{20000, 20500, 19800, 20000, 1000}, {20000, 20100, 19900, 20100, 1000},
                               {20000, 20400, 19800, 20100, 6000}, {19800, 20000, 19600, 19900, 1000}};
  bars = Series();
  ASSERT_EQ(AdjustBarsForExRights(bars, &code, kAdjustBackward), 4);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    EXPECT_EQ(bars[i].open, backward[i].open) << i;
    EXPECT_EQ(bars[i].high, backward[i].high) << i;
    EXPECT_EQ(bars[i].low, backward[i].low) << i;
    EXPECT_EQ(bars[i].close, backward[i].close) << i;
    EXPECT_EQ(bars[i].volume, backward[i].volume) << i;
  }
  bars = Series();
  EXPECT_EQ(AdjustBarsForExRights({}, &code, 1), -1);
  EXPECT_EQ(AdjustBarsForExRights(bars, nullptr, 1), -1);
  EXPECT_EQ(AdjustBarsForExRights(bars, &code, 0), -1);
  EXPECT_EQ(bars, Series());
}

TEST_F(ExRightsAdjust, MinuteBarsCompareTheirDayAndNotesMarkTheExRightsDay) {
  const auto items = Items("600000");
  // 5 January 2024, 14:30: the split lies on the bar's day, the dividend after it.
  DayRecord minute = Bar(*MakeMinuteDateKey(2024, 1, 5, 14, 30), 10000, 10000, 10000, 10000);
  AdjustBarForExRights(minute, items, kAdjustForward, 1000, nullptr);
  EXPECT_EQ(minute.close, 9800);

  ExRightsNotes notes;
  DayRecord day = Bar(20240105, 10000, 10000, 10000, 10000);
  AdjustBarForExRights(day, items, 0, 1000, &notes);
  EXPECT_EQ(day.close, 10000);
  EXPECT_EQ(day.flags & (kBarFlagExRights | kBarFlagNoteAttached), kBarFlagExRights | kBarFlagNoteAttached);
  const NoteSlot* slot = NoteSlotPool::GetSlot(notes.Chain(day.attachment), 1);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->note, items[0]);

  // The same bar on another day: no item applies, 0x80 is cleared, 0x2000 stays.
  day.date = 20240103;
  AdjustBarForExRights(day, items, kAdjustBackward, 1000, &notes);
  EXPECT_EQ(day.flags & kBarFlagExRights, 0u);
  EXPECT_EQ(day.flags & kBarFlagNoteAttached, kBarFlagNoteAttached);
  EXPECT_EQ(NoteSlotPool::GetSlot(notes.Chain(day.attachment), 1)->note, nullptr);
  EXPECT_EQ(notes.Chain(12345), nullptr);
}

TEST_F(ExRightsAdjust, AnIndexNeverTakesTheEventsOfAStockWithItsCodeText) {
  // Fixed fault: the Shanghai composite index 000001 was adjusted with the events of the Shenzhen
  // stock 000001, since events are keyed by the code text alone.
  const StockCode stock(0x1201, "000001");
  FindExRightsRecords(&stock)->push_back(std::make_unique<ExRightsItem>(ExRightsItem::Make(20240105, 1.0f, 0, 0, 0)));
  const StockCode index(0x1100, "000001");
  std::vector<DayRecord> bars = Series();
  EXPECT_EQ(AdjustBarsForExRights(bars, &index, 1), 4);
  EXPECT_EQ(bars, Series());
  EXPECT_TRUE(Items("000001", 0x1100).empty());
  EXPECT_EQ(Items("000001", 0x1201).size(), 1u);
}

TEST_F(ExRights, EventsAreKeptByMarketAndCode) {
  // Fixed fault: the host's look-up of a code's events (the formula data source's) keyed them by
  // the code text alone, so the Shanghai index 000001 took the Shenzhen share 000001's dividend.
  ASSERT_EQ(Build(Shanghai({Instrument(0x1100, "000001", "上证指数", 3000000),
                            Instrument(0x1101, "600000", "浦发银行")})),
            1);
  ASSERT_EQ(Build(Shenzhen({Instrument(0x1201, "000001", "平安银行")})), 1);
  const StockCode index(0x1100, "000001");
  const StockCode share(0x1201, "000001");
  const StockCode pufa(0x1101, "600000");
  struct Row {
    const char* name;
    MarketType shareHead;  // the market a file's block of 000001 names (0: the older form)
  };
  for (const Row& row : {Row{"older form", 0}, Row{"with markets", 0x1201}}) {
    SCOPED_TRACE(row.name);
    platform::ByteWriter writer;
    writer.WriteZeros(12);
    Block(writer, "000001", {{20240105, 0, 0, 0, 0.31f}}, row.shareHead);
    Block(writer, "600000", {{20240301, 0, 0, 0, 0.1f}}, row.shareHead == 0 ? 0 : 0x1101);
    testsupport::WriteFile("Setting/default.PWR", writer.ToString());
    ReleaseExRights(true);
    ASSERT_EQ(LoadExRights(""), 2);
    // The host's look-up: the index has an empty list of its own, the share its event.
    ASSERT_NE(FindExRightsRecords(&index), nullptr);
    EXPECT_TRUE(FindExRightsRecords(&index)->empty());
    ASSERT_EQ(FindExRightsRecords(&share)->size(), 1u);
    EXPECT_FLOAT_EQ(FindExRightsRecords(&share)->front()->dividend, 0.31f);
    EXPECT_EQ(Items("600000").size(), 1u);
    EXPECT_TRUE(Items("000001", 0x1100).empty());
    // A server answer names the code alone: it reaches the one share of that code.
    const StockCode unmarketed(0, "000001");
    EXPECT_EQ(FindExRightsRecords(&unmarketed), FindExRightsRecords(&share));
    // A save writes each block under its market, so the next start needs no code tables.
    SaveExRights();
    const std::string saved = testsupport::ReadFile(GetDefaultExRightsPath());
    std::map<std::string, MarketType> heads;
    for (std::size_t at = 12; at + 16 <= saved.size();) {
      heads[saved.substr(at + 2, 6)] = static_cast<MarketType>(static_cast<std::uint8_t>(saved[at]) |
                                                                static_cast<std::uint8_t>(saved[at + 1]) << 8);
      at += 16;
      while (at + 4 <= saved.size() && saved.substr(at, 4) != std::string(4, '\xFF')) at += 20;
      at += 4;
    }
    EXPECT_EQ(heads[std::string("000001")], 0x1201);
    EXPECT_EQ(heads[std::string("600000")], 0x1101);
  }
  // Without code tables an old block cannot name its market: it still serves the stocks of its
  // code, never an index.
  DestroyAllTables();
  platform::ByteWriter writer;
  writer.WriteZeros(12);
  Block(writer, "000001", {{20240105, 0, 0, 0, 0.31f}});
  testsupport::WriteFile("Setting/default.PWR", writer.ToString());
  ReleaseExRights(true);
  ASSERT_EQ(LoadExRights(""), 1);
  EXPECT_EQ(Items("000001", 0x1201).size(), 1u);
  EXPECT_TRUE(Items("000001", 0x1100).empty());
  EXPECT_EQ(FindExRightsRecords(&share)->size(), 1u);
  EXPECT_TRUE(FindExRightsRecords(&index)->empty());
}

TEST_F(ExRightsAdjust, ItemsNotInUseAreSkipped) {
  const StockCode code(0x1101, "600000");
  for (auto& item : *FindExRightsRecords(&code)) item->inUse = 0;
  std::vector<DayRecord> bars = Series();
  AdjustBarsForExRights(bars, &code, 1);
  EXPECT_EQ(bars, Series());
}

}  // namespace
