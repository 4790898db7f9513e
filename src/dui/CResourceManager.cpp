#include "dui/CResourceManager.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include "dui/CControlUI.h"
#include "dui/CPaintManagerUI.h"
#include "platform/DebugLog.h"

namespace dui {

namespace {

QString ResolvePath(const QString& file) {
    const QString path = QDir::fromNativeSeparators(file);
    return QDir::isRelativePath(path) ? CPaintManagerUI::GetResourcePath() + path : path;
}

// Calls entry(attributes) for every element named tag below the root of an XML file.
template <typename Entry>
bool ReadEntries(const QString& file, const QString& tag, Entry entry) {
    QFile input(ResolvePath(file));
    if (!input.open(QIODevice::ReadOnly)) {
        DebugLog::Write("cannot read " + input.fileName().toStdString());
        return false;
    }
    QXmlStreamReader xml(&input);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name().compare(tag, Qt::CaseInsensitive) == 0) {
            entry(xml.attributes());
        }
    }
    if (xml.hasError()) {
        DebugLog::Write(input.fileName().toStdString() + ":" + std::to_string(xml.lineNumber()) +
                        ": " + xml.errorString().toStdString());
        return false;
    }
    return true;
}

}  // namespace

CResourceManager& CResourceManager::GetInstance() {
    static CResourceManager instance;
    return instance;
}

bool CResourceManager::LoadResource(const QString& file, const QString& /*type*/) {
    std::map<QString, QString> paths;
    const bool ok = ReadEntries(file, QStringLiteral("Xml"), [&](const QXmlStreamAttributes& a) {
        paths[a.value("id").toString()] = a.value("path").toString();
    });
    if (ok) {
        m_xmlPaths = std::move(paths);
    }
    return ok;
}

QString CResourceManager::GetXmlPath(const QString& id) const {
    auto found = m_xmlPaths.find(id);
    return found != m_xmlPaths.end() ? found->second : QString();
}

bool CResourceManager::LoadLanguage(const QString& file) {
    std::map<QString, QString> texts;
    const bool ok = ReadEntries(file, QStringLiteral("Text"), [&](const QXmlStreamAttributes& a) {
        // The shipped language files name the key "key"; "id" is the older spelling.
        const QString key = a.hasAttribute(QStringLiteral("key")) ? a.value("key").toString()
                                                                  : a.value("id").toString();
        texts[key] = a.value("value").toString();
    });
    m_texts = ok ? std::move(texts) : std::map<QString, QString>{};
    return ok;
}

QString CResourceManager::GetText(const QString& key, const QString& controlClass) const {
    if (auto found = m_texts.find(key); found != m_texts.end()) {
        return found->second;
    }
    if (m_query != nullptr) {
        const QString answer = m_query->QueryControlText(key, controlClass);
        if (!answer.isEmpty()) {
            return answer;
        }
    }
    return key;
}

void CResourceManager::ReloadText() {
    for (CPaintManagerUI* manager : CPaintManagerUI::GetManagers()) {
        CControlUI* root = manager->GetRoot();
        if (root == nullptr) {
            continue;
        }
        root->OnResourceChanged();
        for (CControlUI* control : DescendantsOf<CControlUI>(*root)) {
            control->OnResourceChanged();
        }
        manager->NeedUpdate();
    }
}

void CResourceManager::Release() {
    m_xmlPaths.clear();
    m_texts.clear();
    m_language.clear();
    m_query = nullptr;
}

}  // namespace dui
