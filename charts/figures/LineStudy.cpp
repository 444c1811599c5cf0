#include "charts/figures/LineStudy.h"

#include <array>

#include "charts/figures/CZQMinuteFigure.h"

namespace charts {
namespace {

struct StudyToolEntry {
  std::uint32_t id;
  const char* name;
};

constexpr std::array<StudyToolEntry, 21> kStudyTools{{
    {30082, "阻速线"}, {30083, "上下甘线"}, {30084, "线段"}, {30085, "直线"}, {30086, "平行线"},
    {30087, "黄金分割线"}, {30088, "波段线"}, {30089, "百分比线"}, {30090, "线性回归"},
    {30091, "线性回归带"}, {30092, "回归通道"}, {30093, "周期线"}, {30094, "费波拉契线"},
    {30095, "矩形"}, {30096, "圆弧"}, {30097, "半圆弧"}, {30098, "文本"}, {30099, "向上箭头"},
    {30100, "向下箭头"}, {30101, "水平线"}, {30102, "画线交易"},
}};

StudyMakerHook& StudyMaker() {
  static StudyMakerHook hook;
  return hook;
}

// The first `count` characters of UTF-8 text.
std::string FirstCharacters(const std::string& text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t taken = 0; at < text.size() && taken < count; ++taken) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return text.substr(0, at);
}

}  // namespace

std::string StudyToolName(std::uint32_t toolId) {
  for (const StudyToolEntry& entry : kStudyTools) {
    if (entry.id == toolId) return entry.name;
  }
  return {};
}

CLineStudy::CLineStudy(const QRect& rect, CZQMinuteFigure* owner) : CZQDrawObj(rect), m_owner(owner) {
  if (owner != nullptr) SetParent(owner);
}

CLineStudy::~CLineStudy() = default;

void CLineStudy::SetStudyName(const std::string& name) { m_studyName = FirstCharacters(name, kStudyNameLength); }

void InstallStudyMaker(StudyMakerHook hook) { StudyMaker() = std::move(hook); }

std::unique_ptr<CLineStudy> MakeStudy(std::uint32_t toolId, const QRect& rect, CZQMinuteFigure* owner) {
  if (!StudyMaker()) return nullptr;
  return StudyMaker()(toolId, rect, owner);
}

}  // namespace charts
