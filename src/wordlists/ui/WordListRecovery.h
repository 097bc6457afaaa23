#pragma once
// At start-up: word lists that were in edit mode when the program stopped
// (a crash, a kill) are offered back, one question per list.
#include <QString>
class QWidget;

// Asks about one list left in edit mode: true keeps the list as edited,
// false returns to the copy made when editing began.
bool askKeepEditedList(QWidget *parent, const QString &title);

void offerLeftEditBackups(QWidget *parent);
