#include "foundation/StatusText.h"

namespace {
StatusSink &Sink()
{
    static StatusSink sink;
    return sink;
}
} // namespace

void SetStatusSink(StatusSink sink) { Sink() = std::move(sink); }

void ShowStatusText(const QString &sText)
{
    if (Sink())
        Sink()(sText);
}
