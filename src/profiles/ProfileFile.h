#pragma once
// Reading a profile file that is about to be changed and rewritten. Rewriting must never
// destroy content the user had, so a file the program cannot use as a profile document is set
// aside as a backup before it is replaced.

#include <json/value.h>

#include <filesystem>
#include <optional>

#include "platform/JsonFile.h"

namespace ProfileFile {

// A root object whose "Device", when present, is an array.
bool IsUsableDocument(const Json::Value& root);

// The document to change: the parsed file, or an empty object when the file is missing or
// empty, or when an unusable file was successfully set aside. Nothing when an unusable file
// could not be set aside: the caller must then not write. When the document is the parsed file,
// read receives that file's identity (else it is reset).
std::optional<Json::Value> ReadForUpdate(const std::filesystem::path& path,
                                         std::optional<FileIdentity>* read = nullptr);

}  // namespace ProfileFile
