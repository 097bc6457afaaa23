#pragma once
// The IPA vowel chart: the vowel quadrilateral with its 28 vowels.
#include "charts/ui/ChartWindow.h"

class VowelChartWindow : public ChartWindow {
    Q_OBJECT
public:
    VowelChartWindow();
};
