// What killed writes leave behind is cleared at start-up: temporary files of whole-file writes in
// any folder of the program (also folders nothing writes to again), and day-file journals, which
// are finished or dropped.

#include <QtCore/QDir>
#include <QtCore/QFile>

#include "marketdata/CIndexedDayFile.h"
#include "marketdata/InterruptedWrites.h"
#include "tests/marketdata/StoreTestSupport.h"

namespace {

using InterruptedWritesTest = StoreTest;

TEST_F(InterruptedWritesTest, LeftoversOfKilledWritesAreClearedEverywhereBelowTheFolder) {
  const std::string program = testsupport::ProgramFolder();
  const std::vector<std::string> temporaries = {"Setting/FennoStar.ini.tmp-a1B2c3", "data/SH/tend/600000.bso.tmp-ZZ9yx8",
                                                "SavePageInfo/old.qte.tmp-000000"};
  for (const std::string& name : temporaries) testsupport::WriteFile(name, "left");
  // A user's file of another form stays.
  testsupport::WriteFile("Setting/notes.tmp-1", "mine");

  // A day file whose write was killed after its journal was written whole, and one whose journal
  // is cut short.
  const std::string finished = program + "data/SH/tend/600001.bso";
  const std::string dropped = program + "data/SH/tend/600002.bso";
  std::vector<std::byte> items(96 * 3, std::byte{5});
  for (const std::string& path : {finished, dropped}) {
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
    CIndexedDayFile file;
    ASSERT_TRUE(file.Open(path, kDayFileTagHistoryTrend, 1) && file.Load());
    ASSERT_TRUE(file.WriteItems(items, 3, {}, 20240102));
    ASSERT_TRUE(file.WriteItems(items, 3, {}, 20240103));
    std::vector<std::byte> more(96 * 5, std::byte{9});
    SetIndexedDayFileStepLimit(1);
    file.WriteItems(more, 5, {}, 20240102);
    SetIndexedDayFileStepLimit(-1);
  }
  const std::string journal = std::string(kDayFileJournalSuffix);
  const std::string whole = testsupport::ReadFile(dropped + journal);
  ASSERT_FALSE(whole.empty());
  testsupport::WriteFile("data/SH/tend/600002.bso" + journal, whole.substr(0, whole.size() / 2));

  const InterruptedWrites cleared = ClearInterruptedWrites(program);
  EXPECT_EQ(cleared.temporariesRemoved, 3);
  EXPECT_EQ(cleared.journalsFinished, 2);
  for (const std::string& name : temporaries) EXPECT_FALSE(testsupport::FileExists(program + name)) << name;
  EXPECT_TRUE(testsupport::FileExists(program + "Setting/notes.tmp-1"));
  EXPECT_FALSE(testsupport::FileExists(finished + journal));
  EXPECT_FALSE(testsupport::FileExists(dropped + journal));

  const auto countOf = [](const std::string& path) {
    CIndexedDayFile file;
    std::vector<std::byte> entry;
    if (!file.Open(path, kDayFileTagHistoryTrend) || !file.Load() ||
        !file.ReadItems(nullptr, &entry, 20240102, -1, 0, 0)) {
      return -1;
    }
    return static_cast<int>(std::to_integer<unsigned>(entry[12]) | std::to_integer<unsigned>(entry[13]) << 8);
  };
  EXPECT_EQ(countOf(finished), 5) << "the whole journal was applied";
  EXPECT_EQ(countOf(dropped), 3) << "the cut journal was dropped";
  EXPECT_EQ(ClearInterruptedWrites(program).journalsFinished, 0);
}

}  // namespace
