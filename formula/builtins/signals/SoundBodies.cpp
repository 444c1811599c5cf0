#include "formula/builtins/signals/SoundBodies.h"

#include <QtCore/QFileInfo>
#include <QtCore/QString>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/SourceFacts.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/DataFolders.h"
#include "platform/Sound.h"

namespace formula {
namespace {

constexpr std::int32_t kSoundSeriesDate = 7;

}  // namespace

bool PlaySoundMemory::Update(std::int32_t date, const StockCode& stock) {
  std::lock_guard lock(m_mutex);
  if (!m_hasDate) {
    m_date = date;
    m_hasDate = true;
  }
  if (m_date >= date && m_stock.marketType == stock.marketType && m_stock.code == stock.code) return false;
  m_date = date;
  m_stock = stock;
  return true;
}

PlaySoundMemory& PlaySoundMemory::Instance() {
  static PlaySoundMemory memory;
  return memory;
}

std::string SoundFilePath(const std::string& name) {
  // Formula text names a file of the folder, never a path: "..", folders and absolute paths
  // are cut down to the file name.
  const std::string plain = marketdata::datafolders::PlainFileName(name);
  if (plain.empty() || plain.find('\0') != std::string::npos) return {};
  return foundation::GetPathByKind(foundation::path_kind::kExternDll) + plain;
}

FormulaValue* BuiltinPLAYSOUND(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                               SeriesBuffer* target, std::int32_t* status) {
  BuiltinCall call(formula, args, target, status, {.arguments = 2, .nodes = 3, .formula = false});
  // A short list or a missing node answers 0; no formula, data source or target answers nothing.
  if (call.ArgumentsMissing()) return Yield(result, 0.0);
  if (!call.Ready() || formula == nullptr) return Yield(result, InvalidValue);
  // Every argument is evaluated, though only the condition's values are read.
  call.Evaluate(3);
  CZQDataSource* source = call.Source();
  const EvaluatedArg& condition = call.Arg(0);
  const std::int32_t count = call.Bars();
  ResetTarget(target, count);
  target->SetFlags(SeriesFlagDrawing);
  if (count <= 1) return Yield(result, 0.0);
  const FormulaValue* dates = GetSourceSeries(source, kSoundSeriesDate);
  // Without bar dates there is no last bar to remember: nothing sounds.
  if (dates == nullptr) return Yield(result, SeriesResult);
  const std::int32_t date = DoubleToInt32(dates[count - 1].GetValue());
  StockCode stock;
  const bool hasStock = GetSourceStock(source, &stock);
  const bool fresh = hasStock && PlaySoundMemory::Instance().Update(date, stock);
  if (fresh && IsTrue(condition.At(count - 1)) && IsTextConstantNode(call.Node(2))) {
    const std::string path = SoundFilePath(GetNodeText(call.Node(2)));
    // A missing file or a failed playback is not the formula's concern.
    if (!path.empty() && QFileInfo(QString::fromStdString(path)).isFile()) platform::GetSoundService().Play(path);
  }
  return Yield(result, SeriesResult);
}

}  // namespace formula
