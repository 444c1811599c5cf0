#include "formula/compiler/FormulaValue.h"

#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/NumericConversion.h"

namespace formula {

std::int32_t GetInvalidInt() { return kInvalidInt; }
std::int32_t GetSeriesResultInt() { return kSeriesResultInt; }
std::int32_t GetLowestInt() { return kLowestInt; }

// ---- DrawCommand ----

DrawCommand::~DrawCommand() {
  ReleaseText();
  ReleaseValues();
}

void DrawCommand::ReleaseText() {
  if (text != nullptr && HostFreeInstalled()) {
    HostFree(text, HostBlockType::kStringCopy);
    text = nullptr;
  }
}

void DrawCommand::ReleaseValues() {
  valueCount = 0;
  if (values != nullptr && HostFreeInstalled()) {
    HostFree(values, HostBlockType::kValueArray);
    values = nullptr;
  }
}

std::string* DrawCommand::SetText(const std::string* source) {
  ReleaseText();
  if (source != nullptr && HostAllocateInstalled()) text = HostCopyString(source);
  return text;
}

FormulaValue* DrawCommand::AllocateValues(std::int32_t count) {
  ReleaseValues();
  values = HostNewValues(count);
  if (values != nullptr) valueCount = count;
  return values;
}

std::string DrawCommand::GetText() const { return text != nullptr ? *text : std::string(); }

void DrawCommand::CopyFrom(const DrawCommand* source) {
  if (source == nullptr || source == this) return;
  kind = source->kind;
  param1 = source->param1;
  param2 = source->param2;
  param3 = source->param3;
  number = source->number;
  SetText(source->text);
  if (source->values != nullptr && source->valueCount >= 1) {
    ReleaseValues();
    if (AllocateValues(source->valueCount) != nullptr) {
      for (std::int32_t i = 0; i < valueCount; ++i) values[i].CopyFrom(&source->values[i]);
    }
  }
}

// ---- FormulaValue ----

void FormulaValue::TakeCommandOf(FormulaValue& other) {
  ValueCommandTable::Put(this, ValueCommandTable::Take(&other));
}

FormulaValue& FormulaValue::operator=(FormulaValue&& other) noexcept {
  if (this != &other) {
    ReleaseCommand();
    m_value = other.m_value;
    if (ValueCommandTable::MayHold(&other)) TakeCommandOf(other);
  }
  return *this;
}

std::int64_t FormulaValue::ToInt() const { return DoubleToInt64(m_value); }

bool FormulaValue::IsValid() const {
  return static_cast<std::uint32_t>(DoubleToInt64(m_value)) != static_cast<std::uint32_t>(kInvalidInt);
}

void FormulaValue::ReleaseCommand() {
  DrawCommand* command = ValueCommandTable::Take(this);
  if (command != nullptr) HostFree(command, HostBlockType::kDrawCommand);
}

DrawCommand* FormulaValue::AttachCommand(const DrawCommand* source, bool create) {
  // The copy is made before the old command goes, so a source that is this value's own command
  // stays readable while it is copied.
  DrawCommand* made = nullptr;
  if (HostAllocateInstalled() && (source != nullptr || create)) made = HostNewCommand(source);
  ReleaseCommand();
  ValueCommandTable::Put(this, made);
  return made;
}

void FormulaValue::CopyWithCommand(const FormulaValue* other) {
  if (other == nullptr || other == this) return;
  m_value = other->m_value;
  AttachCommand(other->GetCommand(), false);
}

std::string FormulaValue::GetText() const {
  const DrawCommand* command = GetCommand();
  return command != nullptr ? command->GetText() : std::string();
}

}  // namespace formula
