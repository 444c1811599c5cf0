#pragma once
// The test quote server's answers from a program folder's market data (one that
// prepare-program-folder made): its code tables answer the code-table request, and every other
// request is answered by the system's own local data provider over the folder's store, so that
// a terminal beside the server sees that store's values.

#include <string>

namespace quoteserver {

class QuoteAnswers;

// Makes `folder` this process's program folder, loads its code tables and stores and installs
// the answers. false with a message when the folder holds no code tables.
bool ServeProgramFolder(QuoteAnswers& answers, const std::string& folder, std::string* error);

}  // namespace quoteserver
