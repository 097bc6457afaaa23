#include "foundation/WindowRegistry.h"

#include <QHash>

namespace {
QHash<QString, WindowRegistry::Factory> &table()
{
    static QHash<QString, WindowRegistry::Factory> t;
    return t;
}
} // namespace

bool WindowRegistry::Register(const QString &sName, Factory factory)
{
    table().insert(sName, std::move(factory));
    return true;
}

QuilletChild *WindowRegistry::Create(const QString &sName)
{
    auto it = table().constFind(sName);
    return it == table().constEnd() ? nullptr : (*it)();
}

bool WindowRegistry::Has(const QString &sName) { return table().contains(sName); }

WindowRegistry::Factory WindowRegistry::Find(const QString &sName) { return table().value(sName); }

void WindowRegistry::Unregister(const QString &sName) { table().remove(sName); }
