#pragma once
// ARRAY (X at an absolute bar), SYSPARAM, DRAWICONEX (icons with a numbered picture of a folder
// named by formula text), PLAYSOUNDEX (a numbered sound played once per new last bar and
// instrument), ISNULL and NULL. Pictures and sounds are looked up only inside the outside-library
// folder.

#include <functional>
#include <string>

namespace formula {

// Plays a sound file without waiting for it. The application installs the player at start-up;
// without one no sound is played.
using SoundPlayer = std::function<void(const std::string& path)>;
void InstallSoundPlayer(SoundPlayer player);

// Forgets the last bar and instrument that PLAYSOUNDEX played for (as at program start).
void ResetSoundMemory();

void RegisterArrayIconBodies();

}  // namespace formula
