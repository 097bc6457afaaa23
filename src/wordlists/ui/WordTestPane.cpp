#include "wordlists/ui/WordTestPane.h"

namespace {
WordTestPane::Factory &factory()
{
    static WordTestPane::Factory f;
    return f;
}
} // namespace

bool WordTestPane::setFactory(Factory f)
{
    factory() = std::move(f);
    return true;
}

std::unique_ptr<WordTestPane> WordTestPane::make(WordListWindow &window)
{
    return factory() ? factory()(window) : nullptr;
}
