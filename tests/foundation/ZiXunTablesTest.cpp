// The information-server tables: their requests with defaults, and the parsing of answers into
// rows with the column checks and failure texts.

#include <gtest/gtest.h>

#include <QtCore/QCryptographicHash>
#include <functional>
#include <memory>

#include "foundation/InfoPackets.h"
#include "foundation/ZiXunTables.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"

namespace {

std::span<const std::byte> Bytes(const std::string& s) { return std::as_bytes(std::span(s.data(), s.size())); }

// Fields joined, each followed by 0x01, with commas standing for the separators in the cases.
std::string Sep(std::string text) {
  for (char& c : text) {
    if (c == ',') c = '\x01';
  }
  return text;
}

// An answer's information packet (UTF-8 body sent as GBK).
std::string Answer(std::uint16_t function, const std::string& body, std::int32_t errorWord = 0,
                   std::uint8_t marker = 1, std::int64_t claimedLength = -1) {
  const std::string gbk = platform::Utf8ToGbk(body);
  platform::ByteWriter w;
  w.WriteU8(marker);
  w.WriteU8(1);
  w.WriteU16LE(1);
  w.WriteU16LE(function);
  w.WriteU32LE(9);
  w.WriteU8(0);
  w.WriteU32LE(static_cast<std::uint32_t>(claimedLength >= 0 ? claimedLength : static_cast<std::int64_t>(gbk.size())));
  w.WriteI32LE(errorWord);
  w.WriteBytes(gbk);
  return w.ToString();
}

// Every table: its function number and its default request (commas stand for 0x01).
TEST(ZiXunTables, EveryTableHasItsNumberAndDefaultRequest) {
  struct Case {
    std::function<std::unique_ptr<foundation::CZiXunTable>()> make;
    std::uint16_t function;
    const char* request;
  } cases[] = {
      {[] { return std::make_unique<foundation::CZiXunOperatorTable>(); }, 20003,
       "8,1,vc_operator_no,l_depart_no,c_operator_kind,l_registe_date_begin,l_registe_date_end,c_status,"
       "vc_audit_no,vc_audit_depart,,10000,0,,,a,,0,"},
      {[] { return std::make_unique<foundation::CZiXunRankTable>(); }, 20012,
       "6,1,l_depart_no,l_rank_no,c_index_type,l_rank_type,vc_audit_no,vc_audit_depart,10000,0,0,3,,0,"},
      {[] { return std::make_unique<foundation::CZiXunServiceTable>(); }, 20018,
       "3,1,l_service_no,vc_audit_no,vc_audit_depart,0,,0,"},
      {[] { return std::make_unique<foundation::CZiXunOperatorLoginTable>(); }, 20020,
       "3,1,l_depart_no,vc_operator_no,vc_passwords,10000,,,"},
      {[] { return std::make_unique<foundation::CZiXunDepartTable>(); }, 20027,
       "6,1,l_company_no,l_depart_no,vc_branch_no,vc_region_no,vc_audit_no,vc_audit_depart,1,10000,,,,0,"},
      {[] { return std::make_unique<foundation::CZiXunApplyRankTable>(); }, 20030,
       "10,1,l_depart_no,vc_user_no,c_fee_type,en_rank_fee,c_application_type,vc_origin_rank,vc_rank_no,c_state,"
       "c_service_type,l_action_in,10000,,0,0,3,0,0,1,1,1,"},
      {[] { return std::make_unique<foundation::CZiXunRankServiceTable>(); }, 20037,
       "6,1,l_depart_no,l_rank_no,l_service_no,l_title,vc_audit_no,vc_audit_depart,10000,0,0,0,,0,"},
      {[] { return std::make_unique<foundation::CZiXunUserServiceTable>(); }, 20054,
       "3,1,l_depart_no,vc_user_no,l_crc_zx,10000,,0,"},
      {[] { return std::make_unique<foundation::CZiXunUserInfoTable>(); }, 20056, "1,1,vc_user_no,,"},
      {[] { return std::make_unique<foundation::CZiXunOperatorServiceTable>(); }, 20061,
       "5,1,c_func_type,vc_operator_no,l_service_no,vc_audit_no,vc_audit_depart,0,,0,,0,"},
      {[] { return std::make_unique<foundation::CZiXunSendIndexTable>(); }, 20096,
       "4,1,l_index_no,l_send_date,l_service_no,vc_zx_title,0,,0,,"},
      {[] { return std::make_unique<foundation::CZiXunAdviceTable>(); }, 20098,
       "7,1,l_depart_no,vc_user_no,l_service_no,vc_advice,vc_tel_no,vc_e_mail,l_action_in,10000,,0,,,,1,"},
      {[] { return std::make_unique<foundation::CZiXunReservationTable>(); }, 20100,
       "7,1,l_depart_no,vc_user_no,l_reservation_no,vc_tel_no,vc_e_mail,vc_comments,l_action_in,10000,,0,,,,1,"},
      {[] { return std::make_unique<foundation::CZiXunReservationInfoTable>(); }, 20105,
       "1,1,l_reservation_no,0,"},
      {[] { return std::make_unique<foundation::CZiXunRankByIndexTable>(); }, 20111,
       "3,1,l_depart_no,vc_user_no,en_index,10000,,0.000000,"},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<foundation::CZiXunTable> table = c.make();
    EXPECT_EQ(table->GetFunctionNo(), c.function);
    EXPECT_EQ(table->GetDefaultRequest(), Sep(c.request)) << c.function;
    EXPECT_EQ(table->HasData(), 0) << c.function;
    EXPECT_EQ(table->GetRowCount(), -1) << c.function;
    // A fresh table maps its expected columns to 0, 1, 2, ...
    EXPECT_EQ(table->GetColumnIndex(1), 1) << c.function;
  }
  // Values are written in their fields' formats: a number from its leading digits, one character,
  // a float with six decimals.
  const foundation::CZiXunRankByIndexTable byIndex;
  EXPECT_EQ(byIndex.FormatRequest(std::vector<std::string>{"12x", "u", "2.5"}),
            Sep("3,1,l_depart_no,vc_user_no,en_index,12,u,2.500000,"));
  const foundation::CZiXunRankTable rank;
  EXPECT_EQ(rank.FormatRequest(std::vector<std::string>{"1", "2", "xyz", "4"}),
            Sep("6,1,l_depart_no,l_rank_no,c_index_type,l_rank_type,vc_audit_no,vc_audit_depart,1,2,x,4,,0,"));
}

// The reservation-list table takes answers of its own number with every expected column, in any
// order and case; each failure leaves the flag cleared with its error number and text.
TEST(ZiXunTables, AnswersAreCheckedAndKept) {
  struct Case {
    const char* name;
    std::string packet;
    int result;
    int errorNo;
    std::string errorText;
    int rows;
  } cases[] = {
      {"expected order", Answer(20105, Sep("3,2,l_reservation_no,vc_reservation_name,vc_comments,1,甲,c1,2,乙,c2,")), 1, 0, "", 2},
      {"other order, capitals, an extra column",
       Answer(20105, Sep("4,1,VC_COMMENTS,extra,L_Reservation_No,vc_reservation_name,c1,e,1,甲,")), 1, 0, "", 1},
      {"zero rows", Answer(20105, Sep("3,0,l_reservation_no,vc_reservation_name,vc_comments,")), 1, 0, "", -1},
      {"one expected column missing", Answer(20105, Sep("2,1,l_reservation_no,vc_comments,1,c,")), 0, 0,
       "返回表结构,和内部存储表格不匹配", -1},
      {"a column twice in place of a missing one",
       Answer(20105, Sep("3,1,l_reservation_no,l_reservation_no,vc_comments,1,1,c,")), 0, 0,
       "返回表结构,和内部存储表格不匹配", -1},
      {"fields do not fit the counts", Answer(20105, Sep("3,2,l_reservation_no,vc_reservation_name,vc_comments,1,甲,c1,")), 0, 0,
       "数据分解完成,传回数据个数和行列不匹配", -1},
      {"huge counts", Answer(20105, Sep("2147483647,2147483647,a,b,")), 0, 0, "数据分解完成,传回数据个数和行列不匹配", -1},
      {"negative counts", Answer(20105, Sep("-1,-1,a,")), 0, 0, "数据分解完成,传回数据个数和行列不匹配", -1},
      {"another function", Answer(20100, Sep("1,0,a,")), 0, 0, "无效,或者功能号错误!!", -1},
      {"marker not 1", Answer(20105, Sep("1,0,a,"), 0, 2), 0, 0, "无效,或者功能号错误!!", -1},
      {"short header", Answer(20105, "").substr(0, 18), 0, 0, "无效,或者功能号错误!!", -1},
      {"one field", Answer(20105, "服务器忙", 3), 0, 3, "服务器忙", -1},
      {"no field", Answer(20105, "", 3), 0, 3, "20105 待解析的数据不完整!!", -1},
      {"body longer than the packet", Answer(20105, Sep("1,0,a,"), 0, 1, 1000), 0, 0, "20105 待解析的数据不完整!!", -1},
      {"error answer", Answer(20105, Sep("2,1,error_no,error_info,12,预约已满,"), 7), 0, 12, "预约已满", -1},
      {"error answer without its row", Answer(20105, Sep("2,1,error_no,error_info,"), 7), 0, 0, "", -1},
  };
  for (const Case& c : cases) {
    foundation::CZiXunReservationInfoTable table;
    EXPECT_EQ(table.ParseAnswer(Bytes(c.packet)), c.result) << c.name;
    EXPECT_EQ(table.GetErrorNo(), c.errorNo) << c.name;
    EXPECT_EQ(table.GetErrorText(), c.errorText) << c.name;
    EXPECT_EQ(table.GetRowCount(), c.rows) << c.name;
    EXPECT_EQ(table.HasData(), c.rows > 0 ? 1 : 0) << c.name;
  }

  // Cells are read by the server's position; the column map tells where each expected one is.
  foundation::CZiXunReservationInfoTable table;
  ASSERT_EQ(table.ParseAnswer(Bytes(Answer(20105, Sep("4,1,VC_COMMENTS,extra,L_Reservation_No,vc_reservation_name,c1,e,1,甲,")))), 1);
  EXPECT_EQ(table.GetColumnIndex(0), 2);
  EXPECT_EQ(table.GetColumnIndex(std::string_view("vc_reservation_name")), 3);
  EXPECT_EQ(table.GetColumnIndex(std::string_view("nothing")), -1);
  EXPECT_EQ(table.GetColumnIndex(3), -1);
  EXPECT_EQ(table.GetCell(0, 3), "甲");
  EXPECT_EQ(table.GetColCount(), 4);
  EXPECT_EQ(table.GetAnswerColumns(), (std::vector<std::string>{"VC_COMMENTS", "extra", "L_Reservation_No", "vc_reservation_name"}));
  for (const auto& [row, column] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {1, 0}, {0, 4}}) {
    EXPECT_EQ(table.GetCell(row, column), "") << row << "," << column;
  }
  std::vector<std::string> values = {"stale"};
  EXPECT_EQ(table.GetColumnValues(-1, values), -1);
  EXPECT_EQ(table.GetColumnValues(4, values), -1);
  EXPECT_EQ(values, std::vector<std::string>{"stale"});
  EXPECT_EQ(table.GetColumnValues(2, values), 1);
  EXPECT_EQ(values, std::vector<std::string>{"1"});
  EXPECT_EQ(table.GetRowValues(0, values), 4);
  EXPECT_EQ(table.GetRowValues(1, values), -1);
  // A failed parse hides the rows of the earlier answer; Clear drops them.
  EXPECT_EQ(table.ParseAnswer(Bytes(Answer(20100, ""))), 0);
  EXPECT_EQ(table.GetCell(0, 3), "");
  table.Clear();
  EXPECT_EQ(table.GetRowCount(), -1);
}

// No password is kept or sent in the clear: the operator list drops the answer's passwords, the
// operator check sends a digest.
TEST(ZiXunTables, PasswordsAreNeitherKeptNorSent) {
  foundation::CZiXunOperatorTable operators;
  const std::string answer = Answer(
      20003, Sep("10,1,vc_operator_no,vc_operator_name,l_depart_no,c_operator_kind,c_status,l_registe_date,"
                 "l_cancel_date,vc_passwords,l_login_times,l_modipwd_date,op1,张三,10000,1,a,20240101,0,secret,3,20240102,"));
  ASSERT_EQ(operators.ParseAnswer(Bytes(answer)), 1);
  EXPECT_EQ(operators.GetCell(0, 0), "op1");
  EXPECT_EQ(operators.GetCell(0, 7), "");
  std::vector<std::string> row;
  operators.GetRowValues(0, row);
  EXPECT_EQ(std::find(row.begin(), row.end(), "secret"), row.end());

  const foundation::CZiXunOperatorLoginTable login;
  const std::string request = login.FormatRequest(std::vector<std::string>{"10000", "op1", "secret"});
  EXPECT_EQ(request.find("secret"), std::string::npos);
  const std::string digest =
      QCryptographicHash::hash("secret", QCryptographicHash::Sha256).toHex().toStdString();
  EXPECT_EQ(request, Sep("3,1,l_depart_no,vc_operator_no,vc_passwords,10000,op1," + digest + ","));
  EXPECT_EQ(login.FormatRequest(std::vector<std::string>{"10000", "op1", ""}),
            Sep("3,1,l_depart_no,vc_operator_no,vc_passwords,10000,op1,,"));
}

}  // namespace
