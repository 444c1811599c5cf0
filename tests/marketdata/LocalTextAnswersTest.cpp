// The provider's information text answers (0x0501 to 0x0504): the file a request names is read
// where the saver of server answers keeps it, whole or in a range, and answered in the servers'
// shape; a name that climbs out of its folder is not answered.

#include <QtCore/QDir>

#include "foundation/InfoSites.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/ReceivedFiles.h"
#include "tests/marketdata/ProviderTestSupport.h"
#include "tools/quoteserver/QuoteAnswers.h"

namespace {

class LocalTextAnswers : public ProviderTest {
 protected:
  void SetUp() override {
    ProviderTest::SetUp();
    ResetInfoProviderName();
    m_info = GetPathByKind(path_kind::kInfoData);
  }
  void TearDown() override {
    ResetInfoProviderName();
    ProviderTest::TearDown();
  }

  // A text request as the terminal builds it: the head (count 50: 400 body bytes), the range, the
  // path entry at body 16, the prefix at 144 and the file name at 208.
  static std::vector<std::byte> TextRequest(std::uint16_t type, const std::string& entry, const std::string& prefix,
                                            const std::string& name, std::int32_t start = 0, std::int32_t end = 0) {
    std::vector<std::byte> body(400);
    platform::ByteWriter writer{std::span<std::byte>(body)};
    writer.Seek(4);
    writer.WriteI32LE(start);
    writer.WriteI32LE(end);
    const auto put = [&](std::size_t at, const std::string& text, std::size_t width) {
      writer.Seek(at);
      writer.WriteGbkText(text, width, platform::ByteWriter::TextField::kTerminated);
    };
    put(16, entry, 128);
    put(144, prefix, 64);
    put(208, name, 192);
    return Request(type, kShanghaiShare, 50, body);
  }
  // The one answer of a request, or nothing.
  std::vector<std::byte> Answer(const std::vector<std::byte>& request) {
    Clear();
    m_provider.HandleRequest(request, 0);  // text requests are answered even when not all are
    return m_answers.empty() ? std::vector<std::byte>() : m_answers.back();
  }
  void Write(const std::string& below, const std::string& data) const { WriteAt(m_info + below, data); }
  static void WriteAt(const std::string& path, const std::string& data) {
    QDir().mkpath(QString::fromStdString(path.substr(0, path.rfind('/'))));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data.data(), static_cast<qint64>(data.size()));
  }
  static std::string Data(std::span<const std::byte> answer) {
    const auto length = static_cast<std::size_t>(I32(answer, 416));
    return std::string(reinterpret_cast<const char*>(answer.data()) + 420, length);
  }

  std::string m_info;
};

constexpr char kF10[] = "%sF10资讯路径;巨潮资讯;公司资料";
constexpr char kFeatured[] = "%s特色资讯路径;巨潮资讯;col";

TEST_F(LocalTextAnswers, EachKindReadsItsFileWholeOrInRange) {
  Write("巨潮资讯/公司资料/f10.txt", "company profile");
  Write("巨潮资讯/上证F10资讯路径/list.txt", "the list");
  Write("巨潮资讯/col/标题-item.htm", "<p>item</p>");
  Write("巨潮资讯/col/old.htm", "0123456789");
  Write("UsrDefInfo/mine.txt", "my notes");
  struct Case {
    const char* name;
    std::vector<std::byte> request;
    const char* data;  // null: no answer
  } cases[] = {
      {"profile by address", TextRequest(0x0501, kF10, "", "http://info.example/f10/f10.txt"), "company profile"},
      {"column by the market's name", TextRequest(0x0502, "%sF10资讯路径;巨潮资讯;", "", "list.txt"), "the list"},
      {"item under its title, whole", TextRequest(0x0503, kFeatured, "标题", "a/item.htm", 2, 5), "<p>item</p>"},
      {"item without a titled copy: the range", TextRequest(0x0503, kFeatured, "无", "old.htm", 2, 5), "234"},
      {"range past the end runs to the end", TextRequest(0x0503, kFeatured, "无", "old.htm", 7, 50), "789"},
      {"start beyond the file reads from the start", TextRequest(0x0503, kFeatured, "无", "old.htm", 40, 43), "012"},
      {"empty range runs from its start to the end", TextRequest(0x0503, kFeatured, "无", "old.htm", 4, 4), "456789"},
      {"user's own", TextRequest(0x0504, "", "", "mine.txt"), "my notes"},
      {"name cut before a colon", TextRequest(0x0504, "", "", "mine.txt:stream"), "my notes"},
      {"no such file", TextRequest(0x0501, kF10, "", "none.txt"), nullptr},
      {"parent folder named", TextRequest(0x0504, "", "", "../x"), nullptr},
      {"parent folder inside a path", TextRequest(0x0501, kF10, "", "a/../../f10.txt"), nullptr},
      {"folder alone", TextRequest(0x0501, kF10, "", "dir/"), nullptr},
      {"unknown key", TextRequest(0x0501, "其他;巨潮资讯;公司资料", "", "f10.txt"), nullptr},
      {"column that climbs", TextRequest(0x0501, "%sF10资讯路径;巨潮资讯;..", "", "f10.txt"), nullptr},
      {"title that climbs", TextRequest(0x0503, kFeatured, "../x", "item.htm"), nullptr},
  };
  for (Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::vector<std::byte> answer = Answer(row.request);
    if (row.data == nullptr) {
      EXPECT_TRUE(answer.empty());
      continue;
    }
    ASSERT_GE(answer.size(), 421u);
    EXPECT_TRUE(EchoesHead(answer, row.request));
    EXPECT_EQ(Data(answer), row.data);
    EXPECT_EQ(answer.size(), 420 + std::string(row.data).size() + 1);
    EXPECT_EQ(answer.back(), std::byte{0});
    EXPECT_TRUE(Same(std::span(answer).subspan(32, 128), std::span(row.request).subspan(36, 128)));
    EXPECT_TRUE(Same(std::span(answer).subspan(160, 64), std::span(row.request).subspan(164, 64)));
  }
  // A file outside the folder that "../x" would reach stays unread.
  WriteAt(m_info + "x", "outside");
  EXPECT_TRUE(Answer(TextRequest(0x0504, "", "", "../x")).empty());
}

TEST_F(LocalTextAnswers, ShortRequestsAreNotAnswered) {
  const std::vector<std::byte> whole = TextRequest(0x0504, "", "", "mine.txt");
  Write("UsrDefInfo/mine.txt", "notes");
  ASSERT_FALSE(Answer(whole).empty());
  for (std::size_t cut : {std::size_t{20}, std::size_t{100}, whole.size() - 1}) {
    EXPECT_TRUE(Answer(std::vector<std::byte>(whole.begin(), whole.begin() + cut)).empty()) << cut;
  }
  std::vector<std::byte> fewer = whole;
  fewer[16] = std::byte{49};  // states 392 body bytes
  EXPECT_TRUE(Answer(fewer).empty());
}

TEST_F(LocalTextAnswers, WhatTheServerSavedIsWhatTheTerminalReadsBack) {
  // The saver keeps the server's file; the same request answered locally gives its bytes back.
  platform::ByteWriter server;
  server.WriteU16LE(0x0503);
  server.WriteZeros(2);
  server.WriteU32LE(0);
  foundation::WriteStockCode(server, kShanghaiShare);
  server.WriteZeros(16);
  server.WriteGbkText(kFeatured, 128, platform::ByteWriter::TextField::kTerminated);
  server.WriteGbkText("公告", 64, platform::ByteWriter::TextField::kTerminated);
  server.WriteGbkText("news/a.htm", 192, platform::ByteWriter::TextField::kTerminated);
  server.WriteI32LE(5);
  server.WriteBytes(std::string_view("hello"));
  ASSERT_TRUE(HandleReceivedFile(server.TakeBytes()).written);
  EXPECT_EQ(Data(Answer(TextRequest(0x0503, kFeatured, "公告", "http://x/news/a.htm"))), "hello");
}

TEST_F(LocalTextAnswers, TheTestQuoteServerAnswersByteForByteAsTheTerminal) {
  Write("巨潮资讯/公司资料/f10.txt", "company profile");
  Write("UsrDefInfo/mine.txt", "my notes");
  Write("巨潮资讯/col/old.htm", "0123456789");
  quoteserver::QuoteAnswers server;
  server.SetAnswerer(quoteserver::LocalStoreAnswerer());
  for (const std::vector<std::byte>& request :
       {TextRequest(0x0501, kF10, "", "f10.txt"), TextRequest(0x0504, "", "", "mine.txt"),
        TextRequest(0x0503, kFeatured, "", "old.htm", 3, 6), TextRequest(0x0504, "", "", "../x")}) {
    std::vector<foundation::StockCode> watch;
    const std::vector<std::string> served = server.Answer(request, watch);
    const std::vector<std::byte> local = Answer(request);
    if (local.empty()) {
      EXPECT_TRUE(served.empty());
      continue;
    }
    ASSERT_EQ(served.size(), 1u);
    EXPECT_TRUE(Same(AsBytes(served[0]), local));
  }
}

}  // namespace
