#include "marketdata/StartupFiles.h"

#include <unordered_map>

#include "foundation/StockCode.h"
#include "marketdata/DataFolders.h"
#include "platform/ByteReader.h"
#include "platform/FileBytes.h"

namespace marketdata {

using namespace foundation;

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::uint16_t kBitmapType = 0x4D42;  // "BM"
// Memo indexes beyond this size are not read (about 300,000 memos).
constexpr std::size_t kMaxMemoIndexBytes = std::size_t{100} << 20;

std::unordered_map<std::string, std::int16_t>& CodeNumbers() {
  static std::unordered_map<std::string, std::int16_t> numbers;
  return numbers;
}

// A code text can name a folder when it holds no separator and is not "." or "..".
bool IsFolderName(const std::string& text) {
  return !text.empty() && text != "." && text != ".." && text.find('/') == std::string::npos &&
         text.find('\\') == std::string::npos;
}

}  // namespace

int ReadMemoIndex(const StockCode* code, std::vector<MemoIndexRecord>& records) {
  if (code == nullptr) return 0;
  const std::string text = code->GetCodeText();
  if (text.empty() || !IsFolderName(text)) return 0;
  records.clear();
  const std::string path =
      datafolders::FolderOfKind(datafolders::kMemoFolder) + text + "/" + text + ".idx";
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, kMaxMemoIndexBytes) != platform::FileReadResult::kOk) {
    return 0;
  }
  platform::ByteReader reader(bytes);
  const std::size_t count = bytes.size() / MemoIndexRecord::kSize;
  records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    MemoIndexRecord record;
    if (!reader.ReadInto(record.bytes)) break;
    records.push_back(record);
  }
  return static_cast<int>(records.size());
}

int LoadBitmapFile(QImage& bitmap, const std::string& path, std::vector<QRgb>* palette) {
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes) != platform::FileReadResult::kOk) return 0;
  platform::ByteReader reader(bytes);
  std::uint16_t type = 0;
  if (!reader.ReadU16LE(type) || type != kBitmapType) return 0;
  std::uint32_t infoSize = 0;
  std::uint16_t bitCount = 0;
  std::uint32_t compression = 0;
  std::uint32_t usedColours = 0;
  reader.Seek(kFileHeaderBytes);
  reader.ReadU32LE(infoSize);
  reader.Skip(10);
  reader.ReadU16LE(bitCount);
  reader.ReadU32LE(compression);
  reader.Skip(12);
  reader.ReadU32LE(usedColours);
  if (!reader.Ok() || bytes.size() < kFileHeaderBytes + kInfoHeaderBytes || bitCount > 32) return 0;

  const std::uint64_t colourCount = usedColours != 0 ? usedColours : (std::uint64_t{1} << bitCount);
  std::uint64_t tableEntries = colourCount;
  if (bitCount > 8) tableEntries = usedColours + (compression == 3 ? 3 : 0);
  const std::uint64_t tableAt = kFileHeaderBytes + kInfoHeaderBytes;
  const std::uint64_t pixelsAt = tableAt + tableEntries * 4;
  if (pixelsAt > bytes.size()) return 0;

  std::vector<QRgb> colours;
  if (palette != nullptr && colourCount <= 256) {
    platform::ByteReader table(bytes);
    table.Seek(static_cast<std::size_t>(tableAt));
    for (std::uint64_t i = 0; i < colourCount; ++i) {
      std::uint8_t blue = 0, green = 0, red = 0, unused = 0;
      table.ReadU8(blue);
      table.ReadU8(green);
      table.ReadU8(red);
      table.ReadU8(unused);
      if (!table.Ok()) return 0;
      colours.push_back(qRgb(red, green, blue));
    }
  }
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                          static_cast<int>(bytes.size()), "BMP")) {
    return 0;
  }
  bitmap = std::move(image);
  if (palette != nullptr && colourCount <= 256) *palette = std::move(colours);
  return 1;
}

void StoreCodeNumber(std::string_view codeText, std::int16_t number) {
  CodeNumbers()[std::string(codeText)] = number;
}

int FindCodeNumber(std::string_view codeText) {
  const auto it = CodeNumbers().find(std::string(codeText));
  return it == CodeNumbers().end() ? -1 : it->second;
}

int FindCodeNumber(const StockCode& code) { return FindCodeNumber(code.GetCodeText()); }

void ClearCodeNumbers() { CodeNumbers().clear(); }

int AfterStockListsReload() { return 0; }

}  // namespace marketdata
