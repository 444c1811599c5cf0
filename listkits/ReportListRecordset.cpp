// The report list bound to a table: the recordset over Qt SQL, the columns built from its fields,
// one text-callback row per record, cell texts read on demand, edits written back, lookup columns,
// and the typed setters that address a cell by column id.

#include "listkits/ReportListRecordset.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "listkits/ReportListCtrl.h"

namespace listkits {
namespace {

std::string RecordsetLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return text;
}

bool RecordsetIsNumberType(int type) {
  return type >= recordset_type::kByte && type <= recordset_type::kDouble;
}

bool RecordsetIsWholeType(int type) {
  return type == recordset_type::kByte || type == recordset_type::kInteger || type == recordset_type::kLong;
}

// The date of a stored value: an ISO text, or a day count from 30 December 1899 (the serial date).
QDateTime RecordsetDateOf(const QVariant& value) {
  if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
  if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
  if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
    const double days = value.toDouble();
    if (days < -657434.0 || days > 2958465.0) return {};
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    return epoch.addMSecs(static_cast<qint64>(days * 86400000.0));
  }
  const QString text = value.toString().trimmed();
  QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
  if (!parsed.isValid()) parsed = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
  if (!parsed.isValid()) parsed = QDateTime::fromString(text, QStringLiteral("yyyy/MM/dd hh:mm:ss"));
  return parsed;
}

// A typed text as the value a field of that type stores; invalid when it is not one.
QVariant RecordsetValueOfText(const std::string& text, int type) {
  const QString value = QString::fromStdString(text).trimmed();
  bool ok = false;
  if (type == recordset_type::kBoolean) {
    if (value.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || value == QStringLiteral("1")) return 1;
    if (value.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0 || value == QStringLiteral("0")) return 0;
    return {};
  }
  if (RecordsetIsWholeType(type)) {
    const qlonglong number = value.toLongLong(&ok);
    if (!ok) return {};
    if (type == recordset_type::kByte && (number < 0 || number > 255)) return {};
    if (type == recordset_type::kInteger && (number < -32768 || number > 32767)) return {};
    if (type == recordset_type::kLong && (number < INT32_MIN || number > INT32_MAX)) return {};
    return number;
  }
  if (RecordsetIsNumberType(type)) {
    const double number = value.toDouble(&ok);
    return ok ? QVariant(number) : QVariant();
  }
  return QString::fromStdString(text);
}

}  // namespace

// ---- Text forms ----

bool RecordsetValueText(const QVariant& value, int type, std::string& out) {
  if (!value.isValid() || value.isNull()) return false;
  const int id = value.typeId();
  if (id == QMetaType::QByteArray) {
    // A byte value shows as its number; other binary data has no text.
    const QByteArray bytes = value.toByteArray();
    if (type != recordset_type::kByte || bytes.size() != 1) return false;
    out = std::to_string(static_cast<unsigned char>(bytes[0]));
    return true;
  }
  bool ok = false;
  switch (type) {
    case recordset_type::kBoolean: {
      const QString text = value.toString().trimmed();
      if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) {
        out = "true";
        return true;
      }
      if (text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) {
        out = "false";
        return true;
      }
      const double number = value.toDouble(&ok);
      out = ok ? (number != 0 ? "true" : "false") : text.toStdString();
      return true;
    }
    case recordset_type::kByte:
    case recordset_type::kInteger:
    case recordset_type::kLong: {
      const qlonglong number = value.toLongLong(&ok);
      if (ok) {
        out = std::to_string(number);
      } else {
        const double real = value.toDouble(&ok);
        out = ok ? std::to_string(static_cast<long long>(real)) : value.toString().toStdString();
      }
      return true;
    }
    case recordset_type::kSingle:
    case recordset_type::kDouble: {
      const double number = value.toDouble(&ok);
      if (!ok) {
        out = value.toString().toStdString();
        return true;
      }
      char buffer[64];
      const int length = std::snprintf(buffer, sizeof buffer, "%f", number);
      out = length > 0 && length < static_cast<int>(sizeof buffer) ? std::string(buffer, static_cast<std::size_t>(length))
                                                                    : QString::number(number, 'f', 6).toStdString();
      return true;
    }
    case recordset_type::kCurrency: {
      const double number = value.toDouble(&ok);
      out = ok ? QLocale::system().toCurrencyString(number).toStdString() : value.toString().toStdString();
      return true;
    }
    case recordset_type::kDate: {
      const QDateTime when = RecordsetDateOf(value);
      if (!when.isValid()) {
        out = value.toString().toStdString();
        return true;
      }
      // "%A, %B %d, %Y": weekday, month name, two-digit day, four-digit year.
      const QLocale c = QLocale::c();
      const QDate date = when.date();
      char day[8];
      std::snprintf(day, sizeof day, "%02d", date.day());
      out = c.dayName(date.dayOfWeek(), QLocale::LongFormat).toStdString() + ", " +
            c.monthName(date.month(), QLocale::LongFormat).toStdString() + " " + day + ", " +
            std::to_string(date.year());
      return true;
    }
    case recordset_type::kBinary: return false;
    default:
      out = value.toString().toStdString();
      return true;
  }
}

// ---- The recordset ----

int CReportListRecordset::TypeOfDeclared(const std::string& declared) {
  const std::string type = RecordsetLower(declared);
  const auto has = [&type](const char* word) { return type.find(word) != std::string::npos; };
  if (has("bool") || type == "bit" || type == "yesno") return recordset_type::kBoolean;
  if (has("tinyint") || type == "byte") return recordset_type::kByte;
  if (has("smallint") || type == "short") return recordset_type::kInteger;
  if (has("int") || type == "long" || type == "counter") return recordset_type::kLong;
  if (has("currency") || has("money")) return recordset_type::kCurrency;
  if (type == "single" || type == "float4") return recordset_type::kSingle;
  if (has("real") || has("floa") || has("doub") || has("numeric") || has("decimal")) return recordset_type::kDouble;
  if (has("date") || has("time")) return recordset_type::kDate;
  if (has("blob") || has("binary")) return recordset_type::kBinary;
  return recordset_type::kText;
}

bool CReportListRecordset::Open(const QSqlDatabase& database, const std::string& table,
                                const std::vector<std::string>& fields, const std::string& conditionField,
                                const QVariant& conditionValue) {
  Close();
  if (!database.isOpen() || database.driver() == nullptr) {
    m_error = "database not open";
    return false;
  }
  // The table's columns and their declared types.
  QSqlQuery columns(database);
  const QString quotedTable = database.driver()->escapeIdentifier(QString::fromStdString(table), QSqlDriver::TableName);
  std::vector<RecordsetFieldInfo> known;
  if (columns.exec(QStringLiteral("pragma table_info(%1)").arg(quotedTable))) {
    while (columns.next()) {
      known.push_back({columns.value(1).toString().toStdString(),
                       TypeOfDeclared(columns.value(2).toString().toStdString())});
    }
  }
  if (known.empty()) {
    m_error = "no table " + table;
    return false;
  }
  const auto find = [&known](const std::string& name) {
    const std::string lower = RecordsetLower(name);
    for (const RecordsetFieldInfo& field : known) {
      if (RecordsetLower(field.name) == lower) return &field;
    }
    return static_cast<const RecordsetFieldInfo*>(nullptr);
  };
  std::vector<RecordsetFieldInfo> chosen;
  if (fields.empty()) {
    chosen = known;
  } else {
    for (const std::string& name : fields) {
      const RecordsetFieldInfo* field = find(name);
      if (field == nullptr) {
        m_error = "no field " + name;
        return false;
      }
      chosen.push_back(*field);
    }
  }
  if (!conditionField.empty()) {
    const RecordsetFieldInfo* field = find(conditionField);
    if (field == nullptr) {
      m_error = "no field " + conditionField;
      return false;
    }
    m_conditionField = field->name;
  }
  m_database = database;
  m_table = quotedTable;
  m_fields = std::move(chosen);
  m_conditionValue = conditionValue;
  m_open = true;
  if (!Requery()) {
    Close();
    return false;
  }
  return true;
}

void CReportListRecordset::Close() {
  m_open = false;
  m_fields.clear();
  m_rows.clear();
  m_rowIds.clear();
  m_positionOfRow.clear();
  m_conditionField.clear();
  m_conditionValue = QVariant();
  m_position = -1;
  m_database = QSqlDatabase();
}

RecordsetFieldInfo CReportListRecordset::GetFieldInfo(int field) const {
  if (field < 0 || field >= GetFieldCount()) return {};
  return m_fields[static_cast<std::size_t>(field)];
}

int CReportListRecordset::FindField(const std::string& name) const {
  const std::string lower = RecordsetLower(name);
  for (int field = 0; field < GetFieldCount(); ++field) {
    if (RecordsetLower(m_fields[static_cast<std::size_t>(field)].name) == lower) return field;
  }
  return -1;
}

QString CReportListRecordset::QuotedField(int field) const {
  return m_database.driver()->escapeIdentifier(QString::fromStdString(m_fields[static_cast<std::size_t>(field)].name),
                                               QSqlDriver::FieldName);
}

QString CReportListRecordset::Condition() const {
  if (m_conditionField.empty()) return {};
  return m_database.driver()->escapeIdentifier(QString::fromStdString(m_conditionField), QSqlDriver::FieldName) +
         QStringLiteral(" = ?");
}

bool CReportListRecordset::Requery() {
  if (!m_open) return false;
  QString select = QStringLiteral("select rowid");
  for (int field = 0; field < GetFieldCount(); ++field) select += QStringLiteral(", ") + QuotedField(field);
  select += QStringLiteral(" from ") + m_table;
  const QString condition = Condition();
  if (!condition.isEmpty()) select += QStringLiteral(" where ") + condition;
  // The sort text names a field of the recordset (any other text sorts nothing).
  std::string sortName = m_sort;
  bool descending = false;
  const std::string lower = RecordsetLower(sortName);
  if (lower.size() > 5 && lower.compare(lower.size() - 5, 5, " desc") == 0) {
    descending = true;
    sortName.resize(sortName.size() - 5);
  }
  const int sortField = sortName.empty() ? -1 : FindField(sortName);
  if (sortField >= 0) {
    select += QStringLiteral(" order by ") + QuotedField(sortField);
    if (m_fields[static_cast<std::size_t>(sortField)].type == recordset_type::kText) {
      select += QStringLiteral(" collate nocase");
    }
    if (descending) select += QStringLiteral(" desc");
    select += QStringLiteral(", rowid");
  } else {
    select += QStringLiteral(" order by rowid");
  }
  QSqlQuery query(m_database);
  query.setForwardOnly(true);
  if (!query.prepare(select)) {
    m_error = query.lastError().text().toStdString();
    return false;
  }
  if (!condition.isEmpty()) query.addBindValue(m_conditionValue);
  if (!query.exec()) {
    m_error = query.lastError().text().toStdString();
    return false;
  }
  m_rows.clear();
  m_rowIds.clear();
  m_positionOfRow.clear();
  const int count = GetFieldCount();
  while (query.next()) {
    const std::int64_t id = query.value(0).toLongLong();
    std::vector<QVariant> values(static_cast<std::size_t>(count));
    for (int field = 0; field < count; ++field) values[static_cast<std::size_t>(field)] = query.value(field + 1);
    m_positionOfRow.emplace(id, static_cast<int>(m_rows.size()));
    m_rowIds.push_back(id);
    m_rows.push_back(std::move(values));
  }
  m_position = m_rows.empty() ? -1 : 0;
  return true;
}

bool CReportListRecordset::SetAbsolutePosition(int position) {
  if (position < 0 || position >= GetRecordCount()) return false;
  m_position = position;
  return true;
}

bool CReportListRecordset::MoveNext() {
  if (IsEOF()) return false;
  ++m_position;
  return !IsEOF();
}

QVariant CReportListRecordset::ValueAt(int position, int field) const {
  if (position < 0 || position >= GetRecordCount() || field < 0 || field >= GetFieldCount()) return {};
  return m_rows[static_cast<std::size_t>(position)][static_cast<std::size_t>(field)];
}

QVariant CReportListRecordset::GetFieldValue(int field) const { return ValueAt(m_position, field); }

bool CReportListRecordset::SetFieldValue(int field, const QVariant& value) {
  if (!m_open || IsEOF() || field < 0 || field >= GetFieldCount()) return false;
  QSqlQuery query(m_database);
  if (!query.prepare(QStringLiteral("update %1 set %2 = ? where rowid = ?").arg(m_table, QuotedField(field)))) {
    m_error = query.lastError().text().toStdString();
    return false;
  }
  query.addBindValue(value);
  query.addBindValue(static_cast<qlonglong>(m_rowIds[static_cast<std::size_t>(m_position)]));
  if (!query.exec() || query.numRowsAffected() != 1) {
    m_error = query.lastError().text().toStdString();
    return false;
  }
  m_rows[static_cast<std::size_t>(m_position)][static_cast<std::size_t>(field)] = value;
  return true;
}

int CReportListRecordset::FindFirstPosition(int field, const QVariant& value) const {
  if (!m_open || field < 0 || field >= GetFieldCount() || m_rows.empty()) return -1;
  QString select = QStringLiteral("select rowid from %1 where %2 = ?").arg(m_table, QuotedField(field));
  const QString condition = Condition();
  if (!condition.isEmpty()) select += QStringLiteral(" and ") + condition;
  QSqlQuery query(m_database);
  query.setForwardOnly(true);
  if (!query.prepare(select)) {
    m_error = query.lastError().text().toStdString();
    return -1;
  }
  query.addBindValue(value);
  if (!condition.isEmpty()) query.addBindValue(m_conditionValue);
  if (!query.exec()) {
    m_error = query.lastError().text().toStdString();
    return -1;
  }
  int first = -1;
  while (query.next()) {
    const auto at = m_positionOfRow.find(query.value(0).toLongLong());
    if (at != m_positionOfRow.end() && (first < 0 || at->second < first)) first = at->second;
  }
  return first;
}

bool CReportListRecordset::FindFirst(int field, const QVariant& value) {
  const int position = FindFirstPosition(field, value);
  if (position < 0) return false;
  m_position = position;
  return true;
}

std::vector<std::vector<std::string>> CReportListRecordset::Records() const {
  std::vector<std::vector<std::string>> records;
  records.reserve(m_rows.size());
  for (const std::vector<QVariant>& row : m_rows) {
    std::vector<std::string> texts(row.size());
    for (std::size_t field = 0; field < row.size(); ++field) RecordsetValueText(row[field], m_fields[field].type, texts[field]);
    records.push_back(std::move(texts));
  }
  return records;
}

// ---- The list's binding ----

namespace {

const controls::ListColumnDef* RecordsetColumnDef(const CReportListCtrl& list, int columnId) {
  const controls::CListColumnSet* store = list.GetColumnStore();
  if (store == nullptr) return nullptr;
  const int definition = store->FindColumn(columnId);
  return definition < 0 ? nullptr : &store->Columns()[static_cast<std::size_t>(definition)];
}

CReportListRecordset* RecordsetLookupOf(const controls::ListColumnDef* def) {
  if (def == nullptr || def->lookup == nullptr) return nullptr;
  return const_cast<CReportListRecordset*>(dynamic_cast<const CReportListRecordset*>(def->lookup));
}

}  // namespace

bool CReportListCtrl::SetRecordset(CReportListRecordset* bound) {
  recordsetMode = bound != nullptr;
  recordset = bound;
  if (bound != nullptr) {
    cellTextCallback = [this](QWidget*, int row, int column, std::intptr_t itemData, std::string& text) {
      return GetRecordsetCellText(row, column, itemData, text) ? 1 : 0;
    };
  } else {
    cellTextCallback = nullptr;
  }
  viewport()->update();
  return true;
}

bool CReportListCtrl::BuildColumnsFromRecordset() {
  if (recordset == nullptr || !recordset->IsOpen()) return false;
  CreateColumnStore();
  DeleteAllColumns();
  dropListColumns = comboColumns = textEditColumns = numericSortColumns = dottedSortColumns = imageColumns = 0;
  m_header->ascendingMask = m_header->noArrowMask = m_header->fixedWidthMask = 0;
  const int fields = recordset->GetFieldCount();
  const std::uint32_t markerFlags = report_column::kNoArrow | report_column::kFixedWidth;
  columnStore->AddColumn(0, std::string(), std::nullopt, controls::column_align::kLeft, 0, markerFlags, -1, std::nullopt);
  InsertColumnEx(0, std::string(), controls::column_align::kLeft, 0, markerFlags);
  std::vector<int> order{0};
  for (int field = 0; field < fields; ++field) {
    const RecordsetFieldInfo info = recordset->GetFieldInfo(field);
    const std::uint32_t sortFlags = RecordsetIsNumberType(info.type) ? report_column::kNumericSort : 0;
    const std::uint32_t flags =
        info.type == recordset_type::kBoolean ? report_column::kDropList : (sortFlags | report_column::kTextEdit);
    InsertColumnEx(field + 1, info.name, controls::column_align::kLeft, 120, flags);
    columnStore->AddColumn(field + 1, info.name, std::nullopt, controls::column_align::kLeft, 120, flags, -1,
                           std::nullopt);
    order.push_back(field + 1);
  }
  columnStore->SetVisibleColumns(order);
  return true;
}

bool CReportListCtrl::LoadRecordset() {
  if (recordset == nullptr || !recordset->IsOpen()) return false;
  DeleteAllRows();
  recordset->MoveLast();
  const int count = recordset->GetRecordCount();
  const bool updates = updatesEnabled();
  setUpdatesEnabled(false);
  for (int i = 0; i < count; ++i) InsertCallbackRow(i, i);
  setUpdatesEnabled(updates);
  UpdateScrollBars();
  viewport()->update();
  return true;
}

int CReportListCtrl::FillDispInfo(ReportDispInfo& info) {
  if ((info.mask & ReportDispInfo::kText) != 0 && info.text != nullptr && info.textMax > 0) {
    std::string text;
    GetRecordsetCellText(info.item, info.subItem, info.itemData, text);
    // At most the buffer less its terminating zero, never ending inside a character.
    std::size_t length = std::min(text.size(), static_cast<std::size_t>(info.textMax - 1));
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    std::memcpy(info.text, text.data(), length);
    info.text[length] = '\0';
  }
  if ((info.mask & ReportDispInfo::kImage) != 0) info.image = 0;
  return 0;
}

bool CReportListCtrl::GetRecordsetCellText(int, int displayIndex, std::intptr_t itemData, std::string& out) {
  if (recordset == nullptr) return false;
  const int columnId = GetColumnId(displayIndex);
  const int field = columnId - 1;
  if (field < 0) return false;
  if (!recordset->SetAbsolutePosition(static_cast<int>(itemData))) return false;
  const QVariant value = recordset->GetFieldValue(field);
  if (!RecordsetValueText(value, recordset->GetFieldInfo(field).type, out)) return false;
  const controls::ListColumnDef* def = RecordsetColumnDef(*this, columnId);
  if (CReportListRecordset* lookup = RecordsetLookupOf(def)) {
    // The key's record in the lookup, searched with the key bound as it is stored.
    const int found = lookup->FindFirstPosition(def->lookupKeyField, value);
    if (found >= 0) {
      out.clear();
      RecordsetValueText(lookup->ValueAt(found, def->lookupTextField),
                         lookup->GetFieldInfo(def->lookupTextField).type, out);
    }
  }
  return true;
}

int CReportListCtrl::HandleRecordsetNotify(ReportCellNotify* record) {
  if (record == nullptr || recordset == nullptr) return 0;
  switch (record->code) {
    case 0:
      record->flags = 0;
      return 1;
    case 1: {
      if (record->columnId <= 0 || record->choices == nullptr) return 0;
      CReportListRecordset* lookup = RecordsetLookupOf(RecordsetColumnDef(*this, record->columnId));
      if (lookup == nullptr) {
        record->choices->push_back("true");
        record->choices->push_back("false");
        return 1;
      }
      if (lookup->GetRecordCount() == 0) return 0;
      const controls::ListColumnDef* def = RecordsetColumnDef(*this, record->columnId);
      const int display = def->lookupTextField;
      for (int position = 0; position < lookup->GetRecordCount(); ++position) {
        std::string text;
        if (RecordsetValueText(lookup->ValueAt(position, display), lookup->GetFieldInfo(display).type, text)) {
          record->choices->push_back(text);
        }
      }
      return 1;
    }
    case 2: {
      if (record->columnId <= 0) return 0;
      const int field = record->columnId - 1;
      if (field >= recordset->GetFieldCount()) return 0;
      if (!recordset->SetAbsolutePosition(static_cast<int>(record->itemData))) return 0;
      const controls::ListColumnDef* def = RecordsetColumnDef(*this, record->columnId);
      CReportListRecordset* lookup = RecordsetLookupOf(def);
      if (lookup == nullptr) {
        const QVariant value = RecordsetValueOfText(record->text, recordset->GetFieldInfo(field).type);
        // A text that is no value of the field's type is not written.
        if (value.isValid()) recordset->SetFieldValue(field, value);
        return 0;
      }
      // The typed display text is bound to the search, never pasted into it.
      const int found = lookup->FindFirstPosition(def->lookupTextField, QString::fromStdString(record->text));
      if (found >= 0) recordset->SetFieldValue(field, lookup->ValueAt(found, def->lookupKeyField));
      return 0;
    }
    default: return 0;
  }
}

bool CReportListCtrl::SetColumnLookup(int field, CReportListRecordset* lookup, int keyField, int displayField) {
  const int id = field + 1;
  const std::uint32_t bit = CReportHeaderCtrl::ColumnBit(id);
  dropListColumns |= bit;
  textEditColumns &= ~bit;
  if (!columnStore) return false;
  return columnStore->BindDropList(id, lookup, keyField, displayField);
}

bool CReportListCtrl::SetColumnLookupByName(const std::string& field, CReportListRecordset* lookup,
                                            const std::string& keyField, const std::string& displayField) {
  if (recordset == nullptr || lookup == nullptr) return false;
  const int f = recordset->FindField(field);
  const int key = lookup->FindField(keyField);
  const int display = lookup->FindField(displayField);
  if (f < 0 || key < 0 || display < 0) return false;
  return SetColumnLookup(f, lookup, key, display);
}

// ---- Typed setters by column id ----

namespace {

int RecordsetLogicalOfId(const CReportListCtrl& list, int columnId) {
  const controls::CListColumnSet* store = list.GetColumnStore();
  if (store == nullptr || store->FindColumn(columnId) < 0 || store->VisibleIndexOf(columnId) < 0) return -1;
  for (int display = 0; display < list.GetColumnCount(); ++display) {
    if (list.GetColumnId(display) == columnId) return list.LogicalColumn(display);
  }
  return -1;
}

}  // namespace

std::string CReportListCtrl::GetItemTextById(int row, int columnId) const {
  const int logical = RecordsetLogicalOfId(*this, columnId);
  return logical < 0 ? std::string() : GetItemText(row, logical, 1 << 20);
}

int CReportListCtrl::SetItemDouble(int row, int columnId, double value, int decimals) {
  const int logical = RecordsetLogicalOfId(*this, columnId);
  if (logical < 0) return 0;
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 99), value);
  return SetItemText(row, logical, text) ? 1 : 0;
}

int CReportListCtrl::SetItemInt(int row, int columnId, int value) {
  const int logical = RecordsetLogicalOfId(*this, columnId);
  if (logical < 0) return 0;
  return SetItemText(row, logical, std::to_string(value)) ? 1 : 0;
}

int CReportListCtrl::SetItemString(int row, int columnId, const std::string& text) {
  const int logical = RecordsetLogicalOfId(*this, columnId);
  if (logical < 0) return 0;
  return SetItemText(row, logical, QString::fromStdString(text).trimmed().toStdString()) ? 1 : 0;
}

}  // namespace listkits
