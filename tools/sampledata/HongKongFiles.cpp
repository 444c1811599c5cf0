#include "tools/sampledata/HongKongFiles.h"

#include <algorithm>
#include <span>
#include <utility>

#include "foundation/ProgramPaths.h"
#include "foundation/StockCode.h"
#include "marketdata/HKOptionChains.h"
#include "marketdata/HKStaticData.h"
#include "platform/ByteWriter.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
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

// The option chains of the sample option markets' instruments: two expiries of five strikes
// around the underlying's price, a call and a put per strike.
struct ChainPlan {
  foundation::MarketType type;
  const char* code;
  float price;   // of the underlying
  float step;    // between strikes
};

void PutF32(std::vector<std::byte>& quote, std::size_t offset, float value) {
  platform::ByteWriter writer(std::span<std::byte>(quote).subspan(offset, 4));
  writer.WriteF32LE(value);
}

std::vector<std::byte> ChainQuote(float strike, bool put, float price, int expiry) {
  std::vector<std::byte> quote(marketdata::kOptionQuoteBytes);
  platform::ByteWriter key(std::span<std::byte>(quote).first(4));
  key.WriteI32LE(static_cast<std::int32_t>(strike * 100.0f + 0.5f));
  quote[14] = static_cast<std::byte>(put ? 'P' : 'C');
  PutF32(quote, 15, strike);
  // Intrinsic value plus a time value that grows with the expiry.
  const float intrinsic = put ? std::max(strike - price, 0.0f) : std::max(price - strike, 0.0f);
  const float value = intrinsic + price * 0.02f * static_cast<float>(expiry + 1);
  const float last = static_cast<float>(static_cast<int>(value * 100.0f + 0.5f)) / 100.0f;
  PutF32(quote, 23, last * 0.98f);                 // open
  PutF32(quote, 27, last * 1.03f);                 // high
  PutF32(quote, 31, last * 0.97f);                 // low
  PutF32(quote, 39, last);                         // last
  PutF32(quote, 43, last - 0.01f);                 // bid
  PutF32(quote, 47, last + 0.01f);                 // ask
  PutF32(quote, 51, static_cast<float>(10 + 5 * expiry));  // bid contracts
  PutF32(quote, 55, static_cast<float>(8 + 4 * expiry));   // ask contracts
  PutF32(quote, 59, last * 1.01f);                 // previous close
  return quote;
}

std::vector<std::byte> ChainFile() {
  const ChainPlan plans[] = {
      {0x2201, "SHK11", 1.52f, 0.05f},   {0x2201, "SHK23", 2.45f, 0.10f},    {0x2201, "SHK87", 47.90f, 2.50f},
      {0x2301, "IHK01", 1991.5f, 50.0f}, {0x2301, "IHK02", 1990.0f, 50.0f},
  };
  std::vector<std::pair<foundation::StockCode, marketdata::OptionChain>> chains;
  for (const ChainPlan& plan : plans) {
    marketdata::OptionChain chain;
    const float middle = static_cast<float>(static_cast<int>(plan.price / plan.step + 0.5f)) * plan.step;
    for (int expiry = 0; expiry < 2; ++expiry) {
      const auto first = static_cast<std::int32_t>(chain.QuoteCount());
      for (int n = -2; n <= 2; ++n) {
        const float strike = middle + static_cast<float>(n) * plan.step;
        for (const bool put : {false, true}) {
          const std::vector<std::byte> quote = ChainQuote(strike, put, plan.price, expiry);
          chain.quotes.insert(chain.quotes.end(), quote.begin(), quote.end());
        }
      }
      chain.series.push_back({202701 + expiry, first, static_cast<std::int32_t>(chain.QuoteCount()) - 1});
    }
    chains.emplace_back(foundation::StockCode(plan.type, plan.code), std::move(chain));
  }
  return marketdata::EncodeOptionChains(chains);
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
  const std::string chains = setting + marketdata::kOptionChainFile;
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
  if (replace || !platform::IsRegularFile(chains)) {
    const std::vector<std::byte> bytes = ChainFile();
    if (!platform::WriteFileAtomically(chains, std::span<const std::byte>(bytes))) {
      return fail(chains);
    }
  }
  // The companies quoted both in Shanghai or Shenzhen and in Hong Kong: the A/H comparison's
  // pairs (A code, H code, a note the window ignores) and the linked analysis's A/B/H triples,
  // the last one a company with an H share only.
  const std::string comparison = setting + "HACompare.txt";
  if ((replace || !platform::IsRegularFile(comparison)) &&
      !platform::WriteFileAtomically(comparison, platform::Utf8ToGbk("600000,00011\r\n600001,00023,电讯\r\n600002,00087\r\n"))) {
    return fail(comparison);
  }
  const std::string linked = setting + "UniteAnalyseStock.ini";
  if (replace || !platform::IsRegularFile(linked)) {
    const char* const triples[][7] = {{"0", "4353", "600000", "4354", "900901", "8449", "00011"},
                                      {"1", "4609", "000001", "4610", "200011", "8449", "00023"},
                                      {"2", "", "", "", "", "8449", "00087"}};
    for (const auto& triple : triples) {
      const char* const keys[] = {"A-Type", "A-Code", "B-Type", "B-Code", "H-Type", "H-Code"};
      for (int k = 0; k < 6; ++k) {
        if (!platform::WriteProfileString(linked, triple[0], keys[k], triple[k + 1])) return fail(linked);
      }
    }
  }
  return true;
}

}  // namespace sampledata
