#pragma once
// The tables of the information server, one class per function number. A table formats the one
// request row of its function, takes the answer packets of its function number, checks that the
// answer carries every column it expects (in any order, names compared without regard to case)
// and keeps the rows as text in the server's column order. Owned by value by the window that asks;
// user-interface thread only.
//
// Passwords are never kept or sent in the clear: the operator check sends the SHA-256 digest of
// the password it is given, and the operator list keeps no password values.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// How one request value is written: d a decimal integer, s a text, c one character, f a number
// with six decimals.
enum class ZiXunFieldFormat { kDecimal, kText, kChar, kFloat };

struct ZiXunRequestField {
  const char* name;
  ZiXunFieldFormat format;
  const char* defaultValue;
};

using CZiXunRowArray = std::vector<std::vector<std::string>>;

class CZiXunTable {
 public:
  virtual ~CZiXunTable();
  CZiXunTable(const CZiXunTable&) = default;
  CZiXunTable& operator=(const CZiXunTable&) = default;

  // 1 after an answer with at least one row was parsed, else 0.
  virtual int HasData() const;
  // -1 without data, else the values of row 0.
  virtual int GetColCount() const;
  // -1 without data, else the number of rows.
  virtual int GetRowCount() const;
  // The column's value of every row: its size, or -1 without data or outside 0 … GetColCount-1.
  virtual int GetColumnValues(int column, std::vector<std::string>& out) const;
  // A copy of the row: its size, or -1 without data or outside 0 … GetRowCount-1.
  virtual int GetRowValues(int row, std::vector<std::string>& out) const;
  // The cell by the server's column position; empty without data or outside the table.
  virtual std::string GetCell(int row, int column) const;
  // The request filled with the table's defaults (empty for the base).
  virtual std::string GetDefaultRequest() const;
  // Takes an information packet (header and body, behind the frame header): 1 when the answer
  // was taken, else 0 with the error number and text set.
  virtual int ParseAnswer(std::span<const std::byte> packet);
  // Clears the flag and the rows.
  virtual void Clear();

  std::uint16_t GetFunctionNo() const { return m_function; }
  int GetErrorNo() const { return m_errorNo; }
  std::string GetErrorText() const { return m_errorText; }
  // The server's position of expected column k in the last good answer; -1 outside the list.
  int GetColumnIndex(int expected) const;
  // The same by the expected column's name (any case); -1 when the table does not expect it.
  int GetColumnIndex(std::string_view name) const;
  // The column names of the last good answer, in the server's order (extra columns included).
  const std::vector<std::string>& GetAnswerColumns() const { return m_answerColumns; }
  const std::vector<std::string>& GetExpectedColumns() const { return m_expected; }
  std::span<const ZiXunRequestField> GetRequestFields() const { return m_fields; }
  // The request text: the request fields' names and the values
  // in field order, each written in its field's format, commas turned into 0x01. A missing value
  // is empty.
  std::string FormatRequest(std::span<const std::string> values) const;

 protected:
  CZiXunTable() = default;
  CZiXunTable(std::uint16_t function, std::span<const char* const> columns,
              std::span<const ZiXunRequestField> fields);
  // The default values of the request fields.
  std::vector<std::string> DefaultValues() const;
  // A value as the table sends it (the operator check digests its password here).
  virtual std::string PrepareValue(std::size_t field, const std::string& value) const;
  // Called after a good parse (the operator list drops its passwords here).
  virtual void AfterParse() {}

  std::uint16_t m_function = 0xFFFF;
  std::vector<std::string> m_expected;
  int m_hasData = 0;
  std::vector<std::uint32_t> m_columnMap;
  CZiXunRowArray m_rows;
  int m_errorNo = 0;
  std::string m_errorText;

 private:
  std::span<const ZiXunRequestField> m_fields;
  std::vector<std::string> m_answerColumns;
};

// One class per function number of the information server.
#define ZIXUN_TABLE_CLASS(Name)                               \
  class Name : public CZiXunTable {                           \
   public:                                                    \
    Name();                                                   \
    std::string GetDefaultRequest() const override;           \
    int ParseAnswer(std::span<const std::byte> p) override {  \
      return CZiXunTable::ParseAnswer(p);                     \
    }                                                         \
  }

ZIXUN_TABLE_CLASS(CZiXunRankTable);
ZIXUN_TABLE_CLASS(CZiXunServiceTable);
ZIXUN_TABLE_CLASS(CZiXunDepartTable);
ZIXUN_TABLE_CLASS(CZiXunApplyRankTable);
ZIXUN_TABLE_CLASS(CZiXunRankServiceTable);
ZIXUN_TABLE_CLASS(CZiXunUserServiceTable);
ZIXUN_TABLE_CLASS(CZiXunUserInfoTable);
ZIXUN_TABLE_CLASS(CZiXunOperatorServiceTable);
ZIXUN_TABLE_CLASS(CZiXunSendIndexTable);
ZIXUN_TABLE_CLASS(CZiXunAdviceTable);
ZIXUN_TABLE_CLASS(CZiXunReservationTable);
ZIXUN_TABLE_CLASS(CZiXunReservationInfoTable);
ZIXUN_TABLE_CLASS(CZiXunRankByIndexTable);
#undef ZIXUN_TABLE_CLASS

// 20003, the operators: the answer's passwords are not kept (their cells stay empty).
class CZiXunOperatorTable : public CZiXunTable {
 public:
  CZiXunOperatorTable();
  std::string GetDefaultRequest() const override;
  int ParseAnswer(std::span<const std::byte> p) override { return CZiXunTable::ParseAnswer(p); }

 protected:
  void AfterParse() override;
};

// 20020, the operator check: vc_passwords leaves as the lower-case hex SHA-256 digest of the
// password given (an empty password stays empty).
class CZiXunOperatorLoginTable : public CZiXunTable {
 public:
  CZiXunOperatorLoginTable();
  std::string GetDefaultRequest() const override;
  int ParseAnswer(std::span<const std::byte> p) override { return CZiXunTable::ParseAnswer(p); }

 protected:
  std::string PrepareValue(std::size_t field, const std::string& value) const override;
};

}  // namespace foundation
