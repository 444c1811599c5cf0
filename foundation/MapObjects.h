#pragma once
// Clearing a map that owns the objects its values point to.

namespace foundation {

// Destroys every non-null value object of the map (through its virtual destructor) and empties
// the map. A map of text to object pointer, such as the page frame's maps of owned objects.
template <typename Map>
void DeleteMapObjects(Map& map) {
  for (auto& entry : map) {
    delete entry.second;
    entry.second = nullptr;
  }
  map.clear();
}

}  // namespace foundation
