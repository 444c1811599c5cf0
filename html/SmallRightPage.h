#pragma once
// The small HTML page of the right-hand panel ("网"): an HTML view inside the page that asks for it,
// showing the page of the option "右边小图htm" (a name without a folder lies in the program folder).

#include <string>

namespace html {

// The address the view opens for the option's value: a web or file address as written, an
// absolute path as a file, any other name as a file of the program folder.
std::string SmallRightPageUrl(const std::string& value);

// Installs the maker of the small page in the pages' request windows.
void InstallSmallRightPage();
void RemoveSmallRightPage();

}  // namespace html
