#include "foundation/RecordSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "foundation/CNameValueList.h"

namespace foundation {

namespace {

// Records of 7 bytes: a payload byte, then the key at an odd offset (never aligned), padding
// after it. Keys are written and read with byte copies.
constexpr std::int16_t kRecordSize = 11;
constexpr std::int16_t kKeyOffset = 1;

template <typename T>
std::vector<unsigned char> MakeRecords(const std::vector<T>& keys) {
  std::vector<unsigned char> block(keys.size() * kRecordSize, 0xEE);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    unsigned char* record = block.data() + i * kRecordSize;
    record[0] = static_cast<unsigned char>(i);  // payload: the original position
    std::memcpy(record + kKeyOffset, &keys[i], sizeof(T));
  }
  return block;
}

template <typename T>
std::vector<T> KeysOf(const std::vector<unsigned char>& block, std::size_t count) {
  std::vector<T> keys(count);
  for (std::size_t i = 0; i < count; ++i) std::memcpy(&keys[i], block.data() + i * kRecordSize + kKeyOffset, sizeof(T));
  return keys;
}

RecordArrayDesc Desc(std::vector<unsigned char>& block, std::int16_t keyType, std::int32_t first,
                     std::int32_t last) {
  RecordArrayDesc desc;
  desc.base = block.data();
  desc.recordSize = kRecordSize;
  desc.keyOffset = kKeyOffset;
  desc.keyType = keyType;
  desc.first = first;
  desc.last = last;
  return desc;
}

// Each record still holds the key it started with (records move whole).
template <typename T>
void ExpectRecordsIntact(const std::vector<unsigned char>& block, const std::vector<T>& original) {
  for (std::size_t i = 0; i < original.size(); ++i) {
    const unsigned char* record = block.data() + i * kRecordSize;
    T key;
    std::memcpy(&key, record + kKeyOffset, sizeof(T));
    const T& was = original.at(record[0]);
    EXPECT_EQ(std::memcmp(&key, &was, sizeof(T)), 0) << "record " << i;
    for (int b = kKeyOffset + static_cast<int>(sizeof(T)); b < kRecordSize; ++b) EXPECT_EQ(record[b], 0xEE);
  }
}

TEST(CompareRecordKeysTest, NumbersByType) {
  const std::int32_t minusOne = -1, one = 1;
  const std::uint32_t big = 4294967295u, uOne = 1;
  const std::int16_t sMinus = -2, sPlus = 2;
  const std::uint16_t uBig = 0xFFFF, uSmall = 2;
  const float f1 = 1.5f, f2 = 2.5f, fNan = std::numeric_limits<float>::quiet_NaN();
  const double d1 = -0.0, d2 = 0.0, dNan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const void* a;
    const void* b;
    std::int16_t type;
    int expected;
  } cases[] = {
      {&minusOne, &one, kKeyI32, -1},  {&one, &minusOne, kKeyI32, 1},  {&one, &one, kKeyI32, 0},
      {&minusOne, &one, kKeyI32Alt, -1},
      {&big, &uOne, kKeyU32, 1},       {&uOne, &big, kKeyU32, -1},     {&big, &uOne, kKeyU32Alt, 1},
      {&minusOne, &one, kKeyU32, 1},   // the same bytes read unsigned
      {&sMinus, &sPlus, kKeyI16, -1},  {&uBig, &uSmall, kKeyU16, 1},
      {&f1, &f2, kKeyF32, -1},         {&f2, &f1, kKeyF32, 1},         {&f1, &f1, kKeyF32, 0},
      {&fNan, &f1, kKeyF32, -1},       {&f1, &fNan, kKeyF32, -1},      {&fNan, &fNan, kKeyF32, -1},
      {&d1, &d2, kKeyF64, 0},          {&dNan, &d2, kKeyF64, -1},      {&d2, &dNan, kKeyF64, -1},
      {&minusOne, &one, 0, 0},         {&minusOne, &one, -9, 0},       {&one, &minusOne, -100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " expected " << c.expected);
    EXPECT_EQ(CompareRecordKeys(c.a, c.b, c.type), c.expected);
  }
}

TEST(CompareRecordKeysTest, TextsStopAtAZeroThatIsNotTheFirstByte) {
  const struct {
    std::string a;
    std::string b;
    std::int16_t n;
    int sign;
  } cases[] = {
      {std::string("AB\0", 3), "ABC", 3, 0},  // a text equals a longer one that begins with it
      {"ABC", std::string("AB\0", 3), 3, 0},
      {"ABC", "ABD", 3, -1},
      {"ABD", "ABC", 3, 1},
      {"ABC", "ABD", 2, 0},                   // only n bytes count
      {std::string("\0B", 2), std::string("\0C", 2), 2, -1},  // first byte zero: all n bytes
      {std::string("\0B", 2), "AB", 2, -1},
      {"\xC9\xCF", "AB", 2, 1},               // bytes compare unsigned
      {std::string("A\0X", 3), std::string("A\0Y", 3), 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    const int result = CompareRecordKeys(c.a.data(), c.b.data(), c.n);
    EXPECT_EQ((result > 0) - (result < 0), c.sign);
  }
}

TEST(RecordSortTest, ThreeRecordsBothWays) {
  const std::vector<std::int32_t> keys = {3, 1, 2};
  for (auto sort : {&QuickSortRecords, &QuickSortRecordsRecursive}) {
    auto block = MakeRecords(keys);
    const RecordArrayDesc desc = Desc(block, kKeyI32, 0, 2);
    sort(&desc);
    EXPECT_EQ(KeysOf<std::int32_t>(block, 3), (std::vector<std::int32_t>{1, 2, 3}));
    ExpectRecordsIntact(block, keys);
  }
  auto block = MakeRecords(keys);
  const RecordArrayDesc desc = Desc(block, kKeyI32, 0, 2);
  QuickSortRecordsDesc(&desc);
  EXPECT_EQ(KeysOf<std::int32_t>(block, 3), (std::vector<std::int32_t>{3, 2, 1}));
  ExpectRecordsIntact(block, keys);
}

TEST(RecordSortTest, NothingHappensForDegenerateDescriptors) {
  const std::vector<std::int32_t> keys = {5, 4, 3, 2, 1};
  const auto original = MakeRecords(keys);
  const struct {
    const char* what;
    std::int16_t recordSize;
    std::int16_t keyOffset;
    std::int16_t keyType;
    std::int32_t first;
    std::int32_t last;
  } cases[] = {
      {"one record", kRecordSize, kKeyOffset, kKeyI32, 2, 2},
      {"empty range", kRecordSize, kKeyOffset, kKeyI32, 3, 1},
      {"record size 0", 0, kKeyOffset, kKeyI32, 0, 4},
      {"negative record size", -11, kKeyOffset, kKeyI32, 0, 4},
      {"key past the record", kRecordSize, 8, kKeyI32, 0, 4},
      {"text key past the record", kRecordSize, kKeyOffset, 11, 0, 4},
      {"negative key offset", kRecordSize, -1, kKeyI32, 0, 4},
      {"negative first", kRecordSize, kKeyOffset, kKeyI32, -1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto sort : {&QuickSortRecords, &QuickSortRecordsDesc, &QuickSortRecordsRecursive}) {
      auto block = original;
      RecordArrayDesc desc = Desc(block, c.keyType, c.first, c.last);
      desc.recordSize = c.recordSize;
      desc.keyOffset = c.keyOffset;
      sort(&desc);
      EXPECT_EQ(block, original);
    }
  }
  QuickSortRecords(nullptr);
  QuickSortRecordsDesc(nullptr);
  QuickSortRecordsRecursive(nullptr);

  // Without a key every pair is equal: records may move, but whole.
  for (auto sort : {&QuickSortRecords, &QuickSortRecordsDesc, &QuickSortRecordsRecursive}) {
    auto block = original;
    const RecordArrayDesc desc = Desc(block, 0, 0, 4);
    sort(&desc);
    ExpectRecordsIntact(block, keys);
  }
}

TEST(RecordSortTest, SortsOnlyTheRange) {
  const std::vector<std::int32_t> keys = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  auto block = MakeRecords(keys);
  const RecordArrayDesc desc = Desc(block, kKeyI32, 2, 6);
  QuickSortRecords(&desc);
  EXPECT_EQ(KeysOf<std::int32_t>(block, 10), (std::vector<std::int32_t>{9, 8, 3, 4, 5, 6, 7, 2, 1, 0}));
}

// Many shapes and sizes against std::sort, for every sort and several key types.
template <typename T>
void CheckAgainstStdSort(const std::vector<T>& keys, std::int16_t keyType) {
  std::vector<T> ascending = keys;
  std::sort(ascending.begin(), ascending.end());
  std::vector<T> descending = ascending;
  std::reverse(descending.begin(), descending.end());
  const auto last = static_cast<std::int32_t>(keys.size()) - 1;
  {
    auto block = MakeRecords(keys);
    const RecordArrayDesc desc = Desc(block, keyType, 0, last);
    QuickSortRecords(&desc);
    EXPECT_EQ(KeysOf<T>(block, keys.size()), ascending);
  }
  {
    auto block = MakeRecords(keys);
    const RecordArrayDesc desc = Desc(block, keyType, 0, last);
    QuickSortRecordsRecursive(&desc);
    EXPECT_EQ(KeysOf<T>(block, keys.size()), ascending);
  }
  {
    auto block = MakeRecords(keys);
    const RecordArrayDesc desc = Desc(block, keyType, 0, last);
    QuickSortRecordsDesc(&desc);
    EXPECT_EQ(KeysOf<T>(block, keys.size()), descending);
  }
}

TEST(RecordSortTest, AgreesWithAReferenceSortOnManyShapes) {
  std::mt19937 random(20120615);
  for (int size : {2, 3, 9, 10, 11, 31, 200, 3000}) {
    SCOPED_TRACE(size);
    std::vector<std::int32_t> shuffled(size), sorted(size), reversed(size), fewValues(size), equal(size, 7);
    for (int i = 0; i < size; ++i) {
      shuffled[i] = static_cast<std::int32_t>(random() >> 1) - 0x40000000;
      sorted[i] = i;
      reversed[i] = size - i;
      fewValues[i] = static_cast<std::int32_t>(random() % 3) - 1;
    }
    for (const auto* keys : {&shuffled, &sorted, &reversed, &fewValues, &equal}) {
      CheckAgainstStdSort(*keys, kKeyI32);
    }
    std::vector<std::uint32_t> unsignedKeys(size);
    std::vector<double> doubles(size);
    std::vector<std::int16_t> shorts(size);
    for (int i = 0; i < size; ++i) {
      unsignedKeys[i] = static_cast<std::uint32_t>(random());
      doubles[i] = static_cast<double>(static_cast<std::int32_t>(random())) / 7.0;
      shorts[i] = static_cast<std::int16_t>(random());
    }
    CheckAgainstStdSort(unsignedKeys, kKeyU32);
    CheckAgainstStdSort(doubles, kKeyF64);
    CheckAgainstStdSort(shorts, kKeyI16);
  }
}

TEST(RecordSortTest, NanKeysStayInsideTheRange) {
  // Fixed fault: a NaN pivot compares below itself, so the partition scan ran past the range end.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int size : {12, 40, 250}) {  // the payload byte numbers up to 256 records
    SCOPED_TRACE(size);
    std::vector<float> keys(size, nan);
    for (int i = 0; i < size; i += 3) keys[i] = static_cast<float>(i % 7);
    // The sorted range is all but the last two records, which must stay untouched.
    for (auto sort : {&QuickSortRecords, &QuickSortRecordsDesc, &QuickSortRecordsRecursive}) {
      auto block = MakeRecords(keys);
      const auto guard = std::vector<unsigned char>(block.end() - 2 * kRecordSize, block.end());
      const RecordArrayDesc desc = Desc(block, kKeyF32, 0, size - 3);
      sort(&desc);
      EXPECT_EQ(std::vector<unsigned char>(block.end() - 2 * kRecordSize, block.end()), guard);
      ExpectRecordsIntact(block, keys);
    }
  }
}

TEST(RecordSortTest, TextKeys) {
  struct Record {
    char name[6];
  };
  const std::vector<std::string> names = {"600000", "000001", "6", "300001", "000002"};
  std::vector<unsigned char> block(names.size() * 6);
  for (std::size_t i = 0; i < names.size(); ++i) std::memcpy(block.data() + i * 6, names[i].data(), names[i].size());
  RecordArrayDesc desc;
  desc.base = block.data();
  desc.recordSize = 6;
  desc.keyOffset = 0;
  desc.keyType = 6;
  desc.first = 0;
  desc.last = 4;
  QuickSortRecords(&desc);
  std::vector<std::string> sorted;
  for (std::size_t i = 0; i < names.size(); ++i) sorted.emplace_back(reinterpret_cast<const char*>(block.data() + i * 6), 6);
  EXPECT_EQ(sorted[0], "000001");
  EXPECT_EQ(sorted[1], "000002");
  EXPECT_EQ(sorted[2], "300001");
  // "6" equals "600000" by the prefix rule, so either order is sorted.
  EXPECT_EQ(sorted[3][0], '6');
  EXPECT_EQ(sorted[4][0], '6');
  EXPECT_EQ(BinarySearchRecords(&desc, "300001", true), 2);
  EXPECT_EQ(BinarySearchRecords(&desc, "3000", true), 2);  // a key with a zero inside: prefix
}

TEST(BinarySearchRecordsTest, FindsInAscendingAndDescendingArrays) {
  const std::vector<std::int32_t> ascending = {-5, 0, 3, 3, 8, 13, 21};
  const std::vector<std::int32_t> descending(ascending.rbegin(), ascending.rend());
  auto up = MakeRecords(ascending);
  auto down = MakeRecords(descending);
  const RecordArrayDesc upDesc = Desc(up, kKeyI32, 0, 6);
  const RecordArrayDesc downDesc = Desc(down, kKeyI32, 0, 6);
  const struct {
    std::int32_t key;
    bool present;
  } cases[] = {{-5, true}, {0, true}, {3, true}, {8, true}, {21, true},
               {-6, false}, {1, false}, {22, false}, {INT32_MIN, false}, {INT32_MAX, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const std::int32_t i = BinarySearchRecords(&upDesc, &c.key, true);
    const std::int32_t j = BinarySearchRecords(&downDesc, &c.key, false);
    if (c.present) {
      ASSERT_GE(i, 0);
      ASSERT_GE(j, 0);
      EXPECT_EQ(ascending[i], c.key);
      EXPECT_EQ(descending[j], c.key);
    } else {
      EXPECT_EQ(i, -1);
      EXPECT_EQ(j, -1);
    }
  }
  // A sub-range only looks inside itself.
  const RecordArrayDesc middle = Desc(up, kKeyI32, 2, 4);
  const std::int32_t minusFive = -5, eight = 8;
  EXPECT_EQ(BinarySearchRecords(&middle, &minusFive, true), -1);
  EXPECT_EQ(BinarySearchRecords(&middle, &eight, true), 4);
}

TEST(BinarySearchRecordsTest, InvalidArgumentsGiveMinusOne) {
  const std::vector<std::int32_t> keys = {1, 2, 3};
  auto block = MakeRecords(keys);
  const std::int32_t two = 2;
  const RecordArrayDesc empty = Desc(block, kKeyI32, 5, 4);  // last below first
  EXPECT_EQ(BinarySearchRecords(&empty, &two, true), -1);
  const RecordArrayDesc valid = Desc(block, kKeyI32, 0, 2);
  EXPECT_EQ(BinarySearchRecords(&valid, nullptr, true), -1);
  EXPECT_EQ(BinarySearchRecords(nullptr, &two, true), -1);
  RecordArrayDesc badKey = valid;
  badKey.keyOffset = 9;
  EXPECT_EQ(BinarySearchRecords(&badKey, &two, true), -1);
  RecordArrayDesc sizeZero = valid;
  sizeZero.recordSize = 0;
  EXPECT_EQ(BinarySearchRecords(&sizeZero, &two, true), -1);
  EXPECT_EQ(BinarySearchRecords(&valid, &two, true), 1);
}

TEST(NameValueListTest, FieldsNamesAndValues) {
  struct Node {
    std::string field;
    std::string name;
    std::optional<std::string> value;
  };
  const struct {
    const char* text;
    char delimiter;
    std::vector<Node> nodes;
  } cases[] = {
      {"code=600000&name=&bare", '&',
       {{"code=600000", "code", "600000"}, {"name=", "name", ""}, {"bare", "bare", std::nullopt}}},
      {"", '&', {}},
      {"a=1", '&', {{"a=1", "a", "1"}}},
      {"a=1&", '&', {{"a=1", "a", "1"}, {"", "", std::nullopt}}},
      // Fixed fault: a leading delimiter lost the field after the last delimiter.
      {"&a=1&b=2", '&', {{"", "", std::nullopt}, {"a=1", "a", "1"}, {"b=2", "b", "2"}}},
      {"&&", '&', {{"", "", std::nullopt}, {"", "", std::nullopt}, {"", "", std::nullopt}}},
      {"url=a?b=c", '&', {{"url=a?b=c", "url", "a?b=c"}}},  // only the first "=" splits
      {"=x", '&', {{"=x", "", "x"}}},
      {"k=v;m", ';', {{"k=v", "k", "v"}, {"m", "m", std::nullopt}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CNameValueList list;
    std::string text = c.text;
    ASSERT_TRUE(ParseNameValueList(list, text, c.delimiter));
    EXPECT_EQ(text, c.text);  // the text is left as it was
    ASSERT_EQ(list.Size(), c.nodes.size());
    for (std::size_t i = 0; i < c.nodes.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(list.Nodes()[i].field, c.nodes[i].field);
      EXPECT_EQ(list.Nodes()[i].name, c.nodes[i].name);
      EXPECT_EQ(list.Nodes()[i].value, c.nodes[i].value);
    }
  }
}

TEST(NameValueListTest, AppendsAndClears) {
  CNameValueList list;
  ASSERT_TRUE(ParseNameValueList(list, "a=1", '&'));
  ASSERT_TRUE(ParseNameValueList(list, "b=2&c", '&'));
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_EQ(list.Nodes()[2].name, "c");
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace

}  // namespace foundation
