#pragma once
// The current site of a connection kind as "Communication.ini" configures it, in the form in which
// a communication manager is switched to it: what a window that opens connections of its own
// (rather than the page frames' shared ones) uses to reach the same server.

#include "foundation/CommConnection.h"

namespace foundation {

// The number of switched-on connection kinds of the public block (1 to 6); when none is on the
// first counts as on, and 1 when the block cannot be read.
int CountEnabledKinds();

// Fills the site record with the current site of the kind (−1: the kind CountEnabledKinds gives):
// its two texts, its address and its port. false, the record untouched, when the file names no
// site for the kind.
bool FillCurrentSite(CommSiteOverride& site, int kind);

}  // namespace foundation
