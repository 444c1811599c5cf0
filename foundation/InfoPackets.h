#pragma once
// The packets of the information server: the 19-byte information header in front of every request
// and answer text, the 16-byte frame header (with its check value) and the optional "2003" prefix
// in front of answers, the forward packet 0x0C0A in which the communication library carries an
// information packet, the request text built from a template, and the checking and parsing of an
// answer into its columns.
//
// Information header (little-endian): 0 marker 1, 1 direction (0 request, 1 answer), 2 version 1,
// 4 u16 function number, 6 u32 requester token, 10 reserved, 11 u32 body length, 15 i32 error
// word, 19 the body. Frame header: 0 tag, 4 total length, 8 counter (all three big-endian), 12 the
// check value. Answer body: fields separated by the byte 0x01: column count, row count, the column
// names, then the rows.
//
// Every length in an answer is checked against the bytes received; an answer whose body length
// claims more bytes than there are is refused.

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// Bytes of the frame header in front of every packet.
constexpr std::size_t ZiXunFrameHeaderSize() { return 16; }
// Bytes of the information header; a shorter packet is refused.
constexpr std::size_t ZiXunPacketHeaderSize() { return 19; }
inline constexpr std::uint16_t kInfoForwardType = 0x0C0A;
inline constexpr std::size_t kInfoForwardHeadBytes = 24;
// The function number of the notice record (-30000 as a signed number), and where the error text
// of a notice with a negative error word begins behind the frame header (other answers have it
// behind the information header).
inline constexpr std::uint16_t kInfoNoticeFunction = 35536;
constexpr std::size_t ZiXunNoticeLeadSize() { return 547; }
// The token of template requests.
inline constexpr std::uint32_t kInfoTemplateToken = 0x08080808;
// The frame tag and the two left rotations of the frame check, shared with the information
// servers (and with the loopback peer of the test quote server).
inline constexpr std::uint32_t kInfoFrameTag = 0x51485A58;
inline constexpr int kInfoFrameLengthRotation = 7;
inline constexpr int kInfoFrameCounterRotation = 19;
// The sub-type of a forward packet that carries a plain text.
inline constexpr std::uint16_t kInfoForwardTextSubType = 1974;
inline constexpr std::size_t kInfoForwardTextHeadBytes = 30;

// The 19-byte information header in front of every request and answer text.
struct ZiXunPacketHeader {
  std::uint8_t marker = 1;
  std::uint8_t direction = 0;  // 0 request, 1 answer
  std::uint16_t version = 1;
  std::uint16_t function = 0;
  std::uint32_t token = 0;
  std::uint8_t reserved = 0;
  std::uint32_t bodyLength = 0;
  std::int32_t errorWord = 0;

  // False (and the header unchanged) when fewer than 19 bytes are given.
  bool Read(std::span<const std::byte> packet);
  std::vector<std::byte> Bytes() const;
};

// An answer in map form: column name to its values in row order (UTF-8).
using InfoColumnMap = std::map<std::string, std::vector<std::string>>;

// The check value of a frame header over its length and counter words. With `stored` the words
// are taken as they lie in the header (network order, read as little-endian numbers); otherwise
// they are host values and converted first.
std::uint32_t ComputeFrameCheck(std::uint32_t lengthWord, std::uint32_t counterWord, bool stored);
inline std::uint32_t ZiXunCheckValue(std::uint32_t lengthWord, std::uint32_t counterWord, bool stored) {
  return ComputeFrameCheck(lengthWord, counterWord, stored);
}

// The request text of one row: "N,1,names...,values...," with every comma then turned into the
// byte 0x01. Commas and 0x01 bytes inside a name or value are removed first, so no value can add a
// field of its own. Names and values pair up; extra values are ignored, missing ones are empty.
std::string ZiXunRequestText(std::span<const std::string> names, std::span<const std::string> values);

// The information packet of a request text (UTF-8, sent as GBK): empty for an empty text.
std::vector<std::byte> BuildZiXunPacket(std::string_view text, std::uint16_t function,
                                        std::uint32_t token);
// The same with the template token; an empty text gives a 19-byte packet.
std::vector<std::byte> BuildTemplatePacket(std::uint16_t function, std::string_view text);
// The packet behind a frame header that carries the process-wide counter (which then grows).
std::vector<std::byte> WrapZiXunPacket(std::span<const std::byte> packet);
// The forward packet 0x0C0A around an inner packet, with the token at 4.
std::vector<std::byte> BuildForwardPacket(std::span<const std::byte> inner, std::uint32_t token);
// The text variant: the same first 20 bytes, the inner length text + 6 at 20, the sub-type 1974 at
// 24, the text length at 26 and the text (UTF-8, sent as GBK) from 30.
std::vector<std::byte> BuildForwardTextPacket(std::string_view text, std::uint32_t token);

// Sends an information packet to the information server: the forward packet around it (without a
// frame header) leaves on the channel of connection kind 1; nothing for an empty packet or without
// that channel. Requests leave at least 40 ms apart: one that comes sooner waits in the send queue
// (ZiXunSendQueue), which a timer releases; the caller never waits.
void SendZiXunRequest(std::span<const std::byte> packet, std::uint32_t token);

// Builds a request from a template whose value places are marked with "%" ("%s" text, "%d"
// integer, an empty one counting as 0, "%c" one character): the filled text without its "\r\n",
// commas turned into 0x01, in a template packet inside a forward packet for the token. Empty when
// there are no values or at least as many values as template parts. Commas and 0x01 bytes inside
// a value are removed before it is put in, so a value never adds a field. The caller sends it.
std::vector<std::byte> BuildTemplateRequest(const std::vector<std::string>& values,
                                            std::string_view templateText, std::uint32_t token,
                                            std::uint16_t function);

// Parses an answer text (GBK bytes, fields separated by 0x01) into the map. 0 when the table fits
// its column and row counts; -1 for a column count below 1, -99 otherwise; `error` receives the
// reason's text.
int SplitReplyText(InfoColumnMap& columns, std::span<const std::byte> text, std::string& error);

// Checks the data of an answer (from the "2003" prefix or the frame header on) and parses its
// table. 0 for a good answer; the answer's error word for an error answer (`error` then holds its
// first "error_info" value); a negative code for a malformed answer (-1 short prefix, -2 prefix
// length, -3 short frame, -4 check value, -5 frame length, -6 body length beyond the data, -10
// short notice record, -1 and -99 from SplitReplyText).
int ValidatePacket(InfoColumnMap& columns, std::span<const std::byte> data, std::string& error);

// The first steps of ValidatePacket: strips the "2003" prefix and checks the frame header. 0 with
// `packet` = the information packet behind the frame header (cut to the data received), or the
// negative code and text of ValidatePacket (-1 to -5).
int UnwrapZiXunAnswer(std::span<const std::byte> data, std::span<const std::byte>& packet, std::string& error);
// The body of an information packet: false when the header is short or its body length claims
// more bytes than the packet holds.
bool ReadZiXunBody(std::span<const std::byte> packet, ZiXunPacketHeader& header, std::span<const std::byte>& body);

// The data of a complete 0x0C0A answer: its requester token (4), its data (length at 16, data
// from 20, cut to what was received). False for another type or a short answer.
bool ReadInfoForwardAnswer(std::span<const std::byte> answer, std::uint32_t& token,
                           std::span<const std::byte>& data);

}  // namespace foundation
