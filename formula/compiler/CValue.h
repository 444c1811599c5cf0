#pragma once
// A value node: a named thing a compiled formula refers to (a parameter, an output line or
// variable, a built-in function, another formula). The node owns its target object and its child
// nodes (the earlier definitions of the same name); the base gives empty defaults for every
// operation that a kind of node overrides.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formula/compiler/FormulaObject.h"

namespace formula {

class CExpression;
class FormulaLine;
struct SeriesBuffer;

// Style bits of a value node.
inline constexpr std::uint32_t kValueStyleDrawnLine = 0x200000;
inline constexpr std::uint32_t kValueStyleUnnamedLine = 0x400000;
inline constexpr std::uint32_t kValueStyleExpression = 0x800000;
inline constexpr std::uint32_t kValueStyleNumeric = 0x1000000;
inline constexpr std::uint32_t kValueStyleBuiltin = 0x2000000;
inline constexpr std::uint32_t kValueStyleSubExpression = 0x4000000;
inline constexpr std::uint32_t kValueStyleReference = 0x8000000;
inline constexpr std::uint32_t kValueStyleVariableArgs = 0x10000000;

class CValue : public FormulaObject {
 public:
  CValue() = default;
  ~CValue() override;
  CValue(const CValue&) = delete;
  CValue& operator=(const CValue&) = delete;

  const char* GetRuntimeClassName() const override { return "CValue"; }
  // Takes ownership of the node's target object.
  virtual void SetTarget(std::unique_ptr<FormulaObject> target);
  virtual double GetValue(SeriesBuffer* series);
  // Calculates the node's line into line for the bars first to end; 0 when nothing was done.
  virtual std::int32_t Calculate(FormulaLine* line, std::int32_t first, std::int32_t end, SeriesBuffer* series,
                                 void* range);
  virtual void Rebuild() {}
  virtual CExpression* GetFormula() { return nullptr; }
  virtual CExpression* GetReadyFormula() { return nullptr; }
  virtual FormulaObject* GetTarget() const { return nullptr; }
  virtual void ReleaseCompiled() {}
  virtual void Clear() {}
  virtual std::string GetName() const { return {}; }
  virtual std::string GetHelpText() { return {}; }
  // Searches the node's texts for text (flags select which); out receives the texts searched.
  // Returns whether text was found.
  virtual bool Find(const std::string& text, std::string* out, std::uint32_t flags);

  std::uint32_t HasStyle(std::uint32_t mask) const { return m_style & mask; }
  void SetStyle(std::uint32_t mask) { m_style |= mask; }
  CValue* AddStyle(std::uint32_t mask) {
    m_style |= mask;
    return this;
  }
  std::uint32_t GetStyle() const { return m_style; }
  // Whether the node's target is object (never for a null object).
  bool IsTarget(const FormulaObject* object) const;
  // From start, follows the chain of last children; at the first node whose target is object,
  // returns its last child. Null when the chain ends.
  static CValue* FindTargetOwner(CValue* start, const FormulaObject* object);

  void AddChild(std::unique_ptr<CValue> child);
  CValue* GetChild(std::int32_t index) const;
  CValue* GetLastChild() const;
  std::int32_t GetChildCount() const { return static_cast<std::int32_t>(m_children.size()); }
  void DeleteChildren();

 protected:
  FormulaObject* TargetObject() const { return m_target.get(); }

 private:
  std::unique_ptr<FormulaObject> m_target;
  std::vector<std::unique_ptr<CValue>> m_children;
  std::uint32_t m_style = 0;
};

// Creates an empty node of a value class by its class name; null for an unknown name.
std::unique_ptr<CValue> CreateValueByClassName(const std::string& className);

}  // namespace formula
