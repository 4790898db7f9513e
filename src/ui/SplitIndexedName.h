#pragma once
// Numbered controls are named "prefix_N": the prefix up to and including the last underscore,
// and the decimal number after it.

#include <QString>

#include <optional>

struct IndexedName {
    QString prefix;  // with its final underscore
    int index = 0;   // leading decimal digits after the underscore; 0 when there are none
};

// Nothing when the name has no underscore. An index too large for an int saturates.
std::optional<IndexedName> SplitIndexedName(const QString& name);
