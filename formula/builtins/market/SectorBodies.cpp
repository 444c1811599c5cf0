// The sector statistics: numbers over the members of one sector, read from argument node 0.
// Members without a last price above 0 are skipped everywhere.

#include <cmath>
#include <cstdint>
#include <vector>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/builtins/market/BlockCalcBody.h"
#include "formula/builtins/BodySupport.h"
#include "formula/builtins/market/IntervalBodies.h"
#include "formula/builtins/market/SectorMembers.h"

namespace formula {
namespace {

constexpr double kSectorTolerance = 0.0001;
constexpr std::int32_t kEarningsColumn = 11195;

// The member's base price: the previous close of its record, else its own open.
double BaseOf(const SectorMember& member) { return member.previousClose.value_or(member.open); }
// The rise of the member in percent; a base of 0 divides by 1.
double RiseOf(const SectorMember& member) {
  const double base = BaseOf(member);
  return (member.last - base) * 100.0 / (base == 0.0 ? 1.0 : base);
}
bool Counts(const SectorMember& member) { return member.last > 0.0; }

// Makes the data source current on one member after another and puts the instrument it had back
// (with that instrument's finance) when it goes out of scope.
class MemberVisit {
 public:
  explicit MemberVisit(CZQDataSource* source)
      : m_source(source), m_stock(source->GetStock()), m_period(source->GetPeriodRecord()) {}
  ~MemberVisit() {
    if (!m_moved) return;
    m_source->SetCurrentStock(m_stock, m_period);
    m_source->FetchFinance();
  }
  MemberVisit(const MemberVisit&) = delete;
  MemberVisit& operator=(const MemberVisit&) = delete;

  void Enter(const SectorMember& member) {
    m_moved = true;
    PeriodRecord plain;
    plain.unit = -1;
    m_source->SetCurrentStock(member.code, plain);
    m_source->FetchFinance();
  }

 private:
  CZQDataSource* m_source;
  StockCode m_stock;
  PeriodRecord m_period;
  bool m_moved = false;
};

// The members of node 0 and, where the body needs it, the formula's data source.
struct SectorCall {
  std::vector<SectorMember> members;
  CZQDataSource* source = nullptr;
  bool ok = false;
};

SectorCall ReadCall(CExpression* formula, FormulaArgList* args, std::int32_t* status, std::int32_t statusWord,
                    bool needsSource) {
  if (status != nullptr) *status = statusWord;
  SectorCall call;
  call.source = formula != nullptr ? formula->GetDataSource() : nullptr;
  if (!ReadSectorMembers(ArgumentNode(args, 0), call.members) || call.members.empty()) return call;
  call.ok = !needsSource || call.source != nullptr;
  return call;
}

#define SECTOR_BODY(name) \
  FormulaValue* name(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer*, std::int32_t* status)

SECTOR_BODY(BuiltinBK_ZHANGDIEFUDU) {
  const SectorCall call = ReadCall(formula, args, status, kSectorStatus, false);
  if (!call.ok) return Yield(result, InvalidValue);
  double sum = 0.0;
  std::int64_t counted = 0;
  for (const SectorMember& member : call.members) {
    if (!Counts(member)) continue;
    sum += RiseOf(member);
    ++counted;
  }
  return Yield(result, counted > 0 ? sum / static_cast<double>(counted) : InvalidValue);
}

SECTOR_BODY(BuiltinBK_Q_ZHANGDIEFUDU) {
  const SectorCall call = ReadCall(formula, args, status, kSectorStatus, true);
  if (!call.ok) return Yield(result, InvalidValue);
  MemberVisit visit(call.source);
  double weighted = 0.0;
  double weights = 0.0;
  std::int64_t counted = 0;
  for (const SectorMember& member : call.members) {
    if (!Counts(member)) continue;
    visit.Enter(member);
    double weight = call.source->GetCapital();
    if (weight == 0.0 || weight == LowestValue) weight = 1.0;
    weighted += RiseOf(member) * weight;
    weights += weight;
    ++counted;
  }
  if (std::fabs(weights) <= kSectorTolerance || counted == 0) return Yield(result, InvalidValue);
  return Yield(result, weighted / weights);
}

SECTOR_BODY(BuiltinBK_VOL) {
  const SectorCall call = ReadCall(formula, args, status, kSectorStatus, false);
  if (!call.ok) return Yield(result, InvalidValue);
  double sum = 0.0;
  std::int64_t counted = 0;
  for (const SectorMember& member : call.members) {
    if (!Counts(member)) continue;
    sum += member.handWord > 0 ? member.volume : member.volume / 100u;
    ++counted;
  }
  return Yield(result, counted > 0 ? sum : InvalidValue);
}

SECTOR_BODY(BuiltinBK_AMOUNT) {
  const SectorCall call = ReadCall(formula, args, status, kSectorStatus, false);
  if (!call.ok) return Yield(result, InvalidValue);
  double sum = 0.0;
  std::int64_t counted = 0;
  for (const SectorMember& member : call.members) {
    if (!Counts(member)) continue;
    sum += member.amount;
    ++counted;
  }
  return Yield(result, counted > 0 ? sum : InvalidValue);
}

// Walks the members with their circulating capital; false when one has none.
template <typename Add>
bool WalkCapital(const SectorCall& call, Add add) {
  MemberVisit visit(call.source);
  for (const SectorMember& member : call.members) {
    if (!Counts(member)) continue;
    visit.Enter(member);
    const double capital = call.source->GetCapital();
    if (std::fabs(capital) <= kSectorTolerance || capital == LowestValue) return false;
    add(member, capital);
  }
  return true;
}

SECTOR_BODY(BuiltinBK_DEAL) {
  const SectorCall call = ReadCall(formula, args, status, kSectorStatus, true);
  if (!call.ok) return Yield(result, InvalidValue);
  double capitals = 0.0;
  double volumes = 0.0;
  std::int64_t counted = 0;
  const bool whole = WalkCapital(call, [&](const SectorMember& member, double capital) {
    capitals += capital;
    volumes += member.volume;
    ++counted;
  });
  if (!whole || std::fabs(capitals) <= kSectorTolerance || counted == 0) return Yield(result, InvalidValue);
  return Yield(result, volumes / capitals);
}

SECTOR_BODY(BuiltinBK_HUANSHOULV) {
  const SectorCall call = ReadCall(formula, args, status, kSectorStatus, true);
  if (!call.ok) return Yield(result, InvalidValue);
  double sum = 0.0;
  std::int64_t counted = 0;
  const bool whole = WalkCapital(call, [&](const SectorMember& member, double capital) {
    sum += member.volume / capital;
    ++counted;
  });
  if (!whole || counted == 0) return Yield(result, InvalidValue);
  return Yield(result, sum / static_cast<double>(counted));
}

SECTOR_BODY(BuiltinBK_SHIYING) {
  const SectorCall call = ReadCall(formula, args, status, kSectorStatus, true);
  if (!call.ok) return Yield(result, InvalidValue);
  MemberVisit visit(call.source);
  double sum = 0.0;
  std::int64_t counted = 0;
  for (const SectorMember& member : call.members) {
    if (!Counts(member)) continue;
    visit.Enter(member);
    const double earnings = call.source->GetFinanceField(kEarningsColumn);
    if (earnings == 0.0 || earnings == LowestValue) continue;
    const double unit = member.priceUnit == 0.0 ? 1.0 : member.priceUnit;
    sum += member.last / (earnings * unit);
    ++counted;
  }
  return Yield(result, counted > 0 ? sum / static_cast<double>(counted) : InvalidValue);
}

// The position of the member with the largest rise (leading) or fall; -1 when none rose (fell).
FormulaValue* Leader(FormulaValue* result, CExpression* formula, FormulaArgList* args, std::int32_t* status,
                     bool rising) {
  const SectorCall call = ReadCall(formula, args, status, kSectorStatus, false);
  if (!call.ok) return Yield(result, InvalidValue);
  double best = 0.0;
  std::int64_t position = -1;
  for (std::size_t i = 0; i < call.members.size(); ++i) {
    if (!Counts(call.members[i])) continue;
    const double rise = RiseOf(call.members[i]);
    if (rising ? rise > best : rise < best) {
      best = rise;
      position = static_cast<std::int64_t>(i);
    }
  }
  return Yield(result, static_cast<double>(position));
}

SECTOR_BODY(BuiltinBK_LINGZHANG) { return Leader(result, formula, args, status, true); }
SECTOR_BODY(BuiltinBK_LINGDIE) { return Leader(result, formula, args, status, false); }

SECTOR_BODY(BuiltinBK_NUM) {
  const SectorCall call = ReadCall(formula, args, status, kSectorCountStatus, false);
  if (!call.ok) return Yield(result, InvalidValue);
  return Yield(result, static_cast<double>(call.members.size()));
}

#undef SECTOR_BODY

}  // namespace

void RegisterSectorBodies() {
  struct Entry {
    const char* name;
    BuiltinBody body;
  };
  static constexpr Entry kEntries[] = {
      {"BK_ZHANGDIEFUDU", &BuiltinBK_ZHANGDIEFUDU}, {"BK_Q_ZHANGDIEFUDU", &BuiltinBK_Q_ZHANGDIEFUDU},
      {"BK_VOL", &BuiltinBK_VOL},                   {"BK_AMOUNT", &BuiltinBK_AMOUNT},
      {"BK_DEAL", &BuiltinBK_DEAL},                 {"BK_HUANSHOULV", &BuiltinBK_HUANSHOULV},
      {"BK_SHIYING", &BuiltinBK_SHIYING},           {"BK_LINGZHANG", &BuiltinBK_LINGZHANG},
      {"BK_LINGDIE", &BuiltinBK_LINGDIE},           {"BK_NUM", &BuiltinBK_NUM},
      {"BLOCKCALC", &BuiltinBLOCKCALC},
  };
  for (const Entry& entry : kEntries) RegisterBuiltinBody(entry.name, entry.body);
}

}  // namespace formula
