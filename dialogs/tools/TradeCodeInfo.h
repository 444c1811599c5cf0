#pragma once
// The trading parameters of instruments: the 476-byte record TradeCodeInfo, the code-information
// files the trading client or the server hands over and the user's own fee file, all below
// "Exchange/JySetting/" of the program folder; the process-wide tables they load into, the
// trading-code list of the pickers, and the fee and margin formulas of the back test.
//
// Every reader takes whole records or nothing: a file whose length is not a positive multiple of
// the record size loads nothing. The tables are loaded once and kept for the run; only the fee
// table changes, through StoreFeeRecord, which writes the fee file whole.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/StockCode.h"

class QComboBox;

namespace dialogs {

inline constexpr std::size_t kTradeCodeInfoSize = 476;

// One instrument's trading parameters, kept as its file bytes so that the spans the system does
// not use travel unchanged. Text fields are GBK on disk and UTF-8 through the accessors; a field
// without terminator ends at its width.
class TradeCodeInfo {
 public:
  static constexpr std::size_t kCodeOffset = 0, kCodeWidth = 40;
  static constexpr std::size_t kNameOffset = 40, kNameWidth = 21;
  static constexpr std::size_t kClientCodeOffset = 61, kClientCodeWidth = 87;
  static constexpr std::size_t kMultiplierOffset = 148;
  static constexpr std::size_t kPriceStepOffset = 152;
  static constexpr std::size_t kKind6DecimalsOffset = 208;
  static constexpr std::size_t kBuyMarginOffset = 296;
  static constexpr std::size_t kSellMarginOffset = 312;
  static constexpr std::size_t kOpenRateOffset = 392;
  static constexpr std::size_t kOpenFixedOffset = 400;
  static constexpr std::size_t kCloseRateOffset = 408;
  static constexpr std::size_t kCloseFixedOffset = 416;
  static constexpr std::size_t kTodayRateOffset = 424;
  static constexpr std::size_t kTodayFixedOffset = 432;
  static constexpr std::size_t kDecimalsOffset = 464;

  TradeCodeInfo() = default;
  // The record of the first kTradeCodeInfoSize bytes (shorter input is padded with zeros).
  static TradeCodeInfo FromBytes(std::span<const std::byte> bytes);
  const std::array<std::byte, kTradeCodeInfoSize>& Bytes() const { return m_bytes; }

  std::string Code() const { return Text(kCodeOffset, kCodeWidth); }
  std::string Name() const { return Text(kNameOffset, kNameWidth); }
  std::string ClientCode() const { return Text(kClientCodeOffset, kClientCodeWidth); }
  void SetCode(std::string_view utf8) { SetText(kCodeOffset, kCodeWidth, utf8); }
  void SetName(std::string_view utf8) { SetText(kNameOffset, kNameWidth, utf8); }
  void SetClientCode(std::string_view utf8) { SetText(kClientCodeOffset, kClientCodeWidth, utf8); }

  std::int32_t Int(std::size_t offset) const;
  void SetInt(std::size_t offset, std::int32_t value);
  double Real(std::size_t offset) const;
  void SetReal(std::size_t offset, double value);

  std::int32_t Multiplier() const { return Int(kMultiplierOffset); }
  double PriceStep() const { return Real(kPriceStepOffset); }

 private:
  std::string Text(std::size_t offset, std::size_t width) const;
  void SetText(std::size_t offset, std::size_t width, std::string_view utf8);

  std::array<std::byte, kTradeCodeInfoSize> m_bytes{};
};

// An instrument's code as the trading files write it: the code text without the blanks that pad
// codes shorter than six characters.
std::string TradeCodeText(const foundation::StockCode& code);

// The records of a file's bytes: whole records, or none when the length is not a positive
// multiple of the record size.
std::vector<TradeCodeInfo> ParseTradeCodeRecords(std::string_view bytes);

// The folder of the trading files ("<program folder>Exchange/JySetting/").
std::string TradeSettingFolder();
// The code-information file for an account key and client kind (a full path); see the source.
std::string CodeInfoPath(std::string_view key, int kind);
// The market class of a trading client's instruments (0 for none means kind 1).
std::uint16_t ClientMarketType(int clientKind);
// The market class of the client named by the key, or of no client.
std::uint16_t ClientMarketTypeOfKey(std::string_view key);
// The market type of the instrument with this code in the client's market class; 0 when none.
std::uint16_t FindClientStockType(std::string_view code, std::string_view key);

// One entry of the trading-code list: the code as the client writes it, the instrument's name
// and its market type.
struct TradeCodeItem {
  std::string code;
  std::string name;
  std::uint16_t marketType = 0;
};
// The trading-code list of an account key, as LoadTradeCodeList adds it (duplicates of a text
// dropped); the map, when given, receives upper-case trimmed code → code as written.
std::vector<TradeCodeItem> CollectTradeCodeItems(std::string_view key, std::map<std::string, std::string>* map);
// Fills the combo box (when given) and the map (when given) with the trading-code list; returns
// 0. On a worker thread the items reach the combo box on the user-interface thread, and only
// while it lives.
int LoadTradeCodeList(QComboBox* combo, std::string_view key, std::map<std::string, std::string>* map);
// Adds an item to a two-column trading-code combo box unless one has exactly that text.
void AddTradeCodeItem(QComboBox* combo, const TradeCodeItem& item);
// Makes a combo box show two columns (code and name, 60 and 30 pixels) over a drop-down list 200
// pixels wide, its items' data the market type.
void SetUpTradeCodeCombo(QComboBox* combo);
// The index of the item of exactly this text, or -1.
int FindExactComboItem(const QComboBox* combo, std::string_view text);

// The code-information table: loaded once; the number of records.
int LoadTradeCodeInfo();
// The record of a code from the fee table or the code-information table; null when none.
const TradeCodeInfo* GetTradeCodeInfo(std::string_view code, bool fromFeeTable);

int LoadFeeTable();
const TradeCodeInfo* FindFeeRecord(std::string_view code);
// Stores a record into the fee table (over one of the same code) and writes the fee file.
void StoreFeeRecord(const TradeCodeInfo& record);
// Writes the fee table whole; the number of records written, 0 when the file could not be written.
int SaveFeeTable();
// The fee table's records in its order.
std::vector<const TradeCodeInfo*> FeeTableRecords();

// Forgets both loaded tables, so that the next use reads the files again (tests, a new folder).
void ResetTradeTables();

// Order kinds of ComputeFee.
inline constexpr char kOrderOpen = '0';
inline constexpr char kOrderClose = '1';
inline constexpr char kOrderCloseToday = '3';
double ComputeFee(const TradeCodeInfo* record, char orderKind, double price, double lots);
// The margin of one lot at a price; direction '0' buys, any other sells.
double ComputeMargin(const TradeCodeInfo* record, double price, char direction);

}  // namespace dialogs
