/*
 * Gives frame tests a child whose protocol answers come from public fields the test can change at
 * any time. Its calls list logs each Initialize, Play, Activate and Deactivate in the order they
 * arrive, so a test can compare the whole sequence. Only those four calls are logged; the query
 * methods leave no trace.
 */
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
    QString name() const override { return m_name; }
    QWidget *widget() override { return this; }
    QString formTag() const override { return m_tag; }
    // Stores the tag as well as logging it, so formTag afterwards reports whatever the frame last
    // passed in.
    void initialize(const QString &tag) override { m_tag = tag; calls << QStringLiteral("Initialize ") + tag; }
    void play(int i) override { calls << QStringLiteral("Play %1").arg(i); }
    void activate() override { calls << QStringLiteral("Activate"); }
    void deactivate() override { calls << QStringLiteral("Deactivate"); }
    QString toolbarButtons() const override { return buttons; }
    // An empty but non-null string turns every shown button off, while a null one leaves all shown
    // buttons on.
    QString toolbarEnabledButtons() const override { return enabled.isNull() ? buttons : enabled; }
    Menus frameMenus() const override { return menus; }
    bool editModeOn() const override { return editMode; }
    bool showsStatusBar() const override { return statusBar; }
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
