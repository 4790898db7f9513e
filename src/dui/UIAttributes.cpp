#include "dui/UIAttributes.h"

#include <QStringList>

namespace dui::attr {

uint32_t ParseColor(const QString& value, uint32_t fallback) {
    QString text = value.trimmed();
    bool ok = false;
    uint32_t colour = 0;
    if (text.startsWith('#')) {
        text = text.mid(1);
        colour = text.toUInt(&ok, 16);
        if (ok && text.size() == 6) {
            colour |= 0xFF000000u;
        } else if (text.size() != 8) {
            ok = false;
        }
    } else if (text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        colour = text.mid(2).toUInt(&ok, 16);
    } else {
        colour = text.toUInt(&ok, 10);
    }
    return ok ? colour : fallback;
}

bool ParseBool(const QString& value) {
    return value.trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
           value.trimmed() == QStringLiteral("1");
}

int ParseInt(const QString& value, int fallback) {
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    return ok ? number : fallback;
}

namespace {
std::vector<int> ParseNumbers(const QString& value, size_t count) {
    std::vector<int> numbers(count, 0);
    const QStringList parts = value.split(',');
    for (size_t i = 0; i < count && i < static_cast<size_t>(parts.size()); ++i) {
        numbers[i] = ParseInt(parts[static_cast<int>(i)], 0);
    }
    return numbers;
}
}  // namespace

QRect ParseRect(const QString& value) {
    const auto n = ParseNumbers(value, 4);
    return QRect(QPoint(n[0], n[1]), QPoint(n[2] - 1, n[3] - 1));
}

QMargins ParseMargins(const QString& value) {
    const auto n = ParseNumbers(value, 4);
    return QMargins(n[0], n[1], n[2], n[3]);
}

QSize ParseSize(const QString& value) {
    const auto n = ParseNumbers(value, 2);
    return QSize(n[0], n[1]);
}

AttributeList ParseAttributeList(const QString& list) {
    AttributeList result;
    qsizetype i = 0;
    const qsizetype size = list.size();
    while (i < size) {
        while (i < size && list[i].isSpace()) {
            ++i;
        }
        const qsizetype nameStart = i;
        while (i < size && list[i] != '=' && !list[i].isSpace()) {
            ++i;
        }
        const QString name = list.mid(nameStart, i - nameStart);
        while (i < size && list[i].isSpace()) {
            ++i;
        }
        if (name.isEmpty() || i >= size || list[i] != '=') {
            break;
        }
        ++i;
        while (i < size && list[i].isSpace()) {
            ++i;
        }
        if (i >= size || (list[i] != '"' && list[i] != '\'')) {
            break;
        }
        const QChar quote = list[i++];
        const qsizetype valueStart = i;
        while (i < size && list[i] != quote) {
            ++i;
        }
        result.emplace_back(name, list.mid(valueStart, i - valueStart));
        ++i;
    }
    return result;
}

}  // namespace dui::attr
