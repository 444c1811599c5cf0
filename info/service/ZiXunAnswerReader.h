#pragma once
// Reading an information-server answer as the information dialogs take it: the complete 0x0C0A
// answer of the dialog's own token, its data behind the optional "2003" prefix and the frame
// header, and the information header. User-interface thread only.

#include <cstdint>
#include <span>
#include <string>

#include "foundation/InfoPackets.h"

struct CommEvent;

namespace info {

// The data (length at 16, data from 20) of a complete "ORV Comm Data" event whose answer is a
// 0x0C0A packet of the token; false otherwise.
bool ReadOwnZiXunData(const CommEvent* event, std::uint32_t token, std::span<const std::byte>& data);

struct ZiXunAnswer {
  enum class Kind {
    kIgnored,  // short, damaged or of the wrong direction: dropped without a word
    kNotice,   // the notice record; `text` holds its text when its error word is negative
    kError,    // another answer with a negative error word; `text` holds its body
    kTable,    // an answer for a table: `packet` is the information packet
  };
  Kind kind = Kind::kIgnored;
  // The "2003" prefix announced another length than the data holds; the answer is read anyway.
  bool prefixMismatch = false;
  foundation::ZiXunPacketHeader header;
  std::span<const std::byte> packet;
  std::string text;  // UTF-8
};

// Reads the data of an answer (from the "2003" prefix or the frame header on).
ZiXunAnswer ReadZiXunAnswer(std::span<const std::byte> data);

}  // namespace info
