#include "tools/quoteserver/AttachmentAnswers.h"

#include <cstdint>

#include "platform/ByteReader.h"
#include "platform/Gbk.h"
#include "tools/quoteserver/StartupAnswers.h"

namespace quoteserver {
namespace {

constexpr std::size_t kAttachmentPathAt = 228;
constexpr std::size_t kAttachmentPathBytes = 192;
constexpr std::size_t kAttachmentRequestBytes = 420;

}  // namespace

std::optional<std::string> SampleAttachmentText(std::uint32_t id) {
  if (id == 1001) return platform::Utf8ToGbk("【合同附件1】\r\n服务合同正文：合同期限一年，金额1200万元。\r\n");
  if (id == 1002) return platform::Utf8ToGbk("【合同附件2】\r\n服务内容清单：系统运维、数据服务。\r\n");
  return std::nullopt;
}

std::optional<std::vector<std::string>> AnswerAttachmentRequest(std::span<const std::byte> request) {
  platform::ByteReader reader(request);
  std::uint16_t type = 0;
  if (!reader.ReadU16LE(type) || type != kAttachmentRequestType) return std::nullopt;
  if (request.size() < kAttachmentRequestBytes) return std::vector<std::string>{};
  std::string path;
  reader.Seek(kAttachmentPathAt);
  if (!reader.ReadGbkText(kAttachmentPathBytes, path)) return std::vector<std::string>{};
  // The id is the last part of the path: its digits.
  const std::size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos) {
    return std::vector<std::string>{};
  }
  const std::optional<std::string> text = SampleAttachmentText(static_cast<std::uint32_t>(std::stoul(name)));
  if (!text) return std::vector<std::string>{};
  return std::vector<std::string>{FileAnswer(request, kAttachmentRequestType, 0, 0, path, *text)};
}

}  // namespace quoteserver
