#pragma once
// Builds controls from our compact layout XML: one element per control, attributes for its
// properties. A layout is either <Window size="w,h" caption="l,t,r,b" mininfo="w,h"> holding
// <Font>, <Style>, <Default> and <Include> declarations and one root control, or a bare
// control tree (a sub-layout). Tags compare without case; a tag that is no stock control goes
// to the registered classes and then to the caller's callback, whose result may be a single
// control or the root of a whole sub-layout.

#include <QString>

#include <functional>
#include <map>

#include "dui/CControlUI.h"

namespace dui {

class IDialogBuilderCallback {
public:
    virtual ~IDialogBuilderCallback() = default;
    // A control for a tag the builder does not know, or nullptr.
    virtual CControlUI* CreateControl(const QString& className) = 0;
};

// Control classes registered by name for layouts to use as tags.
class CControlFactory {
public:
    using Creator = std::function<CControlUI*()>;
    static CControlFactory& GetInstance();
    void RegistControl(const QString& className, Creator creator);
    // A new control of a stock or registered class (case-insensitive), or nullptr.
    CControlUI* CreateControl(const QString& className) const;

private:
    CControlFactory();
    std::map<QString, Creator> m_creators;  // by lower-case name
};

class CDialogBuilder {
public:
    // xml is a res.xml id, a file under the resource folder, or layout text starting with '<'.
    // Window declarations go to manager when one is given; with a container as parent the
    // root is added to it. Returns the root control, or nullptr with GetLastErrorMessage().
    CControlUI* Create(const QString& xml, const QString& type = {},
                       IDialogBuilderCallback* callback = nullptr,
                       CPaintManagerUI* manager = nullptr, CControlUI* parent = nullptr);
    // "file:line: what went wrong" for the last failed Create.
    QString GetLastErrorMessage() const { return m_lastError; }

private:
    struct Node;
    class Parser;

    QString m_lastError;
};

}  // namespace dui
