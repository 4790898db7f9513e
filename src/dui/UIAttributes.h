#pragma once
// Parsing of layout attribute values: colours, booleans, numbers, rectangles, sizes and
// attribute lists (name="value" pairs). Malformed values parse as the given fallback.

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace dui::attr {

// "#AARRGGBB", "#RRGGBB" (opaque), "0xAARRGGBB" or decimal.
uint32_t ParseColor(const QString& value, uint32_t fallback = 0);
bool ParseBool(const QString& value);
int ParseInt(const QString& value, int fallback = 0);
// "l,t,r,b"; missing parts are 0.
QRect ParseRect(const QString& value);
QMargins ParseMargins(const QString& value);
QSize ParseSize(const QString& value);

using AttributeList = std::vector<std::pair<QString, QString>>;
// name="value" pairs separated by blanks; single or double quotes.
AttributeList ParseAttributeList(const QString& list);

}  // namespace dui::attr
