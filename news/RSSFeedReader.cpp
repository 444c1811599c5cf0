#include "news/RSSFeedReader.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QXmlStreamReader>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "foundation/HttpDownloader.h"
#include "foundation/ProgramPaths.h"
#include "news/RSSFeedHosts.h"
#include "platform/AtomicFile.h"

namespace news {
namespace {

// One element of a parsed feed, in document order. Its descendant text is the stretch
// [textStart, textEnd) of the document's text, which runs in document order too. An element the
// document ended inside (a feed cut short) is not closed and gives nothing.
struct RssFeedNode {
  QString name;       // the local name
  QString space;      // the namespace URI ("" for none)
  QXmlStreamAttributes attributes;
  int parent = -1;
  int depth = 0;
  int firstChild = -1;
  int nextSibling = -1;
  std::size_t textStart = 0;
  std::size_t textEnd = 0;
  bool closed = false;
};

enum class RssParseEnd { kWhole, kCut, kBroken };

struct RssFeedDocument {
  std::vector<RssFeedNode> nodes;
  QString text;

  std::string TextOf(const RssFeedNode& node) const {
    return QStringView(text).mid(static_cast<qsizetype>(node.textStart),
                                 static_cast<qsizetype>(node.textEnd - node.textStart))
        .trimmed()
        .toUtf8()
        .toStdString();
  }
  const RssFeedNode* Parent(const RssFeedNode& node) const {
    return node.parent >= 0 ? &nodes[static_cast<std::size_t>(node.parent)] : nullptr;
  }
};

// The namespaces whose elements the walk knows.
constexpr char16_t kRss10Space[] = u"http://purl.org/rss/1.0/";
constexpr char16_t kRss090Space[] = u"http://my.netscape.com/rdf/simple/0.9/";
constexpr char16_t kDublinCoreSpace[] = u"http://purl.org/dc/elements/1.1/";
constexpr char16_t kContentSpace[] = u"http://purl.org/rss/1.0/modules/content/";
constexpr char16_t kAtom10Space[] = u"http://www.w3.org/2005/Atom";
constexpr char16_t kAtom03Space[] = u"http://purl.org/atom/ns#";

// An element of RSS itself: no namespace (RSS 2.0) or the RSS 1.0 / 0.9 one.
bool IsRssElement(const RssFeedNode& node) {
  return node.space.isEmpty() || node.space == kRss10Space || node.space == kRss090Space;
}
bool IsAtomElement(const RssFeedNode& node) { return node.space == kAtom10Space || node.space == kAtom03Space; }

// Parses the bytes into elements. kCut: the document ends early (cut short, or at the size bound)
// and the elements closed before that stand; kBroken: it is not well formed elsewhere, or nests
// deeper than the bound, and nothing of it is used.
RssParseEnd ParseRssFeedDocument(std::span<const char> bytes, RssFeedDocument& document) {
  QXmlStreamReader reader(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
  std::vector<int> open;  // indices of the open elements
  std::vector<int> lastChild;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement: {
        if (static_cast<int>(open.size()) >= kRSSFeedDepthLimit) return RssParseEnd::kBroken;
        const int index = static_cast<int>(document.nodes.size());
        RssFeedNode node;
        node.name = reader.name().toString();
        node.space = reader.namespaceUri().toString();
        node.attributes = reader.attributes();
        node.parent = open.empty() ? -1 : open.back();
        node.depth = static_cast<int>(open.size()) + 2;  // the document itself is depth 1
        node.textStart = static_cast<std::size_t>(document.text.size());
        document.nodes.push_back(std::move(node));
        if (!open.empty()) {
          const int parent = open.back();
          if (lastChild[open.size() - 1] < 0) {
            document.nodes[parent].firstChild = index;
          } else {
            document.nodes[lastChild[open.size() - 1]].nextSibling = index;
          }
          lastChild[open.size() - 1] = index;
        }
        open.push_back(index);
        lastChild.push_back(-1);
        break;
      }
      case QXmlStreamReader::EndElement:
        if (!open.empty()) {
          RssFeedNode& node = document.nodes[open.back()];
          node.textEnd = static_cast<std::size_t>(document.text.size());
          node.closed = true;
          open.pop_back();
          lastChild.pop_back();
        }
        break;
      case QXmlStreamReader::Characters:
        if (!open.empty()) document.text += reader.text();
        break;
      default:
        break;
    }
  }
  if (!reader.hasError()) return RssParseEnd::kWhole;
  if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && !document.nodes.empty()) {
    return RssParseEnd::kCut;
  }
  return RssParseEnd::kBroken;
}

std::string* ChannelFieldAnyDepth(CRSSChannel& channel, const QString& name) {
  if (name == u"copyright") return &channel.copyright;
  if (name == u"language") return &channel.language;
  if (name == u"webMaster") return &channel.webMaster;
  if (name == u"lastBuildDate") return &channel.lastBuildDate;
  if (name == u"ttl") return &channel.ttl;
  if (name == u"generator") return &channel.generator;
  return nullptr;
}

std::string* ChannelFieldAtDepth4(CRSSChannel& channel, const QString& name) {
  if (name == u"title") return &channel.title;
  if (name == u"link") return &channel.link;
  if (name == u"description") return &channel.description;
  return nullptr;
}

std::string* ImageField(CRSSChannel& channel, const QString& name) {
  if (name == u"title") return &channel.imageTitle;
  if (name == u"url") return &channel.imageUrl;
  if (name == u"link") return &channel.imageLink;
  if (name == u"width") return &channel.imageWidth;
  if (name == u"height") return &channel.imageHeight;
  if (name == u"description") return &channel.imageDescription;
  return nullptr;
}

std::string* ItemField(CRSSItem& item, const QString& name) {
  if (name == u"title") return &item.title;
  if (name == u"description") return &item.description;
  if (name == u"link") return &item.link;
  if (name == u"author") return &item.author;
  if (name == u"category") return &item.category;
  if (name == u"subject") return &item.subject;
  return nullptr;
}

// A date of a feed in the stored form: the forms of FormatRfc822Date, then the ISO 8601 dates of
// Atom and Dublin Core ("2003-12-13T18:30:02Z", "2002-09-19T13:05:38+08:00"), their time as written.
std::string NormaliseFeedDate(const std::string& text) {
  const std::string rfc = FormatRfc822Date(text);
  if (rfc != text) return rfc;
  const QString value = QString::fromStdString(text).trimmed();
  QDateTime time = QDateTime::fromString(value, Qt::ISODateWithMs);
  if (!time.isValid()) time = QDateTime::fromString(value, Qt::ISODate);
  if (!time.isValid()) return text;
  return time.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")).toStdString();
}

// The address of an Atom link element: its "href" when it is the page itself (no "rel", or
// "alternate").
bool AtomPageLink(const RssFeedNode& node, std::string& href) {
  if (node.name != u"link") return false;
  const QStringView rel = node.attributes.value(QStringLiteral("rel"));
  if (!rel.isEmpty() && rel != u"alternate") return false;
  const QStringView value = node.attributes.value(QStringLiteral("href"));
  if (value.isEmpty()) return false;
  href = value.trimmed().toUtf8().toStdString();
  return true;
}

// An RSS item (2.0, 1.0 and 0.9): its direct children; Dublin Core and the content module fill
// what the item itself leaves empty.
std::unique_ptr<CRSSItem> ReadRssItem(const RssFeedDocument& document, const RssFeedNode& node) {
  auto item = std::make_unique<CRSSItem>();
  std::string creator, date, dcSubject, encoded;
  for (int child = node.firstChild; child >= 0; child = document.nodes[child].nextSibling) {
    const RssFeedNode& part = document.nodes[child];
    if (!part.closed) continue;
    if (IsRssElement(part)) {
      if (std::string* field = ItemField(*item, part.name)) {
        *field = document.TextOf(part);
      } else if (part.name == u"pubDate") {
        item->pubDate = NormaliseFeedDate(document.TextOf(part));
      }
    } else if (part.space == kDublinCoreSpace) {
      if (part.name == u"creator") creator = document.TextOf(part);
      if (part.name == u"date") date = document.TextOf(part);
      if (part.name == u"subject") dcSubject = document.TextOf(part);
    } else if (part.space == kContentSpace && part.name == u"encoded") {
      encoded = document.TextOf(part);
    }
  }
  if (item->author.empty()) item->author = creator;
  if (item->pubDate.empty() && !date.empty()) item->pubDate = NormaliseFeedDate(date);
  if (item->subject.empty()) item->subject = dcSubject;
  if (item->description.empty()) item->description = encoded;
  return item;
}

// An Atom entry (1.0 and 0.3): title, the page link, summary (else content), the author's name,
// the last category's term, and its date (published, issued or created; else updated or modified).
std::unique_ptr<CRSSItem> ReadAtomEntry(const RssFeedDocument& document, const RssFeedNode& node) {
  auto item = std::make_unique<CRSSItem>();
  std::string content, firstLink, published, updated;
  for (int child = node.firstChild; child >= 0; child = document.nodes[child].nextSibling) {
    const RssFeedNode& part = document.nodes[child];
    if (!part.closed) continue;
    if (part.space == kDublinCoreSpace) {
      if (part.name == u"creator" && item->author.empty()) item->author = document.TextOf(part);
      if (part.name == u"subject") item->subject = document.TextOf(part);
      continue;
    }
    if (!IsAtomElement(part)) continue;
    std::string href;
    if (part.name == u"title") {
      item->title = document.TextOf(part);
    } else if (AtomPageLink(part, href)) {
      if (item->link.empty()) item->link = href;
    } else if (part.name == u"link") {
      const QStringView value = part.attributes.value(QStringLiteral("href"));
      if (firstLink.empty() && !value.isEmpty()) firstLink = value.trimmed().toUtf8().toStdString();
    } else if (part.name == u"summary") {
      item->description = document.TextOf(part);
    } else if (part.name == u"content") {
      content = document.TextOf(part);
    } else if (part.name == u"author") {
      for (int a = part.firstChild; a >= 0; a = document.nodes[a].nextSibling) {
        const RssFeedNode& name = document.nodes[a];
        if (name.closed && name.name == u"name" && item->author.empty()) item->author = document.TextOf(name);
      }
    } else if (part.name == u"category") {
      const QStringView term = part.attributes.value(QStringLiteral("term"));
      item->category = term.isEmpty() ? document.TextOf(part) : term.trimmed().toUtf8().toStdString();
    } else if (part.name == u"published" || part.name == u"issued" || part.name == u"created") {
      if (published.empty()) published = document.TextOf(part);
    } else if (part.name == u"updated" || part.name == u"modified") {
      if (updated.empty()) updated = document.TextOf(part);
    }
  }
  if (item->link.empty()) item->link = firstLink;
  if (item->description.empty()) item->description = content;
  const std::string& date = !published.empty() ? published : updated;
  if (!date.empty()) item->pubDate = NormaliseFeedDate(date);
  return item;
}

// The folder "RSSItemData/" is shared by every job; the saved document is written and read back
// whole under this lock, so two jobs never mix their feeds in the one file.
std::mutex& RssFeedFileLock() {
  static std::mutex lock;
  return lock;
}

// The text between `from` and `to` in the address ("" when `from` is missing; up to the end when
// `to` is).
std::string RssQueryPart(const std::string& url, std::string_view from, std::string_view to, std::size_t length) {
  const std::size_t start = url.find(from);
  if (start == std::string::npos) return {};
  const std::size_t begin = start + from.size();
  if (length != std::string::npos) return url.substr(begin, length);
  const std::size_t end = url.find(to, begin);
  return url.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

}  // namespace

const char* const CRSSOptions::kAttributeNames[kTextCount] = {
    "lid", "sid", "refresh", "allinfo", "noreadinfo", "maxinfo", "text", "title", "description", "type",
    "version", "kind", "htmlUrl", "xmlUrl"};

CRSSOptions::CRSSOptions(std::string xmlUrl) : lastRefresh(std::time(nullptr)) {
  m_texts[kRefresh] = "20";
  m_texts[kMaxInfo] = "10";
  m_texts[kXmlUrl] = std::move(xmlUrl);
}

int CRSSOptions::GetKind() const { return m_texts[kHtmlUrl].empty() && m_texts[kXmlUrl].empty() ? 2 : 1; }

int CRSSOptions::IsType(std::string_view type) const {
  return QString::fromStdString(m_texts[kType])
                     .compare(QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size())),
                              Qt::CaseInsensitive) == 0
             ? 1
             : 0;
}

int CRSSOptions::SameFeed(const CRSSOptions* other) const {
  if (other == nullptr) return 0;
  return QString::fromStdString(m_texts[kXmlUrl]).compare(QString::fromStdString(other->m_texts[kXmlUrl]),
                                                         Qt::CaseInsensitive) == 0
             ? 1
             : 0;
}

void CRSSOptions::ReadAttributes(const QXmlStreamAttributes* element) {
  if (element == nullptr) return;
  for (int i = 0; i < kTextCount; ++i) GetXmlAttribute(element, kAttributeNames[i], m_texts[i]);
}

void CRSSOptions::WriteAttributes(QXmlStreamAttributes* element) const {
  if (element == nullptr) return;
  for (int i = 0; i < kTextCount; ++i) SetXmlAttribute(element, kAttributeNames[i], m_texts[i]);
}

int CRSSOptions::IsRefreshDue(std::time_t now) {
  const long long minutes = static_cast<long long>(now - lastRefresh) / 60;
  if (minutes <= std::atoll(m_texts[kRefresh].c_str())) return 0;
  lastRefresh = now;
  return 1;
}

void GetXmlAttribute(const QXmlStreamAttributes* element, std::string_view name, std::string& target) {
  if (element == nullptr) return;
  const QStringView value = element->value(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  if (!value.isEmpty()) target = value.toUtf8().toStdString();
}

void SetXmlAttribute(QXmlStreamAttributes* element, std::string_view name, const std::string& text) {
  if (element == nullptr || text.empty()) return;
  const QString key = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  for (qsizetype i = 0; i < element->size(); ++i) {
    if ((*element)[i].qualifiedName() == key) {
      element->remove(i);
      break;
    }
  }
  element->append(key, QString::fromStdString(text));
}

CRSSFeedReader::CRSSFeedReader(const std::string& url, const CRSSOptions* feed, foundation::DownloadProgressSink* sink) {
  Update(url, feed, sink);
}

CRSSFeedReader::~CRSSFeedReader() {
  while (!m_items.empty()) m_items.pop_back();  // last first
}

std::string CRSSFeedReader::LocalFileNameFor(const std::string& url, const std::string& chartHost) {
  // The chart host may be a news site too: only its chart page is saved under its own name.
  if (chartHost.empty() || url.find(chartHost + "/CandleChart.aspx") == std::string::npos) return kRSSFeedFileName;
  const std::string ex = RssQueryPart(url, "?ex=", {}, 4);
  const std::string code = RssQueryPart(url, "&code=", "&type=", std::string::npos);
  const std::string type = RssQueryPart(url, "&type=", "&count=", std::string::npos);
  // Parts of an address never lead out of the feed folder.
  return foundation::StripFileNameChars(ex + "_" + code + "_" + type + ".txt");
}

int CRSSFeedReader::Update(const std::string& url, const CRSSOptions*, foundation::DownloadProgressSink* sink) {
  m_lastRead = RSSFeedRead::kNotFetched;
  foundation::CHttpDownloader downloader(sink);
  const std::size_t limit =
      sink != nullptr && sink->expectedSize > 0 ? static_cast<std::size_t>(sink->expectedSize) : kRSSFeedByteLimit;
  downloader.SetMaxBodyBytes(static_cast<std::int64_t>(std::min(limit, kRSSFeedByteLimit)));
  // A larger feed is read up to the bound: its first articles still count.
  downloader.SetKeepPrefixOfLargerBody(true);
  downloader.SetCancelFlag(m_cancel);
  std::string address = url;
  std::vector<char> body;
  if (downloader.GetWithRetries(address, body, sink, 1) != foundation::HttpRequestResult::kComplete) {
    downloader.Close();
    return 0;
  }
  const bool cut = downloader.LastBodyCut();
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kRSSItemData) +
                           LocalFileNameFor(url, GetRSSFeedHosts().chartHost);
  {
    std::lock_guard<std::mutex> hold(RssFeedFileLock());
    if (foundation::WriteBufferToFile(path, body) != 0) {
      downloader.Close();
      return 0;
    }
    // The walk reads the document as saved; one that does not parse loads nothing.
    const bool read = LoadBytes(body);
    if (cut && m_lastRead == RSSFeedRead::kCut) m_lastRead = RSSFeedRead::kOverLimit;
    if (!read) {
      downloader.Close();
      return 0;
    }
  }
  downloader.Close();
  return 1;
}

bool CRSSFeedReader::LoadFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  // One byte past the bound says that the file is larger.
  const QByteArray bytes = file.read(static_cast<qint64>(kRSSFeedByteLimit) + 1);
  return LoadBytes(std::span<const char>(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool CRSSFeedReader::LoadBytes(std::span<const char> bytes) {
  bool bounded = false;
  if (bytes.size() > kRSSFeedByteLimit) {
    bytes = bytes.first(kRSSFeedByteLimit);
    bounded = true;
  }
  RssFeedDocument document;
  const RssParseEnd end = ParseRssFeedDocument(bytes, document);
  if (end == RssParseEnd::kBroken) {
    m_lastRead = RSSFeedRead::kMalformed;
    return false;
  }
  const RssFeedNode* root = document.nodes.empty() ? nullptr : &document.nodes.front();
  const bool atom = root != nullptr && root->name == u"feed" && IsAtomElement(*root);
  const bool rss = root != nullptr && (root->name == u"rss" || root->name == u"RDF");
  if (!atom && !rss) {
    m_lastRead = RSSFeedRead::kNotAFeed;
    return false;
  }
  for (std::size_t i = 0; i < document.nodes.size(); ++i) {
    const RssFeedNode& node = document.nodes[i];
    if (!node.closed && node.name != u"rss") continue;
    const RssFeedNode* parent = document.Parent(node);
    if (atom) {
      if (!IsAtomElement(node)) continue;
      if (node.name == u"entry") {
        m_items.push_back(ReadAtomEntry(document, node));
        continue;
      }
      // The feed's own children describe the channel.
      if (parent != root) continue;
      std::string href;
      if (node.name == u"title") m_channel.title = document.TextOf(node);
      else if (node.name == u"subtitle" || node.name == u"tagline") m_channel.description = document.TextOf(node);
      else if (AtomPageLink(node, href)) m_channel.link = href;
      else if (node.name == u"updated" || node.name == u"modified") m_channel.lastBuildDate = document.TextOf(node);
      else if (node.name == u"generator") m_channel.generator = document.TextOf(node);
      else if (node.name == u"rights" || node.name == u"copyright") m_channel.copyright = document.TextOf(node);
      else if (node.name == u"logo" || node.name == u"icon") m_channel.imageUrl = document.TextOf(node);
      continue;
    }
    if (!IsRssElement(node)) continue;
    if (node.name == u"rss") {
      OnRssElement();
    } else if (std::string* field = ChannelFieldAnyDepth(m_channel, node.name)) {
      *field = document.TextOf(node);
    } else if (std::string* field = ChannelFieldAtDepth4(m_channel, node.name)) {
      // Only the channel's own: not an item's (RSS 1.0 items stand beside the channel, at the same depth).
      if (node.depth == 4 && parent != nullptr && parent->name == u"channel") *field = document.TextOf(node);
    } else if (node.name == u"image") {
      for (int child = node.firstChild; child >= 0; child = document.nodes[child].nextSibling) {
        const RssFeedNode& part = document.nodes[child];
        if (!part.closed || !IsRssElement(part)) continue;
        if (std::string* image = ImageField(m_channel, part.name)) *image = document.TextOf(part);
      }
    } else if (node.name == u"item") {
      m_items.push_back(ReadRssItem(document, node));
    }
  }
  m_lastRead = bounded ? RSSFeedRead::kOverLimit : end == RssParseEnd::kCut ? RSSFeedRead::kCut : RSSFeedRead::kWhole;
  return true;
}

std::string DescribeFeedRead(RSSFeedRead read) {
  switch (read) {
    case RSSFeedRead::kWhole: return {};
    case RSSFeedRead::kCut: return "不完整，只读入了中断前的文章";
    case RSSFeedRead::kOverLimit: return "超过 1 MB，只读入了前 1 MB 中的文章";
    case RSSFeedRead::kMalformed: return "格式错误，没有读入文章";
    case RSSFeedRead::kNotAFeed: return "不是 RSS 或 Atom 新闻源";
    case RSSFeedRead::kNotFetched: return "取不到";
  }
  return {};
}

std::string FormatRfc822Date(const std::string& text) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char weekday[4] = {};
  char month[4] = {};
  char zoneName[4] = {};
  char sign = 0;
  int day = 0, year = 0, hour = 0, minute = 0, second = 0, zoneHours = 0, zoneMinutes = 0, monthNumber = 0;
  const char* input = text.c_str();
  int result = std::sscanf(input, "%3s, %d %3s %4d %02d:%02d:%02d %c%02d%02d", weekday, &day, month, &year, &hour,
                           &minute, &second, &sign, &zoneHours, &zoneMinutes);
  if (result < 6) {
    result = std::sscanf(input, "%d %3s %4d %02d:%02d:%02d %c%02d%02d", &day, month, &year, &hour, &minute, &second,
                         &sign, &zoneHours, &zoneMinutes);
  }
  if (result < 6) {
    result = std::sscanf(input, "%3s %3s %02d %02d:%02d:%02d %3s %4d", weekday, month, &day, &hour, &minute, &second,
                         zoneName, &year);
  }
  if (result < 8) {
    result = std::sscanf(input, "%04d-%02d-%02d %02d:%02d:%02d", &year, &monthNumber, &day, &hour, &minute, &second);
    if (result == 6) {
      char out[128];
      std::snprintf(out, sizeof out, "%04d/%02d/%02d %02d:%02d:%02d", year, monthNumber, day, hour, minute, second);
      return out;
    }
  }
  if (result < 6) {
    result = std::sscanf(input, "%3s, %02d %3s %4d %02d:%02d:%02d", weekday, &day, month, &year, &hour, &minute,
                         &second);
  }
  if (result < 7) return text;
  const char* monthText = "";
  static const char* const kNumbers[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"};
  for (int i = 0; i < 12; ++i) {
    if (std::strcmp(month, kMonths[i]) == 0) monthText = kNumbers[i];
  }
  char out[128];
  std::snprintf(out, sizeof out, "%04d/%s/%02d %02d:%02d:%02d", year, monthText, day, hour, minute, second);
  return out;
}

}  // namespace news
