#pragma once
// A child window for frame tests: records the protocol calls it receives and
// answers the frame's queries with what the test sets.
#include "foundation/QuilletChild.h"
#include <QStringList>
#include <QWidget>

class FakeChild : public QWidget, public QuilletChild {
public:
    explicit FakeChild(QString name, QString tag = QString()) : m_name(std::move(name)), m_tag(std::move(tag))
    {
        setWindowTitle(m_name);
    }
    QString Name() const override { return m_name; }
    QWidget *Widget() override { return this; }
    QString FormTag() const override { return m_tag; }
    void Initialize(const QString &tag) override { m_tag = tag; calls << QStringLiteral("Initialize ") + tag; }
    void Play(int i) override { calls << QStringLiteral("Play %1").arg(i); }
    void Activate() override { calls << QStringLiteral("Activate"); }
    void Deactivate() override { calls << QStringLiteral("Deactivate"); }
    QString TBarButtons() const override { return buttons; }
    QString TBarEnabledButtons() const override { return enabled.isNull() ? buttons : enabled; }
    Menus FrameMenus() const override { return menus; }
    bool EditModeOn() const override { return editMode; }
    bool ShowsStatusBar() const override { return statusBar; }
    QStringList calls;
    QString buttons;
    QString enabled; // null: all shown buttons
    Menus menus;
    bool editMode = false;
    bool statusBar = true;

private:
    QString m_name;
    QString m_tag;
};
