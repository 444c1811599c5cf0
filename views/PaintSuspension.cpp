#include "views/PaintSuspension.h"

namespace views {
namespace {

int g_paintSuspensions = 0;

}  // namespace

bool IsPaintingSuspended() { return g_paintSuspensions > 0; }

void SuspendPainting() { ++g_paintSuspensions; }

void ResumePainting() {
  if (g_paintSuspensions > 0) --g_paintSuspensions;
}

PaintSuspension::PaintSuspension() { ++g_paintSuspensions; }

PaintSuspension::~PaintSuspension() { --g_paintSuspensions; }

}  // namespace views
