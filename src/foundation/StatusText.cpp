/*
 * Keeps one process-wide sink in a function-local static; showStatusText forwards to it and drops
 * the text while it is empty.
 */
#include "foundation/StatusText.h"

namespace {
StatusSink &sink()
{
    static StatusSink sinkItem;
    return sinkItem;
}
} // namespace

void setStatusSink(StatusSink sinkItem) { sink() = std::move(sinkItem); }

void showStatusText(const QString &text)
{
    if (sink())
        sink()(text);
}
