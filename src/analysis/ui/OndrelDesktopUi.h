#pragma once
// The hand-off's questions and messages as the desktop shows them: message
// boxes over the given window and the desktop's editor for the list file.
#include "analysis/basOndrel.h"

class QWidget;

OndrelHandOffUi OndrelDesktopUi(QWidget *parent);
