#include <gtest/gtest.h>
#include <json/json.h>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <array>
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

// Message texts that the message window shows for the profile, macro and key panels.
constexpr std::array kMessageKeys{"message_text_2",  "message_text_4",  "message_text_5",
                                  "message_text_6",  "message_text_7",  "message_text_16",
                                  "message_text_22", "message_text_25", "message_text_26",
                                  "message_text_27", "message_text_28", "message_text_29"};

// Every file below a folder with one of the suffixes, as text.
std::vector<std::pair<QString, QString>> FilesBelow(const QString& folder,
                                                    const QStringList& patterns) {
    std::vector<std::pair<QString, QString>> files;
    QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            files.emplace_back(path, QString::fromUtf8(file.readAll()));
        }
    }
    return files;
}

// The keys the layouts use: the text of every control with resource text, and every tool tip.
// The control names go into `names` when asked for.
std::map<std::string, std::string> LayoutKeys(std::set<std::string>* names = nullptr) {
    std::map<std::string, std::string> keys;  // key -> file that uses it
    const QString skin = QString::fromStdString((DataFolder() / "skin").string());
    for (const auto& [path, text] : FilesBelow(skin, {QStringLiteral("*.xml")})) {
        if (QFileInfo(path).fileName().startsWith(QLatin1String("lan_"))) {
            continue;
        }
        QXmlStreamReader xml(text);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) {
                continue;
            }
            const auto attributes = xml.attributes();
            if (names != nullptr && !attributes.value("name").isEmpty()) {
                names->insert(attributes.value("name").toString().toStdString());
            }
            // An edit's hint is a key like its text, where the texts are keys.
            if (attributes.value("resourcetext") == QLatin1String("true")) {
                for (const char* keyed : {"text", "tipvalue"}) {
                    if (!attributes.value(keyed).isEmpty()) {
                        keys.emplace(attributes.value(keyed).toString().toStdString(),
                                     path.toStdString());
                    }
                }
            }
            if (!attributes.value("tooltip").isEmpty()) {
                keys.emplace(attributes.value("tooltip").toString().toStdString(),
                             path.toStdString());
            }
        }
        EXPECT_FALSE(xml.hasError())
            << path.toStdString() << ": " << xml.errorString().toStdString();
    }
    return keys;
}

// Every string literal of the program's code.
std::map<std::string, std::string> CodeLiterals() {
    std::map<std::string, std::string> literals;  // literal -> file that holds it
    const QString source = QStringLiteral(MOSKERAL_SOURCE_DIR "/src");
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    for (const auto& [path, text] :
         FilesBelow(source, {QStringLiteral("*.cpp"), QStringLiteral("*.h")})) {
        for (auto match = literal.globalMatch(text); match.hasNext();) {
            literals.emplace(match.next().captured(1).toStdString(), path.toStdString());
        }
    }
    return literals;
}

// Literals of the code that can only be language keys: their spelling says so.
bool LooksLikeKeyInCode(const std::string& literal) {
    static const QRegularExpression key(
        QStringLiteral("^(message_text_\\d+|[A-Za-z][A-Za-z0-9_]*(Text|_text|_tip)|Phone_type_[a-z_"
                       "]+|tip_[a-z_]+)$"));
    return key.match(QString::fromStdString(literal)).hasMatch();
}

// The member names of a shipped data file, at any depth.
void AddMemberNames(const Json::Value& value, std::set<std::string>& names) {
    if (value.isObject()) {
        for (const std::string& name : value.getMemberNames()) {
            names.insert(name);
            AddMemberNames(value[name], names);
        }
    } else if (value.isArray()) {
        for (const Json::Value& item : value) {
            AddMemberNames(item, names);
        }
    }
}

TEST(LanguageKeys, EveryKeyALayoutOrTheCodeUsesHasATextInEveryLanguage) {
    // Control names and data members may be spelled like keys; they are not shown.
    std::set<std::string> notKeys;
    std::map<std::string, std::string> used = LayoutKeys(&notKeys);
    for (const char* data : {"Language.config", "default_light.json"}) {
        AddMemberNames(ReadDefaultData(data), notKeys);
    }
    for (const auto& [literal, file] : CodeLiterals()) {
        if (LooksLikeKeyInCode(literal) && !notKeys.count(literal)) {
            used.emplace(literal, file);
        }
    }
    for (const char* key : kMessageKeys) {
        used.emplace(key, "the message window");
    }
    ASSERT_GT(used.size(), 50u);
    for (const std::string& name : ListedLanguageFiles()) {
        const LanguageFile file = ReadLanguageFile(name);
        ASSERT_TRUE(file.error.empty()) << file.error;
        for (const auto& [key, where] : used) {
            EXPECT_TRUE(file.texts.count(key))
                << name << " has no text for '" << key << "' (used in " << where << ")";
        }
    }
}

TEST(LanguageKeys, EveryKeyOfALanguageFileIsUsedSomewhere) {
    std::set<std::string> used = UsedLanguageKeys();
    for (const auto& [key, file] : LayoutKeys()) {
        used.insert(key);
    }
    for (const auto& [literal, file] : CodeLiterals()) {
        used.insert(literal);
    }
    used.insert(kMessageKeys.begin(), kMessageKeys.end());
    // A literal such as "keyset_category_%1" names a numbered family of keys built at run time.
    std::set<std::string> numberedPrefixes;
    for (const std::string& literal : used) {
        if (literal.size() > 2 && literal.ends_with("_%1")) {
            numberedPrefixes.insert(literal.substr(0, literal.size() - 2));
        }
    }
    const auto isNumberedKey = [&numberedPrefixes](const std::string& key) {
        const auto underscore = key.rfind('_');
        if (underscore == std::string::npos || underscore + 1 == key.size()) {
            return false;
        }
        const std::string digits = key.substr(underscore + 1);
        return numberedPrefixes.count(key.substr(0, underscore + 1)) != 0 &&
               digits.find_first_not_of("0123456789") == std::string::npos;
    };
    for (const std::string& name : ListedLanguageFiles()) {
        const LanguageFile file = ReadLanguageFile(name);
        ASSERT_TRUE(file.error.empty()) << file.error;
        for (const auto& [key, text] : file.texts) {
            EXPECT_TRUE(used.count(key) || isNumberedKey(key))
                << name << ": no layout, code or data uses '" << key << "'";
        }
    }
}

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
