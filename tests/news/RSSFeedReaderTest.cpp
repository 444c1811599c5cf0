// The feed reader on the sample feeds of the Debian feed-parser package and on feeds of our own,
// the date normaliser and the feed record.
#include "news/RSSFeedReader.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QXmlStreamAttributes>
#include <random>
#include <string>

#include "tests/support/TestFolder.h"

namespace {

const char kRssSampleFolder[] = "/usr/share/gocode/src/github.com/mmcdole/gofeed/testdata/parser/";

std::string ReadRssSample(const std::string& name) {
  QFile file(QString::fromStdString(std::string(kRssSampleFolder) + name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// The package's samples (skipped where the package is not installed).
#define REQUIRE_RSS_SAMPLES()                                                                       \
  if (!QDir(QString::fromUtf8(kRssSampleFolder)).exists())                                          \
  GTEST_SKIP() << "golang-github-mmcdole-gofeed-dev is not installed (tools/install-deps.sh installs it)"

bool LoadRss(news::CRSSFeedReader& reader, const std::string& text) {
  return reader.LoadBytes(std::span<const char>(text.data(), text.size()));
}

TEST(RSSFeedReaderTest, PackageSamplesKeepTheWalkRules) {
  REQUIRE_RSS_SAMPLES();
  {
    // Two categories: the second stays.
    news::CRSSFeedReader reader;
    ASSERT_TRUE(LoadRss(reader, ReadRssSample("rss/rss_channel_item_category.xml")));
    ASSERT_EQ(reader.Items().size(), 1u);
    EXPECT_EQ(reader.Items()[0]->category, "Item Category 2");
  }
  {
    // The image's title lies at depth 5: it fills the image, never the channel's title.
    news::CRSSFeedReader reader;
    ASSERT_TRUE(LoadRss(reader, ReadRssSample("rss/rss_channel_image.xml")));
    EXPECT_EQ(reader.Channel().title, "");
    EXPECT_EQ(reader.Channel().imageTitle, "Image Title");
    EXPECT_EQ(reader.Channel().imageUrl, "http://example.org/url");
    EXPECT_EQ(reader.Channel().imageWidth, "256");
    EXPECT_EQ(reader.Channel().imageHeight, "512");
    EXPECT_EQ(reader.Channel().imageDescription, "Image Description");
  }
  {
    // An item's title never reaches the channel.
    news::CRSSFeedReader reader;
    ASSERT_TRUE(LoadRss(reader, ReadRssSample("rss/rss_channel_item_title.xml")));
    ASSERT_EQ(reader.Items().size(), 1u);
    EXPECT_EQ(reader.Items()[0]->title, "Item Title");
    EXPECT_EQ(reader.Channel().title, "");
  }
  {
    news::CRSSFeedReader reader;
    ASSERT_TRUE(LoadRss(reader, ReadRssSample("rss/rss_channel_title.xml")));
    EXPECT_EQ(reader.Channel().title, "Feed Title");
    EXPECT_TRUE(reader.Items().empty());
  }
}

TEST(RSSFeedReaderTest, MarkupArrivesAsText) {
  REQUIRE_RSS_SAMPLES();
  const struct {
    const char* file;
    const char* title;
  } kCases[] = {
      {"rss/rss_channel_item_title_cdata_naked_markup.xml", "<p>Item Title</p>"},
      {"rss/rss_channel_item_title_escaped_markup.xml", "<p>Item Title</p>"},
      {"rss/rss_channel_item_title_cdata_escaped_markup.xml", "&lt;p&gt;Item Title&lt;/p&gt;"},
  };
  for (const auto& c : kCases) {
    news::CRSSFeedReader reader;
    ASSERT_TRUE(LoadRss(reader, ReadRssSample(c.file))) << c.file;
    ASSERT_EQ(reader.Items().size(), 1u) << c.file;
    EXPECT_EQ(reader.Items()[0]->title, c.title) << c.file;
  }
  news::CRSSFeedReader channel;
  ASSERT_TRUE(LoadRss(channel, ReadRssSample("rss/rss_channel_title_cdata_escaped_markup.xml")));
  EXPECT_EQ(channel.Channel().title, "&lt;p&gt;Feed Title&lt;/p&gt;");
}

// The package's feeds of every kind (RSS 0.9x, 1.0 and 2.0, Atom 0.3 and 1.0) against what its
// own reader makes of them: the title, link, description, author, last category and date of each
// item, wherever the expected value says something our article has a field for.
TEST(RSSFeedReaderTest, FeedsOfEveryKindGiveTheItemsTheirReaderFinds) {
  REQUIRE_RSS_SAMPLES();
  const QString translator = QString::fromUtf8(kRssSampleFolder) + "../translator/";
  int compared = 0;
  int atomItems = 0;
  for (const QString& kind : {QStringLiteral("rss"), QStringLiteral("atom")}) {
    const QDir dir(translator + kind);
    for (const QString& name : dir.entryList({QStringLiteral("feed_item_*.xml")})) {
      SCOPED_TRACE(name.toStdString());
      QFile xml(dir.filePath(name));
      QFile json(dir.filePath(name.left(name.size() - 4) + ".json"));
      ASSERT_TRUE(xml.open(QIODevice::ReadOnly) && json.open(QIODevice::ReadOnly));
      const QJsonArray expected = QJsonDocument::fromJson(json.readAll()).object().value("items").toArray();
      if (expected.isEmpty()) continue;
      const QByteArray bytes = xml.readAll();
      news::CRSSFeedReader reader;
      ASSERT_TRUE(reader.LoadBytes(std::span<const char>(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
      ASSERT_EQ(reader.Items().size(), static_cast<std::size_t>(expected.size()));
      if (kind == QStringLiteral("atom")) atomItems += static_cast<int>(reader.Items().size());
      for (qsizetype i = 0; i < expected.size(); ++i) {
        const QJsonObject item = expected[i].toObject();
        const news::CRSSItem& got = *reader.Items()[static_cast<std::size_t>(i)];
        const auto check = [&](const char* key, const std::string& ours) {
          if (!item.contains(key) || !item.value(key).isString()) return;
          EXPECT_EQ(ours, item.value(key).toString().trimmed().toStdString()) << key;
          ++compared;
        };
        check("title", got.title);
        check("link", got.link);
        if (!item.contains("content")) check("description", got.description);
        if (item.value("author").isObject() && item.value("author").toObject().contains("name")) {
          // An RSS author is kept as written ("mail (name)"); the name is in it.
          EXPECT_NE(got.author.find(item.value("author").toObject().value("name").toString().trimmed().toStdString()),
                    std::string::npos)
              << got.author;
          ++compared;
        }
        const QJsonArray categories = item.value("categories").toArray();
        if (!categories.isEmpty()) {
          EXPECT_EQ(got.category, categories.last().toString().trimmed().toStdString());
          ++compared;
        }
        const QString parsed = item.value("publishedParsed").toString();
        if (parsed.size() >= 19) {
          // The time as written: the zone is read, not applied.
          const QString written = QString(parsed.left(19)).replace(u'-', u'/').replace(u'T', u' ');
          EXPECT_EQ(got.pubDate, written.toStdString());
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(atomItems, 10) << "Atom feeds give their entries";
  EXPECT_GT(compared, 20);
  news::CRSSFeedReader empty;
  ASSERT_TRUE(LoadRss(empty, "<rss version=\"2.0\"><channel></channel></rss>"));
  EXPECT_TRUE(empty.Items().empty());
  EXPECT_EQ(empty.LastRead(), news::RSSFeedRead::kWhole);
}

// Fields of the namespaces feeds use beside RSS itself: Dublin Core's creator, date and subject and
// the content module's text fill what the item leaves empty; RSS 1.0 items stand beside the channel
// and never give it their titles.
TEST(RSSFeedReaderTest, NamespacedFieldsFillWhatTheItemLeavesEmpty) {
  const std::string rss2 =
      "<rss version=\"2.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
      "xmlns:content=\"http://purl.org/rss/1.0/modules/content/\"><channel><title>频道</title>"
      "<item><title>一</title><link>http://a/1</link><dc:creator>甲</dc:creator>"
      "<dc:date>2024-03-05T09:30:00+08:00</dc:date><dc:subject>宏观</dc:subject>"
      "<content:encoded><![CDATA[<p>正文</p>]]></content:encoded></item>"
      "<item><title>二</title><author>乙</author><dc:creator>丙</dc:creator><pubDate>Tue, 05 Mar 2024 10:00:00 +0800</pubDate>"
      "<description>摘要</description><content:encoded>全文</content:encoded></item></channel></rss>";
  news::CRSSFeedReader reader;
  ASSERT_TRUE(LoadRss(reader, rss2));
  ASSERT_EQ(reader.Items().size(), 2u);
  EXPECT_EQ(reader.Items()[0]->author, "甲");
  EXPECT_EQ(reader.Items()[0]->pubDate, "2024/03/05 09:30:00");
  EXPECT_EQ(reader.Items()[0]->subject, "宏观");
  EXPECT_EQ(reader.Items()[0]->description, "<p>正文</p>");
  EXPECT_EQ(reader.Items()[1]->author, "乙");
  EXPECT_EQ(reader.Items()[1]->pubDate, "2024/03/05 10:00:00");
  EXPECT_EQ(reader.Items()[1]->description, "摘要");
  const std::string rdf =
      "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel><title>频道</title><link>http://c/</link></channel>"
      "<item><title>条目</title><link>http://c/1</link><dc:creator>丁</dc:creator></item></rdf:RDF>";
  news::CRSSFeedReader one;
  ASSERT_TRUE(LoadRss(one, rdf));
  EXPECT_EQ(one.Channel().title, "频道");
  EXPECT_EQ(one.Channel().link, "http://c/");
  ASSERT_EQ(one.Items().size(), 1u);
  EXPECT_EQ(one.Items()[0]->title, "条目");
  EXPECT_EQ(one.Items()[0]->author, "丁");
  // A document that is XML but no feed, and one that is no XML.
  news::CRSSFeedReader other;
  EXPECT_FALSE(LoadRss(other, "<html><body>x</body></html>"));
  EXPECT_EQ(other.LastRead(), news::RSSFeedRead::kNotAFeed);
  EXPECT_FALSE(LoadRss(other, "<rss><channel></item></rss>"));
  EXPECT_EQ(other.LastRead(), news::RSSFeedRead::kMalformed);
}

TEST(RSSFeedReaderTest, ItemsKeepDocumentOrderAndTheirFields) {
  const std::string feed =
      "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>行业新闻</title><link>http://a/</link>"
      "<copyright>c</copyright><item><title>一</title><link>http://a/1</link><author>甲</author>"
      "<subject>s</subject><description><![CDATA[<b>x</b>]]></description>"
      "<pubDate>Sat, 12 Dec 2009 10:05:00 +0800</pubDate><title>一改</title></item>"
      "<item><title>二</title><inner><title>deep</title></inner></item></channel></rss>";
  news::CRSSFeedReader reader;
  ASSERT_TRUE(LoadRss(reader, feed));
  EXPECT_EQ(reader.Channel().title, "行业新闻");
  EXPECT_EQ(reader.Channel().link, "http://a/");
  EXPECT_EQ(reader.Channel().copyright, "c");
  ASSERT_EQ(reader.Items().size(), 2u);
  const news::CRSSItem& first = *reader.Items()[0];
  EXPECT_EQ(first.title, "一改");  // a later child of the same name wins
  EXPECT_EQ(first.link, "http://a/1");
  EXPECT_EQ(first.author, "甲");
  EXPECT_EQ(first.subject, "s");
  EXPECT_EQ(first.description, "<b>x</b>");
  EXPECT_EQ(first.pubDate, "2009/12/12 10:05:00");
  EXPECT_EQ(reader.Items()[1]->title, "二");  // only direct children count
}

TEST(RSSFeedReaderTest, BadInputGivesAPartialOrEmptyListWithoutCrashing) {
  REQUIRE_RSS_SAMPLES();
  // Every prefix of a sample: either nothing loads or the items are those of the whole.
  const std::string whole = ReadRssSample("rss/rss_channel_item_category.xml");
  for (std::size_t n = 0; n < whole.size(); ++n) {
    news::CRSSFeedReader reader;
    LoadRss(reader, whole.substr(0, n));
    EXPECT_LE(reader.Items().size(), 1u) << n;
  }
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::string bytes(static_cast<std::size_t>(random() % 512), '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    news::CRSSFeedReader reader;
    LoadRss(reader, bytes);
  }
  // Deeper than the bound: not walked.
  std::string deep = "<rss><channel><item><title>t</title></item>";
  for (int i = 0; i < 10000; ++i) deep += "<a>";
  news::CRSSFeedReader deepReader;
  EXPECT_FALSE(LoadRss(deepReader, deep));
  EXPECT_TRUE(deepReader.Items().empty());
  // Entities that expand without end stop the parse.
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaa\">";
  char previous = 'a';
  for (char name = 'b'; name <= 'k'; ++name) {
    laughs += std::string("<!ENTITY ") + name + " \"";
    for (int i = 0; i < 10; ++i) laughs += std::string("&") + previous + ";";
    laughs += "\">";
    previous = name;
  }
  laughs += "]><rss><channel><item><title>&k;</title></item></channel></rss>";
  news::CRSSFeedReader laughReader;
  LoadRss(laughReader, laughs);
  for (const auto& item : laughReader.Items()) EXPECT_LT(item->title.size(), 2000000u);
}

// A feed cut short, by the network or at the size bound, once gave nothing at all: the articles
// closed before the cut are read, and the reader says how the feed ended.
TEST(RSSFeedReaderTest, AFeedCutShortGivesTheItemsBeforeTheCut) {
  std::string whole = "<rss version=\"2.0\"><channel><title>t</title>";
  for (int n = 0; n < 5; ++n) whole += "<item><title>第" + std::to_string(n) + "条</title><link>http://x/" + std::to_string(n) + "</link></item>";
  whole += "</channel></rss>";
  const std::size_t third = whole.find("<item>", whole.find("第2条"));
  for (const std::size_t cut : {third, third + 10}) {
    news::CRSSFeedReader reader;
    ASSERT_TRUE(LoadRss(reader, whole.substr(0, cut))) << cut;
    EXPECT_EQ(reader.LastRead(), news::RSSFeedRead::kCut);
    ASSERT_EQ(reader.Items().size(), 3u) << cut;
    EXPECT_EQ(reader.Items()[2]->title, "第2条");
  }
  std::string feed = "<rss><channel>";
  int written = 0;
  while (feed.size() < news::kRSSFeedByteLimit + 1000) {
    feed += "<item><title>t</title></item>";
    ++written;
  }
  feed += "</channel></rss>";
  news::CRSSFeedReader reader;
  ASSERT_TRUE(LoadRss(reader, feed));
  EXPECT_EQ(reader.LastRead(), news::RSSFeedRead::kOverLimit);
  EXPECT_GT(reader.Items().size(), static_cast<std::size_t>(written) - 100);
  EXPECT_LT(reader.Items().size(), static_cast<std::size_t>(written));
  const std::string path = testsupport::WriteFile("RSSItemData/big.xml", feed);
  news::CRSSFeedReader fromFile;
  EXPECT_TRUE(fromFile.LoadFile(path));
  EXPECT_EQ(fromFile.LastRead(), news::RSSFeedRead::kOverLimit);
  EXPECT_EQ(fromFile.Items().size(), reader.Items().size());
  EXPECT_FALSE(fromFile.LoadFile(testsupport::ProgramFolder() + "missing.xml"));
}

TEST(RSSFeedReaderTest, DatesNormalise) {
  const struct {
    const char* in;
    const char* out;
  } kCases[] = {
      {"Sat, 12 Dec 2009 10:05:00 +0800", "2009/12/12 10:05:00"},
      {"Sat, 12 Dec 2009 10:05:00 GMT", "2009/12/12 10:05:00"},
      {"Sat, 12 Dec 2009 10:05:00", "2009/12/12 10:05:00"},
      {"12 Dec 2009 10:05:00 +0800", "2009/12/12 10:05:00"},
      {"12 Dec 2009 10:05:00 GMT", "12 Dec 2009 10:05:00 GMT"},
      {"Sat Dec 12 10:05:00 CST 2009", "2009/12/12 10:05:00"},
      {"2009-12-12 10:05:00", "2009/12/12 10:05:00"},
      {"Sat, 12 Dce 2009 10:05:00 +0800", "2009//12 10:05:00"},
      {"yesterday", "yesterday"},
      {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(news::FormatRfc822Date(c.in), c.out) << c.in;
}

TEST(RSSFeedReaderTest, OptionsReadWriteAndCompare) {
  news::CRSSOptions options("http://a/feed.xml");
  EXPECT_EQ(options.Text(news::CRSSOptions::kRefresh), "20");
  EXPECT_EQ(options.Text(news::CRSSOptions::kMaxInfo), "10");
  EXPECT_EQ(options.GetKind(), 1);
  EXPECT_EQ(news::CRSSOptions().GetKind(), 2);
  options.Text(news::CRSSOptions::kType) = "RSS";
  EXPECT_EQ(options.IsType("rss"), 1);
  EXPECT_EQ(options.IsType("atom"), 0);
  news::CRSSOptions other("HTTP://A/FEED.XML");
  EXPECT_EQ(options.SameFeed(&other), 1);
  EXPECT_EQ(options.SameFeed(nullptr), 0);

  QXmlStreamAttributes attributes;
  options.Text(news::CRSSOptions::kTitle) = "新闻";
  options.WriteAttributes(&attributes);
  EXPECT_EQ(attributes.value(QStringLiteral("xmlUrl")).toString(), QStringLiteral("http://a/feed.xml"));
  EXPECT_FALSE(attributes.hasAttribute(QStringLiteral("lid")));  // empty fields are not written
  news::CRSSOptions read;
  read.Text(news::CRSSOptions::kLid) = "kept";
  read.ReadAttributes(&attributes);
  EXPECT_EQ(read.Text(news::CRSSOptions::kTitle), "新闻");
  EXPECT_EQ(read.Text(news::CRSSOptions::kLid), "kept");  // absent attribute: unchanged
  read.ReadAttributes(nullptr);
  options.WriteAttributes(nullptr);

  news::CRSSOptions due("x");
  due.lastRefresh = 1000;
  EXPECT_EQ(due.IsRefreshDue(1000 + 20 * 60 + 59), 0);  // 20 whole minutes: not more than 20
  EXPECT_EQ(due.IsRefreshDue(1000 + 21 * 60), 1);
  EXPECT_EQ(due.lastRefresh, 1000 + 21 * 60);
}

TEST(RSSFeedReaderTest, ChartAddressesSaveUnderTheirOwnName) {
  const std::string host = "http://127.0.0.1:1";
  EXPECT_EQ(news::CRSSFeedReader::LocalFileNameFor(host + "/CandleChart.aspx?ex=5606&code=XAUUSD&type=15m&count=60", host),
            "5606_XAUUSD_15m.txt");
  EXPECT_EQ(news::CRSSFeedReader::LocalFileNameFor(host + "/CandleChart.aspx?ex=ffff8100&code=EURUSD&type=1m&count=5",
                                                   host),
            "ffff_EURUSD_1m.txt");
  EXPECT_EQ(news::CRSSFeedReader::LocalFileNameFor(host + "/news/rss/news.xml", host), "Brookreader.xml");
  // Parts of the address never lead out of the folder.
  const std::string name =
      news::CRSSFeedReader::LocalFileNameFor(host + "/CandleChart.aspx?ex=../..&code=/etc/&type=x&count=1", host);
  EXPECT_EQ(name.find('/'), std::string::npos) << name;
}

}  // namespace
