#include "foundation/NibbleText.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/IniStore.h"
#include "foundation/SiteSettings.h"
#include "tests/support/TestFolder.h"

namespace foundation {
namespace {

std::vector<std::byte> Bytes(std::initializer_list<int> values) {
  std::vector<std::byte> out;
  for (int v : values) out.push_back(static_cast<std::byte>(v));
  return out;
}

std::string Codes(std::initializer_list<int> codes) {
  std::string out;
  for (int c : codes) out += static_cast<char>(c);
  return out;
}

TEST(NibbleTextTest, TwoSignedHalvesPerByteLowFirst) {
  const struct {
    std::vector<std::byte> bytes;
    std::string text;
  } cases[] = {
      {Bytes({0x41, 0x00}), "BEAA"},
      {Bytes({0xFE}), Codes({63, 65})},
      {Bytes({0x80}), Codes({65, 57})},
      {Bytes({0xFF}), Codes({64, 65})},
      {Bytes({0x7F}), "PH"},
      {Bytes({0x00, 0x7F, 0x80}), "AAPHA9"},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeNibbleText(c.bytes), c.text) << c.text;
}

TEST(NibbleTextTest, MarkedTextLeadsWithFourMarkerPairs) {
  EXPECT_EQ(EncodeMarkedNibbleText({}), "?A?A?A?A");
  EXPECT_EQ(EncodeMarkedNibbleText(Bytes({0x41, 0x00})), "?A?A?A?ABEAA");
}

TEST(NibbleTextTest, EveryByteValueReadsBackThroughTheProfile) {
  std::vector<std::byte> all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::byte>(i));
  EXPECT_EQ(DecodeLetterPairs(EncodeNibbleText(all)), all);
  const std::string file = testsupport::ProgramFolder() + "binary.ini";
  ASSERT_EQ(WriteIniBinary("数据", "全部", all, file), 1);
  std::vector<std::byte> read(256, std::byte{0x55});
  EXPECT_EQ(ReadIniBinary("数据", "全部", read, file), 512);
  EXPECT_EQ(read, all);
}

}  // namespace
}  // namespace foundation
