#pragma once
// The web addresses of the information site and the information commands that the page frame
// carries out through the outside download library: the address composed from the current entry
// of the site list "资讯站点" in "Communication.ini", and the one binding of the download library
// kept for the information site.

#include <string>
#include <string_view>

namespace foundation {
class CDownloadLibrary;
}  // namespace foundation

namespace childframe {

inline constexpr char kInfoSiteList[] = "资讯站点";

// The download library bound for the information site on first use (the first call also tells it
// the profile and the site-list title); null when the library cannot be loaded.
foundation::CDownloadLibrary* GetInfoSiteLibrary();

// The address of the information site for a query and a path. The site's virtual path replaces
// the given path; without a site the local machine's loop-back address answers.
std::string BuildInfoUrl(std::string_view query, std::string_view path);

}  // namespace childframe
