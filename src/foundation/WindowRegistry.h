#pragma once
// Child windows register a factory under their class name so the frame and
// the main menu can open them without knowing every window type.
#include <QString>
#include <functional>

class QuilletChild;

namespace WindowRegistry {
using Factory = std::function<QuilletChild *()>;
bool Register(const QString &sName, Factory factory);
QuilletChild *Create(const QString &sName); // nullptr when none is registered
bool Has(const QString &sName);
Factory Find(const QString &sName); // empty when none is registered
void Unregister(const QString &sName);
} // namespace WindowRegistry

// Put in a window's .cpp: REGISTER_CHILD_WINDOW(WordListWindow, WindowNames::WordList)
#define REGISTER_CHILD_WINDOW(Class, name)                                                        \
    static const bool Class##_registered =                                                        \
        WindowRegistry::Register(QLatin1String(name), [] { return static_cast<QuilletChild *>(new Class()); })
