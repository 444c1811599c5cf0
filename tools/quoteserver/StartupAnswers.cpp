#include "tools/quoteserver/StartupAnswers.h"

#include <algorithm>

#include "foundation/InfoSites.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"

namespace quoteserver {
namespace {

constexpr std::size_t kEchoBytes = 16;

std::string Served(const StartupFiles& files, const std::string& name) {
  std::string data;
  if (files.folder.empty() || !foundation::IsPlainPathName(name)) return {};
  platform::ReadWholeFile(files.folder + "/" + name, data, std::size_t{64} << 20);
  return data;
}

std::string TextAt(std::span<const std::byte> request, std::size_t offset, std::size_t width) {
  platform::ByteReader reader(request);
  std::string text;
  if (!reader.Seek(offset) || !reader.ReadGbkText(width, text)) return {};
  return text;
}

}  // namespace

std::string FileAnswer(std::span<const std::byte> request, std::uint16_t type, std::uint32_t stamp,
                       std::uint32_t pathKind, const std::string& name, const std::string& data) {
  platform::ByteWriter writer;
  writer.WriteBytes(request.first(std::min(request.size(), kEchoBytes)));
  writer.Seek(0);
  writer.WriteU16LE(type);
  writer.Seek(kEchoBytes);
  writer.WriteU32LE(stamp);
  writer.WriteZeros(8);
  writer.WriteU32LE(pathKind);
  writer.WriteZeros(224 - 32);
  writer.WriteGbkText(name, 192, platform::ByteWriter::TextField::kTerminated);
  writer.WriteU32LE(static_cast<std::uint32_t>(data.size()));
  writer.WriteBytes(data);
  return writer.ToString();
}

std::optional<std::vector<std::string>> AnswerStartupRequest(std::span<const std::byte> request,
                                                             const StartupFiles& files) {
  platform::ByteReader reader(request);
  std::uint16_t type = 0;
  if (!reader.ReadU16LE(type)) return std::nullopt;
  switch (type) {
    case 0x0103: {
      platform::ByteWriter writer;
      writer.WriteBytes(request.first(std::min(request.size(), kEchoBytes)));
      writer.Seek(kEchoBytes);
      writer.WriteZeros(4);
      writer.WriteI32LE(files.loginDays);
      return std::vector<std::string>{writer.ToString()};
    }
    case 0x0505: {
      const std::string name = TextAt(request, 228, 192);
      const std::string data = Served(files, name);
      if (data.empty()) return std::vector<std::string>{};
      return std::vector<std::string>{FileAnswer(request, 0x0505, 0, 0, name, data)};
    }
    case 0x0806: {
      const std::string data = Served(files, "sysblock.zip");
      if (data.empty()) return std::vector<std::string>{};
      return std::vector<std::string>{FileAnswer(request, 0x0806, 0, 0, "sysblock", data)};
    }
    case 0x0808: {
      const std::string name = TextAt(request, 24, 256);
      std::uint32_t kind = 0;
      reader.Seek(280);
      reader.ReadU32LE(kind);
      const std::string data = Served(files, name);
      if (data.empty()) return std::vector<std::string>{};
      return std::vector<std::string>{FileAnswer(request, 0x0808, files.archiveStamp, kind, name, data)};
    }
    default:
      return std::nullopt;
  }
}

}  // namespace quoteserver
