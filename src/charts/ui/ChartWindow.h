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

class ChartWindow : public QWidget, public QuilletChild {
    Q_OBJECT
public:
    // How a window differs from the others.
    struct Setup {
        QString Name;            // ConsonantChartWindow, ...
        QString Caption;         // "IPA Consonants"
        QString Description;     // chart description resource
        QString Section;         // settings section of the cells
        QString WavNamePart1;    // "Con", "Vow", "Dia", "Sseg"
        QString FailureMessage;
        QString ButtonSet;       // shown and enabled on activation
        int LoadWidth = 0;       // twips; 0 keeps the design size
        int LoadHeight = 0;
        bool SendCellsToBack = false;  // filled cells go behind the furniture
        bool TestBoard = false;        // the window answers listening tests
        bool SelectByPressOnLoad = false; // cell 0 selected as a left press
        bool MenusLastOnActivate = false;
        bool ClickPlaysAtOnce = false;    // else the click timer, and a double click plays in context
        bool InContextCheck = false;      // a click enables PlayInterVocalic by its sample
        bool ModifiersIgnoreKeys = false; // any modifier: the key does nothing
        bool ModifiersStopAfterEnter = false; // modifiers keep Enter but stop the arrows
        bool ShiftEnterInContext = false;
        QString PrintTitle; // printing and export

    };

    ~ChartWindow() override;

    // Builds the window of the given kind and reads its cells; nullptr (after
    // the failure message) when the chart cannot be read.
    template <class W>
    static QuilletChild *Create()
    {
        auto *w = new W();
        if (!w->Load()) {
            delete w;
            return nullptr;
        }
        return w;
    }

    // The load handler: reads the chart section; shows the failure message
    // and returns false when it cannot.
    bool Load();

    // QuilletChild
    QString Name() const override { return m_setup.Name; }
    QWidget *Widget() override { return this; }
    void Play(int iButton) override;
    void UpdateAfterRecordAndPlayback() override;
    int CurrIndex() const override { return m_iCurrIndex; }
    QString WavNamePart1() const override { return m_setup.WavNamePart1; }
    Kind WindowKind() const override { return Kind::IpaChart; }
    QString TBarButtons() const override { return m_setup.ButtonSet; }
    QString TBarEnabledButtons() const override;
    Menus FrameMenus() const override { return Menu::PrintAndExport; }
    bool MenusAfterActivation() const override { return m_setup.MenusLastOnActivate; }
    void Activate() override;
    void Deactivate() override;
    void UpdateFormForTest() override;
    void UpdateFormAfterTest() override;
    void QuilletPrint(bool bToPrinter, bool bColorBackground) override;
    void ExportChart() override;
    // The whole drawing as the clipboard gets it, at factor times the design size.
    QImage ExportImage(bool bColorBackground, double factor = 1.0) const;
    // What is printed and exported: the whole drawing, in design pixels.
    QRect ExportArea() const;

    ChartCanvas *Canvas() const { return m_canvas; }
    int LastButton() const { return m_iLastButton; }
    // A mouse press on a cell: colours (unless a test runs), CurrIndex, LastButton.
    void SelectCell(int iIndex, int iButton);

    // Where plays go: PlayWaveFile, unless a test listens in.
    static std::function<void(const QString &)> PlayHook;

protected:
    explicit ChartWindow(Setup setup, QWidget *parent = nullptr);

    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    bool InTest() const;
    void CellPressed(int iIndex, Qt::MouseButton button);
    void CellClicked(int iIndex);
    void CellDoubleClicked(int iIndex);
    void MouseOverCell(int iIndex);
    void TestAnswer(int iIndex);
    void CheckInContextButton();
    void NewUserAdvice();
    int Step(int iDelta) const; // next or previous enabled cell, wrapping
    void CloseWindow();
    void SetStatus(const QString &sText);
    bool SampleExists(int iIndex) const;
    void GreyCellsWithoutSample();

    Setup m_setup;
    ChartCanvas *m_canvas = nullptr;
    int16_t m_iCurrIndex = -1;
    int m_iLastButton = 0;
    bool m_bInContextMissing = false; // the selected cell has no in-context sample
};
