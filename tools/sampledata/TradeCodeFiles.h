#pragma once
// The sample's code-information file of the trading tools ("Exchange/JySetting/MoniCodeData.dat"):
// a record of 476 bytes per instrument with its name, client code, contract multiplier, price
// step, decimals and margin ratios.

#include <string>
#include <vector>

namespace sampledata {

struct SampleTradeCode {
  std::string code;
  std::string name;
  int multiplier = 1;
  double priceStep = 0.01;
  int decimals = 2;
  double marginRatio = 0.0;
};

// The futures of the sample with the given stocks; written whole. False (and the error) when the
// file cannot be written.
bool WriteTradeCodeFile(const std::vector<SampleTradeCode>& stocks, std::string* error);

}  // namespace sampledata
