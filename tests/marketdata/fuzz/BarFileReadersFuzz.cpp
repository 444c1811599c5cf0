// Exchange files ".dfx" and foreign day files ".dad" are untrusted: a file of any content must
// open, index and hand out bars without reading outside its bytes, and every block it indexes
// must lie inside the file.

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "marketdata/CDadFileReader.h"
#include "marketdata/CDfxFileReader.h"
#include "platform/ProgramFolder.h"

using namespace marketdata;

namespace {

const std::string& Folder() {
  static QTemporaryDir dir;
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

void Exercise(CDadFileReader& reader, const std::string& path) {
  if (!reader.Open(path, nullptr)) return;
  std::vector<DayRecord> bars;
  std::vector<std::byte> raw;
  for (const auto type : {std::uint16_t{0x1100}, std::uint16_t{0x1101}, std::uint16_t{0x1200}}) {
    for (const char* code : {"600000", "000001", "001", ""}) {
      const foundation::StockCode stock(type, code);
      reader.ReadBars(stock, 100, bars);
      reader.GetTransferRecords(stock, raw);
    }
  }
  reader.Open("", nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string dfx = Folder() + "input.dfx";
  const std::string dad = Folder() + "input.dad";
  Write(dfx, data, size);
  Write(dad, data, size);
  CDfxFileReader exchange;
  Exercise(exchange, dfx);
  CDadFileReader foreign;
  Exercise(foreign, dad);
  return 0;
}
