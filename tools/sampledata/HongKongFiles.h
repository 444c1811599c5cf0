#pragma once
// The Hong Kong reference files of a prepared program folder: "broker.ini" (a few sample brokers
// with their seat numbers, which the test quote server's broker queues name) and "hkstatic.dat"
// (a static record for each sample Hong Kong instrument: group name, trading unit, strike price,
// implied volatility and the related shares and warrants) and "hkoption.dat" (the option chains of
// the sample option markets' instruments), and the files of the companies quoted both here and in
// Shanghai or Shenzhen: "HACompare.txt" (A and H code pairs) and "UniteAnalyseStock.ini" (A, B and
// H triples).

#include <string>
#include <vector>

namespace sampledata {

struct SampleBroker {
  const char* chinese;
  const char* english;
  int firstSeat;
  int lastSeat;
};

// The sample brokers in file order.
const std::vector<SampleBroker>& SampleBrokers();

// Writes the files into the settings folder of the current program folder (an existing file is
// kept unless replace is set). false with a message when one cannot be written.
bool WriteHongKongFiles(bool replace, std::string* error);

}  // namespace sampledata
