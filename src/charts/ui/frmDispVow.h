#pragma once
// The IPA vowel chart: the vowel quadrilateral with its 28 vowels.
#include "charts/ui/ChartWindow.h"

class frmDispVow : public ChartWindow {
    Q_OBJECT
public:
    frmDispVow();
};
