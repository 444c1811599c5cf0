#pragma once
// The news-feed reader: one article (CRSSItem), the channel description (CRSSChannel), the reader
// that fetches a feed into the feed folder and walks it (CRSSFeedReader), the record of one feed
// source (CRSSOptions) and the date normaliser (FormatRfc822Date).
//
// The walk keeps the order and depth rules of a document walk: the document is depth 1, "rss" 2,
// "channel" 3 and the channel's children 4; "title", "link" and "description" reach the channel only
// at depth 4; an item reads its direct children. RSS 1.0 and Atom feeds are walked by their own
// elements. A document is read up to 1,048,576 bytes; one cut short (or at that bound) gives the
// articles closed before the cut; one that is not well formed, or nests deeper than the reader's
// bound, is not walked at all.

#include <QtCore/QXmlStreamAttributes>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {
class DownloadProgressSink;
}

namespace news {

// The most bytes of a feed that are read.
inline constexpr std::size_t kRSSFeedByteLimit = 0x100000;
// The deepest element nesting a feed may have; a deeper document is not walked.
inline constexpr int kRSSFeedDepthLimit = 256;
// The file every downloaded news feed is saved into before it is parsed.
inline constexpr const char* kRSSFeedFileName = "Brookreader.xml";

// How the last document a reader walked was read.
enum class RSSFeedRead {
  kWhole,       // the whole document
  kCut,         // it ends early: the articles before the cut are read
  kOverLimit,   // larger than kRSSFeedByteLimit: the articles of its first bytes are read
  kMalformed,   // not well formed (or nested too deep): nothing is read
  kNotAFeed,    // well formed, but no RSS or Atom feed
  kNotFetched,  // the download failed
};
// What the user is told of a feed read other than whole ("" for a whole one), after its name.
std::string DescribeFeedRead(RSSFeedRead read);

// One article.
class CRSSItem {
 public:
  virtual ~CRSSItem() = default;
  void CopyFrom(const CRSSItem& other) { *this = other; }

  std::string author;
  std::string category;     // the last "category" when there are several
  std::string description;
  std::string link;
  std::string pubDate;      // normalised by FormatRfc822Date
  std::string subject;
  std::string title;
  std::string readstatus;   // kept by the feed store
  std::string markstatus;   // kept by the feed store
  std::string spare;
};

using RSSItemList = std::vector<std::unique_ptr<CRSSItem>>;

// The channel description of a feed.
class CRSSChannel {
 public:
  virtual ~CRSSChannel() = default;

  std::string copyright;
  std::string description;
  std::string generator;
  std::string language;
  std::string lastBuildDate;
  std::string link;
  std::string title;
  std::string ttl;
  std::string webMaster;
  std::string imageDescription;
  std::string imageHeight;
  std::string imageWidth;
  std::string imageLink;
  std::string imageTitle;
  std::string imageUrl;
  std::string spare;
};

// One feed source: fourteen texts named by the XML attributes that hold them, the time of the last
// refresh and a flag.
class CRSSOptions {
 public:
  static constexpr int kTextCount = 14;
  // The attribute names, in field order.
  static const char* const kAttributeNames[kTextCount];
  enum Field { kLid, kSid, kRefresh, kAllInfo, kNoReadInfo, kMaxInfo, kText, kTitle, kDescription, kType,
               kVersion, kKind, kHtmlUrl, kXmlUrl };

  explicit CRSSOptions(std::string xmlUrl = {});
  virtual ~CRSSOptions() = default;

  std::string& Text(Field field) { return m_texts[field]; }
  const std::string& Text(Field field) const { return m_texts[field]; }
  // 2 (a group, not a feed) when both addresses are empty, otherwise 1.
  int GetKind() const;
  void CopyFrom(const CRSSOptions& other) { *this = other; }
  // 1 when "type" equals the text ignoring case.
  int IsType(std::string_view type) const;
  // 1 when the other record exists and its "xmlUrl" equals this one's ignoring case.
  int SameFeed(const CRSSOptions* other) const;
  // The texts from or to an element's attributes; a null element does nothing. Reading keeps a
  // field whose attribute is absent or empty; writing skips empty fields.
  void ReadAttributes(const QXmlStreamAttributes* element);
  void WriteAttributes(QXmlStreamAttributes* element) const;
  // 1, and the last refresh becomes `now`, when more whole minutes than "refresh" have passed.
  int IsRefreshDue(std::time_t now = std::time(nullptr));

  std::time_t lastRefresh = 0;
  int flag = 0;

 private:
  std::string m_texts[kTextCount];
};

// An attribute's text into `target`, which stays as it was for an absent or empty attribute.
void GetXmlAttribute(const QXmlStreamAttributes* element, std::string_view name, std::string& target);
// Sets the attribute when the text is not empty.
void SetXmlAttribute(QXmlStreamAttributes* element, std::string_view name, const std::string& text);

class CRSSFeedReader {
 public:
  CRSSFeedReader() = default;
  // Runs Update at once.
  CRSSFeedReader(const std::string& url, const CRSSOptions* feed, foundation::DownloadProgressSink* sink);
  virtual ~CRSSFeedReader();
  CRSSFeedReader(const CRSSFeedReader&) = delete;
  CRSSFeedReader& operator=(const CRSSFeedReader&) = delete;

  // Downloads the address into the feed folder and walks the saved document: 1 when the download
  // worked, 0 otherwise (the item list then stays as it was).
  int Update(const std::string& url, const CRSSOptions* feed, foundation::DownloadProgressSink* sink);
  // Walks an already saved feed file; a file that cannot be read or parsed leaves the reader as it was.
  bool LoadFile(const std::string& path);
  // Walks a document held in memory (cut at kRSSFeedByteLimit): RSS 2.0, 1.0 and 0.9, and Atom 1.0
  // and 0.3, with the Dublin Core and content modules' fields. A document cut short gives the
  // articles before the cut. False when it gives nothing (malformed, or no feed); LastRead says how.
  bool LoadBytes(std::span<const char> bytes);
  RSSFeedRead LastRead() const { return m_lastRead; }
  // A flag another thread sets to end the download under way at once (null: none).
  void SetCancelFlag(const std::atomic<bool>* flag) { m_cancel = flag; }

  // Called for the "rss" element; does nothing here.
  virtual void OnRssElement() {}

  CRSSChannel& Channel() { return m_channel; }
  const CRSSChannel& Channel() const { return m_channel; }
  RSSItemList& Items() { return m_items; }
  const RSSItemList& Items() const { return m_items; }

  // The local file a feed address is saved into: "%s_%s_%s.txt" of the chart query's ex, code and
  // type when the address names the chart host, otherwise kRSSFeedFileName; only the file name,
  // with characters that could leave the feed folder replaced.
  static std::string LocalFileNameFor(const std::string& url, const std::string& chartHost);

 private:
  CRSSChannel m_channel;
  RSSItemList m_items;
  RSSFeedRead m_lastRead = RSSFeedRead::kNotFetched;
  const std::atomic<bool>* m_cancel = nullptr;
};

// "Sat, 12 Dec 2009 10:05:00 +0800" and the other accepted forms to "2009/12/12 10:05:00"; a text that
// matches none comes back unchanged. The time zone is read but not applied.
std::string FormatRfc822Date(const std::string& text);

}  // namespace news
