#include "prefs/clsCatalogueNotifier.h"

clsCatalogueNotifier &clsCatalogueNotifier::Instance()
{
    static clsCatalogueNotifier notifier;
    return notifier;
}
