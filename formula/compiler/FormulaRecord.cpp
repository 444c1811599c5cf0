#include "formula/compiler/FormulaRecord.h"

#include "platform/Archive.h"

namespace formula {

bool FormulaRecord::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) {
    archive.WriteLong(m_leading);
    archive.WriteLong(m_version);
    archive.WriteString(m_marker);
    return archive.Ok();
  }
  std::int32_t leading = 0;
  std::int32_t version = 0;
  std::string marker;
  if (!archive.ReadLong(leading) || !archive.ReadLong(version) || !archive.ReadString(marker)) return false;
  m_leading = leading;
  m_version = version;
  m_marker = std::move(marker);
  return true;
}

}  // namespace formula
