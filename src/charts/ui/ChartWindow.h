#pragma once
// What the four IPA chart windows share: loading the chart and its cells,
// activation with the toolbar set and menu entries, the new-user advice,
// selection, mouse and keyboard handling, playing the selected cell's
// sample, and the test marks of the consonant and vowel charts.
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "foundation/QuilletChild.h"
#include "charts/ui/ChartCanvas.h"

class ChartTest;

class ChartWindow : public QWidget, public QuilletChild {
    Q_OBJECT
public:
    // How a window differs from the others.
    struct Setup {
        QString name;            // ConsonantChartWindow, ...
        QString caption;         // "IPA Consonants"
        QString description;     // chart description resource
        QString section;         // settings section of the cells
        QString wavNamePart1;    // "Con", "Vow", "Dia", "Sseg"
        QString failureMessage;
        QString buttonSet;       // shown and enabled on activation
        int loadWidth = 0;       // twips; 0 keeps the design size
        int loadHeight = 0;
        bool sendCellsToBack = false;  // filled cells go behind the furniture
        bool testBoard = false;        // the window answers listening tests
        bool selectByPressOnLoad = false; // cell 0 selected as a left press
        bool menusLastOnActivate = false;
        bool clickPlaysAtOnce = false;    // else the click timer, and a double click plays in context
        bool inContextCheck = false;      // a click enables PlayInterVocalic by its sample
        bool modifiersIgnoreKeys = false; // any modifier: the key does nothing
        bool modifiersStopAfterEnter = false; // modifiers keep Enter but stop the arrows
        bool shiftEnterInContext = false;
        QString printTitle; // printing and export

    };

    ~ChartWindow() override;

    // Builds the window of the given kind and reads its cells; nullptr (after
    // the failure message) when the chart cannot be read.
    template <class W>
    static QuilletChild *newWindow()
    {
        auto *w = new W();
        if (!w->load()) {
            delete w;
            return nullptr;
        }
        return w;
    }

    // The load handler: reads the chart section; shows the failure message
    // and returns false when it cannot.
    bool load();

    // QuilletChild
    QString name() const override { return m_setup.name; }
    QWidget *widget() override { return this; }
    void play(int button) override;
    void updateAfterRecordAndPlayback() override;
    int currIndex() const override { return m_currIndex; }
    QString wavNamePart1() const override { return m_setup.wavNamePart1; }
    Kind windowKind() const override { return Kind::IpaChart; }
    QString toolbarButtons() const override { return m_setup.buttonSet; }
    QString toolbarEnabledButtons() const override;
    Menus frameMenus() const override { return Menu::PrintAndExport; }
    bool menusAfterActivation() const override { return m_setup.menusLastOnActivate; }
    void activate() override;
    void deactivate() override;
    // The listening test that runs on this window, none when nullptr.
    void setTest(ChartTest *test) { m_test = test; }
    void updateFormForTest() override;
    void updateFormAfterTest() override;
    void quilletPrint(bool toPrinter, bool colorBackground) override;
    void exportChart() override;
    // The whole drawing as the clipboard gets it, at factor times the design size.
    QImage exportImage(bool colorBackground, double factor = 1.0) const;
    // What is printed and exported: the whole drawing, in design pixels.
    QRect exportArea() const;

    ChartCanvas *canvas() const { return m_canvas; }
    int lastButton() const { return m_lastButton; }
    // A mouse press on a cell: colours (unless a test runs), currIndex, lastButton.
    void selectCell(int index, int button);

    // Where plays go: playWaveFile, unless a test listens in.
    static std::function<void(const QString &)> playHook;

protected:
    explicit ChartWindow(Setup setup, QWidget *parent = nullptr);

    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    bool inTest() const;
    void cellPressed(int index, Qt::MouseButton button);
    void cellClicked(int index);
    void cellDoubleClicked(int index);
    void mouseOverCell(int index);
    void testAnswer(int index);
    void checkInContextButton();
    void newUserAdvice();
    int step(int delta) const; // next or previous enabled cell, wrapping
    void closeWindow();
    void setStatus(const QString &text);
    bool sampleExists(int index) const;
    void greyCellsWithoutSample();

    Setup m_setup;
    ChartTest *m_test = nullptr;
    ChartCanvas *m_canvas = nullptr;
    int16_t m_currIndex = -1;
    int m_lastButton = 0;
    bool m_inContextMissing = false; // the selected cell has no in-context sample
};
