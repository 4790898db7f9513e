#include "profiles/ProfileSectionCheck.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "profiles/CKeyboardProfiledata.h"

namespace {

struct Range {
    // Segments separated by '/': a member name, "*" for any member, "#" for any array element.
    std::string_view pattern;
    std::int64_t low;
    std::int64_t high;
};

constexpr std::int64_t kByte = 255;
constexpr std::int64_t kWord = 65535;
constexpr std::int64_t kFunction = 0xFFFFFF;  // three bytes f2, f1, f0
constexpr std::int64_t kInt32Low = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32High = std::numeric_limits<std::int32_t>::max();

// The first pattern that matches a number's path gives its range: specific rows come first.
constexpr Range kRanges[] = {
    {"LightInfo/*", 0, kByte},
    {"AudioLightInfo/*", 0, kByte},
    {"LightList/#/*", 0, kByte},
    {"KeyList/#/*", 0, kFunction},
    {"CustomLightMode/LightColorInfo/#/#/*", 0, kByte},
    {"CustomLightMode/CustomLightModeGroupIndex", 0, CKeyboardProfiledata::kMaxCustomGroups - 1},
    // The keyboard's system settings: a step of four, or a switch.
    {"SystemStages/RepeatDelay", 0, 3},
    {"SystemStages/PollingRate", 0, 3},
    {"SystemStages/Key6Flag", 0, 1},
    {"SystemStages/WFlag", 0, 1},
    {"SystemStages/WinFlag", 0, 1},
    {"SystemStages/*", 0, kWord},
    {"ReportStages/*", 0, kWord},
    {"DPIStages/StageDPIs/#/StageDPIX", 0, kWord},
    {"DPIStages/StageDPIs/#/StageDPIY", 0, kWord},
    {"DPIStages/StageDPIs/#/*", 0, kByte},
    {"DPIStages/StageActive", 0, kByte},
    {"CorrectInfo/#/*", 0, kByte},
    {"SystemSetStages/*", kInt32Low, kInt32High},
    {"EQHzValueInfo/#/#/value", kInt32Low, kInt32High},
    {"CustomEQHzValueInfo/#/#/value", kInt32Low, kInt32High},
};

// One step of a member's path: a member name, or an array index.
struct Step {
    std::string name;
    bool element = false;
};

bool Matches(std::string_view pattern, const std::vector<Step>& path) {
    std::size_t at = 0;
    for (const Step& step : path) {
        if (at > pattern.size()) {
            return false;
        }
        const std::size_t slash = pattern.find('/', at);
        const std::string_view segment = pattern.substr(
            at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
        const bool fits = step.element ? segment == "#" : (segment == "*" || segment == step.name);
        if (!fits) {
            return false;
        }
        at = slash == std::string_view::npos ? pattern.size() + 1 : slash + 1;
    }
    return at > pattern.size();
}

std::string PathText(const std::vector<Step>& path) {
    std::string text;
    for (const Step& step : path) {
        if (step.element) {
            text += "[" + step.name + "]";
        } else {
            text += (text.empty() ? "" : ".") + step.name;
        }
    }
    return text;
}

// A value as the file shows it, short enough for a message.
std::string Shown(const Json::Value& value) {
    constexpr std::size_t kLongest = 32;
    std::string text = value.toStyledString();
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text.size() > kLongest ? text.substr(0, kLongest) + "..." : text;
}

const char* TypeName(const Json::Value& value) {
    switch (value.type()) {
        case Json::nullValue:
            return "null";
        case Json::stringValue:
            return "text";
        case Json::arrayValue:
            return "a list";
        case Json::objectValue:
            return "a group of settings";
        default:
            return "a number";
    }
}

bool IsNumber(const Json::Value& value) {
    return value.isNumeric() || value.isBool();
}

bool SameShape(const Json::Value& value, const Json::Value& expected) {
    if (IsNumber(value) || IsNumber(expected)) {
        return IsNumber(value) && IsNumber(expected);
    }
    return value.type() == expected.type();
}

class Checker {
public:
    SectionProblem Check(const Json::Value& value, const Json::Value& expected) {
        // Null stands for "not set" anywhere; the default shows what any other value must be.
        if (!value.isNull() && !expected.isNull() && !SameShape(value, expected)) {
            return Problem(SectionProblem::Kind::WrongType, std::string("is ") + TypeName(value) +
                                                                ", where " + TypeName(expected) +
                                                                " belongs");
        }
        if (value.isObject()) {
            for (const auto& name : value.getMemberNames()) {
                const Json::Value* inDefault =
                    expected.isObject() ? expected.find(name.data(), name.data() + name.size())
                                        : nullptr;
                path_.push_back({name, false});
                SectionProblem problem =
                    Check(value[name], inDefault ? *inDefault : Json::Value::nullSingleton());
                path_.pop_back();
                if (problem) {
                    return problem;
                }
            }
        } else if (value.isArray()) {
            for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
                path_.push_back({std::to_string(i), true});
                SectionProblem problem = Check(value[i], ElementLike(expected, i));
                path_.pop_back();
                if (problem) {
                    return problem;
                }
            }
        } else if (value.isNumeric()) {
            return CheckNumber(value);
        }
        return {};
    }

private:
    // The default's element at the same place, or its first one for a longer list.
    static const Json::Value& ElementLike(const Json::Value& expected, Json::ArrayIndex i) {
        if (!expected.isArray() || expected.empty()) {
            return Json::Value::nullSingleton();
        }
        const Json::Value& same = i < expected.size() ? expected[i] : expected[0];
        return same.isNull() ? expected[0] : same;
    }

    SectionProblem CheckNumber(const Json::Value& value) {
        const Range* range = nullptr;
        for (const Range& candidate : kRanges) {
            if (Matches(candidate.pattern, path_)) {
                range = &candidate;
                break;
            }
        }
        if (range == nullptr) {
            return {};
        }
        const std::string expected = "a whole number from " + std::to_string(range->low) + " to " +
                                     std::to_string(range->high);
        if (!value.isIntegral()) {
            return Problem(SectionProblem::Kind::WrongType,
                           "is " + Shown(value) + ", not " + expected);
        }
        // A whole number beyond the 64-bit range is out of every range.
        const bool fits =
            value.isInt64() && value.asInt64() >= range->low && value.asInt64() <= range->high;
        if (!fits) {
            return Problem(SectionProblem::Kind::OutOfRange,
                           "is " + Shown(value) + ", not " + expected);
        }
        return {};
    }

    SectionProblem Problem(SectionProblem::Kind kind, const std::string& what) const {
        const std::string where = PathText(path_);
        return {kind, where, where + " " + what};
    }

    std::vector<Step> path_;
};

}  // namespace

SectionProblem CheckSection(const Json::Value& section, const Json::Value& defaults) {
    return Checker().Check(section, defaults);
}
