#pragma once
// At start-up: word lists that were in edit mode when the program stopped
// (a crash, a kill) are offered back, one question per list.
class QWidget;

void OfferLeftEditBackups(QWidget *parent);
