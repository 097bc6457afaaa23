/*
 * Keeps the name-to-factory table in a function-local static, so registrations run by static
 * initializers in any file find it already built.
 */
#include "foundation/WindowRegistry.h"

#include <QHash>

namespace {
QHash<QString, WindowRegistry::Factory> &table()
{
    static QHash<QString, WindowRegistry::Factory> t;
    return t;
}
} // namespace

bool WindowRegistry::registerFactory(const QString &name, Factory factory)
{
    // A later registration under the same name replaces the earlier one.
    table().insert(name, std::move(factory));
    return true;
}

QuilletChild *WindowRegistry::create(const QString &name)
{
    auto it = table().constFind(name);
    return it == table().constEnd() ? nullptr : (*it)();
}

bool WindowRegistry::has(const QString &name) { return table().contains(name); }

WindowRegistry::Factory WindowRegistry::find(const QString &name) { return table().value(name); }

void WindowRegistry::unregister(const QString &name) { table().remove(name); }
