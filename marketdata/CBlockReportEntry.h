#pragma once
// The record of the sector-index table: a stock record followed by the sector's long name
// (32 GBK bytes), 84 bytes in the code files.

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/CStockRecord.h"

namespace platform {
class Archive;
}  // namespace platform

namespace marketdata {

class CBlockReportEntry : public foundation::CStockRecord {
 public:
  static constexpr std::size_t kLongNameBytes = 32;
  static constexpr std::size_t kRawSize = foundation::CStockRecord::kRawSize + kLongNameBytes;

  // The long name (at most 32 GBK bytes).
  std::string GetName() const override;
  const std::string& LongName() const { return m_longName; }
  void SetLongName(std::string_view name);
  // Copies the base fields and, from another sector entry, the long name.
  void CopyFrom(const foundation::CStockRecord* source) override;
  // The base archive form followed by the long name; a short archive leaves the entry unchanged.
  bool Serialize(platform::Archive& archive) override;

 private:
  std::string m_longName;
};

}  // namespace marketdata
