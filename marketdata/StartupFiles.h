#pragma once
// Smaller start-up readers: a stock's memo index, bitmap files, the code-to-number table and the
// hook run after the stock lists are reloaded.

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {
struct StockCode;
}  // namespace foundation

namespace marketdata {

// One record of the memo book's index (335 bytes, kept as they are on disk).
struct MemoIndexRecord {
  static constexpr std::size_t kSize = 335;
  std::array<std::byte, kSize> bytes{};
};

// Fills records with the memo index of a stock (Memo/<code>/<code>.idx; a rest shorter than a
// record is ignored) and gives their number. 0 with records untouched for a missing code or an
// empty code text, or one that cannot name a folder; 0 with records emptied when there is no file.
int ReadMemoIndex(const foundation::StockCode* code, std::vector<MemoIndexRecord>& records);

// Loads a ".bmp" file. 1 and the image (and, when asked and the file has at most 256 colours,
// its colour table) on success; 0 with both untouched when the file is missing, shorter than its
// headers, not of type "BM", or its colour table or pixels lie beyond its end.
int LoadBitmapFile(QImage& bitmap, const std::string& path, std::vector<QRgb>* palette);

// A process-wide map from a code text to a 16-bit number.
void StoreCodeNumber(std::string_view codeText, std::int16_t number);
int FindCodeNumber(std::string_view codeText);
int FindCodeNumber(const foundation::StockCode& code);
void ClearCodeNumbers();

// Run after the child frame reloads its stock lists; nothing to do. Always 0.
int AfterStockListsReload();

}  // namespace marketdata
