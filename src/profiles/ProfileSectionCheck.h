#pragma once
// Checks a device section that comes from outside (an imported profile) before it is stored:
// every member it shares with the device's default section has the default's JSON type at any
// depth, and every number of a known setting lies in the range the program keeps it in. A value
// the program would read back wrapped or truncated is refused, never stored as given.

#include <json/value.h>

#include <string>

struct SectionProblem {
    enum class Kind { None, WrongType, OutOfRange };
    Kind kind = Kind::None;
    std::string where;  // the member's path, e.g. "LightInfo.SelectItem" or "KeyList[3].Assignment"
    std::string detail;  // what is wrong, for the user

    explicit operator bool() const { return kind != Kind::None; }
};

SectionProblem CheckSection(const Json::Value& section, const Json::Value& defaults);
