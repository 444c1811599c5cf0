#pragma once
// A numeric constant or formula parameter: its value and, for a parameter, the maximum, minimum
// and step of its range (declared as NAME(value, minimum, maximum, step)) and its name. Each
// number is unset until given; an unset number reads as 0.

#include <cstdint>
#include <optional>
#include <string>

#include "formula/compiler/CValue.h"

namespace formula {

class CNumericValue : public CValue {
 public:
  CNumericValue();
  ~CNumericValue() override = default;

  const char* GetRuntimeClassName() const override { return "CNumericValue"; }
  // Storing writes value, maximum, minimum (doubles), the name, then the step; loading reads the
  // same fields.
  bool Serialize(platform::Archive& archive) override;
  // The value; 0 when unset. The series record is not read.
  double GetValue(SeriesBuffer* series = nullptr) override;

  double GetParamB() const { return m_paramB.value_or(0.0); }
  double GetParamC() const { return m_paramC.value_or(0.0); }
  double GetParamD() const { return m_paramD.value_or(0.0); }
  std::string GetLabel() const { return m_label.value_or(std::string()); }
  // The parameter's range and step under their own names.
  double GetMaximum() const { return GetParamB(); }
  double GetMinimum() const { return GetParamC(); }
  double GetStep() const { return GetParamD(); }
  std::string GetText() const { return GetLabel(); }

  void SetValue(double value) { m_value = value; }
  void SetParamB(double value) { m_paramB = value; }
  void SetParamC(double value) { m_paramC = value; }
  void SetParamD(double value) { m_paramD = value; }
  void SetMaximum(double value) { SetParamB(value); }
  void SetMinimum(double value) { SetParamC(value); }
  void SetStep(double value) { SetParamD(value); }
  void SetLabel(const std::string& text) { m_label = text; }

  bool HasValue() const { return m_value.has_value(); }
  // value = z, maximum = y, minimum = x (x, y, z in that order).
  void SetNumbers(const float numbers[3]);
  // The four numbers of another numeric node; nothing for a node without the numeric style.
  void CopyNumbers(CValue* node);

 private:
  std::optional<double> m_value;
  std::optional<double> m_paramB;  // maximum
  std::optional<double> m_paramC;  // minimum
  std::optional<double> m_paramD;  // step
  std::optional<std::string> m_label;
};

// Builds a parameter from the texts of a declaration NAME(first, second, third, fourth): value
// first, minimum second, maximum third, step fourth, each the leading decimal number of its text
// (0 when it has none; full-width digits are read like ASCII ones).
std::unique_ptr<CNumericValue> MakeParameter(const std::string& name, const std::vector<std::string>& numbers);

}  // namespace formula
