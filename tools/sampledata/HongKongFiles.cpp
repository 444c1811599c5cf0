#include "tools/sampledata/HongKongFiles.h"

#include "foundation/ProgramPaths.h"
#include "foundation/StockCode.h"
#include "marketdata/HKStaticData.h"
#include "platform/ByteWriter.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Profile.h"

namespace sampledata {
namespace {

struct StaticPlan {
  const char* code;
  const char* group;
  std::int32_t unit;
  float strike;
  float impliedVolatility;  // thousandths of a per cent
  std::vector<const char*> stocks;
  std::vector<const char*> calls;
  std::vector<const char*> puts;
};

std::vector<StaticPlan> StaticPlans() {
  return {
      {"00011", "港岛置业集团：物业发展、投资及酒店业务", 500, 0.0f, 0.0f, {"00023", "00087"}, {"12011", "12012"}, {"15011"}},
      {"00023", "维港电讯：流动通讯及宽带服务", 1000, 0.0f, 0.0f, {}, {}, {"15023", "15024"}},
      {"00087", "九龙能源：电力及燃气供应", 200, 52.5f, 35250.0f, {"00011"}, {"12087"}, {}},
  };
}

constexpr foundation::MarketType kHongKongType = 0x2101;

std::vector<std::byte> StaticRecord(const StaticPlan& plan) {
  platform::ByteWriter writer;
  foundation::WriteStockCode(writer, foundation::StockCode(kHongKongType, plan.code));
  writer.Seek(80);
  writer.WriteGbkText(plan.group, 40);
  writer.Seek(124);
  writer.WriteI32LE(plan.unit);
  writer.WriteF32LE(plan.strike);
  writer.WriteF32LE(plan.impliedVolatility);
  writer.Seek(144);
  writer.WriteI16LE(static_cast<std::int16_t>(plan.stocks.size()));
  writer.WriteI16LE(static_cast<std::int16_t>(plan.calls.size()));
  writer.WriteI16LE(static_cast<std::int16_t>(plan.puts.size()));
  writer.WriteZeros(2);
  for (const auto* list : {&plan.stocks, &plan.calls, &plan.puts}) {
    for (const char* code : *list) foundation::WriteStockCode(writer, foundation::StockCode(kHongKongType, code));
  }
  return {writer.Bytes().begin(), writer.Bytes().end()};
}

std::string StaticFile() {
  const std::vector<StaticPlan> plans = StaticPlans();
  std::vector<std::vector<std::byte>> records;
  for (const StaticPlan& plan : plans) records.push_back(StaticRecord(plan));
  platform::ByteWriter writer;
  writer.WriteU32LE(marketdata::CHKStaticData::kTag);
  writer.WriteI32LE(0);
  writer.WriteI32LE(0);
  writer.WriteI32LE(static_cast<std::int32_t>(plans.size()));
  std::size_t offset = 16 + 16 * plans.size();
  for (std::size_t n = 0; n < plans.size(); ++n) {
    foundation::WriteStockCode(writer, foundation::StockCode(kHongKongType, plans[n].code));
    writer.WriteI32LE(static_cast<std::int32_t>(offset));
    writer.WriteI32LE(static_cast<std::int32_t>(records[n].size()));
    offset += records[n].size();
  }
  for (const auto& record : records) writer.WriteBytes(record);
  return writer.ToString();
}

}  // namespace

const std::vector<SampleBroker>& SampleBrokers() {
  static const std::vector<SampleBroker> brokers = {
      {"港岛证券", "Harbour Isle Securities", 1001, 1004}, {"维港资本", "Victoria Harbour Capital", 2011, 2012},
      {"九龙经纪", "Kowloon Brokerage", 3101, 3103},       {"太平山证券", "Peak Securities", 4201, 4201},
      {"中环投资", "Central Investments", 5301, 5302},     {"湾仔财务", "Wan Chai Finance", 6401, 6401},
  };
  return brokers;
}

bool WriteHongKongFiles(bool replace, std::string* error) {
  const std::string setting = foundation::GetPathByKind(foundation::path_kind::kSetting);
  const std::string brokers = setting + "broker.ini";
  const std::string statics = setting + "hkstatic.dat";
  const auto fail = [error](const std::string& path) {
    if (error) *error = "cannot write " + path;
    return false;
  };
  if (replace || !platform::IsRegularFile(brokers)) {
    const auto& list = SampleBrokers();
    if (!platform::WriteProfileString(brokers, "BROKER", "NUM", std::to_string(list.size()))) return fail(brokers);
    for (std::size_t j = 0; j < list.size(); ++j) {
      const std::string n = std::to_string(j);
      if (!platform::WriteProfileString(brokers, "DETAIL", "NC" + n, list[j].chinese) ||
          !platform::WriteProfileString(brokers, "DETAIL", "NE" + n, list[j].english) ||
          !platform::WriteProfileString(brokers, "DETAIL", "CS" + n, std::to_string(list[j].firstSeat)) ||
          !platform::WriteProfileString(brokers, "DETAIL", "CE" + n, std::to_string(list[j].lastSeat))) {
        return fail(brokers);
      }
    }
  }
  if ((replace || !platform::IsRegularFile(statics)) && !platform::WriteFileAtomically(statics, StaticFile())) {
    return fail(statics);
  }
  return true;
}

}  // namespace sampledata
