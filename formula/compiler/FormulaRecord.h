#pragma once
// The formula record that marks formula data of the current format: a 32-bit integer (0 when
// made), the version 100001001 and the marker text "HowAreYou!". Only the version decides
// whether data is current.

#include <cstdint>
#include <string>

namespace platform {
class Archive;
}

namespace formula {

inline constexpr std::int32_t kFormulaRecordVersion = 100001001;
inline constexpr const char* kFormulaRecordMarker = "HowAreYou!";

class FormulaRecord {
 public:
  FormulaRecord() = default;

  // Writes or reads the three members; false when the archive fails.
  bool Serialize(platform::Archive& archive);
  bool IsCurrent() const { return m_version == kFormulaRecordVersion; }

  std::int32_t GetLeading() const { return m_leading; }
  std::int32_t GetVersion() const { return m_version; }
  const std::string& GetMarker() const { return m_marker; }

 private:
  std::int32_t m_leading = 0;
  std::int32_t m_version = kFormulaRecordVersion;
  std::string m_marker = kFormulaRecordMarker;
};

}  // namespace formula
