#include "views/PaintSuspension.h"

namespace views {
namespace {

int g_paintSuspensions = 0;

}  // namespace

bool IsPaintingSuspended() { return g_paintSuspensions > 0; }

PaintSuspension::PaintSuspension() { ++g_paintSuspensions; }

PaintSuspension::~PaintSuspension() { --g_paintSuspensions; }

}  // namespace views
