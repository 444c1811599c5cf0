#pragma once
// Suspends the redrawing of objects in every view while a page is being built or loaded, so that
// its objects do not redraw one by one. User-interface thread only.

namespace views {

bool IsPaintingSuspended();
// One suspension more and one less, for guards that hold theirs beyond one scope.
void SuspendPainting();
void ResumePainting();

// Suspends painting for its lifetime; suspensions nest.
class PaintSuspension {
 public:
  PaintSuspension();
  ~PaintSuspension();
  PaintSuspension(const PaintSuspension&) = delete;
  PaintSuspension& operator=(const PaintSuspension&) = delete;
};

}  // namespace views
