#include "foundation/ZiXunTables.h"

#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/InfoPackets.h"
#include "foundation/TextRecords.h"
#include "foundation/TextSplit.h"
#include "platform/Gbk.h"

namespace foundation {
namespace {

using ZF = ZiXunFieldFormat;
// An answer body longer than this is refused before it is split.
constexpr std::size_t kMaxZiXunTableBytes = std::size_t{32} << 20;

long long ZiXunDecimal(const std::string& text) {
  // Leading digits (with a sign), 0 for none, as the C library reads a number.
  return std::strtoll(text.c_str(), nullptr, 10);
}

std::string FormatZiXunValue(ZiXunFieldFormat format, const std::string& value) {
  switch (format) {
    case ZF::kDecimal:
      return std::to_string(static_cast<std::int32_t>(ZiXunDecimal(value)));
    case ZF::kText:
      return value;
    case ZF::kChar:
      return value.substr(0, 1);
    case ZF::kFloat: {
      // A 32-bit number widened for formatting.
      const float number = std::strtof(value.c_str(), nullptr);
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(number));
      return buffer;
    }
  }
  return value;
}

}  // namespace

CZiXunTable::~CZiXunTable() = default;

CZiXunTable::CZiXunTable(std::uint16_t function, std::span<const char* const> columns,
                         std::span<const ZiXunRequestField> fields)
    : m_function(function), m_fields(fields) {
  for (const char* column : columns) m_expected.emplace_back(column);
  for (std::size_t i = 0; i < m_expected.size(); ++i) m_columnMap.push_back(static_cast<std::uint32_t>(i));
}

int CZiXunTable::HasData() const { return m_hasData; }

int CZiXunTable::GetColCount() const {
  if (!m_hasData || m_rows.empty()) return -1;
  return static_cast<int>(m_rows.front().size());
}

int CZiXunTable::GetRowCount() const { return m_hasData ? static_cast<int>(m_rows.size()) : -1; }

int CZiXunTable::GetColumnValues(int column, std::vector<std::string>& out) const {
  if (!m_hasData || column < 0 || column >= GetColCount()) return -1;
  out.clear();
  for (const std::vector<std::string>& row : m_rows) {
    out.push_back(static_cast<std::size_t>(column) < row.size() ? row[static_cast<std::size_t>(column)] : std::string());
  }
  return static_cast<int>(out.size());
}

int CZiXunTable::GetRowValues(int row, std::vector<std::string>& out) const {
  if (!m_hasData || row < 0 || row >= GetRowCount()) return -1;
  out = m_rows[static_cast<std::size_t>(row)];
  return static_cast<int>(out.size());
}

std::string CZiXunTable::GetCell(int row, int column) const {
  if (!m_hasData || row < 0 || column < 0 || static_cast<std::size_t>(row) >= m_rows.size()) return {};
  const std::vector<std::string>& values = m_rows[static_cast<std::size_t>(row)];
  return static_cast<std::size_t>(column) < values.size() ? values[static_cast<std::size_t>(column)] : std::string();
}

std::string CZiXunTable::GetDefaultRequest() const { return {}; }

void CZiXunTable::Clear() {
  m_hasData = 0;
  m_rows.clear();
}

int CZiXunTable::GetColumnIndex(int expected) const {
  if (expected < 0 || static_cast<std::size_t>(expected) >= m_columnMap.size()) return -1;
  return static_cast<int>(m_columnMap[static_cast<std::size_t>(expected)]);
}

int CZiXunTable::GetColumnIndex(std::string_view name) const {
  return GetColumnIndex(FindStringNoCase(m_expected, name, 0));
}

std::vector<std::string> CZiXunTable::DefaultValues() const {
  std::vector<std::string> values;
  for (const ZiXunRequestField& field : m_fields) values.emplace_back(field.defaultValue);
  return values;
}

std::string CZiXunTable::PrepareValue(std::size_t, const std::string& value) const { return value; }

std::string CZiXunTable::FormatRequest(std::span<const std::string> values) const {
  if (m_fields.empty()) return {};
  std::vector<std::string> names;
  std::vector<std::string> written;
  for (std::size_t i = 0; i < m_fields.size(); ++i) {
    names.emplace_back(m_fields[i].name);
    const std::string value = i < values.size() ? values[i] : std::string();
    written.push_back(FormatZiXunValue(m_fields[i].format, PrepareValue(i, value)));
  }
  return ZiXunRequestText(names, written);
}

int CZiXunTable::ParseAnswer(std::span<const std::byte> packet) {
  m_hasData = 0;
  m_errorNo = 0;
  m_errorText.clear();
  ZiXunPacketHeader header;
  if (!header.Read(packet) || header.marker != 1 || header.function != m_function) {
    m_errorText = "无效,或者功能号错误!!";
    return 0;
  }
  std::span<const std::byte> body;
  const bool whole = ReadZiXunBody(packet, header, body) && body.size() <= kMaxZiXunTableBytes;
  std::vector<std::string> fields;
  if (whole) {
    const std::string gbk(reinterpret_cast<const char*>(body.data()), body.size());
    SplitFields(gbk, fields, std::string(1, '\x01'));
    for (std::string& field : fields) field = platform::GbkToUtf8(field);
  }
  // A body that claims more bytes than the packet holds is taken as incomplete.
  if (!whole || fields.size() < 2) {
    m_errorNo = whole ? header.errorWord : 0;
    if (fields.size() == 1) m_errorText = fields.front();
    if (m_errorText.empty()) {
      m_errorText = std::to_string(static_cast<std::int16_t>(header.function)) + " 待解析的数据不完整!!";
    }
    return 0;
  }
  if (header.errorWord != 0) {
    // An error answer carries error_no and error_info in fields 4 and 5; a shorter one counts as
    // 0 and an empty text.
    m_errorNo = fields.size() > 4 ? static_cast<int>(ZiXunDecimal(fields[4])) : 0;
    m_errorText = fields.size() > 5 ? fields[5] : std::string();
    return 0;
  }
  const long long ncols = ZiXunDecimal(fields[0]);
  const long long nrows = ZiXunDecimal(fields[1]);
  const long long rest = static_cast<long long>(fields.size()) - 2;
  // Counts are checked before they are multiplied: a negative or huge count never matches.
  if (ncols < 0 || nrows < 0 || ncols > rest || (ncols > 0 && nrows > rest / ncols) ||
      ncols * nrows != rest - ncols) {
    m_errorText = "数据分解完成,传回数据个数和行列不匹配";
    return 0;
  }
  std::vector<std::uint32_t> map(m_expected.size(), 0);
  std::vector<bool> found(m_expected.size(), false);
  std::size_t matches = 0;
  for (long long j = 0; j < ncols; ++j) {
    const int k = FindStringNoCase(m_expected, fields[static_cast<std::size_t>(j + 2)], 0);
    // Each expected column counts once, so a name sent twice cannot stand in for a missing one.
    if (k >= 0 && !found[static_cast<std::size_t>(k)]) {
      found[static_cast<std::size_t>(k)] = true;
      map[static_cast<std::size_t>(k)] = static_cast<std::uint32_t>(j);
      ++matches;
    }
  }
  if (matches != m_expected.size()) {
    m_errorText = "返回表结构,和内部存储表格不匹配";
    return 0;
  }
  m_columnMap = std::move(map);
  m_rows.clear();
  m_answerColumns.assign(fields.begin() + 2, fields.begin() + 2 + ncols);
  if (ncols > 0 && nrows > 0) {
    const auto cols = static_cast<std::size_t>(ncols);
    for (std::size_t r = 0; r < static_cast<std::size_t>(nrows); ++r) {
      const auto first = fields.begin() + static_cast<std::ptrdiff_t>((r + 1) * cols + 2);
      m_rows.emplace_back(first, first + static_cast<std::ptrdiff_t>(cols));
    }
  }
  if (nrows > 0 && !m_rows.empty()) m_hasData = 1;
  AfterParse();
  return 1;
}

// ---- The tables ----

namespace {

constexpr const char* kOperatorColumns[] = {"vc_operator_no", "vc_operator_name", "l_depart_no", "c_operator_kind",
                                            "c_status", "l_registe_date", "l_cancel_date", "vc_passwords",
                                            "l_login_times", "l_modipwd_date"};
constexpr ZiXunRequestField kOperatorFields[] = {
    {"vc_operator_no", ZF::kText, ""}, {"l_depart_no", ZF::kDecimal, "10000"},
    {"c_operator_kind", ZF::kChar, "0"}, {"l_registe_date_begin", ZF::kText, ""},
    {"l_registe_date_end", ZF::kText, ""}, {"c_status", ZF::kChar, "a"},
    {"vc_audit_no", ZF::kText, ""}, {"vc_audit_depart", ZF::kDecimal, "0"}};

constexpr const char* kRankColumns[] = {"l_depart_no", "l_rank_no", "c_index_type", "l_rank_type", "vc_rank_name",
                                        "en_index_max", "en_index_min", "en_rank_fee", "en_rank_fee1",
                                        "en_rank_fee2", "en_rank_fee3", "l_rank_ts", "vc_agreement",
                                        "en_commision", "l_level"};
constexpr ZiXunRequestField kRankFields[] = {
    {"l_depart_no", ZF::kDecimal, "10000"}, {"l_rank_no", ZF::kDecimal, "0"}, {"c_index_type", ZF::kChar, "0"},
    {"l_rank_type", ZF::kDecimal, "3"},     {"vc_audit_no", ZF::kText, ""},   {"vc_audit_depart", ZF::kDecimal, "0"}};

constexpr const char* kServiceColumns[] = {"l_service_no", "vc_service_site", "vc_service_name",
                                           "vc_service_type", "vc_service_content", "vc_send_time",
                                           "vc_sources", "vc_link", "l_color"};
constexpr ZiXunRequestField kServiceFields[] = {
    {"l_service_no", ZF::kDecimal, "0"}, {"vc_audit_no", ZF::kText, ""}, {"vc_audit_depart", ZF::kDecimal, "0"}};

constexpr const char* kOperatorLoginColumns[] = {"l_depart_no", "vc_operator_no", "vc_operator_name", "c_status"};
constexpr ZiXunRequestField kOperatorLoginFields[] = {
    {"l_depart_no", ZF::kDecimal, "10000"}, {"vc_operator_no", ZF::kText, ""}, {"vc_passwords", ZF::kText, ""}};

constexpr const char* kDepartColumns[] = {"l_company_no", "l_depart_no", "vc_branch_no", "vc_region_no",
                                          "vc_depart_name", "vc_manager", "vc_address", "vc_tel_no",
                                          "vc_summary", "l_realcellindex"};
constexpr ZiXunRequestField kDepartFields[] = {
    {"l_company_no", ZF::kDecimal, "1"}, {"l_depart_no", ZF::kDecimal, "10000"}, {"vc_branch_no", ZF::kText, ""},
    {"vc_region_no", ZF::kText, ""},     {"vc_audit_no", ZF::kText, ""},         {"vc_audit_depart", ZF::kDecimal, "0"}};

constexpr const char* kErrorColumns[] = {"error_no", "error_info"};
constexpr ZiXunRequestField kApplyRankFields[] = {
    {"l_depart_no", ZF::kDecimal, "10000"}, {"vc_user_no", ZF::kText, ""},        {"c_fee_type", ZF::kChar, "0"},
    {"en_rank_fee", ZF::kText, "0"},        {"c_application_type", ZF::kChar, "3"}, {"vc_origin_rank", ZF::kText, "0"},
    {"vc_rank_no", ZF::kText, "0"},         {"c_state", ZF::kChar, "1"},          {"c_service_type", ZF::kChar, "1"},
    {"l_action_in", ZF::kDecimal, "1"}};

constexpr const char* kRankServiceColumns[] = {"l_depart_no",  "l_rank_no",       "vc_rank_name",   "l_service_no",
                                               "l_title",      "vc_service_name", "vc_kind_link",   "vc_service_site",
                                               "vc_service_type", "vc_service_content"};
constexpr ZiXunRequestField kRankServiceFields[] = {
    {"l_depart_no", ZF::kDecimal, "10000"}, {"l_rank_no", ZF::kDecimal, "0"}, {"l_service_no", ZF::kDecimal, "0"},
    {"l_title", ZF::kDecimal, "0"},         {"vc_audit_no", ZF::kText, ""},   {"vc_audit_depart", ZF::kDecimal, "0"}};

constexpr const char* kUserServiceColumns[] = {"l_service_no",       "vc_service_site", "vc_service_name",
                                               "vc_service_type",    "vc_service_content", "l_color",
                                               "l_crc_zx",           "l_title"};
constexpr ZiXunRequestField kUserServiceFields[] = {
    {"l_depart_no", ZF::kDecimal, "10000"}, {"vc_user_no", ZF::kText, ""}, {"l_crc_zx", ZF::kDecimal, "0"}};

constexpr const char* kUserInfoColumns[] = {"l_depart_no",    "vc_user_no",       "vc_user_name",   "vc_depart_name",
                                            "l_open_star",    "l_date_zx",        "l_hq_depart",    "l_getzx_count",
                                            "l_getzx_date",   "vc_remind_info",   "l_pass",         "l_falg",
                                            "l_zb_appliction", "l_vip_appliction", "vc_rank_no",    "vc_applicate_rank"};
constexpr ZiXunRequestField kUserInfoFields[] = {{"vc_user_no", ZF::kText, ""}};

constexpr const char* kOperatorServiceColumns[] = {"c_func_type", "vc_operator_no", "l_service_no",
                                                   "vc_operator_name", "vc_service_name"};
constexpr ZiXunRequestField kOperatorServiceFields[] = {
    {"c_func_type", ZF::kDecimal, "0"}, {"vc_operator_no", ZF::kText, ""}, {"l_service_no", ZF::kDecimal, "0"},
    {"vc_audit_no", ZF::kText, ""},     {"vc_audit_depart", ZF::kDecimal, "0"}};

constexpr ZiXunRequestField kSendIndexFields[] = {
    {"l_index_no", ZF::kDecimal, "0"}, {"l_send_date", ZF::kText, ""}, {"l_service_no", ZF::kDecimal, "0"},
    {"vc_zx_title", ZF::kText, ""}};

constexpr ZiXunRequestField kAdviceFields[] = {
    {"l_depart_no", ZF::kDecimal, "10000"}, {"vc_user_no", ZF::kText, ""}, {"l_service_no", ZF::kDecimal, "0"},
    {"vc_advice", ZF::kText, ""},           {"vc_tel_no", ZF::kText, ""},  {"vc_e_mail", ZF::kText, ""},
    {"l_action_in", ZF::kDecimal, "1"}};

constexpr ZiXunRequestField kReservationFields[] = {
    {"l_depart_no", ZF::kDecimal, "10000"}, {"vc_user_no", ZF::kText, ""}, {"l_reservation_no", ZF::kDecimal, "0"},
    {"vc_tel_no", ZF::kText, ""},           {"vc_e_mail", ZF::kText, ""},  {"vc_comments", ZF::kText, ""},
    {"l_action_in", ZF::kDecimal, "1"}};

constexpr const char* kReservationInfoColumns[] = {"l_reservation_no", "vc_reservation_name", "vc_comments"};
constexpr ZiXunRequestField kReservationInfoFields[] = {{"l_reservation_no", ZF::kDecimal, "0"}};

constexpr const char* kRankByIndexColumns[] = {"vc_answer", "vc_applicate_rank"};
constexpr ZiXunRequestField kRankByIndexFields[] = {
    {"l_depart_no", ZF::kDecimal, "10000"}, {"vc_user_no", ZF::kText, ""}, {"en_index", ZF::kFloat, "0"}};

}  // namespace

#define ZIXUN_TABLE_DEFINITION(Name, function, columns, fields)                  \
  Name::Name() : CZiXunTable(function, columns, fields) {}                       \
  std::string Name::GetDefaultRequest() const { return FormatRequest(DefaultValues()); }

ZIXUN_TABLE_DEFINITION(CZiXunOperatorTable, 20003, kOperatorColumns, kOperatorFields)
ZIXUN_TABLE_DEFINITION(CZiXunRankTable, 20012, kRankColumns, kRankFields)
ZIXUN_TABLE_DEFINITION(CZiXunServiceTable, 20018, kServiceColumns, kServiceFields)
ZIXUN_TABLE_DEFINITION(CZiXunOperatorLoginTable, 20020, kOperatorLoginColumns, kOperatorLoginFields)
ZIXUN_TABLE_DEFINITION(CZiXunDepartTable, 20027, kDepartColumns, kDepartFields)
ZIXUN_TABLE_DEFINITION(CZiXunApplyRankTable, 20030, kErrorColumns, kApplyRankFields)
ZIXUN_TABLE_DEFINITION(CZiXunRankServiceTable, 20037, kRankServiceColumns, kRankServiceFields)
ZIXUN_TABLE_DEFINITION(CZiXunUserServiceTable, 20054, kUserServiceColumns, kUserServiceFields)
ZIXUN_TABLE_DEFINITION(CZiXunUserInfoTable, 20056, kUserInfoColumns, kUserInfoFields)
ZIXUN_TABLE_DEFINITION(CZiXunOperatorServiceTable, 20061, kOperatorServiceColumns, kOperatorServiceFields)
ZIXUN_TABLE_DEFINITION(CZiXunSendIndexTable, 20096, kErrorColumns, kSendIndexFields)
ZIXUN_TABLE_DEFINITION(CZiXunAdviceTable, 20098, kErrorColumns, kAdviceFields)
ZIXUN_TABLE_DEFINITION(CZiXunReservationTable, 20100, kErrorColumns, kReservationFields)
ZIXUN_TABLE_DEFINITION(CZiXunReservationInfoTable, 20105, kReservationInfoColumns, kReservationInfoFields)
ZIXUN_TABLE_DEFINITION(CZiXunRankByIndexTable, 20111, kRankByIndexColumns, kRankByIndexFields)
#undef ZIXUN_TABLE_DEFINITION

void CZiXunOperatorTable::AfterParse() {
  const int column = GetColumnIndex(std::string_view("vc_passwords"));
  if (column < 0) return;
  for (std::vector<std::string>& row : m_rows) {
    if (static_cast<std::size_t>(column) < row.size()) row[static_cast<std::size_t>(column)].clear();
  }
}

std::string CZiXunOperatorLoginTable::PrepareValue(std::size_t field, const std::string& value) const {
  if (field != 2 || value.empty()) return value;
  return QCryptographicHash::hash(QByteArray::fromStdString(value), QCryptographicHash::Sha256).toHex().toStdString();
}

}  // namespace foundation
