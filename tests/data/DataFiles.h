#pragma once
// Reading the shipped data files the strict way: a file must exist, hold one JSON object and
// name no member twice.

#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

inline std::filesystem::path DataFolder() {
    return std::filesystem::path(MOSKERAL_SOURCE_DIR) / "data";
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The parsed root, or nullopt with the reader's message in `errors`.
inline std::optional<Json::Value> ParseStrict(const std::string& text, std::string& errors) {
    Json::CharReaderBuilder builder;
    builder["strictRoot"] = true;
    builder["rejectDupKeys"] = true;
    builder["allowComments"] = false;
    builder["failIfExtra"] = true;
    Json::Value root;
    std::istringstream in(text);
    if (!Json::parseFromStream(builder, in, &root, &errors)) {
        return std::nullopt;
    }
    if (!root.isObject()) {
        errors = "the root is not an object";
        return std::nullopt;
    }
    return root;
}

inline Json::Value ReadDefaultData(const std::string& name) {
    std::string errors;
    return ParseStrict(ReadText(DataFolder() / "DefaultData" / name), errors)
        .value_or(Json::Value());
}
