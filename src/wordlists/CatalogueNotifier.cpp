#include "wordlists/CatalogueNotifier.h"

CatalogueNotifier &CatalogueNotifier::Instance()
{
    static CatalogueNotifier notifier;
    return notifier;
}
