#pragma once
// What the indicator painter asks of the figure that owns it, as one small interface: the
// figure's kind and style bits, its place in its cut (the drag group, the title of the pane
// before it, the view's focus), its data (mode bits, bar count, last close, instrument) and the
// parameters of its formula. Every answer has the plain figure's default; tests fake it.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "marketdata/DayRecord.h"
#include "settings/CColorItem.h"

namespace charts {

// One parameter of an indicator formula as the title line reads it.
struct TitleParameter {
  std::string name;
  double value = 0.0;
  std::uint32_t style = 0;
};

// The highest or lowest of the visible bars: its index and value.
struct BarExtreme {
  int index = -1;
  double value = 0.0;
};

// Whether bar i closed up: its close above its open, or, with close equal to open, the first bar
// or a close not below the previous bar's close. False for an index outside the bars.
bool IsUpBar(std::span<const marketdata::DayRecord> bars, int i);

// One trading-signal line of an indicator in the owner's pane group: its values by bar of the
// owner's data (0 and InvalidValue: no signal), its name and pen.
struct SignalLine {
  std::string name;
  std::vector<double> values;
  settings::ColorRef colour = 0;
  int penStyle = 0;
  int penWidth = 1;
};

// The indicator of one figure of the owner's pane group: its flag word (bit 1 off, 2 picture
// marks, 4 written marks, 8 signal colours; 0x20000000 and 0x80000000 blended pictures), whether
// it is hidden, and its trading-signal lines.
struct SignalSource {
  std::uint32_t flags = 0;
  bool hidden = false;
  std::vector<SignalLine> lines;
};

class IPainterOwner {
 public:
  virtual ~IPainterOwner() = default;
  // Kind flag 0x0001: a pane that does not label its own values.
  virtual std::uint16_t KindFlags() const { return 0; }
  virtual std::uint32_t ObjectId() const { return 0; }
  virtual std::uint32_t StyleBits() const { return 0; }
  // Width kept free at the right end of the title band.
  virtual int ReservedTitleWidth() const { return 0; }
  virtual std::uint32_t ParentStyleBits() const { return 0; }
  // The text of a horizontal label by the cut's axis formatter; false when there is none.
  virtual bool FormatAxisText(int position, int style, std::string& out) const { return false; }
  virtual bool IsViewActive() const { return false; }
  // Whether the owner is in the first drag group of its cut.
  virtual bool IsInFirstGroup() const { return false; }
  // Whether the value axis of a percent-axis painter labels percentages rather than differences.
  virtual bool PercentLabelsOnValueAxis() const { return false; }
  // Where the title of the previous visible figure of the owner's group ended; -1 for none.
  virtual int PreviousTitleEnd() const { return -1; }
  // The mode bits of the owner's data object and its bar count.
  virtual std::uint32_t DataModeBits() const { return 0; }
  virtual int DataCount() const { return 0; }
  // Records the bit of a hit in the data object.
  virtual void RecordHit(std::uint32_t bit) {}
  virtual std::string InstrumentCode() const { return {}; }
  // The last bar's close; false without bars.
  virtual bool LastClose(double& out) const { return false; }
  // Clears the highlight of every other pane of the cut.
  virtual void ClearOtherHighlights() {}
  // The owner's bars; empty until its data holds bars.
  virtual std::span<const marketdata::DayRecord> Bars() const { return {}; }
  // The extreme record of the highest (`highest`) or lowest visible bar; null without bar data.
  virtual const BarExtreme* ExtremeRecord(bool highest) const { return nullptr; }
  // Whether bar `index` of the owner's data closed up: close above open, or equal and not below the
  // previous close.
  virtual bool IsUpBar(int index) const { return charts::IsUpBar(Bars(), index); }
  // The owner's lowest (which 0) or highest (which 1) bar: its index and value; false for none.
  virtual bool ExtremeBar(int which, int& index, double& value) const {
    const BarExtreme* extreme = ExtremeRecord(which == 1);
    if (extreme == nullptr || extreme->index < 0) return false;
    index = extreme->index;
    value = extreme->value;
    return true;
  }
  // The number of figures in the owner's pane group and the indicators among them that carry
  // trading-signal lines.
  virtual int GroupFigureCount() const { return 1; }
  virtual std::vector<SignalSource> GroupSignals() const { return {}; }
  // The owner figure's bar-width zoom level; -1 when there is no owner figure.
  virtual int BarWidthLevel() const { return -1; }
  // The sequence number of the position signal of bar `index` of the owner's data; -1 for none.
  virtual int PositionSignal(int index) const { return -1; }
  // The parameters of the formula of the name and kind, in their order; empty when none.
  virtual std::vector<TitleParameter> FormulaParameters(const std::string& name, std::uint8_t kind) const {
    return {};
  }
};

// One order line of the trading tools on the price scale: an order the trading client has
// confirmed, with its order, upper and lower prices.
struct OrderLine {
  std::string code;
  std::string name;
  float price = 0;
  float upper = 0;
  float lower = 0;
  std::string label;
  settings::ColorRef textColour = 0;
  settings::ColorRef fillColour = 0;
};

// The confirmed order lines of an instrument; empty until the trading tools install it.
using OrderLinesHook = std::function<std::vector<OrderLine>(const std::string& code)>;
void InstallOrderLines(OrderLinesHook hook);
std::vector<OrderLine> GetOrderLines(const std::string& code);

}  // namespace charts
