#pragma once
// A segment study for the tests of the figures and cuts: a line between the rectangle's top-left
// and bottom-right corners, anchors 1 and 2, saved as its four edges and its name.

#include <QtGui/QPainter>
#include <cstdlib>
#include <memory>

#include "charts/draw/CChartDC.h"
#include "charts/figures/CZQMinuteFigure.h"
#include "charts/figures/LineStudy.h"
#include "platform/Archive.h"

namespace studyfixture {

class CSegmentStudy : public charts::CLineStudy {
 public:
  CSegmentStudy(const QRect& rect, charts::CZQMinuteFigure* owner) : charts::CLineStudy(rect, owner) {}

  QPoint First() const { return m_rect.topLeft(); }
  QPoint Second() const { return {m_rect.x() + m_rect.width(), m_rect.y() + m_rect.height()}; }

  bool Serialize(platform::Archive& archive) override {
    if (archive.IsStoring()) {
      archive.WriteLong(First().x());
      archive.WriteLong(First().y());
      archive.WriteLong(Second().x());
      archive.WriteLong(Second().y());
      archive.WriteString(StudyName());
      return archive.Ok();
    }
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string name;
    if (!archive.ReadLong(x1) || !archive.ReadLong(y1) || !archive.ReadLong(x2) || !archive.ReadLong(y2) ||
        !archive.ReadString(name)) {
      return false;
    }
    m_rect = QRect(x1, y1, x2 - x1, y2 - y1);
    SetStudyName(name);
    return true;
  }
  int HitTest(QPoint point, views::CZQView*, bool, std::uint32_t) override {
    auto near = [&](QPoint anchor) { return std::abs(anchor.x() - point.x()) <= 3 && std::abs(anchor.y() - point.y()) <= 3; };
    if (near(First())) return 1;
    if (near(Second())) return 2;
    return 0;
  }
  int MoveHandle(int handle, QPoint point, views::CZQView* view) override {
    QPoint first = First(), second = Second();
    if (handle == 1) first = point;
    if (handle == 2) second = point;
    if (handle != 1 && handle != 2) return 0;
    return SetRectInView(QRect(first, QSize(second.x() - first.x(), second.y() - first.y())), view) ? 1 : 0;
  }
  void OnDraw(charts::CChartDC& dc, const QRect&) override {
    dc.Painter()->save();
    dc.Painter()->setPen(QPen(Qt::yellow, 0));
    dc.Painter()->drawLine(First(), Second());
    dc.Painter()->restore();
  }
  std::unique_ptr<charts::CLineStudy> Clone() const override {
    auto copy = std::make_unique<CSegmentStudy>(m_rect, Owner());
    copy->SetToolId(ToolId());
    copy->SetStudyName(StudyName());
    return copy;
  }
};

// Installs the maker of the segment class (for the segment, text and trading tools) while it lives.
class ScopedSegmentMaker {
 public:
  ScopedSegmentMaker() {
    charts::InstallStudyMaker([](std::uint32_t tool, const QRect& rect,
                                 charts::CZQMinuteFigure* owner) -> std::unique_ptr<charts::CLineStudy> {
      if (tool != charts::kToolSegment && tool != charts::kToolText && tool != charts::kToolLevel &&
          tool != charts::kToolTradeLine) {
        return nullptr;
      }
      return std::make_unique<CSegmentStudy>(rect, owner);
    });
  }
  ~ScopedSegmentMaker() { charts::InstallStudyMaker({}); }
  ScopedSegmentMaker(const ScopedSegmentMaker&) = delete;
  ScopedSegmentMaker& operator=(const ScopedSegmentMaker&) = delete;
};

}  // namespace studyfixture
