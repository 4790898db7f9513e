#pragma once
// The process's resource index and language texts. The index ("res.xml") maps layout ids such
// as "XML_MAIN" to files of the skin folder; a language file maps language keys to texts, and
// every control with resource text shows the text of its key.
//
// res.xml:       <Res><Xml id="XML_MAIN" path="main.xml"/></Res>
// language file: <Language><Text key="message_text_2" value="..."/></Language>

#include <QString>

#include <map>

#include "dui/UIDefs.h"

namespace dui {

class CResourceManager {
public:
    static CResourceManager& GetInstance();

    // Reads the index from the resource folder; false (and a debug line) when unreadable.
    bool LoadResource(const QString& file, const QString& type = {});
    // The file of a layout id; an empty string for an unknown id.
    QString GetXmlPath(const QString& id) const;

    void SetLanguage(const QString& name) { m_language = name; }
    QString GetLanguage() const { return m_language; }
    // Replaces the texts with those of the file (relative to the resource folder). A file
    // that cannot be read leaves no texts and returns false.
    bool LoadLanguage(const QString& file);
    // The text of a key: the language file's, else the query interface's, else the key.
    QString GetText(const QString& key, const QString& controlClass = {}) const;
    // Refreshes every control of every window after a language change.
    void ReloadText();
    void SetTextQueryInterface(IQueryControlText* query) { m_query = query; }

    void Release();

private:
    CResourceManager() = default;

    std::map<QString, QString> m_xmlPaths;
    std::map<QString, QString> m_texts;
    QString m_language;
    IQueryControlText* m_query = nullptr;
};

}  // namespace dui
