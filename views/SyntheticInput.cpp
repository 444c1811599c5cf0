#include "views/SyntheticInput.h"

namespace views {
namespace {
int g_syntheticInputDepth = 0;
}  // namespace

bool IsSyntheticInput() { return g_syntheticInputDepth > 0; }

SyntheticInputScope::SyntheticInputScope() { ++g_syntheticInputDepth; }
SyntheticInputScope::~SyntheticInputScope() { --g_syntheticInputDepth; }

}  // namespace views
