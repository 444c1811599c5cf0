#include <gtest/gtest.h>

#include "marketdata/MainIcon.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "tests/support/TestFolder.h"

using namespace marketdata;

namespace {

// A small executable of the resource-section form: some leading bytes, a ".rsrc" section header
// and a resource tree (type -> id -> language -> data) holding group icons and icons.
struct Image {
  std::uint8_t width;
  std::string bytes;
  std::uint16_t id;
};

std::string Executable(const std::vector<Image>& images, std::uint32_t groupId = kMainIconGroupId,
                       bool withIcons = true) {
  constexpr std::uint32_t kVirtualAddress = 0x3000;
  constexpr std::size_t kSectionAt = 0x200;
  platform::ByteWriter file;
  file.WriteBytes(std::string_view("MZ", 2));
  file.Seek(0x80);
  file.WriteBytes(std::string_view(".rsrc\0\0\0", 8));
  file.WriteU32LE(0x1000);           // virtual size
  file.WriteU32LE(kVirtualAddress);  // at +12
  file.WriteU32LE(0x1000);           // raw size
  file.WriteU32LE(kSectionAt);       // at +20
  // Resource tree laid out inside the section.
  platform::ByteWriter tree;
  auto directory = [&](std::size_t at, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& entries) {
    tree.Seek(at);
    tree.WriteZeros(12);
    tree.WriteU16LE(0);
    tree.WriteU16LE(static_cast<std::uint16_t>(entries.size()));
    for (const auto& [id, target] : entries) {
      tree.WriteU32LE(id);
      tree.WriteU32LE(target);
    }
  };
  // Group data.
  platform::ByteWriter group;
  group.WriteU16LE(0);
  group.WriteU16LE(1);
  group.WriteU16LE(static_cast<std::uint16_t>(images.size()));
  for (const Image& image : images) {
    group.WriteU8(image.width);
    group.WriteU8(image.width);
    group.WriteU8(0);
    group.WriteU8(0);
    group.WriteU16LE(1);
    group.WriteU16LE(32);
    group.WriteU32LE(static_cast<std::uint32_t>(image.bytes.size()));
    group.WriteU16LE(image.id);
  }
  // Offsets inside the section.
  const std::size_t root = 0, typeIcons = 0x40, typeGroups = 0x80;
  const std::size_t firstLeaf = 0x100;  // a (language directory, data entry) pair per resource
  const std::size_t dataAt = 0x400;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> rootEntries = {{14, 0x80000000u | typeGroups}};
  if (withIcons) rootEntries.push_back({3, 0x80000000u | typeIcons});
  directory(root, rootEntries);
  std::size_t leaf = firstLeaf;
  std::size_t data = dataAt;
  auto resource = [&](const std::string& bytes) {
    const std::size_t languageDirectory = leaf;
    const std::size_t dataEntry = leaf + 24;
    directory(languageDirectory, {{0x804, static_cast<std::uint32_t>(dataEntry)}});
    tree.Seek(dataEntry);
    tree.WriteU32LE(static_cast<std::uint32_t>(kVirtualAddress + data));
    tree.WriteU32LE(static_cast<std::uint32_t>(bytes.size()));
    tree.WriteZeros(8);
    tree.Seek(data);
    tree.WriteBytes(bytes);
    leaf += 48;
    data += bytes.size();
    return static_cast<std::uint32_t>(0x80000000u | languageDirectory);
  };
  std::vector<std::pair<std::uint32_t, std::uint32_t>> iconEntries;
  for (const Image& image : images) iconEntries.push_back({image.id, resource(image.bytes)});
  directory(typeIcons, iconEntries);
  directory(typeGroups, {{groupId, resource(group.ToString())}});
  file.Seek(kSectionAt);
  file.WriteBytes(tree.ToString());
  return file.ToString();
}

std::string IconFile(const std::vector<Image>& images, std::uint16_t type = 1) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0);
  writer.WriteU16LE(type);
  writer.WriteU16LE(static_cast<std::uint16_t>(images.size()));
  std::uint32_t at = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (const Image& image : images) {
    writer.WriteU8(image.width);
    writer.WriteU8(image.width);
    writer.WriteU8(0);
    writer.WriteU8(0);
    writer.WriteU16LE(1);
    writer.WriteU16LE(32);
    writer.WriteU32LE(static_cast<std::uint32_t>(image.bytes.size()));
    writer.WriteU32LE(at);
    at += static_cast<std::uint32_t>(image.bytes.size());
  }
  for (const Image& image : images) writer.WriteBytes(image.bytes);
  return writer.ToString();
}

TEST(MainIcon, ExtractsTheGroupAsAnIconFile) {
  const std::vector<Image> images = {{16, std::string(40, 'a'), 1}, {32, std::string(90, 'b'), 2}};
  std::string icon;
  ASSERT_TRUE(ExtractIconGroup(Executable(images), kMainIconGroupId, icon));
  EXPECT_EQ(icon, IconFile(images));
  EXPECT_FALSE(ExtractIconGroup(Executable(images), 10112, icon));
  EXPECT_FALSE(ExtractIconGroup(Executable(images, kMainIconGroupId, false), kMainIconGroupId, icon));
  EXPECT_FALSE(ExtractIconGroup("no resources here", kMainIconGroupId, icon));
}

TEST(MainIcon, EveryTruncatedExecutableIsRefused) {
  const std::string exe = Executable({{16, std::string(40, 'a'), 1}});
  std::string icon;
  for (std::size_t size = 0; size < exe.size(); size += 7) {
    EXPECT_FALSE(ExtractIconGroup(std::string_view(exe).substr(0, size), kMainIconGroupId, icon)) << size;
  }
}

TEST(MainIcon, ReplacesImagesOfTheSameShape) {
  const std::string exePath =
      testsupport::WriteFile("prog.exe", Executable({{16, std::string(40, 'a'), 1}, {32, std::string(90, 'b'), 2}}));
  const std::vector<Image> replacement = {{15, std::string(30, 'x'), 0}, {31, std::string(90, 'y'), 0}};
  const std::string iconPath = testsupport::WriteFile("new.ico", IconFile(replacement));
  ASSERT_EQ(ReplaceMainIcon(exePath, iconPath), kIconReplaced);
  std::string icon;
  ASSERT_TRUE(ExtractIconGroup(testsupport::ReadFile(exePath), kMainIconGroupId, icon));
  EXPECT_EQ(icon, IconFile(replacement));
}

TEST(MainIcon, RefusalsLeaveTheExecutableUnchanged) {
  const std::string original = Executable({{16, std::string(40, 'a'), 1}, {32, std::string(90, 'b'), 2}});
  const std::string exePath = testsupport::WriteFile("prog.exe", original);
  const struct {
    const char* what;
    std::string icon;
    int result;
  } rows[] = {
      {"one image", IconFile({{16, std::string(40, 'x'), 0}}), kIconShapeDiffers},
      {"cursor type", IconFile({{16, std::string(40, 'x'), 0}, {32, std::string(90, 'y'), 0}}, 2), kIconShapeDiffers},
      {"larger image", IconFile({{16, std::string(41, 'x'), 0}, {32, std::string(90, 'y'), 0}}), kIconImageTooLarge},
      {"images cut", IconFile({{16, std::string(40, 'x'), 0}, {32, std::string(90, 'y'), 0}}).substr(0, 100),
       kIconFileUnreadable},
      {"head cut", std::string("\0\0\1", 3), kIconShapeDiffers},
  };
  for (const auto& row : rows) {
    const std::string iconPath = testsupport::WriteFile("new.ico", row.icon);
    EXPECT_EQ(ReplaceMainIcon(exePath, iconPath), row.result) << row.what;
    EXPECT_EQ(testsupport::ReadFile(exePath), original) << row.what;
  }
  const std::string iconPath = testsupport::WriteFile("new.ico", IconFile({{16, "x", 0}}));
  EXPECT_EQ(ReplaceMainIcon("", iconPath), kIconPathMissing);
  EXPECT_EQ(ReplaceMainIcon(exePath, ""), kIconPathMissing);
  EXPECT_EQ(ReplaceMainIcon(testsupport::ProgramFolder() + "none.exe", iconPath), kIconExecutableUnreadable);
  EXPECT_EQ(ReplaceMainIcon(exePath, testsupport::ProgramFolder() + "none.ico"), kIconFileUnreadable);
  testsupport::WriteFile("plain.exe", "MZ without resources");
  EXPECT_EQ(ReplaceMainIcon(testsupport::ProgramFolder() + "plain.exe", iconPath), kIconNoResourceSection);
  testsupport::WriteFile("noicons.exe", Executable({{16, "x", 1}}, kMainIconGroupId, false));
  EXPECT_EQ(ReplaceMainIcon(testsupport::ProgramFolder() + "noicons.exe", iconPath), kIconNoIcons);
  testsupport::WriteFile("other.exe", Executable({{16, "x", 1}}, 5));
  EXPECT_EQ(ReplaceMainIcon(testsupport::ProgramFolder() + "other.exe", iconPath), kIconNoMainGroup);
}

TEST(MainIcon, TheProgramsOwnIconIsCopiedOut) {
  const std::string target = testsupport::ProgramFolder() + "out/icons/main.ico";
  EXPECT_FALSE(ExtractMainIcon(target)) << "no icon installed";
  const std::string icon = IconFile({{16, std::string(40, 'a'), 0}});
  testsupport::WriteFile(std::string(kMainIconFile), icon);
  ASSERT_TRUE(ExtractMainIcon(target));
  EXPECT_EQ(testsupport::ReadFile(target), icon);
  EXPECT_FALSE(ExtractMainIcon(""));
}

}  // namespace
