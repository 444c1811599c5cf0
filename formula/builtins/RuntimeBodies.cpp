#include "formula/builtins/RuntimeBodies.h"

#include "formula/compiler/CZQDataSource.h"
#include "formula/builtins/CalculationBodies.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/signals/SignalBodies.h"
#include "formula/builtins/DrawingRegistration.h"
#include "formula/builtins/quotes/QuoteFieldBodies.h"
#include "formula/compiler/SeriesSupport.h"

namespace formula {
namespace {

const DataSourceReaders kSourceReaders{
    [](const CZQDataSource* source) { return source->GetBarCount(); },
    [](CZQDataSource* source, std::int32_t fieldId) { return source->GetSeries(static_cast<std::uint16_t>(fieldId)); },
};

}  // namespace

void InstallSourceReaders() {
  InstallDataSourceReaders(kSourceReaders);
  InstallLinkedSourceHook([](CZQDataSource* source, std::int32_t slot) { return source->GetLinkedSource(slot); });
}

void RegisterRuntimeBodies() {
  InstallSourceReaders();
  RegisterCalculationBodies();
  RegisterQuoteFieldBodies();
  RegisterSignalBodies();
  RegisterTimeBodies();
  RegisterMarketBodies();
  RegisterDrawingBodies();
}

}  // namespace formula
