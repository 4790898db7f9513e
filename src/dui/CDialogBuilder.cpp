#include "dui/CDialogBuilder.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

#include "dui/CButtonUI.h"
#include "dui/CColorPaletteUI.h"
#include "dui/CComboUI.h"
#include "dui/CContainerUI.h"
#include "dui/CEditUI.h"
#include "dui/CLabelUI.h"
#include "dui/CListUI.h"
#include "dui/CPaintManagerUI.h"
#include "dui/CProgressUI.h"
#include "dui/CResourceManager.h"
#include "dui/UIAttributes.h"
#include "platform/DebugLog.h"

namespace dui {

CControlFactory& CControlFactory::GetInstance() {
    static CControlFactory factory;
    return factory;
}

// Controls are handed to their container (Qt parent ownership), hence the plain new.
CControlFactory::CControlFactory() {
    RegistControl("Control", [] { return new CControlUI; });
    RegistControl("Container", [] { return new CContainerUI; });
    RegistControl("VerticalLayout", [] { return new CVerticalLayoutUI; });
    RegistControl("HorizontalLayout", [] { return new CHorizontalLayoutUI; });
    RegistControl("TabLayout", [] { return new CTabLayoutUI; });
    RegistControl("Label", [] { return new CLabelUI; });
    RegistControl("Text", [] { return new CTextUI; });
    RegistControl("Button", [] { return new CButtonUI; });
    RegistControl("Option", [] { return new COptionUI; });
    RegistControl("CheckBox", [] { return new CCheckBoxUI; });
    RegistControl("Progress", [] { return new CProgressUI; });
    RegistControl("Slider", [] { return new CSliderUI; });
    RegistControl("Edit", [] { return new CEditUI; });
    RegistControl("RichEdit", [] { return new CRichEditUI; });
    RegistControl("Combo", [] { return new CComboUI; });
    RegistControl("List", [] { return new CListUI; });
    RegistControl("ListLabelElement", [] { return new CListLabelElementUI; });
    RegistControl("ListContainerElement", [] { return new CListContainerElementUI; });
    RegistControl("ColorPalette", [] { return new CColorPaletteUI; });
}

void CControlFactory::RegistControl(const QString& className, Creator creator) {
    m_creators[className.toLower()] = std::move(creator);
}

CControlUI* CControlFactory::CreateControl(const QString& className) const {
    auto found = m_creators.find(className.toLower());
    return found != m_creators.end() ? found->second() : nullptr;
}

struct CDialogBuilder::Node {
    QString tag;
    attr::AttributeList attributes;
    std::vector<Node> children;
    qint64 line = 0;

    QString Attribute(const QString& name) const {
        for (const auto& [key, value] : attributes) {
            if (key.compare(name, Qt::CaseInsensitive) == 0) {
                return value;
            }
        }
        return {};
    }
    bool Is(const char* name) const { return tag.compare(name, Qt::CaseInsensitive) == 0; }
};

class CDialogBuilder::Parser {
public:
    Parser(IDialogBuilderCallback* callback, CPaintManagerUI* manager)
        : m_callback(callback), m_manager(manager) {}

    // Reads a whole layout; false with error set when the XML is malformed or unreadable.
    bool Load(const QString& xml, Node& root, QString& source) {
        QString text = xml;
        source = QStringLiteral("<layout>");
        if (!xml.trimmed().startsWith('<')) {
            const QString mapped = CResourceManager::GetInstance().GetXmlPath(xml);
            const QString file = QDir::fromNativeSeparators(mapped.isEmpty() ? xml : mapped);
            source = QDir::isRelativePath(file) ? CPaintManagerUI::GetResourcePath() + file : file;
            QFile input(source);
            if (!input.open(QIODevice::ReadOnly)) {
                error = source + ":0: cannot open the layout file";
                return false;
            }
            text = QString::fromUtf8(input.readAll());
        }
        QXmlStreamReader reader(text);
        std::vector<Node*> open;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement()) {
                Node node;
                node.tag = reader.name().toString();
                node.line = reader.lineNumber();
                for (const QXmlStreamAttribute& a : reader.attributes()) {
                    node.attributes.emplace_back(a.name().toString(), a.value().toString());
                }
                if (open.empty()) {
                    root = std::move(node);
                    open.push_back(&root);
                } else {
                    open.back()->children.push_back(std::move(node));
                    open.push_back(&open.back()->children.back());
                }
            } else if (reader.isEndElement()) {
                open.pop_back();
            }
        }
        if (reader.hasError()) {
            error = QStringLiteral("%1:%2: %3")
                        .arg(source)
                        .arg(reader.lineNumber())
                        .arg(reader.errorString());
            return false;
        }
        if (root.tag.isEmpty()) {
            error = source + ":1: the layout has no element";
            return false;
        }
        return true;
    }

    CControlUI* BuildLayout(const QString& xml, int depth) {
        if (depth > kMaxIncludeDepth) {
            error = xml + ":0: includes nested too deeply";
            return nullptr;
        }
        Node root;
        QString source;
        if (!Load(xml, root, source)) {
            return nullptr;
        }
        const QString previous = m_source;
        m_source = source;
        const Node* rootNode = &root;
        if (root.Is("Window")) {
            ApplyWindow(root, depth);
            rootNode = nullptr;
            for (const Node& child : root.children) {
                if (!IsDeclaration(child)) {
                    rootNode = &child;
                    break;
                }
            }
        }
        CControlUI* control = nullptr;
        if (rootNode == nullptr) {
            error =
                QStringLiteral("%1:%2: the window has no root control").arg(source).arg(root.line);
        } else {
            control = BuildControl(*rootNode, depth);
            if (control == nullptr && error.isEmpty()) {
                error = QStringLiteral("%1:%2: unknown root control <%3>")
                            .arg(source)
                            .arg(rootNode->line)
                            .arg(rootNode->tag);
            }
        }
        m_source = previous;
        return control;
    }

    QString error;

private:
    static constexpr int kMaxIncludeDepth = 8;

    static bool IsDeclaration(const Node& node) {
        return node.Is("Font") || node.Is("Style") || node.Is("Default") || node.Is("Include") ||
               node.Is("Image");
    }

    // The attributes a Style or Default declares: value='...' or the element's own attributes.
    static QString DeclaredAttributes(const Node& node) {
        if (!node.Attribute("value").isEmpty()) {
            return node.Attribute("value");
        }
        QString list;
        for (const auto& [name, value] : node.attributes) {
            const QString key = name.toLower();
            if (key == "name" || key == "shared" || key == "class") {
                continue;
            }
            const QChar quote = value.contains('"') ? '\'' : '"';
            list += QStringLiteral("%1=%2%3%2 ").arg(name, quote, value);
        }
        return list;
    }

    void ApplyWindow(const Node& window, int depth) {
        if (m_manager != nullptr) {
            for (const auto& [name, value] : window.attributes) {
                const QString key = name.toLower();
                if (key == "size") {
                    m_manager->SetInitSize(attr::ParseSize(value));
                } else if (key == "caption") {
                    m_manager->SetCaptionRect(attr::ParseMargins(value));
                } else if (key == "mininfo") {
                    m_manager->SetMinInfo(attr::ParseSize(value));
                }
            }
        }
        for (const Node& child : window.children) {
            ApplyDeclaration(child, depth);
        }
    }

    void ApplyDeclaration(const Node& node, int depth) {
        if (node.Is("Include")) {
            Node included;
            QString source;
            if (depth < kMaxIncludeDepth && Load(node.Attribute("source"), included, source)) {
                for (const Node& child : included.children) {
                    ApplyDeclaration(child, depth + 1);
                }
            } else {
                Warn(node, "cannot include " + node.Attribute("source"));
                error.clear();
            }
            return;
        }
        if (m_manager == nullptr) {
            return;
        }
        const bool shared = attr::ParseBool(node.Attribute("shared"));
        if (node.Is("Font")) {
            const QString face = node.Attribute("name");
            const int size = attr::ParseInt(node.Attribute("size"), 14);
            const bool bold = attr::ParseBool(node.Attribute("bold"));
            const bool underline = attr::ParseBool(node.Attribute("underline"));
            const bool italic = attr::ParseBool(node.Attribute("italic"));
            const int id = attr::ParseInt(node.Attribute("id"), -1);
            if (id >= 0) {
                m_manager->AddFont(id, face, size, bold, underline, italic, shared);
            }
            if (attr::ParseBool(node.Attribute("default"))) {
                m_manager->SetDefaultFont(face, size, bold, underline, italic, shared);
            }
        } else if (node.Is("Style")) {
            m_manager->AddStyle(node.Attribute("name"), DeclaredAttributes(node), shared);
        } else if (node.Is("Default")) {
            const QString cls = node.Attribute("class").isEmpty() ? node.Attribute("name")
                                                                  : node.Attribute("class");
            m_manager->AddDefaultAttributeList(cls, DeclaredAttributes(node), shared);
        }
    }

    CControlUI* Create(const QString& tag) {
        if (CControlUI* control = CControlFactory::GetInstance().CreateControl(tag)) {
            return control;
        }
        return m_callback != nullptr ? m_callback->CreateControl(tag) : nullptr;
    }

    void Warn(const Node& node, const QString& what) const {
        DebugLog::Write(
            QStringLiteral("%1:%2: %3").arg(m_source).arg(node.line).arg(what).toStdString());
    }

    void ApplyAttributes(CControlUI* control, const Node& node) {
        if (m_manager != nullptr) {
            control->ApplyAttributeList(m_manager->GetDefaultAttributeList(control->GetClass()));
            if (node.tag.compare(control->GetClass(), Qt::CaseInsensitive) != 0) {
                control->ApplyAttributeList(m_manager->GetDefaultAttributeList(node.tag));
            }
        }
        for (const auto& [name, value] : node.attributes) {
            if (name.compare(QStringLiteral("style"), Qt::CaseInsensitive) == 0) {
                if (m_manager == nullptr || m_manager->GetStyle(value).isEmpty()) {
                    Warn(node, "unknown style " + value);
                } else {
                    control->ApplyAttributeList(m_manager->GetStyle(value));
                }
            } else {
                control->SetAttribute(name, value);
            }
        }
    }

    CControlUI* BuildControl(const Node& node, int depth) {
        CControlUI* control = Create(node.tag);
        if (control == nullptr) {
            Warn(node, "unknown control <" + node.tag + ">, left out with its children");
            return nullptr;
        }
        ApplyAttributes(control, node);
        auto* container = dynamic_cast<CContainerUI*>(control);
        for (const Node& child : node.children) {
            if (container == nullptr) {
                Warn(child, "<" + node.tag + "> holds no controls; <" + child.tag + "> left out");
                continue;
            }
            if (child.Is("Include")) {
                const int count = std::max(attr::ParseInt(child.Attribute("count"), 1), 1);
                for (int i = 0; i < count; ++i) {
                    if (CControlUI* sub = BuildLayout(child.Attribute("source"), depth + 1)) {
                        container->Add(sub);
                    } else {
                        Warn(child, error);
                        error.clear();
                    }
                }
            } else if (CControlUI* built = BuildControl(child, depth)) {
                container->Add(built);
            }
        }
        return control;
    }

    IDialogBuilderCallback* m_callback;
    CPaintManagerUI* m_manager;
    QString m_source;
};

CControlUI* CDialogBuilder::Create(const QString& xml, const QString& /*type*/,
                                   IDialogBuilderCallback* callback, CPaintManagerUI* manager,
                                   CControlUI* parent) {
    m_lastError.clear();
    Parser parser(callback, manager);
    CControlUI* root = parser.BuildLayout(xml, 0);
    if (root == nullptr) {
        m_lastError = parser.error;
        if (!m_lastError.isEmpty()) {
            DebugLog::Write(m_lastError.toStdString());
        }
        return nullptr;
    }
    if (auto* container = dynamic_cast<CContainerUI*>(parent)) {
        container->Add(root);
    }
    return root;
}

}  // namespace dui
