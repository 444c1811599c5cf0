#pragma once
// The test quote server's answer to an attachment request (0x0507): the attachments of the sample
// information item that has two (重大合同公告 of 600000, attachment ids 1001 and 1002), found by
// the id that ends the requested path. Other attachments get no answer.

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quoteserver {

inline constexpr std::uint16_t kAttachmentRequestType = 0x0507;

// The text of a sample attachment by its id (GBK), or none.
std::optional<std::string> SampleAttachmentText(std::uint32_t id);

// The answers of an attachment request: the request's head, the path at 224, the length at 416
// and the attachment from 420; none when the request is not one or names no sample attachment.
std::optional<std::vector<std::string>> AnswerAttachmentRequest(std::span<const std::byte> request);

}  // namespace quoteserver
