#include "charts/studies/CDrawLBase.h"

#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/draw/CChartDC.h"
#include "childframe/KeyboardWizard.h"
#include "foundation/FontByName.h"
#include "platform/Archive.h"
#include "platform/Profile.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"
#include "settings/PenStyles.h"
#include "frame/AppProfile.h"
#include "views/CZQBaseView.h"

namespace charts::studies {
namespace {

constexpr int kFontItemStudyText = 2014;
constexpr int kColourItemBackground = 4;
constexpr int kKeyAdd = 0x6B;
constexpr int kKeySubtract = 0x6D;
constexpr int kKeyOemPlus = 0xBB;
constexpr int kKeyOemMinus = 0xBD;
// The pieces the drag outline asks for: the base's pieces, or the four sides of a mark's box.
constexpr int kOutlinePieces = 8;
// A study's screen points lie within this distance of the origin (the figure places no anchor
// farther).
constexpr int kFarthestScreenCoordinate = 100000000;

bool IsUnplaced(const QRect& rect) {
  return rect.x() == kUnplacedCoordinate || SecondCorner(rect).x() == kUnplacedCoordinate;
}

std::string IniPath() { return frame::AppProfilePath(); }

// A key that is present and not empty.
std::optional<std::string> SettingOf(const std::string& section, const char* key) {
  std::optional<std::string> value = platform::ReadProfileValue(IniPath(), section, key);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

bool ReadAnchors(platform::Archive& archive, StudyAnchors& anchors) {
  return archive.ReadDouble(anchors.firstTime) && archive.ReadDouble(anchors.firstValue) &&
         archive.ReadDouble(anchors.secondTime) && archive.ReadDouble(anchors.secondValue);
}

}  // namespace

CDrawLBase::CDrawLBase(const QRect& rect, CZQMinuteFigure* figure) : CLineStudy(rect, figure) {
  m_style |= kStudyBaseStyle;
  if (figure != nullptr) m_anchors = figure->RectToAnchors(rect, &m_rangeUpper, &m_rangeLower);
  m_trackingPoint = m_dragStart;
  m_tracking = m_anchors;
  m_trackingRect = m_rect;
}

CDrawLBase::~CDrawLBase() = default;

void CDrawLBase::CopyBaseInto(CDrawLBase& copy) const {
  copy.SetToolId(ToolId());
  copy.SetStudyName(StudyName());
  copy.m_style = m_style;
  copy.m_pen = m_pen;
  copy.m_anchors = m_anchors;
  copy.m_tracking = m_anchors;
  copy.m_keyStep = m_keyStep;
  copy.m_fontName = m_fontName;
  copy.m_fontSize = m_fontSize;
  copy.m_fontType = m_fontType;
  copy.m_rect = m_rect;
  copy.m_trackingRect = m_rect;
}

std::unique_ptr<CLineStudy> CDrawLBase::Clone() const {
  std::unique_ptr<CLineStudy> copy = MakeStudy(ToolId(), m_rect, Owner());
  auto* study = dynamic_cast<CDrawLBase*>(copy.get());
  if (study == nullptr) return nullptr;
  CopyBaseInto(*study);
  return copy;
}

// --- Record ---

bool CDrawLBase::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) {
    if (!CZQDrawObj::Serialize(archive)) return false;
    archive.WriteLong(m_pen.style);
    archive.WriteLong(m_pen.width);
    archive.WriteLong(m_pen.widthY);
    archive.WriteDword(m_pen.colour);
    archive.WriteLong(m_dragStart.x());
    archive.WriteLong(m_dragStart.y());
    for (double value : {m_anchors.firstTime, m_anchors.firstValue, m_anchors.secondTime, m_anchors.secondValue}) {
      archive.WriteDouble(value);
    }
    archive.WriteLong(m_keyStep);
    for (std::size_t at = 0; at < kReservedBytes; ++at) archive.WriteByte(0);
    archive.WriteDword(ToolId());
    archive.WriteLong(m_rangeUpper);
    archive.WriteLong(m_rangeLower);
    return archive.Ok();
  }
  // Everything is read into locals first: a refused record changes nothing of the study.
  StudyPen pen;
  std::int32_t startX = 0, startY = 0, keyStep = 0, upper = 0, lower = 0;
  StudyAnchors anchors;
  std::uint32_t toolId = 0;
  std::vector<std::byte> reserved;
  if (!CZQDrawObj::Serialize(archive) || !archive.ReadLong(pen.style) || !archive.ReadLong(pen.width) ||
      !archive.ReadLong(pen.widthY) || !archive.ReadDword(pen.colour) || !archive.ReadLong(startX) ||
      !archive.ReadLong(startY) || !ReadAnchors(archive, anchors) || !archive.ReadLong(keyStep) ||
      !archive.ReadBytes(kReservedBytes, reserved) || !archive.ReadDword(toolId) || !archive.ReadLong(upper) ||
      !archive.ReadLong(lower)) {
    return false;
  }
  // Values no study of this program writes: the file is not one of ours.
  const QPoint second = SecondCorner(m_rect);
  const bool onScreen = std::max({std::abs(m_rect.x()), std::abs(m_rect.y()), std::abs(second.x()), std::abs(second.y())}) <=
                        kFarthestScreenCoordinate;
  if (!onScreen || pen.width < 0 || pen.width > kWidestPen || keyStep < kSmallestKeyStep || keyStep > kLargestKeyStep ||
      (toolId != 0 && !IsFactoryTool(toolId) && toolId != kToolTradeLine)) {
    return false;
  }
  m_pen = pen;
  m_dragStart = {startX, startY};
  m_anchors = anchors;
  m_keyStep = keyStep;
  SetToolId(toolId);
  m_rangeUpper = upper;
  m_rangeLower = lower;
  m_tracking = m_anchors;
  m_trackingPoint = m_dragStart;
  m_trackingRect = m_rect;
  m_outlinePending = 0;
  return true;
}

// --- Settings ---

void CDrawLBase::LoadSettings(const std::string& typeKey) {
  if (auto value = SettingOf(typeKey, "PenStyle")) m_pen.style = platform::ParseProfileInt(*value);
  if (auto value = SettingOf(typeKey, "PenWidth")) {
    m_pen.width = std::clamp(platform::ParseProfileInt(*value), 0, kWidestPen);
    m_pen.widthY = 0;
  }
  if (auto value = SettingOf(typeKey, "PenColor")) m_pen.colour = static_cast<settings::ColorRef>(platform::ParseProfileInt(*value));
  for (auto [key, bit] : {std::pair{"LeftOpen", kLeftOpen}, std::pair{"RightOpen", kRightOpen}}) {
    if (auto value = SettingOf(typeKey, key)) {
      if (*value == "1") {
        m_style |= bit;
      } else {
        m_style &= ~bit;
      }
    }
  }
}

void CDrawLBase::SaveSettings(const std::string& typeKey) const {
  const std::string path = IniPath();
  platform::WriteProfileString(path, typeKey, "PenStyle", std::to_string(m_pen.style));
  platform::WriteProfileString(path, typeKey, "PenWidth", std::to_string(m_pen.width));
  platform::WriteProfileString(path, typeKey, "PenColor", std::to_string(static_cast<std::int32_t>(m_pen.colour)));
  platform::WriteProfileString(path, typeKey, "LeftOpen", (m_style & kLeftOpen) != 0 ? "1" : "0");
  platform::WriteProfileString(path, typeKey, "RightOpen", (m_style & kRightOpen) != 0 ? "1" : "0");
}

void CDrawLBase::LoadFontSettings(const std::string& typeKey) {
  if (auto value = SettingOf(typeKey, "FontName")) m_fontName = *value;
  if (auto value = SettingOf(typeKey, "FontSize")) m_fontSize = platform::ParseProfileInt(*value);
  if (auto value = SettingOf(typeKey, "FontType")) m_fontType = platform::ParseProfileInt(*value);
}

void CDrawLBase::SaveFontSettings(const std::string& typeKey) const {
  const std::string path = IniPath();
  platform::WriteProfileString(path, typeKey, "FontName", m_fontName);
  platform::WriteProfileString(path, typeKey, "FontSize", std::to_string(m_fontSize));
  platform::WriteProfileString(path, typeKey, "FontType", std::to_string(m_fontType));
}

void CDrawLBase::LoadPercentList(const std::string& typeKey, double* list, int count) {
  const std::optional<std::string> value = SettingOf(typeKey, "Percent");
  if (!value) return;
  std::fill(list, list + count, 0.0);
  int stored = 0;
  std::size_t at = 0;
  while (stored < count && at <= value->size()) {
    const std::size_t end = std::min(value->find(';', at), value->size());
    const std::string piece = value->substr(at, end - at);
    at = end + 1;
    if (piece.empty()) continue;
    const double number = std::atof(piece.c_str());
    list[stored++] = std::isfinite(number) ? number : 0.0;
  }
}

void CDrawLBase::SavePercentList(const std::string& typeKey, const double* list, int count) {
  std::string text;
  for (int index = 0; index < count; ++index) {
    if (!(list[index] > 0)) continue;
    char piece[64];
    std::snprintf(piece, sizeof piece, "%lf;", list[index]);
    text += piece;
  }
  platform::WriteProfileString(IniPath(), typeKey, "Percent", text);
}

void CDrawLBase::SetFont(const std::string& name, std::int32_t size, std::int32_t type) {
  m_fontName = name;
  m_fontSize = size;
  m_fontType = type;
}

QFont CDrawLBase::StudyFont() const {
  if (!m_fontName.empty()) {
    if (std::unique_ptr<QFont> font = foundation::CreateFontByName(m_fontName, std::abs(m_fontSize), m_fontType)) {
      return *font;
    }
  }
  if (settings::CSysConfig* config = settings::GetSysConfig()) return config->Font(kFontItemStudyText).GetFont();
  return QFont();
}

// --- Geometry ---

QRect CDrawLBase::GetBoundingRect() const {
  QPoint first = m_rect.topLeft(), second = SecondCorner(m_rect);
  const CZQMinuteFigure* figure = GetFigure();
  if (figure != nullptr) {
    const QRect data = figure->DataRect();
    const int left = data.x(), right = data.x() + data.width(), top = data.y(), bottom = data.y() + data.height();
    if (HasStyle(kLeftOpen)) {
      first.setX(first.x() > second.x() ? right : left);
      first.setY(first.y() > second.y() ? bottom : top);
    }
    if (HasStyle(kRightOpen)) {
      second.setX(first.x() > second.x() ? left : right);
      second.setY(first.y() > second.y() ? top : bottom);
    }
  }
  return RectFromCorners(first, second);
}

bool CDrawLBase::Intersects(const QRect& rect) const {
  if (HasStyle(kStyleNoIntersect)) return false;
  QRect bounds = GetBoundingRect();
  bounds = QRect(QPoint(std::min(bounds.x(), SecondCorner(bounds).x()), std::min(bounds.y(), SecondCorner(bounds).y())),
                 QPoint(std::max(bounds.x(), SecondCorner(bounds).x()), std::max(bounds.y(), SecondCorner(bounds).y())))
               .adjusted(-1, -1, 1, 1);
  if (bounds.isEmpty()) return true;
  return bounds.intersects(rect.normalized());
}

CStudySegment CDrawLBase::MakeSegment(double firstTime, double firstValue, double secondTime, double secondValue,
                                      std::uint32_t style) const {
  const CZQMinuteFigure* figure = GetFigure();
  if (figure == nullptr) return {};
  const std::optional<QPoint> a = figure->ValueToPoint(firstTime, firstValue);
  const std::optional<QPoint> b = figure->ValueToPoint(secondTime, secondValue);
  if (!a || !b) return {};
  const QRect area = figure->GetPainterRect();
  QPoint p1, p2;
  if (CStudyLine(*a, *b).ClipToRect(area, p1, p2) < 2) return {};
  // The crossings in the direction from A to B.
  if ((b->x() - a->x()) * (p2.x() - p1.x()) < 0) std::swap(p1.rx(), p2.rx());
  if ((b->y() - a->y()) * (p2.y() - p1.y()) < 0) std::swap(p1.ry(), p2.ry());
  QPoint first = *a, second = *b;
  if ((style & kLeftOpen) != 0) first = p1;
  if ((style & kRightOpen) != 0) second = p2;
  // The right and bottom edges count as inside.
  const QRect inside(area.x(), area.y(), area.width() + 1, area.height() + 1);
  auto within = [&](QPoint point) { return inside.contains(point); };
  if (!within(first) && !within(second)) return {};
  if (!within(first)) {
    first = p1;
  } else if (!within(second) && (style & kRightOpen) == 0) {
    second = p2;
  }
  if (!within(first) || !within(second)) return {};
  return CStudySegment(first, second);
}

QPen CDrawLBase::MakePen(settings::ColorRef colour) const {
  QPen pen(settings::ToQColor(colour), std::clamp(m_pen.width, 0, kWidestPen), settings::ToQtPenStyle(m_pen.style));
  return pen;
}

// --- Drawing ---

void CDrawLBase::OnDraw(CChartDC& dc, const QRect& clip) {
  CZQMinuteFigure* figure = GetFigure();
  QPainter* painter = dc.Painter();
  if (figure == nullptr || painter == nullptr) return;
  const std::optional<QRect> placed = figure->AnchorsToRect(m_anchors);
  if (!placed) return;
  m_rect = *placed;
  if (!Intersects(clip)) return;
  const PaintRules rules = PaintRulesOf();
  painter->save();
  painter->setBackgroundMode(Qt::TransparentMode);
  if (rules.studyFont) painter->setFont(StudyFont());
  if (m_outlinePending != 0 && rules.trackingOutline) {
    m_useTracking = true;
    DrawWithPen(dc);
    m_useTracking = false;
  }
  FitBox();
  dc.SelectPen(MakePen(m_pen.colour));
  DrawShape(dc);
  if (figure->IsActiveStudy(this)) {
    DrawStudyHandles(dc, 1, clip);
  } else if (rules.dropOutlineWhenInactive) {
    m_outlinePending = 0;
  }
  painter->restore();
}

void CDrawLBase::DrawWithPen(CChartDC& dc) {
  settings::ColorRef inverse = 0xFFFFFF;
  if (settings::CSysConfig* config = settings::GetSysConfig()) {
    inverse = config->Color(kColourItemBackground).GetInverseColor();
  }
  dc.SelectPen(MakePen(inverse));
  DrawShape(dc);
}

void CDrawLBase::DrawStudyHandles(CChartDC& dc, int mode, const QRect& clip) {
  if (mode >= 1 && mode <= 3) MarkHandles(dc, clip, GetHandleCount());
}

void CDrawLBase::MarkHandles(CChartDC& dc, const QRect& clip, int last) {
  QPainter* painter = dc.Painter();
  const CZQMinuteFigure* figure = GetFigure();
  if (painter == nullptr || figure == nullptr || !Intersects(clip) || !HasStyle(kStyleResizeHandles)) return;
  const QRect data = figure->DataRect();
  const QRect inside(data.x(), data.y(), data.width() + 1, data.height() + 1);
  painter->save();
  const QTransform toDevice = painter->worldTransform();
  painter->resetTransform();
  painter->setCompositionMode(QPainter::CompositionMode_Difference);
  for (int handle = 1; handle <= last; ++handle) {
    const QPoint point = GetHandle(handle);
    if (point == QPoint(-1, -1) || !inside.contains(point)) continue;
    painter->fillRect(QRect(toDevice.map(point) - QPoint(2, 2), QSize(5, 5)), Qt::white);
  }
  painter->restore();
}

// --- Hit test and moves ---

bool CDrawLBase::ViewMessageIs(views::CZQView* view, int message) const {
  return view != nullptr && view->IsLastMouseMessage(message);
}

int CDrawLBase::HitTest(QPoint point, views::CZQView* view, bool, std::uint32_t mouseFlags) {
  for (int piece = 1; piece <= GetPieceCount(); ++piece) {
    const QPoint handle = GetHandle(piece);
    if (handle == QPoint(-1, -1)) continue;
    if (std::abs(point.x() - handle.x()) <= 3 && std::abs(point.y() - handle.y()) <= 3) return piece;
  }
  if (ViewMessageIs(view, views::kMessageLButtonDown) || ViewMessageIs(view, views::kMessageLButtonUp)) {
    SetStartPoint(point);
  }
  for (int piece = 1; piece <= GetPieceCount(); ++piece) {
    if (CalcShape(piece).HitTest(point)) return -piece;
  }
  return 0;
}

void CDrawLBase::SetStartPoint(QPoint point) {
  m_dragStart = point;
  m_trackingPoint = point;
  m_tracking = m_anchors;
  m_trackingRect = m_rect;
  m_outlinePending = 1;
}

void CDrawLBase::BeginEdit(views::CZQView* view) { SetStartPoint(m_rect.topLeft()); }

int CDrawLBase::MoveWhole(QPoint point, views::CZQView* view) {
  if (!ViewMessageIs(view, views::kMessageLButtonUp)) return TrackTo(point, view);
  const QRect moved = m_rect.translated(point - m_dragStart);
  m_dragStart = point;
  return SetRectInView(moved, view) ? 1 : 0;
}

std::optional<QRect> CDrawLBase::MovedRect(int handle, QPoint point, views::CZQView* view, int& step) {
  step = 0;
  if (handle == 1) return RectFromCorners(point, SecondCorner(m_rect));
  if (handle == 2) return RectFromCorners(m_rect.topLeft(), point);
  if (handle >= 0) return std::nullopt;
  if (!ViewMessageIs(view, views::kMessageLButtonUp)) {
    step = TrackTo(point, view);
    return std::nullopt;
  }
  const QRect moved = m_rect.translated(point - m_dragStart);
  m_dragStart = point;
  return moved;
}

std::optional<int> CDrawLBase::BarOfTime(double time) const {
  const CZQMinuteFigure* figure = GetFigure();
  if (figure == nullptr || !std::isfinite(time) || time < 0 || time > 4294967295.0) return std::nullopt;
  return figure->IndexFromDate(static_cast<std::uint32_t>(time));
}

QPoint CDrawLBase::AnchorHandle(int handle) const {
  if (handle == 1) return m_rect.topLeft();
  if (handle == 2) return SecondCorner(m_rect);
  return {-1, -1};
}

int CDrawLBase::TrackTo(QPoint point, views::CZQView* view) {
  m_trackingRect.translate(point - m_trackingPoint);
  m_trackingPoint = point;
  return OnRegionChanged(m_trackingRect, view);
}

void CDrawLBase::InvalidateStudy(views::CZQView* view) {
  if (view != nullptr && GetFigure() != nullptr) CZQMinuteFigure::InvalidateIn(GetFigure(), view);
}

int CDrawLBase::MoveMark(int handle, QPoint point, views::CZQView* view) {
  if (m_dragStart == QPoint(-1, -1)) return 0;
  if ((handle >= 1 && handle <= 8) || (handle < 0 && ViewMessageIs(view, views::kMessageLButtonUp))) {
    const QRect moved = m_rect.translated(point - m_dragStart);
    m_dragStart = point;
    return SetRectInView(moved, view) ? 1 : 0;
  }
  if (handle < 0) return TrackTo(point, view);
  return 0;
}

int CDrawLBase::OnRegionChanged(const QRect& rect, views::CZQView* view) {
  CZQMinuteFigure* figure = GetFigure();
  if (view == nullptr || figure == nullptr || IsUnplaced(rect)) return 0;
  StudyAnchors converted = figure->RectToAnchors(rect);
  figure->ClampToData(converted, m_tracking);
  m_tracking = converted;
  m_trackingRect = rect;
  ShowTrackingOutline(view);
  return 1;
}

// The outline goes over the view's back buffer as transient lines, never onto the window.
void CDrawLBase::ShowTrackingOutline(views::CZQView* view) {
  auto* base = dynamic_cast<views::CZQBaseView*>(view);
  if (base == nullptr) return;
  std::vector<QLineF> lines;
  m_useTracking = true;
  for (int piece = 1; piece <= std::max(GetPieceCount(), kOutlinePieces); ++piece) {
    const CStudySegment segment = CalcShape(piece);
    if (!segment.IsNull()) lines.emplace_back(segment.First(), segment.Second());
  }
  m_useTracking = false;
  base->SetTransientLines(std::move(lines));
}

bool CDrawLBase::ConvertRect(const QRect& rect, StudyAnchors& out) {
  CZQMinuteFigure* figure = GetFigure();
  if (figure == nullptr || IsUnplaced(rect)) return false;
  out = figure->RectToAnchors(rect, &m_rangeUpper, &m_rangeLower);
  figure->ClampToData(out, m_anchors);
  return true;
}

bool CDrawLBase::SetRectInView(const QRect& rect, views::CZQView* view) {
  if (rect == m_rect) {
    m_outlinePending = 0;
    return false;
  }
  StudyAnchors converted;
  if (view == nullptr || !ConvertRect(rect, converted)) return false;
  m_anchors = converted;
  // The rectangle the anchors give back, so that the saved file and the next paint agree.
  m_rect = GetFigure()->AnchorsToRect(m_anchors).value_or(rect);
  FitBox();
  m_trackingPoint = m_dragStart;
  m_tracking = m_anchors;
  m_trackingRect = m_rect;
  m_outlinePending = 0;
  if (auto* base = dynamic_cast<views::CZQBaseView*>(view)) base->SetTransientLines({});
  InvalidateStudy(view);
  Redraw();
  return true;
}

int CDrawLBase::OnCursorKey(int key, int, std::uint32_t flags, views::CZQView* view) {
  if ((m_extraFlags & kIgnoresKeys) != 0) return 0;
  const bool ctrl = (flags & childframe::kKeyModifierCtrl) != 0;
  QPoint first = m_rect.topLeft(), second = SecondCorner(m_rect);
  auto move = [&](int dx, int dy) {
    if (!ctrl) first += QPoint(dx, dy);
    second += QPoint(dx, dy);
  };
  switch (key) {
    case platform::vk::kLeft: move(-m_keyStep, 0); break;
    case platform::vk::kRight: move(m_keyStep, 0); break;
    case platform::vk::kUp: move(0, -m_keyStep); break;
    case platform::vk::kDown: move(0, m_keyStep); break;
    case kKeyAdd:
    case kKeyOemPlus:
      if (m_keyStep < kLargestKeyStep) ++m_keyStep;
      return 1;
    case kKeySubtract:
    case kKeyOemMinus:
      if (m_keyStep > kSmallestKeyStep) --m_keyStep;
      return 1;
    default: return 0;
  }
  CZQMinuteFigure* figure = GetFigure();
  if (figure == nullptr) return 0;
  QRect moved = RectFromCorners(first, second);
  InvalidateStudy(view);
  FitRect(moved);
  StudyAnchors converted;
  if (!ConvertRect(moved, converted) || converted.firstTime == converted.secondTime) return 0;
  m_anchors = converted;
  m_rect = figure->AnchorsToRect(m_anchors).value_or(moved);
  m_trackingPoint = m_dragStart;
  m_tracking = m_anchors;
  m_trackingRect = m_rect;
  InvalidateStudy(view);
  Redraw();
  return 1;
}

void CDrawLBase::Redraw() {
  if (CZQMinuteFigure* figure = GetFigure()) figure->LoadSaveDrawLines(nullptr, true);
}

int CDrawLBase::RequestProperties(views::CZQView* view, std::vector<views::PropertyRecord> records) {
  CZQMinuteFigure* figure = GetFigure();
  if (figure == nullptr || view == nullptr) return 0;
  const int confirmed = view->ShowDrawObjectProperties(records);
  if (confirmed == 0) return 0;
  const std::string key = TypeKey();
  SaveFontSettings(key);
  SaveSettings(key);
  CZQMinuteFigure::InvalidateIn(figure, view);
  return confirmed;
}

}  // namespace charts::studies
