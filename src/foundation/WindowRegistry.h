#pragma once
// Child windows register a factory under their class name so the frame and
// the main menu can open them without knowing every window type.
#include <QString>
#include <functional>

class QuilletChild;

namespace WindowRegistry {
using Factory = std::function<QuilletChild *()>;
bool registerFactory(const QString &name, Factory factory);
QuilletChild *create(const QString &name); // nullptr when none is registered
bool has(const QString &name);
Factory find(const QString &name); // empty when none is registered
void unregister(const QString &name);
} // namespace WindowRegistry

// Put in a window's .cpp: REGISTER_CHILD_WINDOW(WordListWindow, WindowNames::WordList)
#define REGISTER_CHILD_WINDOW(Class, name)                                                        \
    static const bool Class##_registered =                                                        \
        WindowRegistry::registerFactory(QLatin1String(name), [] { return static_cast<QuilletChild *>(new Class()); })
