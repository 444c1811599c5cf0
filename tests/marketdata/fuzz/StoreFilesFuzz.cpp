// Files of the local store are untrusted: an indexed day file, a finance file, an ex-rights file
// and a bar file of any content must load, answer reads and take writes without reading or
// writing outside their bytes.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "marketdata/CIndexedDayFile.h"
#include "marketdata/DayRecord.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/FinanceData.h"
#include "platform/ProgramFolder.h"
#include "tests/support/MemoryFolder.h"

using namespace marketdata;

namespace {

const std::string& Folder() {
  static QTemporaryDir dir(testsupport::MemoryFolderTemplate(QStringLiteral("store_files_fuzz")));
  static const std::string path = [] {
    platform::SetProgramFolder(dir.path().toStdString());
    return dir.path().toStdString() + "/";
  }();
  return path;
}

void Write(const std::string& path, const std::uint8_t* data, std::size_t size) {
  QFile file(QString::fromStdString(path));
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& folder = Folder();
  const std::string path = folder + "input.bin";
  Write(path, data, size);
  const std::uint32_t tags[] = {kDayFileTagTicks, kDayFileTagRecords16Short, kDayFileTagDayItems};
  const std::uint32_t tag = tags[size % 3];
  {
    CIndexedDayFile file;
    if (file.Open(path, tag, 1) && file.Load()) {
      CByteBlock block;
      std::vector<std::byte> entry;
      for (int key : {-1, -2, 0, 20240102}) file.ReadItems(&block, &entry, key, -1, 0, 20240103);
      std::vector<std::byte> items(3 * 96, std::byte{7});
      file.WriteItems(items, 3, {}, 20240102);
      file.WriteItems(items, 2, entry, 20240103);
      for (std::uint32_t key : file.StoredKeys()) file.ReadItems(&block, nullptr, static_cast<int>(key), 1, 2, 0);
    }
  }
  Write(path, data, size);
  LoadCurrentFinance(path);
  LoadExRights(path);
  std::vector<DayRecord> bars;
  ReadBarFile(path, bars);
  ParseBarRecords({reinterpret_cast<const std::byte*>(data), size}, bars);
  return 0;
}
