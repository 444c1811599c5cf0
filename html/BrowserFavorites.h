#pragma once
// The browser page's favourites: a folder of internet shortcut files ("name.url") with
// sub-folders, listed as a menu (sub-folders first, then the shortcuts, each part in name order
// without regard to case; one run of command ids through the whole tree), and new shortcuts
// written whole into it. The folder is the registry stand-in's "Favorites" value when it is set,
// else "Favorites/" of the settings folder. User-interface thread only.

#include <string>
#include <vector>

class QMenu;

namespace html {

// The favourites folder (ends with "/"); "Favorites" of the user's shell folders, with "%NAME%"
// environment variables expanded, else the settings folder's "Favorites/".
std::string FavoritesFolder();

// Fills the menu from the folder and its sub-folders: the shortcuts of a folder as items whose
// command id n is the address at index n - 1 of `addresses`, its non-empty sub-folders as
// pop-ups above them. Only names ending exactly in ".url" count; hidden entries are skipped.
// Answers the id after the last one used (`firstId` when nothing was added).
int BuildFavoritesMenu(const std::string& folder, int firstId, QMenu& menu, std::vector<std::string>& addresses);

// The name as a plain file name for a shortcut: separators and characters a file name cannot
// hold become "_", and it is cut to 100 characters; empty when nothing is left.
std::string FavoriteFileName(const std::string& name);
// Writes "name.url" with the address into the folder (whole, replacing one of the same name);
// false when the name is empty or the file cannot be written.
bool WriteFavoriteShortcut(const std::string& folder, const std::string& name, const std::string& address);

}  // namespace html
