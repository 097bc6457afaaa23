#pragma once
// The hand-off's questions and messages as the desktop shows them: message
// boxes over the given window and the desktop's editor for the list file.
#include "analysis/AnalysisHandOff.h"

class QWidget;

AnalysisHandOffUi analysisHandOffDesktopUi(QWidget *parent);
