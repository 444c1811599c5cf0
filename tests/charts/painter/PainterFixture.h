#pragma once
// A painter laid out on a plain rectangle with a fake owner whose answers each test sets.

#include <memory>
#include <string>
#include <vector>

#include "charts/painter/CIndicatorPainter.h"

namespace paintertest {

struct FakeOwner : charts::IPainterOwner {
  std::uint16_t kindFlags = 0;
  std::uint32_t objectId = 0;
  std::uint32_t styleBits = 0;
  std::uint32_t modeBits = 0;
  int dataCount = 0;
  std::vector<std::uint32_t> hits;
  int previousTitleEnd = -1;
  bool firstGroup = false;
  double lastClose = 0;
  std::vector<charts::TitleParameter> parameters;
  std::vector<marketdata::DayRecord> bars;
  charts::BarExtreme highest, lowest;
  std::vector<bool> upBars;
  int lowBar = -1, highBar = -1;
  double lowValue = 0, highValue = 0;
  int groupFigures = 1;
  std::vector<charts::SignalSource> signalSources;
  int widthLevel = -1;
  std::vector<int> positionSignals;

  std::uint16_t KindFlags() const override { return kindFlags; }
  std::uint32_t ObjectId() const override { return objectId; }
  std::uint32_t StyleBits() const override { return styleBits; }
  std::uint32_t DataModeBits() const override { return modeBits; }
  int DataCount() const override { return dataCount; }
  void RecordHit(std::uint32_t bit) override { hits.push_back(bit); }
  int PreviousTitleEnd() const override { return previousTitleEnd; }
  bool IsInFirstGroup() const override { return firstGroup; }
  bool LastClose(double& out) const override {
    out = lastClose;
    return lastClose != 0;
  }
  std::span<const marketdata::DayRecord> Bars() const override { return bars; }
  const charts::BarExtreme* ExtremeRecord(bool high) const override {
    if (bars.empty()) return nullptr;
    return high ? &highest : &lowest;
  }
  bool IsUpBar(int index) const override {
    return index >= 0 && static_cast<std::size_t>(index) < upBars.size() && upBars[static_cast<std::size_t>(index)];
  }
  bool ExtremeBar(int which, int& index, double& value) const override {
    index = which == 0 ? lowBar : highBar;
    value = which == 0 ? lowValue : highValue;
    return index >= 0;
  }
  int GroupFigureCount() const override { return groupFigures; }
  std::vector<charts::SignalSource> GroupSignals() const override { return signalSources; }
  int BarWidthLevel() const override { return widthLevel; }
  int PositionSignal(int index) const override {
    return index >= 0 && static_cast<std::size_t>(index) < positionSignals.size()
               ? positionSignals[static_cast<std::size_t>(index)]
               : -1;
  }
  std::vector<charts::TitleParameter> FormulaParameters(const std::string&, std::uint8_t) const override {
    return parameters;
  }
};

// A painter with a fake owner (none with `withOwner` false), laid out on the rectangle.
inline std::unique_ptr<charts::CIndicatorPainter> MakePainter(FakeOwner*& owner, const QRect& rect,
                                                              bool withOwner = true) {
  std::unique_ptr<charts::IPainterOwner> made;
  owner = nullptr;
  if (withOwner) {
    auto fake = std::make_unique<FakeOwner>();
    owner = fake.get();
    made = std::move(fake);
  }
  auto painter = std::make_unique<charts::CIndicatorPainter>(nullptr, std::move(made));
  painter->SetRect(rect);
  return painter;
}

}  // namespace paintertest
