#pragma once
// PLAYSOUND of the formula language: plays a sound file of the outside-library folder when a
// condition holds at the last bar, at most once per instrument and last-bar date.

#include <cstdint>
#include <mutex>
#include <string>

#include "formula/compiler/BuiltinBody.h"
#include "formula/compiler/CZQDataSource.h"

namespace formula {

// What PLAYSOUND remembers between calls: the last-bar date and the instrument of the last
// calculation that would sound. Calculations on several threads share one memory; each update is
// whole, so one instrument and date sounds once however many calculations see it at once.
class PlaySoundMemory {
 public:
  // Takes the date and instrument of a calculation. True when it is a new date or another
  // instrument than remembered (the caller then may sound); the memory holds them afterwards.
  bool Update(std::int32_t date, const StockCode& stock);
  // The memory of the process.
  static PlaySoundMemory& Instance();

 private:
  std::mutex m_mutex;
  bool m_hasDate = false;
  std::int32_t m_date = 0;
  StockCode m_stock;  // all zero until an instrument is remembered
};

// The path of a sound named by formula text: the outside-library folder and the name reduced to
// a plain file name; empty when nothing usable is left of the name.
std::string SoundFilePath(const std::string& name);

FormulaValue* BuiltinPLAYSOUND(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                               SeriesBuffer* target, std::int32_t* status);

}  // namespace formula
