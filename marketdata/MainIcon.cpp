#include "marketdata/MainIcon.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "foundation/ProgramPaths.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"
#include "platform/ProgramFolder.h"

namespace marketdata {


namespace {

constexpr std::uint32_t kTypeIcon = 3;
constexpr std::uint32_t kTypeGroupIcon = 14;
constexpr std::size_t kDirectoryEntryBytes = 8;
constexpr std::size_t kIconHeadBytes = 6;
constexpr std::size_t kGroupEntryBytes = 14;
constexpr std::size_t kIconEntryBytes = 16;
constexpr std::uint32_t kSubdirectoryBit = 0x80000000u;

// One resource: where its data lies in the file.
struct Resource {
  std::size_t at = 0;
  std::size_t size = 0;
};

// The resource section of an executable's bytes.
class ResourceSection {
 public:
  // False when the bytes hold no ".rsrc" section header whose fields can be read.
  bool Open(std::string_view file) {
    m_file = file;
    const std::size_t header = file.find(std::string_view(".rsrc", 5));
    if (header == std::string_view::npos) return false;
    platform::ByteReader reader(file);
    reader.Seek(header + 12);
    reader.ReadU32LE(m_virtualAddress);
    reader.Seek(header + 20);
    reader.ReadU32LE(m_rawPointer);
    return reader.Ok() && m_rawPointer < file.size();
  }

  // The resources of a type by id (first language of each); false when the type is missing.
  bool Collect(std::uint32_t type, std::map<std::uint32_t, Resource>& out) const {
    std::uint32_t typeDirectory = 0;
    if (!FindEntry(0, type, typeDirectory) || (typeDirectory & kSubdirectoryBit) == 0) return false;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> names;
    if (!Entries(typeDirectory & ~kSubdirectoryBit, names)) return false;
    for (const auto& [id, target] : names) {
      if ((target & kSubdirectoryBit) == 0) continue;
      std::vector<std::pair<std::uint32_t, std::uint32_t>> languages;
      if (!Entries(target & ~kSubdirectoryBit, languages) || languages.empty()) continue;
      const std::uint32_t dataEntry = languages.front().second;
      if ((dataEntry & kSubdirectoryBit) != 0) continue;
      Resource resource;
      if (ReadDataEntry(dataEntry, resource)) out[id] = resource;
    }
    return true;
  }

 private:
  // The (name or id, target) pairs of the directory at an offset inside the section.
  bool Entries(std::uint32_t offset, std::vector<std::pair<std::uint32_t, std::uint32_t>>& out) const {
    platform::ByteReader reader(m_file);
    std::uint16_t named = 0;
    std::uint16_t ids = 0;
    if (!reader.Seek(std::size_t(m_rawPointer) + offset + 12)) return false;
    reader.ReadU16LE(named);
    reader.ReadU16LE(ids);
    const std::size_t count = std::size_t(named) + ids;
    if (!reader.Ok() || count * kDirectoryEntryBytes > reader.Remaining()) return false;
    for (std::size_t i = 0; i < count; ++i) {
      std::uint32_t name = 0;
      std::uint32_t target = 0;
      reader.ReadU32LE(name);
      reader.ReadU32LE(target);
      out.emplace_back(name, target);
    }
    return reader.Ok();
  }

  bool FindEntry(std::uint32_t directory, std::uint32_t id, std::uint32_t& target) const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
    if (!Entries(directory, entries)) return false;
    for (const auto& [name, value] : entries) {
      if (name == id) {
        target = value;
        return true;
      }
    }
    return false;
  }

  bool ReadDataEntry(std::uint32_t offset, Resource& out) const {
    platform::ByteReader reader(m_file);
    std::uint32_t address = 0;
    std::uint32_t size = 0;
    if (!reader.Seek(std::size_t(m_rawPointer) + offset)) return false;
    reader.ReadU32LE(address);
    reader.ReadU32LE(size);
    if (!reader.Ok() || address < m_virtualAddress) return false;
    const std::uint64_t at = std::uint64_t(address) - m_virtualAddress + m_rawPointer;
    if (at > m_file.size() || size > m_file.size() - at) return false;
    out = {static_cast<std::size_t>(at), size};
    return true;
  }

  std::string_view m_file;
  std::uint32_t m_virtualAddress = 0;
  std::uint32_t m_rawPointer = 0;
};

struct GroupEntry {
  std::size_t at = 0;  // position of its 14 bytes in the file
  std::uint32_t imageSize = 0;
  std::uint16_t id = 0;
};

// The entries of an icon group's data; false when they do not fit.
bool ReadGroup(std::string_view file, const Resource& group, std::uint16_t& type,
               std::vector<GroupEntry>& entries) {
  platform::ByteReader reader(file.substr(group.at, group.size));
  std::uint16_t count = 0;
  reader.Skip(2);
  reader.ReadU16LE(type);
  reader.ReadU16LE(count);
  if (!reader.Ok() || std::size_t(count) * kGroupEntryBytes > reader.Remaining()) return false;
  for (std::uint16_t i = 0; i < count; ++i) {
    GroupEntry entry;
    entry.at = group.at + kIconHeadBytes + i * kGroupEntryBytes;
    reader.Skip(8);
    reader.ReadU32LE(entry.imageSize);
    reader.ReadU16LE(entry.id);
    entries.push_back(entry);
  }
  return reader.Ok();
}

}  // namespace

bool ExtractIconGroup(std::string_view file, std::uint32_t groupId, std::string& iconFile) {
  ResourceSection section;
  std::map<std::uint32_t, Resource> groups;
  std::map<std::uint32_t, Resource> icons;
  if (!section.Open(file) || !section.Collect(kTypeGroupIcon, groups) ||
      !section.Collect(kTypeIcon, icons)) {
    return false;
  }
  const auto group = groups.find(groupId);
  if (group == groups.end()) return false;
  std::uint16_t type = 0;
  std::vector<GroupEntry> entries;
  if (!ReadGroup(file, group->second, type, entries)) return false;

  platform::ByteWriter writer;
  writer.WriteBytes(file.substr(group->second.at, kIconHeadBytes));
  std::uint32_t imageAt = static_cast<std::uint32_t>(kIconHeadBytes + kIconEntryBytes * entries.size());
  for (const GroupEntry& entry : entries) {
    writer.WriteBytes(file.substr(entry.at, 12));
    writer.WriteU32LE(imageAt);
    imageAt += entry.imageSize;
  }
  for (const GroupEntry& entry : entries) {
    const auto icon = icons.find(entry.id);
    if (icon == icons.end() || entry.imageSize > icon->second.size) return false;
    writer.WriteBytes(file.substr(icon->second.at, entry.imageSize));
  }
  iconFile = writer.ToString();
  return true;
}

bool ExtractMainIcon(const std::string& targetPath) {
  if (targetPath.empty()) return false;
  std::string icon;
  const std::string source = platform::ProgramFolder() + std::string(kMainIconFile);
  if (platform::ReadWholeFile(source, icon) != platform::FileReadResult::kOk) return false;
  return platform::WriteFileAtomically(targetPath, icon);
}

int ReplaceMainIcon(const std::string& executablePath, const std::string& iconPath) {
  if (executablePath.empty() || iconPath.empty()) return kIconPathMissing;
  std::string file;
  if (platform::ReadWholeFile(executablePath, file) != platform::FileReadResult::kOk) {
    return kIconExecutableUnreadable;
  }
  ResourceSection section;
  if (!section.Open(file)) return kIconNoResourceSection;
  std::map<std::uint32_t, Resource> groups;
  std::map<std::uint32_t, Resource> icons;
  if (!section.Collect(kTypeGroupIcon, groups)) return kIconNoGroupIcons;
  if (!section.Collect(kTypeIcon, icons)) return kIconNoIcons;
  const auto group = groups.find(kMainIconGroupId);
  if (group == groups.end()) return kIconNoMainGroup;
  std::string icon;
  if (platform::ReadWholeFile(iconPath, icon) != platform::FileReadResult::kOk) {
    return kIconFileUnreadable;
  }

  std::uint16_t groupType = 0;
  std::vector<GroupEntry> entries;
  if (!ReadGroup(file, group->second, groupType, entries)) return kIconNoMainGroup;
  platform::ByteReader iconReader(icon);
  std::uint16_t iconType = 0;
  std::uint16_t iconCount = 0;
  iconReader.Skip(2);
  iconReader.ReadU16LE(iconType);
  iconReader.ReadU16LE(iconCount);
  if (!iconReader.Ok() || iconType != groupType || iconCount != entries.size()) {
    return kIconShapeDiffers;
  }
  if (kIconHeadBytes + kIconEntryBytes * std::size_t(iconCount) > icon.size()) return kIconShapeDiffers;

  std::size_t imageAt = kIconHeadBytes + kIconEntryBytes * std::size_t(iconCount);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const GroupEntry& entry = entries[i];
    const std::size_t iconEntry = kIconHeadBytes + kIconEntryBytes * i;
    platform::ByteReader sizeReader(icon);
    std::uint32_t imageSize = 0;
    sizeReader.Seek(iconEntry + 8);
    sizeReader.ReadU32LE(imageSize);
    const auto target = icons.find(entry.id);
    if (!sizeReader.Ok()) return kIconShapeDiffers;
    if (entry.imageSize < imageSize || target == icons.end() || target->second.size < imageSize) {
      return kIconImageTooLarge;
    }
    if (imageAt > icon.size() || imageSize > icon.size() - imageAt) return kIconFileUnreadable;
    std::copy_n(icon.begin() + static_cast<std::ptrdiff_t>(iconEntry), 4,
                file.begin() + static_cast<std::ptrdiff_t>(entry.at));
    platform::ByteWriter patch(std::span<std::byte>(
        reinterpret_cast<std::byte*>(file.data()) + entry.at + 8, 4));
    patch.WriteU32LE(imageSize);
    std::copy_n(icon.begin() + static_cast<std::ptrdiff_t>(imageAt), imageSize,
                file.begin() + static_cast<std::ptrdiff_t>(target->second.at));
    imageAt += imageSize;
  }
  if (!platform::WriteFileAtomically(executablePath, file)) return kIconExecutableUnreadable;
  return kIconReplaced;
}

}  // namespace marketdata

namespace marketdata {
namespace {

// Icon files larger than this are no program icon.
constexpr std::size_t kMaxProgramIconBytes = 16u << 20;

enum class IconFileCheck { kOk, kNotIcon, kNoImages, kImagesPastEnd };

IconFileCheck CheckIconFile(std::string_view file, std::vector<IconFileImage>& images) {
  images.clear();
  platform::ByteReader reader(file);
  std::uint16_t reserved = 1;
  std::uint16_t type = 0;
  std::uint16_t count = 0;
  reader.ReadU16LE(reserved);
  reader.ReadU16LE(type);
  reader.ReadU16LE(count);
  if (!reader.Ok() || reserved != 0 || type != 1) return IconFileCheck::kNotIcon;
  if (count == 0) return IconFileCheck::kNoImages;
  // The directory must be there whole before anything is kept of it.
  if (std::size_t{count} * kIconEntryBytes > file.size() - kIconHeadBytes) return IconFileCheck::kImagesPastEnd;
  images.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    IconFileImage image;
    std::uint8_t reservedByte = 0;
    reader.ReadU8(image.width);
    reader.ReadU8(image.height);
    reader.ReadU8(image.colours);
    reader.ReadU8(reservedByte);
    reader.ReadU16LE(image.planes);
    reader.ReadU16LE(image.bitCount);
    reader.ReadU32LE(image.size);
    reader.ReadU32LE(image.offset);
    if (!reader.Ok() || image.offset > file.size() || image.size > file.size() - image.offset) {
      images.clear();
      return IconFileCheck::kImagesPastEnd;
    }
    images.push_back(image);
  }
  return IconFileCheck::kOk;
}

}  // namespace

bool ExportProgramIcon(const std::string& targetPath) { return ExtractMainIcon(targetPath); }

bool ReadIconFileImages(std::string_view file, std::vector<IconFileImage>& images) {
  return CheckIconFile(file, images) == IconFileCheck::kOk;
}

int ReplaceProgramIcon(const std::string& targetPath, const std::string& iconPath) {
  if (targetPath.empty() || iconPath.empty()) return kIconPathMissing;
  std::string target;
  if (platform::ReadWholeFile(targetPath, target, kMaxProgramIconBytes) != platform::FileReadResult::kOk) {
    return kIconExecutableUnreadable;
  }
  std::string icon;
  const platform::FileReadResult read = platform::ReadWholeFile(iconPath, icon, kMaxProgramIconBytes);
  if (read == platform::FileReadResult::kTooLarge) return kIconOutOfMemory;
  if (read != platform::FileReadResult::kOk) return kIconFileUnreadable;
  std::vector<IconFileImage> targetImages;
  switch (CheckIconFile(target, targetImages)) {
    case IconFileCheck::kNotIcon: return kIconNoResourceSection;
    case IconFileCheck::kNoImages: return kIconNoGroupIcons;
    case IconFileCheck::kImagesPastEnd: return kIconNoIcons;
    case IconFileCheck::kOk: break;
  }
  std::vector<IconFileImage> iconImages;
  switch (CheckIconFile(icon, iconImages)) {
    case IconFileCheck::kNotIcon:
    case IconFileCheck::kNoImages: return kIconShapeDiffers;
    case IconFileCheck::kImagesPastEnd: return kIconImageTooLarge;
    case IconFileCheck::kOk: break;
  }
  if (iconImages.size() != targetImages.size()) return kIconShapeDiffers;
  for (std::size_t i = 0; i < iconImages.size(); ++i) {
    const IconFileImage& a = iconImages[i];
    const IconFileImage& b = targetImages[i];
    if (a.width != b.width || a.height != b.height || a.bitCount != b.bitCount) return kIconShapeDiffers;
    if (a.size != b.size) return kIconImageTooLarge;
  }
  // The new file: the target's directory in its order, each image's bytes from the icon file.
  platform::ByteWriter out;
  out.WriteU16LE(0);
  out.WriteU16LE(1);
  out.WriteU16LE(static_cast<std::uint16_t>(targetImages.size()));
  std::size_t at = kIconHeadBytes + kIconEntryBytes * targetImages.size();
  for (const IconFileImage& image : iconImages) {
    out.WriteU8(image.width);
    out.WriteU8(image.height);
    out.WriteU8(image.colours);
    out.WriteU8(0);
    out.WriteU16LE(image.planes);
    out.WriteU16LE(image.bitCount);
    out.WriteU32LE(image.size);
    out.WriteU32LE(static_cast<std::uint32_t>(at));
    at += image.size;
  }
  for (const IconFileImage& image : iconImages) out.WriteBytes(std::string_view(icon).substr(image.offset, image.size));
  if (!out.Ok()) return kIconOutOfMemory;
  return platform::WriteFileAtomically(targetPath, out.ToString()) ? kIconReplaced : kIconExecutableUnreadable;
}

std::string ProgramIconPath() {
  const std::string changed = foundation::GetAppDirectory() + std::string(kChangedIconFile);
  std::error_code error;
  if (std::filesystem::is_regular_file(changed, error)) return changed;
  return platform::ProgramFolder() + std::string(kMainIconFile);
}

}  // namespace marketdata
