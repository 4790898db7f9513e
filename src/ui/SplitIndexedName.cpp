#include "ui/SplitIndexedName.h"

#include <limits>

std::optional<IndexedName> SplitIndexedName(const QString& name) {
    const qsizetype underscore = name.lastIndexOf(QChar('_'));
    if (underscore < 0) {
        return std::nullopt;
    }
    IndexedName split{name.left(underscore + 1), 0};
    constexpr int kMax = std::numeric_limits<int>::max();
    for (qsizetype i = underscore + 1; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c < QChar('0') || c > QChar('9')) {
            break;
        }
        const int digit = c.unicode() - '0';
        split.index = split.index > (kMax - digit) / 10 ? kMax : split.index * 10 + digit;
    }
    return split;
}
