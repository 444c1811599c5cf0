#pragma once
// One formula of the indicator language: its identity (name, kind, style word, descriptive texts,
// excluded periods), its source text and input parameters, and the working state of compiling and
// calculating it. CExpressionBase is the root through which charts, screening and alarms hold
// formulas; they call only its virtual operations.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/FormulaObject.h"

namespace formula {

class CValue;
class CExpressionBase;
class CZQDataSource;
class ConditionalRecord;
class FormulaLine;
class FormulaRefHolder;
class FormulaScriptHost;
struct BarRange;
struct ExprNode;
struct SeriesBuffer;

// The data source recorded for the built-in call in progress on this thread: the calling formula
// and the link that holds the source.
struct CallSourceRecord {
  const CExpressionBase* formula = nullptr;
  CZQDataSource* const* link = nullptr;
};
CallSourceRecord& CurrentCallSource();

// Kind bytes of formulas.
inline constexpr std::uint8_t kFormulaKindTech = 1;
inline constexpr std::uint8_t kFormulaKindExplorer = 2;
inline constexpr std::uint8_t kFormulaKindSystem = 4;
inline constexpr std::uint8_t kFormulaKindColourK = 8;

// Style bits of formulas.
inline constexpr std::uint32_t kFormulaStyleUserSet = 0x1;
inline constexpr std::uint32_t kFormulaStyleRecord3 = 0x8;
inline constexpr std::uint32_t kFormulaStyleRecord4 = 0x10;
inline constexpr std::uint32_t kFormulaStyleNotStored = 0x8000;
inline constexpr std::uint32_t kFormulaStyleSubExpression = 0x4000000;
inline constexpr std::uint32_t kFormulaStyleNoRight = 0x40000000;

// The archive version that formulas are stored with.
inline constexpr std::int32_t kFormulaArchiveVersion = 2;
// Most parameters a stored formula may bring.
inline constexpr std::uint32_t kMaxStoredParameters = 1000;

class CExpressionBase : public FormulaObject {
 public:
  const char* GetRuntimeClassName() const override { return "CExpressionBase"; }
  // The value of one node of the formula's tree calculated into series: a scalar, SeriesResult
  // (the series is in the record) or InvalidValue.
  virtual double Calculate(ExprNode* node, SeriesBuffer* series);
  // The data source lent to the formula while a data-source switch is calculated, or null.
  virtual CZQDataSource* GetCurrentSource() const { return nullptr; }
  // The data source of the built-in call in progress (SetCallSource), else the current one.
  virtual CZQDataSource* GetDataSource() const { return GetCurrentSource(); }
  virtual std::int32_t Spare() { return 0; }
  virtual std::int32_t Compile(FormulaScriptHost* host, const std::string* text, const std::string& language,
                               std::int32_t spare);
};

// A data-source switch requested by a formula: kind 1 another instrument, 2 another period.
struct DataRequest {
  std::int32_t kind = 0;
  std::array<std::uint8_t, 8> stockCode{};  // the instrument's code record (kind 1)
  std::uint16_t periodCode = 0;
  std::uint16_t periodCount = 0;
};

// The record the formula editor builds a formula from. Absent parts stay as they are.
struct FormulaEditorRecord {
  struct Parameter {
    float minimum = 0.0f;
    float maximum = 0.0f;
    float value = 0.0f;
    std::string name;
  };
  std::int32_t code = 0;  // 0 EXPLORER, 1 SYSTEM, 3 and 4 TECH, 5 KCOLOR
  std::vector<Parameter> parameters;
  const std::string* description = nullptr;
  const std::string* text = nullptr;
  const std::string* notes = nullptr;
  const std::string* wizardText = nullptr;
};

class CExpression : public CExpressionBase {
 public:
  CExpression();
  ~CExpression() override;
  CExpression(const CExpression&) = delete;
  CExpression& operator=(const CExpression&) = delete;

  const char* GetRuntimeClassName() const override { return "CExpression"; }
  // Writes or reads the archive form; a failed load leaves the object as it was.
  bool Serialize(platform::Archive& archive) override;
  bool Store(platform::Archive& archive) const;
  bool Load(platform::Archive& archive);
  CZQDataSource* GetCurrentSource() const override;
  CZQDataSource* GetDataSource() const override;
  // Records, for this thread, the data source of the built-in call in progress on this formula
  // (null: none). The call node records it around each call and puts the earlier one back.
  void SetCallSource(CZQDataSource* const* link);
  // Takes identity, texts and a numeric copy of every parameter of source (nothing when it is
  // null or has no name); keeps this formula's own name when it has one.
  virtual void CopyFrom(const CExpression* source);
  virtual void InitFromRecord(const FormulaEditorRecord* record);

  std::uint32_t TestStyle(std::uint32_t mask) const { return m_style & mask; }
  void SetStyle(std::uint32_t bits) { m_style |= bits; }
  void ClearStyle(std::uint32_t bits) { m_style &= ~bits; }
  void SetStyleWord(std::uint32_t word) { m_style = word; }
  std::uint32_t GetStyleWord() const { return m_style; }
  std::uint8_t GetKindByte() const { return m_kind; }
  void SetKindByte(std::uint8_t kind) { m_kind = kind; }
  // The key character of the kind followed by the name (1MACD), or the bare name.
  std::string GetFullName() const;
  const std::string& GetName() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }
  std::string GetText() const { return m_text; }
  void SetText(const std::string& text) { m_text = text; }
  const std::string& GetDescription() const { return m_description; }
  void SetDescription(const std::string& text) { m_description = text; }
  const std::string& GetNotes() const { return m_notes; }
  void SetNotes(const std::string& text) { m_notes = text; }
  std::string GetWizardText() const { return m_wizardText; }
  void SetWizardText(const std::string& text) { m_wizardText = text; }
  const std::string& GetRemarks() const { return m_remarks; }
  void SetRemarks(const std::string& text) { m_remarks = text; }
  // The password is only ever compared (CheckPassword); it is never shown.
  void SetPassword(const std::string& text) { m_password = text; }
  bool HasPassword() const { return !m_password.empty(); }
  std::uint16_t GetExcludedPeriods() const { return m_excludedPeriods; }
  void SetExcludedPeriods(std::uint16_t word) { m_excludedPeriods = word; }
  std::uint16_t GetPeriodWord2() const { return m_periodWord2; }
  void SetPeriodWord2(std::uint16_t word) { m_periodWord2 = word; }
  // Whether the formula may not be used with that period type (1 to 9).
  bool IsPeriodExcluded(std::int32_t periodType) const;

  // The own parameter map, or the parent's while this formula has none.
  CFormulaNameMap* GetParameterMap() const;
  std::int32_t GetParameterCount() const;
  // Stores value under the normalised name; nothing for an empty name or a null value.
  void AddParameter(const std::string& name, std::unique_ptr<CValue> value);
  CFormulaNameMap* GetVariables() const { return m_variables.get(); }

  bool IsCompiled() const { return m_root != nullptr || m_parsePos == -1; }
  // Frees the tree and the variables; the formula is filled but not compiled.
  void ResetCompiled();
  void ClearDataRequests() { m_dataRequests.clear(); }
  std::vector<DataRequest>& GetDataRequests() { return m_dataRequests; }
  // The record holding the data source lent while a switch is calculated (null: none).
  void SetCurrentSource(CZQDataSource* const* record) { m_currentSource = record; }

  // Compiling. Each entry clears this thread's error list first and answers the number of
  // errors recorded (0: compiled). Parse answers -1 on success, 0 when there is nothing to parse
  // or the script blocks were refused, else the position where no statement could be read.
  std::int32_t Parse();
  std::int32_t Recompile();
  std::int32_t CompileFormula(const std::string& text);
  std::int32_t CompileText(const std::string& text);
  // Hands script code (the formula's script blocks when text is null) to the host, or to a host
  // made for the call; -1 (with an error record) when the host refuses it.
  std::int32_t Compile(FormulaScriptHost* host, const std::string* text, const std::string& language,
                       std::int32_t spare) override;
  // The script blocks, each followed by CR LF.
  std::string JoinScripts() const;
  const std::vector<std::string>& GetScripts() const { return m_scripts; }
  ExprNode* GetRoot() const { return m_root; }
  const std::string& GetWorkText() const { return m_workText; }
  std::int32_t GetParsePos() const { return m_parsePos; }
  // Builds this formula as an instance of the holder's referenced formula, its parameters taken
  // from the holder's arguments (as sub-formulas of context) where given.
  virtual void InitFromExpression(CExpression* context, FormulaRefHolder* holder);

  // Calculating. Calculate evaluates one node into series (which may be null).
  double Calculate(ExprNode* node, SeriesBuffer* series) override;
  std::int32_t EvaluateRoot(double* result, SeriesBuffer* series);
  // Calculates the formula's root into line for the bars from to to; 0, 0 recalculates every bar,
  // into a new line or one kept from an earlier calculation (whose storage is reused when it has
  // room). out receives a copy of the values, outRange the bars stored. 1 when calculated.
  std::int32_t CalculateLine(FormulaLine* line, std::int32_t from, std::int32_t to, SeriesBuffer* out,
                             BarRange* outRange, const BarRange* window);
  // The parent formula's style word AND mask; 0 without a parent.
  std::uint32_t TestParentStyle(std::uint32_t mask) const;
  CExpression* GetParent() const { return m_parent; }

  // Names and definitions.
  // Makes this formula the sub-formula of parent that computes tree (which it then owns).
  void AttachSubExpression(CExpression* parent, ExprNode* tree);
  void AddVariable(const std::string& name, CValue* value);
  // Makes a statement that defines nothing an output line without a written name.
  void NameDefaultLine(ExprNode* statement);
  // Where the statement holding the parse position begins.
  std::int32_t FindStatementStart() const;
  // Stores value at one bar of the variable that nameNode names (an expression value with a
  // stored series reaching that bar); result receives the value stored, or InvalidValue.
  double SetVariableAt(double* result, const ExprNode* nameNode, std::int32_t bar, double value);
  const CFormulaNameMap& GetCollectionMap() const { return m_collectionMap; }
  std::int32_t GetConditionalCount() const { return static_cast<std::int32_t>(m_conditionals.size()); }

  // Parameter wizard and search.
  // " 请设置计算参数：" and one line per ranged parameter; empty without parameters.
  std::vector<std::string> BuildWizardLines() const;
  // Whether text occurs (letter case ignored) in one of the texts that flags select (0x200 name,
  // 0x400 description, 0x800 notes, 0x1000 wizard text, 0x2000 expression). out receives the
  // labelled text of all of them.
  bool SearchText(const std::string& text, std::string& out, std::uint32_t flags) const;
  // As SearchText, for a formula whose kind is the low byte of flags; exact is set when a whole
  // text equals text.
  bool MatchText(const std::string& text, bool& exact, std::uint32_t flags) const;
  bool CheckPassword(const std::string& text) const;

 protected:
  friend class FormulaParser;
  friend class FormulaEvaluation;
  friend class ConditionalRecord;
  friend FormulaObject* ResolveFormulaName(const CExpression* formula, const std::string& name, std::int16_t* kind,
                                     std::int32_t kindChar);
  // Loaded fields, committed together once the whole record has been read.
  struct LoadedFields;
  void ClearWorkingState();

  std::unique_ptr<CFormulaNameMap> m_variables;
  std::unique_ptr<CFormulaNameMap> m_parameters;
  CFormulaNameMap* m_inheritedVariables = nullptr;
  CFormulaNameMap* m_inheritedParameters = nullptr;
  CExpression* m_parent = nullptr;
  // Local names: the collection mode and map used while a conditional statement is parsed.
  std::int32_t m_collectionMode = 0;
  CFormulaNameMap m_collectionMap;
  std::vector<CValue*>* m_collectionList = nullptr;
  std::string m_workText;
  std::int32_t m_parsePos = 0;
  ExprNode* m_root = nullptr;
  std::int32_t m_defaultLineCount = 0;
  std::string m_text;
  std::vector<std::string> m_scripts;
  std::vector<DataRequest> m_dataRequests;
  std::string m_name;
  std::string m_description;
  std::string m_notes;
  std::string m_wizardText;
  std::string m_password;
  std::string m_remarks;
  std::uint16_t m_excludedPeriods = 0;
  std::uint16_t m_periodWord2 = 64;
  std::uint8_t m_kind = 0;
  std::uint32_t m_style = kFormulaStyleRecord4;
  CZQDataSource* const* m_currentSource = nullptr;
  // The conditional statements of the formula, owned.
  std::vector<std::unique_ptr<ConditionalRecord>> m_conditionals;
};

// The object at that position of the map's ordered list, or null.
FormulaObject* GetParameterAt(const CFormulaNameMap* map, std::int32_t index);

}  // namespace formula
