#pragma once
// The IPA consonant chart: pulmonic table, non-pulmonic consonants and other symbols.
#include "charts/ChartWindow.h"

class frmDispCon : public ChartWindow {
    Q_OBJECT
public:
    frmDispCon();
};
