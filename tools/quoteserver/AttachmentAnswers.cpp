#include "tools/quoteserver/AttachmentAnswers.h"

#include <cstdint>

#include "marketdata/CLocalDataProvider.h"
#include "platform/ByteReader.h"

namespace quoteserver {
namespace {

constexpr std::size_t kAttachmentPathAt = 228;
constexpr std::size_t kAttachmentPathBytes = 192;
constexpr std::size_t kAttachmentRequestBytes = 420;
// The item's content request, whose folder and file reading the attachment shares.
constexpr std::uint16_t kAttachmentAsContentType = 0x0503;

}  // namespace

std::optional<std::vector<std::string>> AnswerAttachmentRequest(std::span<const std::byte> request) {
  platform::ByteReader reader(request);
  std::uint16_t type = 0;
  if (!reader.ReadU16LE(type) || type != kAttachmentRequestType) return std::nullopt;
  if (request.size() < kAttachmentRequestBytes) return std::vector<std::string>{};
  std::string path;
  reader.Seek(kAttachmentPathAt);
  if (!reader.ReadGbkText(kAttachmentPathBytes, path)) return std::vector<std::string>{};
  // The attachment's file is named by its id: the digits that end the path.
  const std::size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos) {
    return std::vector<std::string>{};
  }
  // The file lies beside the item's text in the served folder: read as the item's content is,
  // whole (the request's range is empty), and answered under the attachment's type.
  std::vector<std::byte> asContent(request.begin(), request.end());
  asContent[0] = static_cast<std::byte>(kAttachmentAsContentType & 0xFF);
  asContent[1] = static_cast<std::byte>(kAttachmentAsContentType >> 8);
  const marketdata::local_answers::Answer answer = marketdata::local_answers::AnswerTextFile(asContent);
  if (answer.size() < kAttachmentRequestBytes) return std::vector<std::string>{};
  std::string text(reinterpret_cast<const char*>(answer.data()), answer.size());
  text[0] = static_cast<char>(kAttachmentRequestType & 0xFF);
  text[1] = static_cast<char>(kAttachmentRequestType >> 8);
  return std::vector<std::string>{std::move(text)};
}

}  // namespace quoteserver
