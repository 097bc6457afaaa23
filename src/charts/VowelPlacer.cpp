/*
 * Keeps one factory for the whole program in a function-local static; make() calls it, or gives
 * nullptr while none is set.
 */
#include "charts/VowelPlacer.h"

namespace {
VowelPlacer::Factory &factory()
{
    static VowelPlacer::Factory f;
    return f;
}
} // namespace

bool VowelPlacer::setFactory(Factory f)
{
    factory() = std::move(f);
    return true;
}

std::unique_ptr<VowelPlacer> VowelPlacer::make() { return factory() ? factory()() : nullptr; }
