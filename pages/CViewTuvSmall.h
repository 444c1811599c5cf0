#pragma once
// The small instrument page that an outside component embeds: it asks for the last ten day bars of
// its instrument (0x0402) and merges every answer for itself (0x0400, 0x0402, 0x040D) into the
// instrument's cache file "LMEDATA/<m>-<code>.dat" below the program folder: 28-byte records
// (date, open, high, low, close in currency units, volume, amount / 10 as floats), newest first,
// no head, written whole. It shows the instrument's code (or the component's name) right-aligned.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pages/CViewCutPage.h"

namespace pages {

inline constexpr std::size_t kDayCacheRecordBytes = 28;
inline constexpr std::size_t kDayAnswerRecordBytes = 32;
inline constexpr std::size_t kDayBarRequestBytes = 44;
inline constexpr std::size_t kSmallNameBytes = 25;

// The cache file's name of an instrument ("%d-%s.dat": 1 for a Shanghai stock-class market, else
// 0, and the code); empty when the code is no plain code (letters and digits only).
std::string DayCacheFileName(const foundation::StockCode& code);
// The cache after an answer: the answer's N records (oldest first, 32 bytes each, prices in units
// of `unit`) merged into the cached records (newest first; used only when the cache is a whole
// number of 28-byte records), newest first, a date the answer holds written once from the answer.
std::vector<std::byte> MergeDayCache(std::span<const std::byte> cache, std::span<const std::byte> answerRecords,
                                     double unit);
// The day-bar request of 10 bars (44 bytes) with the tag and the key.
std::vector<std::byte> BuildDayBarRequest(const foundation::StockCode& code, std::int8_t tag, std::uint32_t key);

// Shared by the two small pages: whether the page sits inside the main window (only there does it
// look instruments up), and the page's background in the colour "对话框背景" (the page's drawing
// rectangle when `rect` is empty).
bool IsInsideMainFrame(const QWidget* page);
void FillSmallPageBackground(CViewCutPage& page, QPainter& painter, const QRect& rect);

class CViewTuvSmall : public CViewCutPage {
  Q_OBJECT
 public:
  explicit CViewTuvSmall(QWidget* parent = nullptr);
  ~CViewTuvSmall() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // The component's notice after each cached answer ("ORV Comm Data" posted to the window with the
  // parameter and the page's own name buffer) and whether the page keeps the cache file's name in
  // that buffer (its first 25 bytes).
  void SetNotification(platform::WindowHandle window, platform::WParam parameter, bool keepName);
  // The name buffer: the cache file's name after an answer, or the component's text.
  const std::string& NameBuffer() const { return m_name; }
  void SetNameText(const std::string& text);

  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                  bool forceIntraday) override;
  int SetPageStock(const foundation::CStockRecord* stock, std::uint32_t flags) override;
  childframe::RequestBuffer BuildRequest(std::int8_t tag, int mode, childframe::StockItemList& items) override;
  void RequestData() override {}
  int OnPageCommData(platform::WParam wParam, const CommEvent* event) override;
  void FillBackground(QPainter& painter, const QRect& rect, bool printing) override;
  void InvalidateObject(views::CViewObject* object) override;
  void OnPreDraw(QPainter& painter) override;
  bool IsNonChartUnit() const override { return true; }

  // The text the page shows: the name buffer's first 25 characters when it has a name, else the
  // instrument's code; empty without either.
  std::string ShownText() const;
  // Takes one answer (state, key, type checked): the number of records written to the cache, 0
  // when nothing was taken or the file could not be written.
  int TakeAnswer(std::span<const std::byte> answer);
  std::uint32_t RequestKey() const;

 private:
  platform::WindowHandle m_notifyWindow = 0;
  platform::WParam m_notifyParameter = 0;
  bool m_keepName = false;
  std::string m_name;
  std::int32_t m_startDate = 0;
};

// Registers both small pages by class name.
void RegisterSmallPageViews();

}  // namespace pages
