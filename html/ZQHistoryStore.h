#pragma once
// The browser's history of visited addresses: there is no history service on this desktop, so the
// browser views record each page they complete in a store of the user's settings folder
// ("Setting/BrowserHistory.db", SQLite through Qt SQL), one entry per address with its title and
// its last visit, last update and expiry times. An entry expires 20 days after its last visit;
// reading the history drops expired entries. A file that is no store (random bytes, a damaged
// database) is refused: it is set aside as "BrowserHistory.db.damaged", a fresh store is made, and
// the user is told once. The visits of completed pages are batched, so that the pages never wait
// for the store. User-interface thread only.

#include <QDateTime>

#include <string>
#include <vector>

namespace html {

// One visited address. The times are local times written as numbers of the digits of year, month,
// day, hour, minute and second in a row (20240105093000 for 5 January 2024, 09:30:00), so that
// numeric order is time order; 0 for a time that is not known.
struct HistoryEntry {
  std::string address;
  std::string title;
  double lastVisited = 0;
  double lastUpdated = 0;
  double expires = 0;
};

// The number of a local time, as above; 0 for an invalid time.
double HistoryTimeNumber(const QDateTime& time);

// The store's file.
std::string BrowserHistoryPath();

// How long an entry is kept after its last visit.
inline constexpr int kHistoryKeepDays = 20;
// Addresses longer than this are not recorded (no browser sends them whole); titles are cut to
// the second number of characters.
inline constexpr int kHistoryMaxAddressCharacters = 2048;
inline constexpr int kHistoryMaxTitleCharacters = 1024;
// At most this many entries are read, the newest first.
inline constexpr int kHistoryMaxEntries = 5000;

// A page completed at `when`: the address's entry is made or renewed (visit and update times
// `when`, expiry 20 days later); a non-empty title replaces the one kept. Blank pages and
// addresses of inline data are not recorded. The writes are batched: they go to the store in one
// transaction two seconds after the first, when the history is read, or when the program quits.
// false when the visit is not recorded.
bool RecordHistoryVisit(const std::string& address, const std::string& title,
                        const QDateTime& when = QDateTime::currentDateTime());
// The page of the address got its title: the entry kept for it takes the title (update time
// `when`); an address without an entry gets none. Batched as above; false when nothing is to be
// written.
bool RecordHistoryTitle(const std::string& address, const std::string& title,
                        const QDateTime& when = QDateTime::currentDateTime());
// Writes the batched visits and titles now.
void FlushHistoryWrites();
// The entries not expired at `now`, in the store's order; expired entries are removed from it. A
// store that cannot be read gives none.
std::vector<HistoryEntry> ReadHistoryEntries(const QDateTime& now = QDateTime::currentDateTime());

}  // namespace html
