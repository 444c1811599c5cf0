#include "settings/CurrentStock.h"

#include <algorithm>
#include <cstring>

#include "foundation/AsciiText.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "platform/Archive.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"

namespace settings {

std::string CodeRecord::GetName() const { return platform::GbkFieldToUtf8(std::string_view(name.data(), name.size())); }

void CodeRecord::SetName(std::string_view utf8) {
  const std::string gbk = platform::Utf8ToGbkField(utf8, kNameBytes);
  name.fill('\0');
  std::memcpy(name.data(), gbk.data(), gbk.size());
}

void CodeRecord::Clear() {
  kind = 0;
  flags = 0;
  code = foundation::StockCode();
  std::fill(name.begin(), name.begin() + 4, '\0');
  marketList.fill(0);
}

bool CodeRecord::Read(platform::ByteReader& reader) {
  CodeRecord read;
  reader.ReadI32LE(read.kind);
  reader.ReadI32LE(read.flags);
  foundation::ReadStockCode(reader, read.code);
  reader.ReadInto(std::as_writable_bytes(std::span(read.name)));
  for (std::uint16_t& type : read.marketList) reader.ReadU16LE(type);
  if (!reader.Ok()) return false;
  *this = read;
  return true;
}

bool CodeRecord::Write(platform::ByteWriter& writer) const {
  writer.WriteI32LE(kind);
  writer.WriteI32LE(flags);
  foundation::WriteStockCode(writer, code);
  writer.WriteBytes(std::as_bytes(std::span(name)));
  for (std::uint16_t type : marketList) writer.WriteU16LE(type);
  return writer.Ok();
}

bool CodeRecord::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) {
    archive.WriteLong(kind);
    archive.WriteLong(flags);
    archive.WriteShort(static_cast<std::int16_t>(code.marketType));
    archive.WriteString(code.GetCodeText());
    archive.WriteBytes(std::as_bytes(std::span(name)));
    for (std::uint16_t type : marketList) archive.WriteShort(static_cast<std::int16_t>(type));
    return archive.Ok();
  }
  CodeRecord read = *this;
  std::int16_t market = 0;
  std::string codeText;
  archive.ReadLong(read.kind);
  archive.ReadLong(read.flags);
  archive.ReadShort(market);
  archive.ReadString(codeText);
  archive.ReadInto(std::as_writable_bytes(std::span(read.name)));
  if (archive.LoadVersion() > 0) {
    for (std::uint16_t& type : read.marketList) {
      std::int16_t word = 0;
      archive.ReadShort(word);
      type = static_cast<std::uint16_t>(word);
    }
  }
  if (!archive.Ok()) return false;
  read.code = foundation::StockCode(static_cast<foundation::MarketType>(market), std::string_view(codeText).substr(0, 6));
  *this = read;
  return true;
}

std::string CodeRecord::GetShortName() const {
  const std::string text = GetName();
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void ViewRequestBlock::Clear() {
  text.clear();
  code = foundation::StockCode();
  record = CodeRecord();
}

bool ViewRequestBlock::IsEmpty() const { return text.empty() && code.marketType == 0 && code.code[0] == '\0'; }

void ViewRequestBlock::SetCode(const foundation::StockCode* stock) {
  Clear();
  if (stock != nullptr) code = *stock;
}

void ViewRequestBlock::SetCodeRecord(const CodeRecord* other) {
  Clear();
  if (other != nullptr) record = *other;
}

std::string ViewRequestBlock::GetTitle() const { return !text.empty() ? text : code.GetCodeText(); }

bool ViewRequestBlock::IsExtendedStockType() const {
  return text.empty() && (code.marketType & 0xF000) == 0x1000 && (code.marketType & 0xFFF0) >= 0x1201;
}

void ViewRequestBlock::SetText(std::string_view utf8) {
  text = platform::GbkFieldToUtf8(platform::Utf8ToGbkField(utf8, kTextBytes));
}

void ViewRequestBlock::SetStockCode(const foundation::StockCode& stock) {
  code = stock;
  text.clear();
  record = CodeRecord();
}

void ViewRequestBlock::CopyFrom(const ViewRequestBlock* other) {
  if (other == nullptr) {
    text.clear();
    code = foundation::StockCode();
    record = CodeRecord();
    return;
  }
  text = other->text;
  code = other->code;
  record = other->record;
}

ViewRequestBlock& CurrentRequest() {
  static ViewRequestBlock block;
  return block;
}

foundation::StockCode* GetCurrentStockCode() { return &CurrentRequest().code; }

void SetCurrentRequestText(std::string_view text) { CurrentRequest().SetText(text); }

void SetCurrentRequestCode(const foundation::StockCode& code) { CurrentRequest().SetStockCode(code); }

void SetCurrentRequest(const ViewRequestBlock* block) { CurrentRequest().CopyFrom(block); }

foundation::CStockRecord* GetStockInfo(const foundation::StockCode* code, bool useDefault) {
  if (code != nullptr) return marketdata::FindStock(code, useDefault);
  const foundation::StockCode& current = *GetCurrentStockCode();
  if (current.GetCodeText().empty()) return nullptr;
  return marketdata::FindStock(&current, useDefault);
}

std::int16_t GetPriceDecimals(const foundation::StockCode& code) {
  // Codes are blank-padded to six characters; the padding is not part of the text compared.
  const std::string text(foundation::TrimWhiteSpace(code.GetCodeText()));
  if (text.starts_with("AGT+D") || text == "XAGUSD" || text == "AG1" || text == "AG15") return 0;
  if (foundation::GetMarketClass(code.marketType) == foundation::kMarketClassForex) {
    if (text == "USD" || text.find("JPY") != std::string::npos) return 2;
  }
  return static_cast<std::int16_t>(marketdata::GetCodeDecimals(&code));
}

}  // namespace settings
