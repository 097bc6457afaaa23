/*
 * Holds one process-wide notifier that emits changed whenever the word list catalogue is altered.
 */
#include "wordlists/CatalogueNotifier.h"

CatalogueNotifier &CatalogueNotifier::instance()
{
    static CatalogueNotifier notifier;
    return notifier;
}
