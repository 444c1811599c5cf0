#pragma once
// The test quote server's answer to an attachment request (0x0507): the attachment file of the
// served folder named by the id that ends the requested path, beside the item's text (the sample
// item 重大合同公告 of 600000 has two, 1001 and 1002). Other attachments get no answer.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quoteserver {

inline constexpr std::uint16_t kAttachmentRequestType = 0x0507;

// The answers of an attachment request: the request's head, the length at 416 and the attachment
// from 420; nullopt when the request is not one, no answer when it names no attachment file.
std::optional<std::vector<std::string>> AnswerAttachmentRequest(std::span<const std::byte> request);

}  // namespace quoteserver
