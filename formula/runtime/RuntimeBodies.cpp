#include "formula/runtime/RuntimeBodies.h"

#include "formula/compiler/CZQDataSource.h"
#include "formula/runtime/CalculationBodies.h"
#include "formula/runtime/DataSourceAccess.h"
#include "formula/runtime/SignalBodies.h"
#include "formula/runtime/DrawingRegistration.h"
#include "formula/runtime/QuoteFieldBodies.h"
#include "formula/compiler/SeriesSupport.h"

namespace formula {
namespace {

const DataSourceReaders kSourceReaders{
    [](const CZQDataSource* source) { return source->GetBarCount(); },
    [](CZQDataSource* source, std::int32_t fieldId) { return source->GetSeries(static_cast<std::uint16_t>(fieldId)); },
};

}  // namespace

void InstallSourceReaders() {
  InstallDataSourceReaders(&kSourceReaders);
  SetLinkedSourceHook([](CZQDataSource* source, std::int32_t slot) { return source->GetLinkedSource(slot); });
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
