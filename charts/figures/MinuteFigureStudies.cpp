// The line studies of a time-series figure: making them with a tool, editing, copying and
// deleting them, and the drawn-lines file that keeps them per instrument and period.

#include <QtCore/QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/figures/CZQMinuteFigure.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/DataFolders.h"
#include "platform/Archive.h"

namespace charts {
namespace {

// The left button held during a move.
constexpr std::uint32_t kStudyMouseLeft = 0x01;
// The view flag under which a press keeps the selected study.
constexpr std::uint32_t kStudyKeepSelection = 512;
// The view's release.
constexpr std::uint32_t kStudyButtonUp = 514;
// The header of a drawn-lines file: four 32-bit values, the second 1.
constexpr std::uint32_t kDrawLinesHeader[4] = {0, 1, 0, 0};
// Period kinds whose files carry the period key in their names.
constexpr std::uint16_t kKeyedPeriodKinds[] = {0x10, 0x30, 0xC0, 0xE0};

int StudyRightOf(const QRect& rect) { return rect.x() + rect.width(); }
// Screen coordinates beyond this are no place on any screen: an anchor there is not placed.
constexpr double kFarthestCoordinate = 1.0e8;
// The smallest record a drawn-lines file can hold per study: its tool id.
constexpr std::size_t kSmallestStudyRecord = 4;

}  // namespace

std::unique_ptr<CLineStudy> CZQMinuteFigure::CreateStudy(std::uint32_t toolId, const QRect& rect) {
  if (!IsFactoryTool(toolId)) return nullptr;
  return MakeStudy(toolId, rect, this);
}

CLineStudy* CZQMinuteFigure::FindStudyAt(QPoint point, views::CZQView* view) {
  for (auto it = m_studies.rbegin(); it != m_studies.rend(); ++it) {
    const int handle = (*it)->HitTest(point, view, false, 0);
    if (handle != 0) {
      m_selectedHandle = handle;
      return it->get();
    }
  }
  return nullptr;
}

void CZQMinuteFigure::DropSelectionOutside(QPoint point) {
  if (m_selectedStudy != nullptr && !m_selectedStudy->GetObjectRect().contains(point)) m_selectedStudy = nullptr;
}

bool CZQMinuteFigure::IsInSelection(QPoint point) const {
  return m_selectedStudy != nullptr && m_selectedStudy->GetObjectRect().contains(point);
}

int CZQMinuteFigure::HitTest(QPoint point, views::CZQView* view, bool create, std::uint32_t mouseFlags) {
  if (view == nullptr) {
    m_selectedHandle = 0;
    return 0;
  }
  const int tool = view->GetDrawTool();
  // The word a new study leaves behind chooses no tool: the edit of that study goes on.
  if (tool == 0 || tool == kToolWordAfterCreate) {
    if (create) {
      if (view->HasViewFlag(kStudyKeepSelection) == 0) {
        InvalidateIn(this, view);
        m_selectedStudy = FindStudyAt(point, view);
        if (m_selectedStudy != nullptr) {
          InvalidateIn(this, view);
          m_editing = true;
          return kWholeHandle;
        }
      } else if (m_selectedStudy != nullptr) {
        return kWholeHandle;
      }
      return PointFromPosition(point.x(), point.y(), true) + 1;
    }
    if (m_selectedStudy != nullptr) {
      // While the button that began an edit is held, the edit keeps its handle wherever the
      // mouse runs ahead of the study.
      if (m_editing && (mouseFlags & kStudyMouseLeft) != 0) return kWholeHandle;
      m_selectedHandle = m_selectedStudy->HitTest(point, view, false, mouseFlags);
      if (m_selectedHandle != 0) {
        InvalidateIn(this, view);
        return kWholeHandle;
      }
    }
    return 0;
  }
  if (create) {
    if (tool == kToolPan) return -1;
    const auto id = static_cast<std::uint32_t>(tool);
    if (IsFactoryTool(id) || id == kToolTradeLine) return CreateStudyAt(id, point, view);
  }
  m_selectedHandle = 0;
  return 0;
}

int CZQMinuteFigure::CreateStudyAt(std::uint32_t tool, QPoint point, views::CZQView* view) {
  const int x = point.x(), y = point.y();
  QRect rect(x, y, 100, 100);
  int handle = 2;
  std::unique_ptr<CLineStudy> study;
  if (tool == kToolTradeLine) {
    if (!CanTradeOnChart()) return 0;
    int left = 0, right = 0;
    if (!m_pointValues.empty()) {
      // A figure of kept point values: the line runs from its first point to the third but last.
      if (m_lastPoint <= 3) return 0;
      left = std::max(x, static_cast<int>(GetPointX(0)));
      right = std::min(x + 100, static_cast<int>(GetPointX(m_lastPoint - 3)));
    } else {
      // A figure without point values of its own (a K-line figure keeps the places of its visible
      // bars, their values stay with its series): the line runs within its data rectangle.
      if (m_dataRect.isEmpty()) return 0;
      left = std::max(x, m_dataRect.left());
      right = std::min(x + 100, StudyRightOf(m_dataRect));
    }
    if (right > StudyRightOf(m_dataRect) - 100) {
      left -= 100;
      right -= 100;
    }
    rect = QRect(left, y, right - left, 0);
    handle = 1;
    study = MakeStudy(tool, rect, this);
  } else {
    if (tool == kToolRectangle) handle = 5;
    if (tool == kToolText) {
      rect = QRect(x, y, 100, 20);
      handle = 5;
    }
    if (tool == kToolArrowUp || tool == kToolArrowDown) {
      rect = QRect(x, y, 12, 18);
      handle = 5;
    }
    if (tool == kToolLevel) {
      rect = x + 100 > StudyRightOf(m_dataRect) - 10 ? QRect(x - 100, y, 100, 0) : QRect(x, y, 100, 0);
      handle = 1;
    }
    study = CreateStudy(tool, rect);
  }
  if (study == nullptr) {
    m_selectedHandle = 0;
    return 0;
  }
  study->SetView(view);
  study->SetToolId(tool);
  study->SetStudyName(StudyToolName(tool));
  CLineStudy* made = study.get();
  m_studies.push_back(std::move(study));
  InvalidateIn(this, view);
  m_selectedStudy = made;
  m_selectedHandle = handle;
  view->SetDrawTool(kToolWordAfterCreate);
  made->BeginEdit(view);
  m_editing = true;
  return kWholeHandle;
}

StudyValuePoints CZQMinuteFigure::RectToValues(const QRect& rect) const {
  StudyValuePoints points;
  points.firstIndex = ValueAtPoint(points.firstValue, rect.x(), rect.y());
  points.secondIndex = ValueAtPoint(points.secondValue, rect.x() + rect.width(), rect.y() + rect.height());
  return points;
}

QRect CZQMinuteFigure::ValuesToRect(const StudyValuePoints& points) const {
  const QPoint first = PointOfValue(points.firstIndex, points.firstValue);
  const QPoint second = PointOfValue(points.secondIndex, points.secondValue);
  return QRect(first.x(), first.y(), second.x() - first.x(), second.y() - first.y());
}

double CZQMinuteFigure::TimeAtX(int x) const {
  const int points = std::min(m_pointCount, static_cast<int>(m_pointX.size()));
  if (points < 1) return std::nan("");
  if (points == 1 || m_pointCount < 2) return 0.0;
  const double step = static_cast<double>(m_dataRect.width() - 2) / (m_pointCount - 1);
  if (step <= 0) return 0.0;
  const double index = std::floor((x - m_pointX.front().x) / step);
  return std::clamp(index, 0.0, static_cast<double>(points - 1));
}

std::optional<int> CZQMinuteFigure::XOfTime(double time) const {
  const int points = std::min(m_pointCount, static_cast<int>(m_pointX.size()));
  if (points < 1 || !std::isfinite(time) || time < 0.0 || time > points - 1) return std::nullopt;
  const double step = m_pointCount < 2 ? 0.0 : static_cast<double>(m_dataRect.width() - 2) / (m_pointCount - 1);
  return static_cast<int>(std::floor(m_pointX.front().x + time * step + step / 2));
}

std::optional<QPoint> CZQMinuteFigure::ValueToPoint(double time, double value) const {
  const std::optional<int> x = XOfTime(time);
  const double range = m_axisTop - m_axisBottom;
  if (!x || !std::isfinite(value) || range == 0.0 || !std::isfinite(range)) return std::nullopt;
  const QRect area = GetPainterRect();
  const double y = BottomOf(area) - (value - m_axisBottom) / range * area.height();
  if (!std::isfinite(y) || std::abs(y) > kFarthestCoordinate) return std::nullopt;
  return QPoint(*x, static_cast<int>(std::lround(y)));
}

StudyAnchors CZQMinuteFigure::RectToAnchors(const QRect& rect, std::int32_t* upper, std::int32_t* lower) const {
  const QRect area = GetPainterRect();
  auto valueAt = [&](int y) {
    return area.height() == 0
               ? 0.0
               : m_axisBottom + static_cast<double>(BottomOf(area) - y) / area.height() * (m_axisTop - m_axisBottom);
  };
  const QPoint second = SecondCorner(rect);
  StudyAnchors anchors{TimeAtX(rect.x()), valueAt(rect.y()), TimeAtX(second.x()), valueAt(second.y())};
  auto truncated = [](double value) {
    return std::isfinite(value) ? static_cast<std::int32_t>(std::clamp(value, -2147483648.0, 2147483647.0)) : 0;
  };
  if (upper != nullptr) *upper = truncated(m_axisTop);
  if (lower != nullptr) *lower = truncated(m_axisBottom);
  return anchors;
}

std::optional<QRect> CZQMinuteFigure::AnchorsToRect(const StudyAnchors& anchors) const {
  const std::optional<QPoint> first = ValueToPoint(anchors.firstTime, anchors.firstValue);
  const std::optional<QPoint> second = ValueToPoint(anchors.secondTime, anchors.secondValue);
  if (!first || !second) return std::nullopt;
  return RectFromCorners(*first, *second);
}

bool CZQMinuteFigure::AddTradeLine(const StudyValuePoints& order) {
  views::CZQView* view = GetView();
  if (view == nullptr || !CanTradeOnChart()) return false;
  const QRect given = ValuesToRect(order);
  const int left = given.x();
  QRect rect(left, given.y(), 100, given.height());
  if (left + 100 > StudyRightOf(m_dataRect) - 10) rect = QRect(left - 100, given.y(), 100, given.height());
  std::unique_ptr<CLineStudy> study = MakeStudy(kToolTradeLine, rect.normalized(), this);
  if (study == nullptr) return false;
  study->SetView(view);
  study->SetToolId(kToolTradeLine);
  study->SetStudyName(StudyToolName(kToolTradeLine));
  study->AddExtraFlags(0x0002);
  study->SetOrderPoints(order);
  CLineStudy* made = study.get();
  m_selectedHandle = 1;
  m_studies.push_back(std::move(study));
  InvalidateIn(this, view);
  m_selectedStudy = made;
  view->RedrawRect(made->GetObjectRect());
  view->SetDrawTool(kToolWordAfterCreate);
  return true;
}

int CZQMinuteFigure::MoveHandle(int handle, QPoint point, views::CZQView* view) {
  if (handle != kWholeHandle || m_selectedStudy == nullptr) return 0;
  return m_selectedStudy->MoveHandle(m_selectedHandle, point, view);
}

void CZQMinuteFigure::MoveHandleTo(int handle, QPoint point, views::CZQView* view, std::uint32_t message) {
  MoveHandle(handle, point, view);
  if (message == kStudyButtonUp) {
    FinishEdit(handle, view);
    m_editing = false;
  }
}

void CZQMinuteFigure::FinishEdit(int value, views::CZQView* view) {
  if (value != kWholeHandle || m_selectedStudy == nullptr) return;
  m_oldRect = m_rect;
  m_selectedStudy->FinishStudyEdit(m_selectedHandle, view);
}

void CZQMinuteFigure::OnHandleDoubleClick(int handle, views::CZQView* view) {
  if (handle == kWholeHandle && m_selectedStudy != nullptr) m_selectedStudy->ShowProperties(m_selectedHandle, view);
}

int CZQMinuteFigure::OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) {
  if (m_selectedStudy == nullptr || view == nullptr) return 0;
  if (key == kKeyDelete) return DeleteSelectedStudy(view);
  return m_selectedStudy->OnCursorKey(key, repeat, flags, view);
}

int CZQMinuteFigure::DeleteSelectedStudy(views::CZQView* view) {
  auto it = std::find_if(m_studies.begin(), m_studies.end(),
                         [this](const auto& study) { return study.get() == m_selectedStudy; });
  if (it == m_studies.end()) return 0;
  if (view != nullptr) view->RedrawRect((*it)->GetObjectRect());
  InvalidateIn(this, view);
  m_selectedStudy = nullptr;
  m_editing = false;
  m_studies.erase(it);
  return 1;
}

CLineStudy* CZQMinuteFigure::AdoptStudy(std::unique_ptr<CLineStudy> study, views::CZQView* view) {
  if (study == nullptr) return nullptr;
  study->SetOwner(this);
  study->SetParent(this);
  if (view != nullptr) study->SetView(view);
  CLineStudy* made = study.get();
  m_studies.push_back(std::move(study));
  m_selectedStudy = made;
  InvalidateIn(this, view);
  return made;
}

int CZQMinuteFigure::DeleteStudy(CLineStudy* study, views::CZQView* view) {
  const bool found = std::any_of(m_studies.begin(), m_studies.end(), [study](const auto& own) { return own.get() == study; });
  if (!found) return 0;
  m_selectedStudy = study;
  return DeleteSelectedStudy(view);
}

int CZQMinuteFigure::DeleteAllStudies(views::CZQView* view) {
  if (m_studies.empty()) return 0;
  for (const auto& study : m_studies) view->RedrawRect(study->GetObjectRect());
  m_selectedStudy = nullptr;
  m_editing = false;
  m_studies.clear();
  InvalidateIn(this, view);
  return 1;
}

void CZQMinuteFigure::SelectStudy(CLineStudy* study, views::CZQView* view, std::uint32_t command, int force) {
  if (m_selectedStudy != nullptr && view != nullptr) view->RedrawRect(m_selectedStudy->GetObjectRect());
  m_selectedStudy = study;
  if (study != nullptr && view != nullptr) view->RedrawRect(study->GetObjectRect());
  DoStudyCommand(view, command, force);
}

int CZQMinuteFigure::CopyStudy(CLineStudy* study, views::CZQView* view) {
  if (study == nullptr || !IsFactoryTool(study->ToolId())) return 0;
  std::unique_ptr<CLineStudy> copy = study->Clone();
  if (copy == nullptr) return 0;
  const QRect moved = study->GetObjectRect().translated(10, 10);
  copy->SetOwner(this);
  copy->SetParent(this);
  copy->SetView(view);
  CLineStudy* made = copy.get();
  m_studies.push_back(std::move(copy));
  m_selectedStudy = made;
  InvalidateIn(this, view);
  made->SetRectInView(moved, view);
  return 1;
}

int CZQMinuteFigure::DoStudyCommand(views::CZQView* view, std::uint32_t command, int force) {
  if (view == nullptr || (m_selectedStudy == nullptr && force == 0)) return 0;
  switch (command) {
    case 0:
      if (m_selectedStudy == nullptr) return 0;
      m_oldRect = m_rect;
      m_selectedStudy->ShowProperties(m_selectedHandle, view);
      return 1;
    case 1: return CopyStudy(m_selectedStudy, view);
    case 2: return DeleteSelectedStudy(view);
    case 3: return DeleteAllStudies(view);
    // The list of drawn lines is a window of its own, opened by the view's command.
    case 4: return m_studies.empty() ? 0 : 1;
    case 5: return 1;
    case 6: return static_cast<int>(m_studies.size());
    default: return 0;
  }
}

void CZQMinuteFigure::LineStudyAction(int action, views::CZQView* view) {
  DoStudyCommand(view, static_cast<std::uint32_t>(action), action >= 3 ? 1 : 0);
}

bool CZQMinuteFigure::SaveLoadLineStudies(const foundation::CStockRecord* stock, bool save) {
  return LoadSaveDrawLines(stock, save);
}

bool CZQMinuteFigure::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) {
    archive.WriteDword(static_cast<std::uint32_t>(m_studies.size()));
    for (const auto& study : m_studies) {
      archive.WriteDword(study->ToolId());
      if (IsFactoryTool(study->ToolId()) && !study->Serialize(archive)) return false;
    }
    return archive.GetError() == platform::Archive::Error::kNone;
  }
  bool sawStudy = false;
  return ReadDrawLines(archive, sawStudy);
}

bool CZQMinuteFigure::ReadDrawLines(platform::Archive& archive, bool& sawStudy) {
  std::uint32_t count = 0;
  if (!archive.ReadDword(count)) return false;
  // A count the bytes cannot hold is a damaged file, refused before anything is made.
  if (count > archive.Remaining() / kSmallestStudyRecord) return false;
  views::CZQView* view = GetView();
  // The file is read whole into a list of its own: a damaged or unknown record refuses the whole
  // file and the figure keeps the studies it has.
  std::vector<std::unique_ptr<CLineStudy>> read;
  bool sawAny = false;
  for (std::uint32_t index = 0; index < count; ++index) {
    std::uint32_t id = 0;
    if (!archive.ReadDword(id)) return false;
    sawAny = true;
    // A chart-line trading study is kept as its id alone and is not restored.
    if (id == kToolTradeLine) continue;
    std::unique_ptr<CLineStudy> study = CreateStudy(id, QRect());
    if (study == nullptr || !study->Serialize(archive)) return false;
    // A record that names another tool than its kind is not one this program wrote.
    if (study->ToolId() != 0 && study->ToolId() != id) return false;
    study->SetToolId(id);
    read.push_back(std::move(study));
  }
  sawStudy = sawAny;
  for (auto& study : read) {
    study->SetView(view);
    study->SetOwner(this);
    study->SetParent(this);
    CLineStudy* made = study.get();
    m_studies.push_back(std::move(study));
    made->SetRectInView(made->GetObjectRect(), view);
  }
  return true;
}

std::string CZQMinuteFigure::DrawLinesPath(const foundation::CStockRecord& stock) const {
  const std::string code = stock.GetCodeText();
  if (code.empty()) return {};
  std::string name = code;
  if (const auto* cut = dynamic_cast<const CZQDrawObj*>(m_parent)) {
    std::string key;
    std::uint16_t kind = 0;
    std::int32_t value = 0;
    if (cut->GetPeriodKey(kind, value) &&
        std::find(std::begin(kKeyedPeriodKinds), std::end(kKeyedPeriodKinds), kind) != std::end(kKeyedPeriodKinds)) {
      char text[32];
      std::snprintf(text, sizeof text, "%hx,%i", static_cast<unsigned short>(kind), static_cast<int>(value));
      key = text;
    }
    name += "," + key;
  }
  // A code read from a file or a packet names a file in the folder and nothing beyond it.
  name = marketdata::datafolders::PlainFileName(name);
  if (name.empty() || !foundation::IsPlainFileName(name + ".dawline")) return {};
  std::string folder;
  GetSaveDirectory(folder);
  return folder + name + ".dawline";
}

bool CZQMinuteFigure::LoadSaveDrawLines(const foundation::CStockRecord* stock, bool save) {
  if (m_id != kMainFigureId) return false;
  if (stock == nullptr) {
    views::CZQView* view = GetView();
    if (view != nullptr) stock = view->GetCurrentStock();
  }
  if (stock == nullptr) return false;
  const std::string path = DrawLinesPath(*stock);
  if (path.empty()) return false;
  if (save) {
    platform::Archive archive;
    for (std::uint32_t value : kDrawLinesHeader) archive.WriteDword(value);
    // The file is written whole beside the old one and renamed over it: a failed write leaves
    // the old file as it was.
    // The figure's own list of studies, whatever a pane of another kind keeps in a page file.
    return CZQMinuteFigure::Serialize(archive) && archive.SaveToFile(path);
  }
  platform::Archive archive = platform::Archive::LoadFile(path);
  if (archive.GetError() != platform::Archive::Error::kNone) return false;
  std::uint32_t header = 0;
  for (int index = 0; index < 4; ++index) {
    if (!archive.ReadDword(header)) return false;
  }
  bool sawStudy = false;
  const bool complete = ReadDrawLines(archive, sawStudy);
  // Only a file that holds no study at all is removed; one whose studies could not all be read
  // here stays for a program that can.
  if (complete && !sawStudy) QFile::remove(QString::fromStdString(path));
  return complete;
}

}  // namespace charts
