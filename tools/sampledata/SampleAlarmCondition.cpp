#include "tools/sampledata/SampleAlarmCondition.h"

#include <memory>

#include "formula/bridges/CFormulaCondition.h"
#include "formula/bridges/CalcRequest.h"
#include "formula/bridges/ConditionList.h"
#include "formula/bridges/TaskFiles.h"
#include "platform/FileBytes.h"

namespace sampledata {

bool WriteSampleAlarmCondition(bool force, std::string* error) {
  constexpr const char* kSuffix = ".Indicate";
  const std::string path = formula::TaskFilePath(kSampleAlarmName, kSuffix);
  if (!force && platform::IsRegularFile(path)) return true;
  formula::CalcRequest request;
  request.SetKind(formula::kRequestOneCondition | formula::kRequestCountEveryBar);
  request.SetName(std::make_unique<std::string>(kSampleAlarmName));
  auto condition = std::make_unique<formula::CFormulaCondition>();
  condition->SetFormulaName("MACD");
  condition->SetKind(formula::kConditionKindLine);
  condition->SetPeriod(6, nullptr);
  condition->SetLineName("DIF");
  condition->SetComparison({4, "DEA", ""});
  request.SetCondition(std::move(condition));
  request.SetList(std::make_unique<formula::ConditionList>());
  formula::TaskHeader header;
  header.SetName(kSampleAlarmName);
  header.SetFlags(1);
  if (formula::TransferTaskFile(0, kSampleAlarmName, &header, &request, nullptr, kSuffix) != 1) {
    if (error != nullptr) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace sampledata
