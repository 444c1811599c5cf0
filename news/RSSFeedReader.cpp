#include "news/RSSFeedReader.h"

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
// [textStart, textEnd) of the document's text, which runs in document order too.
struct RssFeedNode {
  QString name;
  int depth = 0;
  int firstChild = -1;
  int nextSibling = -1;
  std::size_t textStart = 0;
  std::size_t textEnd = 0;
};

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
};

// Parses the bytes into elements; false when the document is not well formed or nests too deep.
bool ParseRssFeedDocument(std::span<const char> bytes, RssFeedDocument& document) {
  QXmlStreamReader reader(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
  std::vector<int> open;  // indices of the open elements
  std::vector<int> lastChild;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement: {
        if (static_cast<int>(open.size()) >= kRSSFeedDepthLimit) return false;
        const int index = static_cast<int>(document.nodes.size());
        RssFeedNode node;
        node.name = reader.qualifiedName().toString();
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
          document.nodes[open.back()].textEnd = static_cast<std::size_t>(document.text.size());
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
  return !reader.hasError();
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
  foundation::CHttpDownloader downloader(sink);
  const std::size_t limit =
      sink != nullptr && sink->expectedSize > 0 ? static_cast<std::size_t>(sink->expectedSize) : kRSSFeedByteLimit;
  downloader.SetMaxBodyBytes(static_cast<std::int64_t>(std::min(limit, kRSSFeedByteLimit)));
  std::string address = url;
  std::vector<char> body;
  if (downloader.GetWithRetries(address, body, sink, 1) != foundation::HttpRequestResult::kComplete) {
    downloader.Close();
    return 0;
  }
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kRSSItemData) +
                           LocalFileNameFor(url, GetRSSFeedHosts().chartHost);
  {
    std::lock_guard<std::mutex> hold(RssFeedFileLock());
    if (foundation::WriteBufferToFile(path, body) != 0) {
      downloader.Close();
      return 0;
    }
    // The walk reads the document as saved; one that does not parse loads nothing.
    if (!LoadBytes(body)) {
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
  const QByteArray bytes = file.read(static_cast<qint64>(kRSSFeedByteLimit));
  return LoadBytes(std::span<const char>(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool CRSSFeedReader::LoadBytes(std::span<const char> bytes) {
  if (bytes.size() > kRSSFeedByteLimit) bytes = bytes.first(kRSSFeedByteLimit);
  RssFeedDocument document;
  if (!ParseRssFeedDocument(bytes, document)) return false;
  for (std::size_t i = 0; i < document.nodes.size(); ++i) {
    const RssFeedNode& node = document.nodes[i];
    if (node.name == u"rss") {
      OnRssElement();
    } else if (std::string* field = ChannelFieldAnyDepth(m_channel, node.name)) {
      *field = document.TextOf(node);
    } else if (std::string* field = ChannelFieldAtDepth4(m_channel, node.name)) {
      if (node.depth == 4) *field = document.TextOf(node);
    } else if (node.name == u"image") {
      for (int child = node.firstChild; child >= 0; child = document.nodes[child].nextSibling) {
        if (std::string* image = ImageField(m_channel, document.nodes[child].name)) {
          *image = document.TextOf(document.nodes[child]);
        }
      }
    } else if (node.name == u"item") {
      auto item = std::make_unique<CRSSItem>();
      for (int child = node.firstChild; child >= 0; child = document.nodes[child].nextSibling) {
        const RssFeedNode& part = document.nodes[child];
        if (std::string* field = ItemField(*item, part.name)) {
          *field = document.TextOf(part);
        } else if (part.name == u"pubDate") {
          item->pubDate = FormatRfc822Date(document.TextOf(part));
        }
      }
      m_items.push_back(std::move(item));
    }
  }
  return true;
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
