#pragma once
// The root of every object that the formula name maps hold (formulas and value nodes): a virtual
// destructor, the name of its class for creation by name, and its archive form.

namespace platform {
class Archive;
}

namespace formula {

class FormulaObject {
 public:
  virtual ~FormulaObject() = default;
  virtual const char* GetRuntimeClassName() const = 0;
  // Writes or reads the object's fields (the base has none); false when the archive failed or
  // the input is malformed.
  virtual bool Serialize(platform::Archive& archive);
};

}  // namespace formula
