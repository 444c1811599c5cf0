#pragma once
// CDfxFileReader: reads our own ".dfx" exchange files (written by CDayDataExporter): a 16-byte
// head {12344321, time, file count, 4000}, blocks of a 28-byte head {i32 -1, StockCode, 12 bytes
// 0, i32 byte count} and 30-byte records (the first 30 bytes of a DayRecord), then the trailer
// {-1, 0}. A file is complete when indexing reaches the trailer (or the end of the file).
#include "marketdata/CDadFileReader.h"

namespace marketdata {

inline constexpr std::uint32_t kDfxSignature = 12344321;
inline constexpr std::uint32_t kDfxMagic = 4000;
inline constexpr int kDfxHeadBytes = 16;
inline constexpr int kDfxBlockHeadBytes = 28;
inline constexpr int kDfxRecordBytes = 30;
// The reference price of a bar read back from an exchange file, which does not carry it.
inline constexpr std::uint32_t kDfxReferencePrice = 2147483647;

class CDfxFileReader : public CDadFileReader {
 public:
  bool ReadBars(const foundation::StockCode& code, int priceUnit, std::vector<DayRecord>& out) override;
  bool GetTransferRecords(const foundation::StockCode& code, std::vector<std::byte>& out) override;

 protected:
  const char* Extension() const override { return ".dfx"; }
  bool AcceptFile() override;
  bool ReadBlockCode(std::int64_t offset, foundation::StockCode& out) override;
  std::int64_t NextBlock(std::int64_t& position) override;
  bool IsEndOfData(std::int64_t position) override;
  // An export without records is the head alone.
  bool IsCompleteWithoutBlocks() const override { return FileLength() == kDfxHeadBytes; }
};

}  // namespace marketdata
