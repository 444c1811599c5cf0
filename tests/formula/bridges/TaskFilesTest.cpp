#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formula/bridges/TaskFiles.h"
#include "foundation/ProgramPaths.h"
#include "platform/Archive.h"
#include "tests/support/TestFolder.h"

namespace formulatest {
namespace {

using namespace formula;

constexpr const char* kExtension = ".tsk";

std::string TaskPath(const std::string& title) {
  return foundation::GetPathByKind(foundation::path_kind::kIndicateConditionDir) + title + kExtension;
}

std::int32_t WordAt(const std::string& bytes, std::size_t offset) {
  std::int32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

// A request of a condition list with two instruments in its range.
std::unique_ptr<CalcRequest> MakeRequest(const std::string& name) {
  auto request = std::make_unique<CalcRequest>();
  request->SetKind(kRequestConditionList | kRequestListTask);
  request->SetTrailingWord(-7);
  request->SetName(std::make_unique<std::string>(name));
  auto condition = std::make_unique<CFormulaCondition>();
  condition->SetFormulaName("MACD");
  condition->SetKind(kConditionKindExplorer);
  request->SetCondition(std::move(condition));
  auto list = std::make_unique<ConditionList>();
  list->SetName("组合");
  auto group = std::make_unique<ConditionGroup>();
  group->SetName("G");
  auto listed = std::make_unique<CFormulaCondition>();
  listed->SetFormulaName("KDJ");
  listed->SetLineName("J");
  listed->SetComparison({1, "20", ""});
  group->AddCondition(std::move(listed));
  list->AddGroup(std::move(group));
  request->SetList(std::move(list));
  foundation::CStockRecord first;
  first.SetCode(foundation::StockCode(1, "600000"));
  first.SetName("浦发银行");
  foundation::CStockRecord second;
  second.SetCode(foundation::StockCode(2, "000002"));
  request->GetRange().AddInstrument(&first, nullptr);
  request->GetRange().AddInstrument(&second, nullptr);
  return request;
}

std::vector<TaskEntry> MakeEntries() {
  std::vector<TaskEntry> entries(3);
  entries[0].caption = "600000 浦发银行";
  entries[0].marketType = 1;
  entries[0].code = "600000";
  entries[0].name = "浦发银行";
  entries[1].caption = "板块：银行";
  entries[1].sectorValue = 42;
  entries[1].sectorText = "银行";
  // "板块：" after the first character does not make a sector entry.
  entries[2].caption = "X板块：";
  entries[2].marketType = 2;
  entries[2].code = "000002";
  entries[2].name = "万科A";
  return entries;
}

TEST(TaskFilesTest, StoreLoadRoundTripWithHeader) {
  auto request = MakeRequest("选股一");
  std::vector<TaskEntry> entries = MakeEntries();
  TaskHeader header;
  header.SetDescription("每日收盘后运行");
  header.SetWord48(99);
  ASSERT_EQ(TransferTaskFile(0, "选股一", &header, request.get(), &entries, kExtension), 1);
  const std::string bytes = testsupport::ReadFile(TaskPath("选股一"));
  ASSERT_GT(bytes.size(), TaskHeader::kSize);
  EXPECT_EQ(WordAt(bytes, 32), 0);  // flags
  EXPECT_EQ(WordAt(bytes, 36), 1);
  EXPECT_EQ(WordAt(bytes, 40), 2);  // instruments of the range
  EXPECT_EQ(WordAt(bytes, 44), kConditionKindExplorer);
  EXPECT_EQ(WordAt(bytes, 48), 0);

  TaskHeader loadedHeader;
  loadedHeader.SetFlags(-1);
  CalcRequest loaded;
  std::vector<TaskEntry> loadedEntries;
  ASSERT_EQ(LoadTask("选股一", &loadedHeader, &loaded, kExtension), 1);
  EXPECT_EQ(loadedHeader.GetName(), "选股一");
  EXPECT_EQ(loadedHeader.GetDescription(), "每日收盘后运行");
  EXPECT_EQ(loadedHeader.GetFlags(), 0);
  EXPECT_EQ(loaded.GetKind(), kRequestConditionList | kRequestListTask);
  EXPECT_EQ(loaded.GetTrailingWord(), -7);
  EXPECT_EQ(*loaded.GetName(), "选股一");
  EXPECT_EQ(*loaded.GetCondition(), *request->GetCondition());
  ASSERT_EQ(loaded.GetList()->GetGroups().size(), 1u);
  EXPECT_EQ(loaded.GetList()->GetGroups()[0]->GetConditions()[0]->GetFormulaName(), "KDJ");
  ASSERT_EQ(loaded.GetRange().GetInstruments().size(), 2u);
  EXPECT_EQ(loaded.GetRange().GetInstruments()[1].GetCodeText(), "000002");

  // Loading with an entry list gives the entries back, sectors as sectors.
  CalcRequest withEntries;
  ASSERT_EQ(LoadTask("选股一", nullptr, &withEntries, kExtension), 1);
  ASSERT_EQ(TransferTaskFile(1, "选股一", nullptr, &loaded, &loadedEntries, kExtension), 1);
  // Loading adds the range's instruments to those the request holds.
  EXPECT_EQ(loaded.GetRange().GetInstruments().size(), 4u);
  EXPECT_EQ(loadedEntries, entries);
  EXPECT_FALSE(loadedEntries[2].IsSector());

  // Stored again, the file is the same bytes.
  TaskHeader again = loadedHeader;
  ASSERT_EQ(TransferTaskFile(0, "选股一", &again, &withEntries, &loadedEntries, kExtension), 1);
  EXPECT_EQ(testsupport::ReadFile(TaskPath("选股一")), bytes);

  // A request without its name, condition or list is refused, and nothing is written.
  CalcRequest bare;
  EXPECT_EQ(TransferTaskFile(0, "空", nullptr, &bare, nullptr, kExtension), 0);
  EXPECT_FALSE(testsupport::FileExists(TaskPath("空")));
}

TEST(TaskFilesTest, FlagWordChangedInPlace) {
  auto request = MakeRequest("flags");
  ASSERT_EQ(TransferTaskFile(0, "flags", nullptr, request.get(), nullptr, kExtension), 1);
  const std::string original = testsupport::ReadFile(TaskPath("flags"));
  struct Case {
    std::int32_t before;
    std::int32_t bits;
    std::int32_t keep;
    std::int32_t set;
    std::int32_t after;
  };
  const Case cases[] = {
      {1, 4, 0, 1, 5},
      {1, 4, 0, 0, 0},
      {5, 4, 0, 0, 4},
      {5, 0x10, 1, 1, 5},  // keep: unchanged
      {0, -1, 0, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before * 100 + c.bits);
    std::string bytes = original;
    std::memcpy(bytes.data() + 32, &c.before, 4);
    testsupport::WriteFile("IndicateConditionDir/flags.tsk", bytes);
    EXPECT_EQ(SetTaskFlags("flags", &c.bits, c.keep, c.set, kExtension), 1);
    const std::string changed = testsupport::ReadFile(TaskPath("flags"));
    ASSERT_EQ(changed.size(), bytes.size());
    EXPECT_EQ(WordAt(changed, 32), c.after);
    // Only the flag word differs.
    EXPECT_EQ(changed.substr(0, 32), bytes.substr(0, 32));
    EXPECT_EQ(changed.substr(36), bytes.substr(36));
  }
  // A file shorter than a header is not one: 0 and not written.
  testsupport::WriteFile("IndicateConditionDir/short.tsk", std::string(306, '\1'));
  const std::int32_t bits = 4;
  EXPECT_EQ(SetTaskFlags("short", &bits, 0, 1, kExtension), 0);
  EXPECT_EQ(testsupport::ReadFile(TaskPath("short")), std::string(306, '\1'));
  EXPECT_EQ(SetTaskFlags("missing", &bits, 0, 1, kExtension), 0);
  EXPECT_FALSE(testsupport::FileExists(TaskPath("missing")));
}

TEST(TaskFilesTest, HeadersAndListings) {
  auto request = MakeRequest("b");
  ASSERT_EQ(TransferTaskFile(0, "b", nullptr, request.get(), nullptr, kExtension), 1);
  ASSERT_EQ(TransferTaskFile(0, "a", nullptr, request.get(), nullptr, kExtension), 1);
  testsupport::WriteFile("IndicateConditionDir/short.tsk", std::string(100, 'x'));
  testsupport::WriteFile("IndicateConditionDir/other.txt", std::string(400, 'x'));
  // A whole header followed by a damaged task: listed by its header, not loaded.
  testsupport::WriteFile("IndicateConditionDir/damaged.tsk", testsupport::ReadFile(TaskPath("a")).substr(0, 320));

  std::vector<std::string> names;
  std::vector<std::unique_ptr<TaskHeader>> headers;
  EXPECT_EQ(LoadTaskHeaders(&names, &headers, kExtension), 3);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "damaged"}));
  EXPECT_EQ(headers[1]->GetName(), "b");

  names.clear();
  headers.clear();
  std::vector<std::unique_ptr<CalcRequest>> requests;
  EXPECT_EQ(LoadAllTasks(&names, &headers, &requests, kExtension), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(*requests[0]->GetName(), "b");  // the request keeps the name it was stored with

  names.clear();
  EXPECT_EQ(ListTaskFiles(&names, kExtension), 4);

  TaskHeader header;
  header.SetFlags(77);
  EXPECT_EQ(ReadTaskHeader("short", &header, kExtension), 1);
  EXPECT_EQ(header.GetFlags(), 0);
  EXPECT_EQ(header.GetWord36(), 0);
  EXPECT_EQ(ReadTaskHeader("missing", &header, kExtension), 0);
  EXPECT_EQ(ReadTaskHeader("a", nullptr, kExtension), 0);

  std::string folder;
  std::vector<std::string> titles;
  std::vector<std::string> paths;
  EXPECT_EQ(ListFilesOfKind(foundation::path_kind::kIndicateConditionDir, &folder, &titles, &paths, kExtension), 4);
  EXPECT_EQ(folder, "IndicateConditionDir");
  EXPECT_EQ(paths[0], TaskPath("a"));

  // Fault pinned: LoadTask replaced the request's owned parts without freeing them (the leak checker
  // sees any that stays); loading a damaged task fails.
  CalcRequest target;
  target.SetName(std::make_unique<std::string>("old"));
  EXPECT_EQ(LoadTask("damaged", nullptr, &target, kExtension), 0);
  EXPECT_EQ(LoadTask("missing", nullptr, &target, kExtension), 0);
}

TEST(TaskFilesTest, TaskNamesStayInTheTaskFolder) {
  auto request = MakeRequest("x");
  struct Case {
    const char* name;
    const char* fileTitle;  // where the task lands in the task folder, "" for refused
  };
  const Case cases[] = {
      {"../escape", "escape"},
      {"sub/inner", "inner"},
      {"..", ".."},  // the file "...tsk", inside the folder
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t stored = TransferTaskFile(0, c.name, nullptr, request.get(), nullptr, kExtension);
    if (std::string(c.fileTitle).empty()) {
      EXPECT_EQ(stored, 0);
    } else {
      EXPECT_EQ(stored, 1);
      EXPECT_TRUE(testsupport::FileExists(TaskPath(c.fileTitle)));
    }
  }
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "escape.tsk"));
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "IndicateConditionDir/sub/inner.tsk"));
}

TEST(TaskFilesTest, DamagedTaskFilesAreRefused) {
  auto request = MakeRequest("d");
  std::vector<TaskEntry> entries = MakeEntries();
  ASSERT_EQ(TransferTaskFile(0, "d", nullptr, request.get(), &entries, kExtension), 1);
  const std::string bytes = testsupport::ReadFile(TaskPath("d"));
  // The entry count sits behind the header, kind, trailing word and the name "d".
  const std::size_t countAt = TaskHeader::kSize + 2 + 2 + 2;
  ASSERT_EQ(WordAt(bytes, countAt), 3);
  struct Case {
    const char* label;
    std::string bytes;
  };
  std::string hugeCount = bytes;
  const std::int32_t huge = 0x7FFFFFFF;
  std::memcpy(hugeCount.data() + countAt, &huge, 4);
  std::string negativeCount = bytes;
  const std::int32_t negative = -1;
  std::memcpy(negativeCount.data() + countAt, &negative, 4);
  const Case cases[] = {
      {"cut in the header", bytes.substr(0, 200)},
      {"cut in the entries", bytes.substr(0, countAt + 10)},
      {"cut at the end", bytes.substr(0, bytes.size() - 1)},
      {"entry count beyond the file", hugeCount},
      {"negative entry count", negativeCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    testsupport::WriteFile("IndicateConditionDir/bad.tsk", c.bytes);
    CalcRequest loaded;
    std::vector<TaskEntry> loadedEntries;
    loaded.SetName(std::make_unique<std::string>());
    loaded.SetCondition(std::make_unique<CFormulaCondition>());
    loaded.SetList(std::make_unique<ConditionList>());
    EXPECT_EQ(TransferTaskFile(1, "bad", nullptr, &loaded, &loadedEntries, kExtension), 0);
    EXPECT_TRUE(loadedEntries.empty());
  }
}

}  // namespace
}  // namespace formulatest
