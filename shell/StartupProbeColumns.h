#pragma once
// The probe's look at the report column table.

#include <QtCore/QStringList>
#include <string>

namespace startup {

// "columns": "columns COUNT DIGEST", the number of entries of the column table and a digest of
// every entry's group, id and column-file line; "columns ID": "columns ID LINE", the line of the
// id's entry as the column file holds it, or "columns ID -" without an entry.
std::string ProbeColumns(const QStringList& words);

}  // namespace startup
