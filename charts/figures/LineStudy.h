#pragma once
// What a time-series figure asks of the line studies that lie on it, and the tools that make
// them. The study classes (their points, pens and drawing) derive from CLineStudy in their own
// library, which installs the study maker at start-up; until then no tool makes a study, and a
// drawn-lines file is read only as far as it holds no study (see CZQMinuteFigure).

#include <QtCore/QRect>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "charts/draw/CZQDrawObj.h"
#include "charts/model/StateFlags.h"

namespace charts {

class CZQMinuteFigure;
// Two points of a figure given as (point index, value): the corners of a study's rectangle in
// the figure's own terms, which survive a change of scale or width.
struct StudyValuePoints {
  std::int32_t firstIndex = -1;
  double firstValue = 0.0;
  std::int32_t secondIndex = -1;
  double secondValue = 0.0;
};

// Tool ids of the "画线工具" menu.
inline constexpr std::uint32_t kToolFirstStudy = 30082;
inline constexpr std::uint32_t kToolSpeed = 30082;
inline constexpr std::uint32_t kToolGann = 30083;
inline constexpr std::uint32_t kToolSegment = 30084;
inline constexpr std::uint32_t kToolLong = 30085;
inline constexpr std::uint32_t kToolParallel = 30086;
inline constexpr std::uint32_t kToolGolden = 30087;
inline constexpr std::uint32_t kToolBand = 30088;
inline constexpr std::uint32_t kToolPercent = 30089;
inline constexpr std::uint32_t kToolRegression = 30090;
inline constexpr std::uint32_t kToolRegressionBand = 30091;
inline constexpr std::uint32_t kToolRegressionChannel = 30092;
inline constexpr std::uint32_t kToolCycle = 30093;
inline constexpr std::uint32_t kToolFibonacci = 30094;
inline constexpr std::uint32_t kToolRectangle = 30095;
inline constexpr std::uint32_t kToolArc = 30096;
inline constexpr std::uint32_t kToolHalfArc = 30097;
inline constexpr std::uint32_t kToolText = 30098;
inline constexpr std::uint32_t kToolArrowUp = 30099;
inline constexpr std::uint32_t kToolArrowDown = 30100;
inline constexpr std::uint32_t kToolLevel = 30101;
inline constexpr std::uint32_t kToolLastStudy = 30101;
inline constexpr std::uint32_t kToolTradeLine = 30102;
inline constexpr std::uint32_t kCommandStudyList = 30103;
// The tool word a figure leaves in the view after a study is made; no tool matches it.
inline constexpr int kToolWordAfterCreate = static_cast<int>(kCommandStudyList << 16);
// The pan tool.
inline constexpr int kToolPan = 3;
// The longest name a study keeps, in characters.
inline constexpr std::size_t kStudyNameLength = 32;

// The name a study gets when it is drawn with the tool; empty for an id that is no tool.
std::string StudyToolName(std::uint32_t toolId);
// Whether the factory makes studies of the tool (30082 to 30101).
constexpr bool IsFactoryTool(std::uint32_t toolId) { return toolId >= kToolFirstStudy && toolId <= kToolLastStudy; }

class CLineStudy : public CZQDrawObj {
 public:
  CLineStudy(const QRect& rect, CZQMinuteFigure* owner);
  ~CLineStudy() override;

  std::uint32_t ToolId() const { return m_toolId; }
  void SetToolId(std::uint32_t id) { m_toolId = id; }
  const std::string& StudyName() const { return m_studyName; }
  // Keeps at most 32 characters.
  void SetStudyName(const std::string& name);
  CZQMinuteFigure* Owner() const { return m_owner; }
  void SetOwner(CZQMinuteFigure* owner) { m_owner = owner; }

  // The study's own fields after its tool id in a drawn-lines file; false when a load runs
  // short or is malformed.
  bool Serialize(platform::Archive& archive) override = 0;
  // The handle under the point (0 none).
  int HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) override = 0;
  // The press that made the study begins its edit.
  virtual void BeginEdit(views::CZQView* view) {}
  // Ends an edit at a handle.
  virtual void FinishStudyEdit(int handle, views::CZQView* view) {}
  // The study's property sheet, opened at the handle the user grabbed (a double-click, "属性").
  virtual void ShowProperties(int handle, views::CZQView* view) {}
  // Bit 0x0002 marks a trading study made for an order.
  void AddExtraFlags(std::uint16_t bits) { AddFlags16(m_extraFlags, bits); }
  std::uint16_t ExtraFlags() const { return m_extraFlags; }
  // The order record of a chart-line trading study.
  void SetOrderPoints(const StudyValuePoints& points) { m_orderPoints = points; }
  const StudyValuePoints& OrderPoints() const { return m_orderPoints; }
  // A copy with every field of this study (the value that new studies start with kept at 0).
  virtual std::unique_ptr<CLineStudy> Clone() const = 0;

 private:
  CZQMinuteFigure* m_owner;
  std::uint32_t m_toolId = 0;
  std::string m_studyName;
  StudyValuePoints m_orderPoints;
};

// Makes a study of the tool's class with the rectangle and owner; null for a tool without a class.
using StudyMakerHook = std::function<std::unique_ptr<CLineStudy>(std::uint32_t toolId, const QRect& rect,
                                                                CZQMinuteFigure* owner)>;
void InstallStudyMaker(StudyMakerHook hook);
// Null when no maker is installed ("not available") or the maker has no class for the tool.
std::unique_ptr<CLineStudy> MakeStudy(std::uint32_t toolId, const QRect& rect, CZQMinuteFigure* owner);

}  // namespace charts
