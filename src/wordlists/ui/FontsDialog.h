#pragma once
// The font dialog of a word list: one entry per shown text column of the
// grid, a sample and a description of the entry's font, Change to pick
// another, Apply to put the fonts into the grid's style sets.
#include <QDialog>
#include <QFont>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class WordListWindow;

class FontsDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontsDialog(QWidget *parent = nullptr);

    // The window whose grid is edited; fills the list of columns.
    void setWordlistForm(WordListWindow *form);
    bool canceled() const { return m_canceled; }

    // One entry of the list.
    struct ColumnFont {
        int styleSet = -1; // position among the style sets, -1 when the column has none
        QString name;
        int size = 10;
        bool bold = false;
        bool italic = false;
    };
    QVector<ColumnFont> m_colFonts;

    // The grid's style sets in their order; position of a name, -1 when missing.
    static const QStringList &styleSetNames();
    int findStyleSet(const QString &name) const;

    // Asks for a font; nothing when cancelled. The system's font dialog by
    // default; tests put their own in.
    std::function<std::optional<QFont>(const QFont &initial, const QString &title)> chooseFont;

    void colsListClicked();
    void changeButtonClicked();
    void applyButtonClicked();
    void okButtonClicked();
    void cancelButtonClicked();

    QLabel *label1 = nullptr;
    QListWidget *colsList = nullptr;
    QFrame *frame1 = nullptr;
    QLabel *sampleLabel = nullptr;
    QLabel *fontSpecLabel = nullptr;
    QPushButton *changeButton = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *applyButton = nullptr;

    // "Name, 12 pt., bold, italic"
    static QString describe(const ColumnFont &f);

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    WordListWindow *m_form = nullptr;
    bool m_canceled = true;
    bool m_done = false;
};
