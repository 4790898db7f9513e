#include "profiles/ProfileFile.h"

#include "platform/JsonFile.h"

namespace ProfileFile {

bool IsUsableDocument(const Json::Value& root) {
    if (!root.isObject()) {
        return false;
    }
    const Json::Value& device = JsonAccess::Member(root, "Device");
    return device.isNull() || device.isArray();
}

std::optional<Json::Value> ReadForUpdate(const std::filesystem::path& path,
                                         std::optional<FileIdentity>* identity) {
    JsonReadResult read = JsonFile::ReadJsonFile(path);
    if (identity != nullptr) {
        identity->reset();
    }
    if (read.status == JsonReadStatus::Missing || read.status == JsonReadStatus::Empty) {
        return Json::Value(Json::objectValue);
    }
    if (read.status == JsonReadStatus::Ok && IsUsableDocument(read.root)) {
        if (identity != nullptr) {
            *identity = read.identity;
        }
        return std::move(read.root);
    }
    if (JsonFile::SetAside(path).empty()) {
        return std::nullopt;
    }
    return Json::Value(Json::objectValue);
}

}  // namespace ProfileFile
