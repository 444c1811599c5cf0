#include "charts/trend/EtfLines.h"

#include <algorithm>

namespace charts {
namespace {

struct EtfStyleEntry {
  const char* name;
  settings::ColorRef colour;
};

constexpr EtfStyleEntry kEtfStyleEntries[kEtfLineStyleCount] = {
    {"成交价", 0xFFFFFF},   {"成交量", 0xFFFF00},     {"ETF买1", 0xFF00FF},     {"ETF买2", 0x00EAEA},
    {"ETF买3", 0xAE00AE},   {"ETF买4", 0xFFFF00},     {"ETF买5", 0xFF0000},     {"ETF卖1", 0x808080},
    {"ETF卖2", 0x008080},   {"ETF卖3", 0x000080},     {"ETF卖4", 0x808000},     {"ETF卖5", 0x800000},
    {"股份买1", 0xFF0000},  {"股份买2", 0xC07B7B},    {"股份买3", 0x666666},    {"股份买4", 0x0000FF},
    {"股份买5", 0x5BADFF},  {"股份卖1", 0x71B33C},    {"股份卖2", 0x00FFFF},    {"股份卖3", 0x00FF00},
    {"股份卖4", 0x8B8368},  {"股份卖5", 0xFFFFFF},    {"ETF卖自动", 0x008000},  {"ETF买自动", 0x00FF00},
    {"股份买自动", 0x32CD32}, {"股份卖自动", 0x6C6C6C}, {"IOPV", 0xD0C800},       {"成本线1", 0x6A6A6A},
    {"成本线2", 0x6E6E6E},
};

const std::vector<settings::CColorItem>& EtfStyles() {
  static const std::vector<settings::CColorItem> styles = [] {
    std::vector<settings::CColorItem> made;
    made.reserve(kEtfLineStyleCount);
    for (const EtfStyleEntry& entry : kEtfStyleEntries) made.emplace_back(0, entry.colour, entry.name, 0, 1);
    return made;
  }();
  return styles;
}

}  // namespace

const settings::CColorItem* GetEtfLineStyle(int id) {
  if (id < 0 || id >= kEtfLineStyleCount) return nullptr;
  return &EtfStyles()[static_cast<std::size_t>(id)];
}

int CEtfLineSet::AddLines(std::span<const int> ids) {
  int added = 0;
  for (const int id : ids) {
    const settings::CColorItem* style = GetEtfLineStyle(id);
    if (style == nullptr || HasLine(id)) continue;
    auto line = std::make_unique<CEtfLine>();
    line->style = style;
    m_lines.emplace(static_cast<std::int16_t>(id), std::move(line));
    ++added;
  }
  return added;
}

bool CEtfLineSet::RemoveLine(int id) { return m_lines.erase(static_cast<std::int16_t>(id)) != 0; }

const CEtfLine* CEtfLineSet::Line(int id) const {
  const auto found = m_lines.find(static_cast<std::int16_t>(id));
  return found != m_lines.end() ? found->second.get() : nullptr;
}

std::vector<std::int16_t> CEtfLineSet::ListLineIds(int maximum) const {
  std::vector<std::int16_t> ids;
  const auto limit = static_cast<std::size_t>(std::max(1, maximum));
  for (const auto& [id, line] : m_lines) {
    if (ids.size() >= limit) break;
    if (id == kEtfLinePrice || id == kEtfLineVolume || line == nullptr) continue;
    ids.push_back(id);
  }
  return ids;
}

void CEtfLineSet::SetCapacity(int n) {
  for (auto& [id, line] : m_lines) {
    if (n <= 0) {
      line->values.clear();
      line->values.shrink_to_fit();
    } else if (static_cast<int>(line->values.size()) != n) {
      line->values.assign(static_cast<std::size_t>(n), 0);
    }
  }
}

void CEtfLineSet::ClearValues() {
  for (auto& [id, line] : m_lines) std::fill(line->values.begin(), line->values.end(), 0);
}

}  // namespace charts
