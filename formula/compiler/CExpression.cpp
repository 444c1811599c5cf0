#include "formula/compiler/CExpression.h"

#include "formula/compiler/CNumericValue.h"
#include "formula/compiler/ConditionalRecord.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/FullWidth.h"
#include "platform/Archive.h"

namespace formula {
namespace {

// The text up to its first NUL, closed with ";" when it has more than one character and ends in
// neither semicolon.
std::string StoredText(const std::string& text) {
  std::string stored = text.substr(0, text.find('\0'));
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < stored.size() && characters < 2; pos += Utf8CharLength(stored, pos)) ++characters;
  if (characters > 1 && stored.back() != ';' && !stored.ends_with("；")) stored += ';';
  return stored;
}

// Smallest archive form of one parameter: a name prefix, three doubles, a text prefix, a double.
constexpr std::size_t kMinStoredParameterBytes = 1 + 3 * 8 + 1 + 8;

}  // namespace

double CExpressionBase::Calculate(ExprNode*, SeriesBuffer*) { return InvalidValue; }

std::int32_t CExpressionBase::Compile(FormulaScriptHost*, const std::string*, const std::string&, std::int32_t) {
  return -1;
}

struct CExpression::LoadedFields {
  std::uint8_t kind = 0;
  std::string name;
  std::string password;
  std::string text;
  std::string description;
  std::string notes;
  std::string wizardText;
  std::string remarks;
  std::uint16_t excludedPeriods = 0;
  std::uint16_t periodWord2 = 0;
  std::uint32_t style = 0;
  std::vector<std::pair<std::string, std::unique_ptr<CNumericValue>>> parameters;
};

CExpression::CExpression() = default;

CExpression::~CExpression() {
  FreeParseTree(m_root);
  m_root = nullptr;
  if (m_variables) m_variables->DeleteAll();
  m_collectionMap.DeleteAll();
  m_conditionals.clear();
  if (m_parameters) m_parameters->DeleteAll();
  m_inheritedVariables = nullptr;
  m_inheritedParameters = nullptr;
}

void CExpression::ClearWorkingState() {
  FreeParseTree(m_root);
  m_root = nullptr;
  if (m_variables) m_variables->DeleteAll();
  m_variables.reset();
  m_collectionMap.DeleteAll();
  m_conditionals.clear();
  if (m_parameters) m_parameters->DeleteAll();
  m_parameters.reset();
  m_parsePos = 0;
  m_defaultLineCount = 0;
  m_currentSource = nullptr;
}

bool CExpression::Serialize(platform::Archive& archive) {
  return archive.IsStoring() ? Store(archive) : Load(archive);
}

bool CExpression::Store(platform::Archive& archive) const {
  archive.WriteLong(kFormulaArchiveVersion);
  archive.WriteByte(m_kind);
  archive.WriteString(m_name);
  archive.WriteString(m_password);
  archive.WriteString(StoredText(m_text));
  archive.WriteString(m_description);
  archive.WriteString(m_notes);
  archive.WriteString(m_wizardText);
  archive.WriteString(m_remarks);
  archive.WriteWord(m_excludedPeriods);
  archive.WriteWord(m_periodWord2);
  archive.WriteDword(m_style);
  if (!m_parameters) {
    archive.WriteLong(0);
    return archive.Ok();
  }
  const auto& ordered = m_parameters->Ordered();
  archive.WriteLong(static_cast<std::int32_t>(ordered.size()));
  for (const CFormulaNameMap::Entry& entry : ordered) {
    archive.WriteString(entry.key);
    if (entry.object != nullptr) {
      entry.object->Serialize(archive);
    } else {
      CNumericValue().Serialize(archive);
    }
  }
  return archive.Ok();
}

bool CExpression::Load(platform::Archive& archive) {
  std::int32_t version = 0;
  LoadedFields fields;
  if (!archive.ReadLong(version) || !archive.ReadByte(fields.kind) || !archive.ReadString(fields.name) ||
      !archive.ReadString(fields.password) || !archive.ReadString(fields.text) ||
      !archive.ReadString(fields.description) || !archive.ReadString(fields.notes) ||
      !archive.ReadString(fields.wizardText) || !archive.ReadString(fields.remarks) ||
      !archive.ReadWord(fields.excludedPeriods) || !archive.ReadWord(fields.periodWord2) ||
      !archive.ReadDword(fields.style)) {
    return false;
  }
  // Versions 1 and 2 share one layout; any other number is not a formula record.
  if (version != 1 && version != kFormulaArchiveVersion) return false;
  if (version == 1) {
    fields.excludedPeriods = 0;
    fields.periodWord2 = 64;
  }
  std::uint32_t count = 0;
  if (!archive.ReadDword(count)) return false;
  // Every parameter takes bytes: a count the rest of the input cannot hold is malformed.
  if (count > kMaxStoredParameters || count > archive.Remaining() / kMinStoredParameterBytes) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string key;
    if (!archive.ReadString(key)) return false;
    auto parameter = std::make_unique<CNumericValue>();
    if (!parameter->Serialize(archive)) return false;
    fields.parameters.emplace_back(std::move(key), std::move(parameter));
  }

  m_kind = fields.kind;
  m_name = std::move(fields.name);
  m_password = std::move(fields.password);
  m_text = std::move(fields.text);
  m_description = std::move(fields.description);
  m_notes = std::move(fields.notes);
  m_wizardText = std::move(fields.wizardText);
  m_remarks = std::move(fields.remarks);
  m_excludedPeriods = fields.excludedPeriods;
  m_periodWord2 = fields.periodWord2;
  m_style = fields.style;
  ClearWorkingState();
  for (auto& [key, parameter] : fields.parameters) AddParameter(key, std::move(parameter));
  return true;
}

CZQDataSource* CExpression::GetCurrentSource() const {
  return m_currentSource != nullptr ? *m_currentSource : nullptr;
}

CallSourceRecord& CurrentCallSource() {
  // Per thread: one formula may be calculated on several threads at once.
  thread_local CallSourceRecord record;
  return record;
}

CZQDataSource* CExpression::GetDataSource() const {
  const CallSourceRecord& record = CurrentCallSource();
  if (record.formula == this && record.link != nullptr && *record.link != nullptr) return *record.link;
  return GetCurrentSource();
}

void CExpression::SetCallSource(CZQDataSource* const* link) {
  CurrentCallSource() = link != nullptr ? CallSourceRecord{this, link} : CallSourceRecord{};
}

void CExpression::CopyFrom(const CExpression* source) {
  if (source == nullptr || source == this || source->m_name.empty()) return;
  m_kind = source->m_kind;
  m_style = source->m_style;
  m_password = source->m_password;
  m_text = source->m_text;
  if (m_name.empty()) m_name = source->m_name;
  m_description = source->m_description;
  m_notes = source->m_notes;
  m_wizardText = source->m_wizardText;
  m_remarks = source->m_remarks;
  m_excludedPeriods = source->m_excludedPeriods;
  m_periodWord2 = source->m_periodWord2;
  ClearWorkingState();
  const CFormulaNameMap* parameters = source->GetParameterMap();
  if (parameters == nullptr) return;
  for (const CFormulaNameMap::Entry& entry : parameters->Ordered()) {
    if (entry.key.empty()) continue;
    auto copy = std::make_unique<CNumericValue>();
    copy->CopyNumbers(dynamic_cast<CValue*>(entry.object));
    AddParameter(entry.key, std::move(copy));
  }
}

void CExpression::InitFromRecord(const FormulaEditorRecord* record) {
  if (record == nullptr) return;
  m_style = 0;
  switch (record->code) {
    case 3:
      m_kind = kFormulaKindTech;
      m_style = kFormulaStyleRecord3;
      break;
    case 4:
      m_kind = kFormulaKindTech;
      m_style = kFormulaStyleRecord4;
      break;
    case 5:
      m_kind = kFormulaKindColourK;
      break;
    case 1:
      m_kind = kFormulaKindSystem;
      break;
    case 0:
      m_kind = kFormulaKindExplorer;
      break;
    default:
      m_kind = 0;
      break;
  }
  m_password.clear();
  if (record->text != nullptr) m_text = *record->text;
  if (record->description != nullptr) m_description = *record->description;
  if (record->notes != nullptr) m_notes = *record->notes;
  if (record->wizardText != nullptr) m_wizardText = *record->wizardText;
  m_remarks.clear();
  m_excludedPeriods = 0;
  m_periodWord2 = 0;
  ClearWorkingState();
  for (const FormulaEditorRecord::Parameter& parameter : record->parameters) {
    if (parameter.name.empty()) continue;
    auto value = std::make_unique<CNumericValue>();
    const float numbers[3] = {parameter.minimum, parameter.maximum, parameter.value};
    value->SetNumbers(numbers);
    AddParameter(parameter.name, std::move(value));
  }
}

std::string CExpression::GetFullName() const { return FormulaKey(m_name, m_kind); }

bool CExpression::IsPeriodExcluded(std::int32_t periodType) const {
  const auto word = static_cast<std::int16_t>(m_excludedPeriods);
  if (word <= 0 || periodType < 1 || periodType > 9) return false;
  return (word & (1 << periodType)) != 0;
}

CFormulaNameMap* CExpression::GetParameterMap() const {
  return m_parameters ? m_parameters.get() : m_inheritedParameters;
}

std::int32_t CExpression::GetParameterCount() const {
  const CFormulaNameMap* map = GetParameterMap();
  return map != nullptr ? map->GetCount() : 0;
}

void CExpression::AddParameter(const std::string& name, std::unique_ptr<CValue> value) {
  if (name.empty() || !value) return;
  if (!m_parameters) m_parameters = std::make_unique<CFormulaNameMap>();
  m_parameters->Add(NormaliseWord(name), value.release());
}

void CExpression::ResetCompiled() {
  FreeParseTree(m_root);
  m_root = nullptr;
  if (m_variables) m_variables->DeleteAll();
  m_variables.reset();
  m_collectionMap.DeleteAll();
  m_conditionals.clear();
  m_collectionMode = 0;
  m_collectionList = nullptr;
  m_parsePos = 0;
}

FormulaObject* GetParameterAt(const CFormulaNameMap* map, std::int32_t index) {
  return map != nullptr ? map->GetOrderedAt(index) : nullptr;
}

}  // namespace formula
