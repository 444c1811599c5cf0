#include "formula/compiler/SeriesBuffer.h"

#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/SeriesBufferPool.h"
#include "formula/compiler/SeriesSupport.h"

namespace formula {

SeriesBuffer::SeriesBuffer(std::uint32_t initialFlags) : flags(initialFlags) {}

SeriesBuffer::SeriesBuffer(const SeriesBuffer* source) {
  if (source == nullptr) return;
  firstBar = source->firstBar;
  endBar = source->endBar;
  dataSource = source->dataSource;
  request = source->request;
}

SeriesBuffer::~SeriesBuffer() { Release(); }

void SeriesBuffer::Allocate(std::int32_t wanted, double fill) {
  SeriesBufferPool& pool = SeriesBufferPool::Instance();
  pool.Init(kPoolBufferCount, kPoolBufferSize);
  // Whatever the record still holds goes first, so a pool buffer or a host array it held is
  // never lost under the new one.
  if (values != nullptr || poolLink != nullptr) Release();
  stamp = 0;
  if (wanted > 0) {
    if (SeriesBuffer* buffer = pool.Acquire(wanted, this)) {
      // Storage of its own from now on, even if the record lent someone's values before.
      flags &= ~SeriesFlagBorrowed;
      values = buffer->values;
      count = wanted;
      // A former borrower may have left commands on these entries.
      ResetValues(values, count, fill);
      return;
    }
  }
  AllocateFromHost(wanted, fill);
}

void SeriesBuffer::AllocateForWrite(std::int32_t wanted, bool fromPool) {
  SeriesBufferPool& pool = SeriesBufferPool::Instance();
  pool.Init(kPoolBufferCount, kPoolBufferSize);
  if (values != nullptr || poolLink != nullptr) Release();
  flags &= ~SeriesFlagBorrowed;
  stamp = 0;
  if (wanted <= 0) return;
  if (SeriesBuffer* buffer = fromPool ? pool.Acquire(wanted, this) : nullptr) {
    values = buffer->values;
  } else if (FormulaValue* kept = ThreadSeriesCache::Take(wanted)) {
    values = kept;
  } else {
    values = HostNewValues(wanted);
    count = values != nullptr ? wanted : 0;
    return;
  }
  count = wanted;
  ValueCommandTable::ReleaseRange(values, count);
}

void SeriesBuffer::AllocateFromHost(std::int32_t wanted, double fill) {
  stamp = 0;
  if (wanted <= 0) {
    Release();
    return;
  }
  // Borrowed or pool values are never refilled in place: they are not this record's to change.
  if (wanted != count || poolLink != nullptr || (flags & SeriesFlagBorrowed) != 0) {
    Release();
    flags &= ~SeriesFlagBorrowed;
    if (FormulaValue* kept = ThreadSeriesCache::Take(wanted)) {
      // An array this thread released before: one pass gives it the state of a fresh one.
      values = kept;
      count = wanted;
      ResetValues(values, count, fill);
      return;
    }
    values = HostNewValues(wanted);
    // A record without values holds no count, so nothing reads past a failed allocation.
    count = values != nullptr ? wanted : 0;
  }
  if (values != nullptr && fill != InvalidValue) FillValues(values, count, fill);
}

void SeriesBuffer::Release() {
  stamp = 0;
  if (poolLink != nullptr) {
    SeriesBufferPool::Instance().Return(this);
    values = nullptr;
    count = 0;
    return;
  }
  if (values != nullptr && (flags & SeriesFlagBorrowed) == 0 && !ThreadSeriesCache::Keep(values)) {
    HostFree(values, HostBlockType::kValueArray);
  }
  values = nullptr;
  count = 0;
}

void SeriesBuffer::TakeValuesOf(SeriesBuffer& other) {
  if (&other == this) return;
  Release();
  values = other.values;
  count = other.count;
  // The pool knows a lent buffer only as lent: the new holder gives it back.
  poolLink = other.poolLink;
  flags = (flags & ~SeriesFlagBorrowed) | (other.flags & SeriesFlagBorrowed);
  stamp = other.stamp;
  other.values = nullptr;
  other.count = 0;
  other.poolLink = nullptr;
  other.stamp = 0;
}

FormulaValue* SeriesBuffer::TakeOwnedValues() {
  if (values == nullptr || poolLink != nullptr || (flags & SeriesFlagBorrowed) != 0) return nullptr;
  FormulaValue* owned = values;
  values = nullptr;
  count = 0;
  stamp = 0;
  return owned;
}

void SeriesBuffer::FillLeading(std::int32_t n, double fill) {
  if (values != nullptr && n > 0 && n < count) FillValues(values, n, fill);
}

void SeriesBuffer::CopyValuesFrom(const SeriesBuffer* other) {
  if (other == nullptr || other == this) return;
  if (other->values == nullptr) {
    Allocate(other->count, InvalidValue);
    return;
  }
  AllocateForWrite(other->count);
  if (values == nullptr || other->values == nullptr) return;
  for (std::int32_t i = 0; i < count && i < other->count; ++i) values[i].SetValue(other->values[i].GetValue());
}

void SeriesBuffer::AllocateTexts(std::int32_t wanted, const std::string& text, bool firstOnly) {
  Allocate(wanted, InvalidValue);
  SetTexts(text, firstOnly);
}

void SeriesBuffer::SetTexts(const std::string& text, bool firstOnly) {
  if (values == nullptr) return;
  for (std::int32_t i = 0; i < count; ++i) {
    DrawCommand* command = values[i].AttachCommand(nullptr, true);
    if (command == nullptr) continue;
    command->SetText(&text);
    command->kind = kTextCommandKind;
    if (firstOnly) break;
  }
}

void SeriesBuffer::SetTextAt(const std::string& text, std::int32_t index) {
  if (values == nullptr || index < 0 || index >= count) return;
  DrawCommand* command = values[index].AttachCommand(nullptr, true);
  if (command == nullptr) return;
  command->SetText(&text);
  command->kind = kTextCommandKind;
}

bool SeriesBuffer::HasTextAt(std::int32_t index) const {
  if (values == nullptr || index < 0 || index >= count) return false;
  const DrawCommand* command = values[index].GetCommand();
  return command != nullptr && command->kind == kTextCommandKind && command->text != nullptr;
}

std::string SeriesBuffer::GetTextAt(std::int32_t index) const {
  return HasTextAt(index) ? *values[index].GetCommand()->text : std::string();
}

std::string SeriesBuffer::JoinTexts() const {
  std::string joined;
  if (values == nullptr) return joined;
  for (std::int32_t i = 0; i < count; ++i) {
    const DrawCommand* command = values[i].GetCommand();
    if (command != nullptr && command->text != nullptr) joined += *command->text;
  }
  return joined;
}

}  // namespace formula
