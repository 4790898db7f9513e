#pragma once
// Clickable controls: the button (hot, pushed and disabled looks; "click" on release inside),
// the option (selected state, groups of one, bound tab page; "selectchanged") and the check
// box (an option without group that also reports "checkclick").

#include "dui/CLabelUI.h"

namespace dui {

class CButtonUI : public CLabelUI {
public:
    CButtonUI();
    QString GetClass() const override { return QStringLiteral("Button"); }

    bool Activate() override;
    void SetEnabled(bool enabled) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(const QString& name, const QString& value) override;
    void PaintBkColor(QPainter& painter) override;
    void PaintStatusImage(QPainter& painter) override;
    void PaintText(QPainter& painter) override;
    void PaintBorder(QPainter& painter) override;

    void SetNormalImage(const QString& image) {
        m_sNormalImage = image;
        Invalidate();
    }
    QString GetNormalImage() const { return m_sNormalImage; }
    void SetHotImage(const QString& image) {
        m_sHotImage = image;
        Invalidate();
    }
    void SetPushedImage(const QString& image) {
        m_sPushedImage = image;
        Invalidate();
    }
    void SetDisabledImage(const QString& image) {
        m_sDisabledImage = image;
        Invalidate();
    }

protected:
    // Colour for the current state, falling back to the normal one when a state has none.
    uint32_t StateColor(uint32_t normal, uint32_t hot, uint32_t pushed, uint32_t disabled) const;

    QString m_sNormalImage;
    QString m_sHotImage;
    QString m_sPushedImage;
    QString m_sDisabledImage;
    uint32_t m_dwHotBkColor = 0;
    uint32_t m_dwPushedBkColor = 0;
    uint32_t m_dwDisabledBkColor = 0;
    uint32_t m_dwHotTextColor = 0;
    uint32_t m_dwPushedTextColor = 0;
    uint32_t m_dwHotBorderColor = 0;
};

class COptionUI : public CButtonUI {
public:
    ~COptionUI() override;
    QString GetClass() const override { return QStringLiteral("Option"); }

    QString GetGroup() const { return m_sGroupName; }
    void SetGroup(const QString& group);
    bool IsSelected() const { return m_bSelected; }
    // Changes the state; selecting one of a group clears the others. Every option whose state
    // changes reports "selectchanged" when triggerEvent.
    virtual void Selected(bool selected, bool triggerEvent = true);
    void BindTabIndex(int index) { m_iBindTabIndex = index; }
    void BindTabLayoutName(const QString& name) { m_sBindTabLayoutName = name; }
    int GetBindTabLayoutIndex() const { return m_iBindTabIndex; }
    QString GetBindTabLayoutName() const { return m_sBindTabLayoutName; }

    bool Activate() override;
    void SetAttribute(const QString& name, const QString& value) override;
    void PaintBkColor(QPainter& painter) override;
    void PaintStatusImage(QPainter& painter) override;
    void PaintText(QPainter& painter) override;
    void PaintBorder(QPainter& painter) override;
    void DoInit() override;

protected:
    void SelectBoundTab();

    bool m_bSelected = false;
    QString m_sGroupName;
    QString m_sSelectedImage;
    QString m_sSelectedHotImage;
    uint32_t m_dwSelectedBkColor = 0;
    uint32_t m_dwSelectedTextColor = 0;
    uint32_t m_dwSelectedBorderColor = 0;
    int m_iBindTabIndex = -1;
    QString m_sBindTabLayoutName;
};

class CCheckBoxUI : public COptionUI {
public:
    CCheckBoxUI();
    QString GetClass() const override { return QStringLiteral("CheckBox"); }
    bool IsChecked() const { return IsSelected(); }
    void SetCheck(bool check, bool triggerEvent = true) { Selected(check, triggerEvent); }

    bool Activate() override;
    void PaintStatusImage(QPainter& painter) override;
    void PaintBkColor(QPainter& painter) override;
    void PaintBorder(QPainter& painter) override;

    uint32_t GetCheckColor() const { return m_dwCheckColor; }
    void SetAttribute(const QString& name, const QString& value) override;

private:
    uint32_t m_dwCheckColor = 0xFFE8344E;
};

}  // namespace dui
