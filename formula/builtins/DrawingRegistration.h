#pragma once
// Registration of the drawing, colour, server-data, interval and sector bodies of this library
// under their built-in names. Called at start-up, before the built-in registry is filled.

namespace formula {

void RegisterDrawingBodies();

}  // namespace formula
