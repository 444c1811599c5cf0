#include "formula/calc/CIndicatorCalcObj.h"

#include <QtCore/QString>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "formula/calc/OutputLines.h"
#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CValue.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/CalculationLock.h"
#include "formula/compiler/FormulaText.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"

namespace formula {
namespace {

// The options of the calculator's data source: forward adjustment, finance fetched.
constexpr std::uint32_t kCalcSourceOptions = 0x120000;
// Where the code stands in the local store's bar request.
constexpr std::size_t kBarRequestCodeAt = 20;
constexpr std::uint16_t kDayPeriod = 6;
// Largest pen style and width an attribute may give; beyond them the default 0.
constexpr double kMaxPenStyle = 5;
constexpr double kMaxPenWidth = 10;
constexpr int kMaxPrecision = 10;
// States of the progress records.
constexpr std::int32_t kProgressStart = 0;
constexpr std::int32_t kProgressEnd = 2;
constexpr std::int32_t kProgressStep = 5;

bool IsValidNumber(double v) { return v != InvalidValue && v == v; }

bool IsReferenceLine(const std::string& name) {
  return QString::fromStdString(name).compare(QString::fromLatin1(kReferenceLineName), Qt::CaseInsensitive) == 0;
}

// The drawing attributes of an output applied to its result line by their kind; true when one of
// them gave the colour.
bool ApplyAttributes(FormulaLine& line, const std::vector<OutputParameter>& parameters, int& paletteIndex) {
  bool coloured = false;
  for (const OutputParameter& parameter : parameters) {
    const double v = parameter.value;
    if (!IsValidNumber(v)) {
      if (parameter.type == kLineAttributePrecision) line.FreeFormat();
      continue;
    }
    switch (parameter.type) {
      case kLineAttributeFlags:
        if (v != -1) line.SetFlags(static_cast<std::uint32_t>(static_cast<std::int64_t>(v)));
        break;
      case kLineAttributeColour:
        line.Colour().colour = v == -1 ? NextLineColour(paletteIndex)
                                       : static_cast<std::uint32_t>(static_cast<std::int64_t>(v)) & 0xFFFFFF;
        coloured = true;
        break;
      case kLineAttributeStyle:
        if (v != -1) line.Colour().penStyle = v > kMaxPenStyle || v < 0 ? 0 : static_cast<std::int32_t>(v);
        break;
      case kLineAttributeWidth:
      case kLineAttributeThick:
        if (v != -1) line.Colour().penWidth = v > kMaxPenWidth || v < 0 ? 0 : static_cast<std::int32_t>(v);
        break;
      case kLineAttributePrecision: {
        const int digits = std::clamp(static_cast<int>(v), 0, kMaxPrecision);
        char format[16];
        std::snprintf(format, sizeof format, "%%.%df", digits);
        line.SetFormat(format);
        break;
      }
      default: break;
    }
  }
  return coloured;
}

}  // namespace

void IndicatorCalcRequest::Clear() {
  stock = foundation::StockCode();
  name.fill('\0');
}

void IndicatorCalcRequest::SetName(std::string_view text) {
  name.fill('\0');
  std::memcpy(name.data(), text.data(), std::min(text.size(), name.size()));
}

std::string IndicatorCalcRequest::Name() const {
  const auto end = std::find(name.begin(), name.end(), '\0');
  return std::string(name.begin(), end);
}

CIndicatorCalcObj::CIndicatorCalcObj(platform::WindowHandle owner)
    : m_owner(owner), m_source(std::make_unique<CZQDataSource>(kCalcSourceOptions)) {}

CIndicatorCalcObj::~CIndicatorCalcObj() {
  // The worker uses the members below: it ends before they go.
  StopThread();
  m_lines.clear();
  m_source.reset();
}

FormulaLine* CIndicatorCalcObj::GetLine(int i) const {
  return i >= 0 && i < LineCount() ? m_lines[static_cast<std::size_t>(i)].get() : nullptr;
}

void CIndicatorCalcObj::TrimLines(int n) {
  if (n < 0) n = 0;
  if (static_cast<std::size_t>(n) < m_lines.size()) m_lines.resize(static_cast<std::size_t>(n));
}

bool CIndicatorCalcObj::IsStopRequested() const { return m_event != nullptr && m_event->IsSet(); }

int CIndicatorCalcObj::SetIndicator(const std::string& name, int kind) {
  // A new indicator from the table ends the run of the old one first; the worker itself sets up
  // an indicator whose formula had no outputs before.
  if (m_thread != nullptr && !m_thread->IsCurrent()) StopThread();
  OnLinesChanged(nullptr);
  if (name.empty()) return 0;
  if (kind != 1 && kind != 2 && kind != 4 && kind != 8) return 0;
  int result = 0;
  if (SetUpLines(name, kind, result)) OnLinesChanged(&m_lines);
  return result;
}

bool CIndicatorCalcObj::SetUpLines(const std::string& name, int kind, int& result) {
  const CalculationLock calculating;
  m_title.flags &= static_cast<std::uint16_t>(~kTitleSetUpLater);
  CExpression* expression = FindPublishedFormula(name, static_cast<std::uint8_t>(kind));
  if (expression == nullptr) return false;
  m_title.flags = static_cast<std::uint16_t>((m_title.flags & 0xFF00) | kind);
  if (kind == 1) {
    m_title.second = expression->GetName();
    m_title.flags |= kTitleNamed;
  }
  const std::vector<FormulaOutput> outputs = OutputsOf(expression);
  if (outputs.empty()) {
    m_title.flags |= kTitleSetUpLater;
    m_title.name = name;
    result = 1;
    return true;
  }
  if (std::none_of(outputs.begin(), outputs.end(), IsDrawnOutput)) {
    FreeLines();
    m_title.name = name;
    return false;
  }
  TrimLines(static_cast<int>(outputs.size()));
  int palette = 0;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const FormulaOutput& output = outputs[i];
    if (i == 0) {
      const std::string parameters = BuildParameterText(expression);
      m_title.parameterText = parameters.empty() ? std::string() : "(" + parameters + ")";
    }
    if (i >= m_lines.size()) {
      m_lines.push_back(std::make_unique<FormulaLine>());
      m_lines.back()->SetDataSource(m_source.get());
    }
    FormulaLine& line = *m_lines[i];
    line.FreeFormat();
    if (!IsDrawnOutput(output)) {
      line.ClearFlags(kResultLineDrawn);
      continue;
    }
    line.AssignFlags(kResultLineDrawn);
    line.SetName(output.value->HasStyle(kValueStyleUnnamedLine) != 0 ? std::string() : output.name);
    line.Colour() = LineColour();
    bool coloured = false;
    if (IsReferenceLine(line.GetName())) {
      // Kept and coloured, but never a column.
      line.ClearFlags(kResultLineDrawn);
    } else {
      coloured = ApplyAttributes(line, ParametersOf(output.value), palette);
    }
    if (!coloured) line.Colour().colour = NextLineColour(palette);
  }
  m_title.name = name;
  result = 1;
  return true;
}

void CIndicatorCalcObj::LoadInstrument(const foundation::StockCode& code) {
  if (code.IsNull() || code == m_loaded) return;
  m_loaded = code;
  platform::ByteWriter record;
  record.WriteZeros(kBarRequestCodeAt);
  foundation::WriteStockCode(record, code);
  const std::vector<marketdata::DayRecord>* stored = marketdata::CLocalDataProvider::ReadAllDayBars(record.Bytes());
  m_bars = stored != nullptr ? *stored : std::vector<marketdata::DayRecord>();
  PeriodRecord period;
  period.periodCode = kDayPeriod;
  period.count = 1;
  m_source->SetCurrentStock(StockCode{code.marketType, code.GetCodeText()}, period);
  m_source->Prepare(m_bars.data(), static_cast<std::int32_t>(m_bars.size()), 1, 1, 0,
                    marketdata::GetPriceUnitOfCode(&code), static_cast<std::int16_t>(marketdata::GetCodeDecimals(&code)));
}

void CIndicatorCalcObj::Calculate(const foundation::StockCode* instrument, IndicatorCalcRequest& request,
                                  std::uint32_t flags) {
  if ((flags & kCalcSingle) != 0) {
    if (instrument != nullptr) LoadInstrument(*instrument);
  } else {
    LoadInstrument(request.stock);
  }
  if ((flags & (kCalcSingle | kCalcFirstRow)) != 0) {
    OnLineValue(-1, nullptr, request, m_widths, flags);
    if ((m_title.flags & kTitleSetUpLater) != 0) SetIndicator(m_title.name, m_title.Kind());
  }
  bool drawnLines = false;
  {
    const CalculationLock calculating;
    const std::vector<FormulaOutput> outputs = OutputsOf(FindPublishedFormula(m_title.name, m_title.Kind()));
    if (!outputs.empty()) {
      drawnLines = std::any_of(outputs.begin(), outputs.end(), IsDrawnOutput);
      if (!drawnLines) FreeLines();
      for (std::size_t i = 0; drawnLines && i < outputs.size(); ++i) {
        FormulaLine* line = GetLine(static_cast<int>(i));
        if (line == nullptr) continue;
        line->FreeValues();
        line->SetRequest(&request);
        line->SetDataSource(m_source.get());
        outputs[i].value->CalculateLine(line, 0, 0, nullptr, nullptr);
      }
    }
  }
  // The table writes its cells outside the lock: the charts need not wait for it.
  if (drawnLines) {
    int column = 0;
    for (const std::unique_ptr<FormulaLine>& line : m_lines) {
      if (line->TestFlags(kResultLineDrawn) == 0) continue;
      OnLineValue(column++, line.get(), request, m_widths, flags);
    }
  }
  // The end is told also when nothing was drawn, so the table hidden at the start shows again.
  if ((flags & (kCalcSingle | kCalcLastRow)) != 0) OnLineValue(-1, nullptr, request, m_widths, flags);
}

platform::LResult CIndicatorCalcObj::Report(std::int32_t state, std::int32_t total, std::int32_t done,
                                            const std::string& text) {
  if (m_owner == 0) return 0;
  foundation::TaskProgressRecord record;
  record.state = state;
  record.total = total;
  record.done = done;
  record.text = text;
  static const platform::MessageId message = platform::RegisterMessage(foundation::kTaskProgressMessageName);
  return platform::SendMessage(m_owner, message, foundation::kTaskProgressWParam,
                               reinterpret_cast<platform::LParam>(&record));
}

void CIndicatorCalcObj::BeginRun() {
  m_widths.clear();
  m_taskRunFlag = reinterpret_cast<std::atomic<int>*>(Report(kProgressStart, -1, 0));
  if (m_taskRunFlag != nullptr) m_taskRunFlag->store(1);
}

void CIndicatorCalcObj::EndRun(std::int32_t reached) {
  Report(kProgressEnd, 0, reached);
  m_taskRunFlag = nullptr;
  m_source->ClearSeries();
  m_bars.clear();
  m_loaded = foundation::StockCode();
}

bool CIndicatorCalcObj::MayGoOn() const {
  if (m_taskRunFlag != nullptr && m_taskRunFlag->load() == 0) return false;
  if (IsStopRequested()) return false;
  const bool onWorker = m_thread != nullptr && m_thread->IsCurrent();
  return !onWorker || m_ownRunFlag.load() != 0;
}

namespace {

// The flags of row i of n.
std::uint32_t RowFlags(std::size_t i, std::size_t n) {
  std::uint32_t flags = kCalcBatchRow;
  if (i == 0) flags |= kCalcFirstRow;
  if (i + 1 == n) flags |= kCalcLastRow;
  return flags;
}

}  // namespace

void CIndicatorCalcObj::RunForInstruments(const std::vector<foundation::StockCode>& instruments,
                                          const IndicatorCalcRequest* request) {
  m_widths.clear();
  if (instruments.empty()) return;
  IndicatorCalcRequest row;
  if (request != nullptr) row = *request;
  BeginRun();
  const auto total = static_cast<std::int32_t>(instruments.size());
  Report(kProgressStep, total, 0);
  std::size_t i = 0;
  for (; i < instruments.size() && MayGoOn(); ++i) {
    row.stock = instruments[i];
    Calculate(nullptr, row, RowFlags(i, instruments.size()));
    Report(kProgressStep, total, static_cast<std::int32_t>(i));
  }
  EndRun(static_cast<std::int32_t>(i));
}

void CIndicatorCalcObj::RunForNames(const std::vector<std::string>& texts, const IndicatorCalcRequest* request) {
  m_widths.clear();
  if (texts.empty()) return;
  IndicatorCalcRequest row;
  if (request != nullptr) row = *request;
  std::int32_t lines = 0;
  {
    const CalculationLock calculating;
    lines = static_cast<std::int32_t>(OutputsOf(FindPublishedFormula(m_title.name, m_title.Kind())).size());
  }
  lines = std::max(lines, 1);
  BeginRun();
  const auto total = static_cast<std::int32_t>(texts.size()) * lines;
  Report(kProgressStep, total, 0);
  // The first and the last row are the first and the last named ones.
  const auto first = std::find_if(texts.begin(), texts.end(), [](const std::string& t) { return !t.empty(); });
  const auto last = std::find_if(texts.rbegin(), texts.rend(), [](const std::string& t) { return !t.empty(); });
  std::size_t i = 0;
  for (; i < texts.size() && MayGoOn(); ++i) {
    if (texts[i].empty()) continue;
    std::uint32_t flags = kCalcBatchRow;
    if (first != texts.end() && i == static_cast<std::size_t>(first - texts.begin())) flags |= kCalcFirstRow;
    if (last != texts.rend() && i + 1 == static_cast<std::size_t>(texts.rend() - last)) flags |= kCalcLastRow;
    row.SetName(texts[i]);
    Calculate(nullptr, row, flags);
    Report(kProgressStep, total, static_cast<std::int32_t>(i) * lines, texts[i]);
  }
  EndRun(static_cast<std::int32_t>(i));
}

bool CIndicatorCalcObj::StartWorker(std::function<void()> run) {
  StopThread();
  m_state.store(0);
  m_ownRunFlag.store(1);
  m_runFlag = &m_ownRunFlag;
  m_event = std::make_unique<platform::Event>(platform::EventReset::Manual);
  m_thread = std::make_unique<platform::Thread>();
  m_running.store(true);
  const bool started = m_thread->Start([this, run = std::move(run)] {
    run();
    m_running.store(false);
  });
  if (!started) {
    m_running.store(false);
    m_thread.reset();
    m_event.reset();
    m_runFlag = nullptr;
  }
  return started;
}

bool CIndicatorCalcObj::StartRunForInstruments(std::vector<foundation::StockCode> instruments,
                                               const IndicatorCalcRequest* request) {
  const IndicatorCalcRequest row = request != nullptr ? *request : IndicatorCalcRequest();
  const bool hasRequest = request != nullptr;
  return StartWorker([this, instruments = std::move(instruments), row, hasRequest] {
    RunForInstruments(instruments, hasRequest ? &row : nullptr);
  });
}

bool CIndicatorCalcObj::StartRunForNames(std::vector<std::string> texts, const IndicatorCalcRequest* request) {
  const IndicatorCalcRequest row = request != nullptr ? *request : IndicatorCalcRequest();
  const bool hasRequest = request != nullptr;
  return StartWorker([this, texts = std::move(texts), row, hasRequest] { RunForNames(texts, hasRequest ? &row : nullptr); });
}

}  // namespace formula
