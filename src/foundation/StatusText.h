#pragma once
// One line of status text from code that has no window: the frame installs
// the sink that shows it in its status bar; without one nothing is shown.
#include <QString>
#include <functional>

using StatusSink = std::function<void(const QString &text)>;

void setStatusSink(StatusSink sink);
void showStatusText(const QString &text);
