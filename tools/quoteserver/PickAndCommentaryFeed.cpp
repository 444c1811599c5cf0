#include "tools/quoteserver/PickAndCommentaryFeed.h"

#include <cstdio>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"

namespace quoteserver {
namespace {

constexpr std::size_t kPickEchoBytes = 16;
constexpr std::size_t kPickTextOffset = 280;
constexpr std::size_t kPickRequestTextOffset = 28;
constexpr std::int32_t kCommentaryDate = 20240329;

// The served picks by the pick's text; any other text gets the first list. A line of two fields
// and a code the sample does not hold are there on purpose: the terminal leaves them out.
std::string ServedPickLines(const std::string& text) {
  if (text == "资金流入") return "2,SZ,000001\r\n2,SZ,000002,大单\r\n2,SH,600001\r\n";
  if (text == "金融板块") return "1,SH,600000,银行\r\n1,SH,600002\r\n";
  return "1,SH,600000\r\n2,SH,600003,放量\r\n3,SZ,000004\r\n9,SH\r\n1,SH,699999\r\n";
}

void WriteCommentaryItem(platform::ByteWriter& writer, std::int32_t time, const std::string& headline,
                         std::uint16_t more, const std::string& text) {
  writer.WriteI32LE(kCommentaryDate);
  writer.WriteI32LE(time);
  writer.WriteGbkText(headline, 64, platform::ByteWriter::TextField::kTerminated);
  writer.WriteU16LE(more);
  const std::string gbk = platform::Utf8ToGbk(text);
  writer.WriteU16LE(static_cast<std::uint16_t>(gbk.size()));
  writer.WriteBytes(gbk);
  if (gbk.empty()) writer.WriteU8(0);  // an item without text takes one byte more
}

}  // namespace

std::optional<std::string> AnswerStockPick(std::span<const std::byte> request) {
  platform::ByteReader reader(request);
  std::uint16_t type = 0;
  std::uint32_t length = 0;
  std::string text;
  if (!reader.ReadU16LE(type) || type != kStockPickType || !reader.Seek(24) || !reader.ReadU32LE(length) ||
      !reader.Seek(kPickRequestTextOffset) || length > reader.Remaining() || !reader.ReadBytes(length, text)) {
    return std::nullopt;
  }
  platform::ByteWriter writer;
  writer.WriteBytes(request.first(kPickEchoBytes));
  writer.WriteZeros(kPickTextOffset - kPickEchoBytes);
  writer.WriteBytes(platform::Utf8ToGbk(ServedPickLines(platform::GbkToUtf8(text))));
  return writer.ToString();
}

std::string CommentaryPush(int sequence) {
  platform::ByteWriter writer;
  writer.WriteU16LE(kCommentaryPushType);
  writer.WriteZeros(14);
  writer.WriteU16LE(kServedCommentaryColumn);
  writer.WriteI16LE(2);
  const int minute = sequence % 330;
  const std::int32_t time = (9 + (30 + minute) / 60) * 10000 + (30 + minute) % 60 * 100;
  char headline[64];
  std::snprintf(headline, sizeof headline, "盘中快评第%d期", sequence + 1);
  WriteCommentaryItem(writer, time, headline, 1, "");
  WriteCommentaryItem(writer, time + 1, "", 0, "沪指震荡走高，金融板块领涨。");
  return writer.ToString();
}

}  // namespace quoteserver
