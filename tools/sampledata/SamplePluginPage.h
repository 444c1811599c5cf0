#pragma once
// The sample plug-in and the information library in a prepared program folder: the library "SamplePlugin.so" installed into the
// plug-in folder "ExternDll/", and the page file "SelfDir/SAMPLEPLUGIN.qte" of a split page whose
// unit shows the plug-in page naming it, written by the terminal's own page document.

#include <string>

namespace sampledata {

// The page file's name inside the page folder "SelfDir/".
inline constexpr const char* kSamplePluginPageFile = "SAMPLEPLUGIN.qte";
// The library's file name, as the page names it.
inline constexpr const char* kSamplePluginFile = "SamplePlugin.so";

// The information library that the chart pages' information markers are read through.
inline constexpr const char* kInfoLibraryFile = "Nesper.so";

// Copies a library from `libraryFolder` into the program folder's plug-in folder "ExternDll/" (a
// copy there already is replaced); a missing library is no failure. false with the reason in
// `error`.
bool InstallExternLibrary(const std::string& libraryFolder, const std::string& file, std::string* error);
// Copies the library from `libraryFolder` into the program folder's plug-in folder (a copy there
// already is replaced) and writes the page file when it is missing or `force` is set. Needs a
// QApplication. A missing library is no failure: the page file is written all the same. false
// with the reason in `error`.
bool InstallSamplePlugin(const std::string& libraryFolder, bool force, std::string* error);

}  // namespace sampledata
