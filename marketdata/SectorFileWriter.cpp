#include "marketdata/SectorFileWriter.h"

#include "foundation/AsciiText.h"
#include "marketdata/DataFolders.h"
#include "marketdata/SectorFiles.h"
#include "platform/AtomicFile.h"
#include "platform/ByteWriter.h"

namespace marketdata {

bool WriteSectorCodes(std::string_view name, std::span<const foundation::StockCode> codes) {
  const std::string trimmed(foundation::TrimWhiteSpace(name));
  if (trimmed.empty() || datafolders::PlainFileName(trimmed) != trimmed) return false;
  platform::ByteWriter writer;
  writer.WriteI32LE(kSectorFileTag);
  for (const foundation::StockCode& code : codes) foundation::WriteStockCode(writer, code);
  return platform::WriteFileAtomically(
      datafolders::FolderOfKind(datafolders::kSectorFolder) + trimmed + ".blk", writer.Bytes());
}

}  // namespace marketdata
