#pragma once
// Tells whoever shows the word list catalogue (the main menu's links) that
// it changed: a list retitled, the preferences' OK.
#include <QObject>

class CatalogueNotifier : public QObject {
    Q_OBJECT
public:
    static CatalogueNotifier &instance();
    static void notify() { emit instance().changed(); }
signals:
    void changed();
};
