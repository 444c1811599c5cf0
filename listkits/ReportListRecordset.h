#pragma once
// CReportListRecordset: an open table of a Qt SQL database as a report list shows it: chosen fields
// of the rows that match an optional condition (one field equal to a value), in the order of a sort
// text ("field" or "field DESC"), with a current record that moves by absolute position, edits
// written back to their row, and searches for the first record whose field equals a value.
//
// Every value that comes from outside (the condition's value, an edited value, a searched value) is
// bound to its statement; names of tables and fields are taken only when the table has them, and
// then quoted. The records are read into memory at each requery; an edit changes the row in the
// database and in memory.

#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "controls/ListColumnSet.h"

namespace listkits {

// Field types (the declared type of the column).
namespace recordset_type {
inline constexpr int kBoolean = 1;
inline constexpr int kByte = 2;
inline constexpr int kInteger = 3;
inline constexpr int kLong = 4;
inline constexpr int kCurrency = 5;
inline constexpr int kSingle = 6;
inline constexpr int kDouble = 7;
inline constexpr int kDate = 8;
inline constexpr int kBinary = 9;
inline constexpr int kText = 10;
}  // namespace recordset_type

struct RecordsetFieldInfo {
  std::string name;
  int type = recordset_type::kText;
};

class CReportListRecordset : public controls::ListLookupSource {
 public:
  CReportListRecordset() = default;
  ~CReportListRecordset() override = default;
  CReportListRecordset(const CReportListRecordset&) = delete;
  CReportListRecordset& operator=(const CReportListRecordset&) = delete;

  // Opens the table's fields (all when `fields` is empty) of the rows whose `conditionField` equals
  // `conditionValue` (every row when no field is named). False, and closed, when the table or a
  // field does not exist or the reading fails.
  bool Open(const QSqlDatabase& database, const std::string& table, const std::vector<std::string>& fields = {},
            const std::string& conditionField = {}, const QVariant& conditionValue = {});
  void Close();
  bool IsOpen() const { return m_open; }

  int GetFieldCount() const { return static_cast<int>(m_fields.size()); }
  RecordsetFieldInfo GetFieldInfo(int field) const;
  // The number of the field with that name (compared without regard to case), -1 when none.
  int FindField(const std::string& name) const;
  // The declared type text of a column as the type it gives.
  static int TypeOfDeclared(const std::string& declared);

  // The sort text: a field name, optionally followed by " DESC"; taken at the next requery.
  void SetSort(const std::string& sort) { m_sort = sort; }
  const std::string& Sort() const { return m_sort; }
  bool Requery();

  int GetRecordCount() const { return static_cast<int>(m_rows.size()); }
  // The current record: -1 before the first (or in an empty recordset).
  int GetAbsolutePosition() const { return m_position; }
  bool SetAbsolutePosition(int position);
  bool MoveFirst() { return SetAbsolutePosition(0); }
  bool MoveLast() { return SetAbsolutePosition(GetRecordCount() - 1); }
  bool MoveNext();
  bool IsEOF() const { return m_position < 0 || m_position >= GetRecordCount(); }
  // A value of the current record (invalid for no record or no such field; null for NULL).
  QVariant GetFieldValue(int field) const;
  QVariant ValueAt(int position, int field) const;

  // Writes one field of the current record: to the database, then to memory. False on failure.
  bool SetFieldValue(int field, const QVariant& value);
  // The position of the first record (in the current order) whose field equals the value, or -1;
  // the value is bound, never part of the statement's text.
  int FindFirstPosition(int field, const QVariant& value) const;
  // The same, making that record current; false when none matches.
  bool FindFirst(int field, const QVariant& value);

  const std::string& LastError() const { return m_error; }

  // The texts of every record's fields (a lookup's choices).
  std::vector<std::vector<std::string>> Records() const override;

 private:
  QString QuotedField(int field) const;
  QString Condition() const;

  QSqlDatabase m_database;
  QString m_table;
  std::vector<RecordsetFieldInfo> m_fields;
  std::string m_conditionField;
  QVariant m_conditionValue;
  std::string m_sort;
  std::vector<std::int64_t> m_rowIds;
  std::vector<std::vector<QVariant>> m_rows;
  std::unordered_map<std::int64_t, int> m_positionOfRow;
  int m_position = -1;
  bool m_open = false;
  mutable std::string m_error;
};

// The text form of a field value: numbers as "%d" and "%f", currency for the user's locale, dates
// as "%A, %B %d, %Y", Booleans "true"/"false", byte values as numbers, texts as they are; false (no
// text) for a null value or a value of no known type.
bool RecordsetValueText(const QVariant& value, int type, std::string& out);

}  // namespace listkits
