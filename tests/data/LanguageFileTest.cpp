#include <gtest/gtest.h>
#include <json/json.h>
#include <QFile>
#include <QXmlStreamReader>

#include <map>
#include <set>
#include <string>

#include "DataFiles.h"
#include "keys/KeyTables.h"

namespace {

struct LanguageFile {
    std::map<std::string, std::string> texts;
    std::string error;
};

// Reads one language file: a "Language" root holding "Text" elements with "key" and "value".
LanguageFile ReadLanguageFile(const std::string& name) {
    LanguageFile file;
    QFile in(QString::fromStdString((DataFolder() / "skin" / name).string()));
    if (!in.open(QIODevice::ReadOnly)) {
        file.error = "cannot open " + name;
        return file;
    }
    QXmlStreamReader xml(&in);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("Language")) {
        file.error = "no Language root";
        return file;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Text") || !xml.attributes().hasAttribute("key") ||
            !xml.attributes().hasAttribute("value")) {
            file.error = "unexpected element at line " + std::to_string(xml.lineNumber());
            return file;
        }
        const std::string key = xml.attributes().value("key").toString().toStdString();
        const std::string value = xml.attributes().value("value").toString().toStdString();
        if (!file.texts.emplace(key, value).second) {
            file.error = "duplicate key " + key;
            return file;
        }
        xml.skipCurrentElement();
    }
    if (xml.hasError()) {
        file.error = xml.errorString().toStdString();
    }
    return file;
}

// Every language key the program's tables and shipped data use.
std::set<std::string> UsedLanguageKeys() {
    std::set<std::string> keys;
    for (std::string_view key : KeyNameTable()) {
        if (!key.empty()) {
            keys.emplace(key);
        }
    }
    for (size_t gun = 0; gun < kGunCount; ++gun) {
        keys.emplace(GunName(gun));
    }
    for (std::string_view key :
         {kSmartKeyName, kNothingName, kDpiShiftName, kShowWindowName, kFireName}) {
        keys.emplace(key);
    }
    const Json::Value lights = ReadDefaultData("default_light.json");
    for (const char* list : {"DefaultLightName", "AreaLightName"}) {
        for (const auto& family : lights[list]) {
            for (const auto& effect : family) {
                keys.insert(effect["LightName"].asString());
            }
        }
    }
    const Json::Value list = ReadDefaultData("Language.config");
    for (const auto& language : list["Language"]) {
        keys.insert(language["Language_text"].asString());
    }
    return keys;
}

class LanguageFileTest : public ::testing::TestWithParam<std::string> {};

TEST_P(LanguageFileTest, HasATextForEveryKeyInUse) {
    const LanguageFile file = ReadLanguageFile(GetParam());
    ASSERT_TRUE(file.error.empty()) << file.error;
    for (const std::string& key : UsedLanguageKeys()) {
        const auto found = file.texts.find(key);
        ASSERT_NE(found, file.texts.end()) << key;
        EXPECT_FALSE(found->second.empty()) << key;
    }
}

std::vector<std::string> ListedLanguageFiles() {
    std::vector<std::string> files;
    const Json::Value list = ReadDefaultData("Language.config");
    for (const auto& language : list["Language"]) {
        files.push_back(language["Language_file"].asString());
    }
    return files;
}

INSTANTIATE_TEST_SUITE_P(Listed, LanguageFileTest, ::testing::ValuesIn(ListedLanguageFiles()));

TEST(LanguageFiles, AllListedFilesTranslateTheSameKeys) {
    const auto files = ListedLanguageFiles();
    ASSERT_GE(files.size(), 2u);
    const auto first = ReadLanguageFile(files[0]);
    for (size_t i = 1; i < files.size(); ++i) {
        const auto other = ReadLanguageFile(files[i]);
        ASSERT_TRUE(other.error.empty()) << other.error;
        std::set<std::string> firstKeys;
        std::set<std::string> otherKeys;
        for (const auto& [key, text] : first.texts) {
            firstKeys.insert(key);
        }
        for (const auto& [key, text] : other.texts) {
            otherKeys.insert(key);
        }
        EXPECT_EQ(firstKeys, otherKeys) << files[0] << " and " << files[i];
    }
}

}  // namespace
