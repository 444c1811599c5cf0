#include "formula/compiler/CNumericValue.h"

#include <charconv>
#include <vector>

#include "formula/compiler/FullWidth.h"
#include "platform/Archive.h"

namespace formula {
namespace {

// The leading decimal number of a text (after blanks), 0 when there is none. Read without the
// locale, so a decimal point is always ".".
double LeadingNumber(const std::string& text) {
  const std::string ascii = ConvertFullWidthDigits(text);
  std::size_t pos = ascii.find_first_not_of(" \t\r\n");
  if (pos == std::string::npos) return 0.0;
  if (ascii[pos] == '+') ++pos;
  double value = 0.0;
  const auto [end, error] = std::from_chars(ascii.data() + pos, ascii.data() + ascii.size(), value);
  return error == std::errc() ? value : 0.0;
}

}  // namespace

CNumericValue::CNumericValue() { SetStyle(kValueStyleNumeric); }

bool CNumericValue::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) {
    // A number that was never set is stored as 0: leaving it out would shift every later field
    // for the reader, which always reads all of them.
    archive.WriteDouble(GetValue());
    archive.WriteDouble(GetParamB());
    archive.WriteDouble(GetParamC());
    archive.WriteString(GetLabel());
    archive.WriteDouble(GetParamD());
    return archive.Ok();
  }
  double value = 0.0;
  double maximum = 0.0;
  double minimum = 0.0;
  std::string label;
  double step = 0.0;
  if (!archive.ReadDouble(value) || !archive.ReadDouble(maximum) || !archive.ReadDouble(minimum) ||
      !archive.ReadString(label) || !archive.ReadDouble(step)) {
    return false;
  }
  m_value = value;
  m_paramB = maximum;
  m_paramC = minimum;
  m_label = label;
  m_paramD = step;
  return true;
}

double CNumericValue::GetValue(SeriesBuffer*) { return m_value.value_or(0.0); }

void CNumericValue::SetNumbers(const float numbers[3]) {
  if (numbers == nullptr) return;
  m_value = static_cast<double>(numbers[2]);
  m_paramB = static_cast<double>(numbers[1]);
  m_paramC = static_cast<double>(numbers[0]);
}

void CNumericValue::CopyNumbers(CValue* node) {
  if (node == nullptr || node->HasStyle(kValueStyleNumeric) == 0) return;
  auto* numeric = dynamic_cast<CNumericValue*>(node);
  m_value = node->GetValue(nullptr);
  if (numeric == nullptr) return;
  m_paramB = numeric->GetParamB();
  m_paramC = numeric->GetParamC();
  m_paramD = numeric->GetParamD();
}

std::unique_ptr<CNumericValue> MakeParameter(const std::string& name, const std::vector<std::string>& numbers) {
  auto parameter = std::make_unique<CNumericValue>();
  auto number = [&numbers](std::size_t i) { return i < numbers.size() ? LeadingNumber(numbers[i]) : 0.0; };
  parameter->SetValue(number(0));
  parameter->SetParamC(number(1));
  parameter->SetParamB(number(2));
  parameter->SetParamD(number(3));
  parameter->SetLabel(name);
  return parameter;
}

}  // namespace formula
