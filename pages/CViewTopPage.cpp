#include "pages/CViewTopPage.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "charts/painter/DrawingCalls.h"
#include "charts/pictures/CImageCache.h"
#include "childframe/CZQChildFrame.h"
#include "foundation/RecordSort.h"
#include "pages/CZQTabManagerView.h"
#include "platform/Archive.h"
#include "settings/CColorItem.h"
#include "settings/CFontItem.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"

namespace pages {

const platform::CRuntimeClass CViewTopPage::kRuntimeClass =
    platform::MakeRuntimeClass<CViewTopPage>("CViewTopPage", &CViewCutPage::kRuntimeClass);

namespace {

constexpr int kTitleHeight = 20;
constexpr int kFontItemChartText = 2014;  // "图元内文本"
constexpr int kFundFlowFace = 10;
constexpr const char* kClassNames[4] = {"散户", "中户", "大户", "超大"};

float FloatAt(std::span<const std::byte, kFundFlowRecordBytes> record, std::size_t at) {
  float value = 0;
  std::memcpy(&value, record.data() + at, sizeof value);
  return value;
}

std::string Format2(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%0.2f", value);
  return text;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

std::string FundFlowTitle(std::int32_t kind) {
  switch (kind) {
    case kFundFlowAmountKind: return "锐进实时监控";
    case kFundFlowVolumeKind: return "锐进分类统计";
    case kFundFlowTextKind: return "指标实时解盘";
    default: return {};
  }
}

std::array<double, 4> FundFlowValues(std::span<const std::byte, kFundFlowRecordBytes> record,
                                     const marketdata::DayRecord& bar, std::int32_t kind) {
  std::array<double, 4> buy{}, sell{};
  double sumBuy = 0, sumSell = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    buy[i] = FloatAt(record, kFundFlowBuyAt + 4 * i);
    sell[i] = FloatAt(record, kFundFlowSellAt + 4 * i);
    sumBuy += buy[i];
    sumSell += sell[i];
  }
  if (sumBuy == 0) sumBuy = 1;
  if (sumSell == 0) sumSell = 1;
  const double m = kind == kFundFlowAmountKind ? static_cast<double>(bar.amount) : static_cast<double>(bar.volume);
  std::array<double, 4> values{};
  for (std::size_t i = 0; i < 4; ++i) {
    const double v = (buy[i] / sumBuy - sell[i] / sumSell) * 10.0 * m;
    values[i] = std::isfinite(v) ? v : 0.0;
  }
  return values;
}

FundFlowLayout LayoutFundFlowChart(const QRect& r, int d, const std::array<double, 4>& values) {
  FundFlowLayout out;
  double max = *std::max_element(values.begin(), values.end());
  double min = *std::min_element(values.begin(), values.end());
  if (min > 0) min = 0;
  if (max < 0) max = 0;
  out.max = max;
  out.min = min;
  const double range = max - min;
  const int width = r.right() + 1 - r.left();
  const int height = r.bottom() + 1 - r.top();
  const int bottom = r.bottom() + 1;
  out.scaleX = r.left() + width * 12 / 63;
  out.plotTop = r.top() + 3 * d;
  out.plotHeight = height - 6 * d;
  const double step = std::trunc(range / 3);
  for (int j = 0; j < 4; ++j) out.scaleTexts[static_cast<std::size_t>(j)] = Format2((max - step * j) / 100);
  // Without a range (all four values 0) the zero line lies at the plot's bottom and no bar rises.
  out.zeroY = out.plotTop + (range > 0 ? static_cast<int>(out.plotHeight * max / range) : out.plotHeight);
  out.axisY = bottom - 5 * d / 3;
  out.slotWidth = (r.right() + 1 - out.scaleX - 1) / 4;
  for (std::size_t k = 0; k < 4; ++k) {
    const int x = out.scaleX + static_cast<int>(k) * out.slotWidth + 1;
    const double v = values[k];
    const int b = range > 0 ? static_cast<int>(out.plotHeight * std::fabs(v) / range) : 0;
    if (v < 0) {
      out.bars[k] = QRect(x, out.zeroY + 1, out.slotWidth / 2, b - 1);
      out.labelBoxes[k] = QRect(QPoint(x, out.zeroY - d), QPoint(x + out.slotWidth - 1, out.zeroY - 1));
    } else {
      out.bars[k] = QRect(x, out.zeroY - b, out.slotWidth / 2, b);
      out.labelBoxes[k] = QRect(QPoint(x, out.zeroY - b - d), QPoint(x + out.slotWidth - 1, out.zeroY - b - 1));
    }
    out.labels[k] = Format2(v / 100);
  }
  return out;
}

CViewTopPage::CViewTopPage(QWidget* parent) : CViewCutPage(parent) { setObjectName(QStringLiteral("CViewTopPage")); }

CViewTopPage::~CViewTopPage() = default;

void CViewTopPage::ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                              bool forceIntraday) {
  if (&record != GetCodeRecord()) AssignCodeRecord(record);
  if (std::string title = FundFlowTitle(record.kind); !title.empty()) m_title = std::move(title);
  if (childframe::GetActiveChildFrame() != nullptr) {
    const foundation::CStockRecord* stock = settings::GetStockInfo(&GetCodeRecord()->code, true);
    if (stock == nullptr) return;
    SetPageStock(stock, 0);
  }
  OnInitialUpdate();
}

int CViewTopPage::SetPageStock(const foundation::CStockRecord* stock, std::uint32_t flags) {
  if (m_stock == nullptr) m_stock = std::make_unique<foundation::CStockRecord>();
  if (stock != nullptr) {
    m_record.code = stock->Code();
    *m_stock = *stock;
  }
  m_fundFlow.fill(std::byte{0});
  InvalidateObject(nullptr);
  return 0;
}

int CViewTopPage::OnLinkedData(int flag, const charts::LinkedBarRecord* record) {
  if (flag != 0 || record == nullptr || record->bar == nullptr || record->cut == nullptr || !record->findSeries) return 0;
  const std::span<const std::byte> series = record->findSeries(kFundFlowSeriesId);
  if (series.empty() || series.size() % kFundFlowRecordBytes != 0) return 0;
  const std::size_t count = series.size() / kFundFlowRecordBytes;
  if (count > static_cast<std::size_t>(INT32_MAX)) return 0;
  marketdata::DayRecord bar;
  std::memcpy(&bar, record->bar, sizeof bar);
  const std::int32_t key = static_cast<std::int32_t>(bar.date);
  foundation::RecordArrayDesc desc;
  desc.base = const_cast<std::byte*>(series.data());
  desc.recordSize = static_cast<std::int16_t>(kFundFlowRecordBytes);
  desc.keyOffset = 0;
  desc.keyType = foundation::kKeyI32Alt;
  desc.first = 0;
  desc.last = static_cast<std::int32_t>(count) - 1;
  const std::int32_t found = foundation::BinarySearchRecords(&desc, &key, true);
  if (found < 0 || static_cast<std::size_t>(found) >= count) return 0;
  m_bar = bar;
  std::memcpy(m_fundFlow.data(), series.data() + static_cast<std::size_t>(found) * kFundFlowRecordBytes,
              kFundFlowRecordBytes);
  InvalidateObject(nullptr);
  return 1;
}

int CViewTopPage::CollectRequests(std::int8_t tag, int mode, childframe::StockItemList& items) {
  InvalidateObject(nullptr);
  return 0;
}

childframe::RequestBuffer CViewTopPage::BuildRequest(std::int8_t tag, int mode, childframe::StockItemList& items) {
  CollectRequests(tag, mode, items);
  return {};
}

std::string CViewTopPage::TimeText() const {
  std::int32_t key = 0;
  std::memcpy(&key, m_fundFlow.data(), sizeof key);
  return "时间: " + std::to_string(key % 100000000);
}

std::string CViewTopPage::Describe() const {
  std::string text = std::to_string(Kind()) + " " + m_title + " [" + (m_stock != nullptr ? m_stock->Name() : "") + "]";
  if (Kind() != kFundFlowAmountKind && Kind() != kFundFlowVolumeKind) return text;
  const FundFlowLayout layout =
      LayoutFundFlowChart(QRect(0, 0, 400, 300), 12, FundFlowValues(m_fundFlow, m_bar, Kind()));
  std::int32_t key = 0;
  std::memcpy(&key, m_fundFlow.data(), sizeof key);
  text += " time=" + std::to_string(key % 100000000) + " scale=";
  for (std::size_t j = 0; j < 4; ++j) text += (j ? "|" : "") + layout.scaleTexts[j];
  text += " values=";
  for (std::size_t k = 0; k < 4; ++k) text += (k ? "|" : "") + layout.labels[k];
  return text;
}

void CViewTopPage::OnPreDraw(QPainter& painter) {
  painter.save();
  painter.resetTransform();
  painter.setBackgroundMode(Qt::TransparentMode);
  QRect r = rect();
  settings::CSysConfig* config = settings::GetSysConfig();
  m_titleRect = QRect(r.left(), r.top(), r.width(), kTitleHeight);
  painter.fillRect(m_titleRect, QColor(48, 48, 48));
  r.setTop(r.top() + kTitleHeight);
  r.setRight(r.right() - 2);
  if (config != nullptr) {
    if (const settings::CFontItem* font = config->FindFontItem(kFontItemChartText)) painter.setFont(font->GetFont());
  }
  if (m_stock != nullptr) {
    painter.setPen(QColor(192, 192, 192));
    painter.drawText(m_titleRect, Qt::AlignCenter | Qt::TextSingleLine, Text(m_title + " [" + m_stock->Name() + "]"));
  }
  const std::int32_t kind = Kind();
  if ((kind == kFundFlowAmountKind || kind == kFundFlowVolumeKind) && r.height() > 0) {
    const QFontMetrics metrics(painter.font());
    const std::string time = TimeText();
    const int d = metrics.boundingRect(Text(time)).height();
    const std::array<double, 4> values = FundFlowValues(m_fundFlow, m_bar, kind);
    const FundFlowLayout layout = LayoutFundFlowChart(r, d, values);
    const int bottom = r.bottom() + 1;
    const QColor red(255, 0, 0);
    painter.setPen(red);
    painter.drawText(QRect(QPoint(layout.scaleX + 1, r.top()), QPoint(r.right(), r.top() + d - 1)),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Text(time));
    const int gridStep = layout.plotHeight / 3;
    painter.setPen(QPen(red, 1, Qt::DotLine));
    for (int j = 0; j < 4; ++j) {
      const int y = layout.plotTop + j * gridStep;
      painter.drawLine(layout.scaleX, y, r.right(), y);
      painter.drawText(QRect(QPoint(r.left(), y - d / 2), QPoint(layout.scaleX - 1, y - d / 2 + d - 1)),
                       Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                       Text(layout.scaleTexts[static_cast<std::size_t>(j)]));
    }
    painter.drawLine(layout.scaleX, layout.plotTop, layout.scaleX, bottom - 3 * d);
    painter.setPen(QPen(red, 1, Qt::SolidLine));
    painter.drawLine(layout.scaleX, layout.zeroY, r.right(), layout.zeroY);
    painter.setPen(QPen(QColor(255, 255, 0), 1, Qt::SolidLine));
    painter.drawLine(layout.scaleX + 1, layout.axisY, r.right(), layout.axisY);
    for (std::size_t k = 0; k < 4; ++k) {
      const int x = layout.scaleX + static_cast<int>(k) * layout.slotWidth + 1;
      const bool negative = values[k] < 0;
      const QRect& bar = layout.bars[k];
      if (bar.width() > 0 && bar.height() > 0) {
        const std::string file =
            charts::drawing::FaceImagePath(negative ? "negative.bmp" : "positive.bmp", kFundFlowFace);
        const QImage* image = charts::CImageCache::Load(file, charts::kNoTransparentColour);
        if (image != nullptr && !image->isNull()) {
          painter.drawImage(bar, *image);
        } else {
          painter.fillRect(bar, negative ? QColor(0, 255, 255) : red);
        }
      }
      painter.setPen(negative ? QColor(0, 255, 255) : red);
      painter.drawText(layout.labelBoxes[k], Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Text(layout.labels[k]));
      painter.drawText(QRect(QPoint(x, bottom - d), QPoint(x + layout.slotWidth - 1, bottom - 1)),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Text(kClassNames[k]));
      painter.setPen(QPen(QColor(255, 255, 0), 1, Qt::SolidLine));
      painter.drawLine(x, layout.axisY - d / 3, x, layout.axisY);
    }
    painter.setPen(QColor(255, 0, 255));
    const std::string caption = kind == kFundFlowAmountKind ? "净额(万元)" : "净量(十手)";
    painter.drawText(QRect(QPoint(r.left(), bottom - 3 * d), QPoint(r.right(), bottom - 2 * d - 1)),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Text(caption));
    painter.drawText(QRect(QPoint(r.left(), bottom - 3 * d / 2), QPoint(r.right(), bottom - d / 2)),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral("分类"));
  }
  painter.restore();
}

bool CViewTopPage::Serialize(platform::Archive& archive) {
  if (!CViewCutPage::Serialize(archive)) return false;
  if (archive.IsStoring()) return archive.WriteDword(m_reserved) && m_record.Serialize(archive);
  std::uint32_t reserved = 0;
  if (!archive.ReadDword(reserved)) return false;
  settings::CodeRecord record = m_record;
  if (!record.Serialize(archive)) return false;
  m_reserved = reserved;
  m_record = record;
  if (std::string title = FundFlowTitle(record.kind); !title.empty()) m_title = std::move(title);
  return true;
}

void RegisterFundFlowPageView() {
  if (platform::FindRuntimeClass(CViewTopPage::kRuntimeClass.className) == nullptr) {
    platform::RegisterRuntimeClass(&CViewTopPage::kRuntimeClass);
  }
  charts::InstallLinkedBarHook([](views::CZQView* view, const charts::LinkedBarRecord& record) {
    auto* page = dynamic_cast<CViewCutPage*>(view);
    if (page == nullptr) return;
    std::vector<const CViewTopPage*> told;
    for (const std::string& id : page->CollectLinkedUnitIds(true)) {
      views::CZQBaseView* unit = page->FindUnitView(id);
      if (auto* tabs = qobject_cast<CZQTabManagerView*>(unit)) unit = tabs->CurrentView();
      auto* target = qobject_cast<CViewTopPage*>(unit);
      if (target == nullptr || target == page || std::find(told.begin(), told.end(), target) != told.end()) continue;
      told.push_back(target);
      target->OnLinkedData(0, &record);
    }
  });
}

}  // namespace pages
