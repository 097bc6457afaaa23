#pragma once
// The editor of a Phonetic cell in edit mode: one or two lines (the pitch
// line above the transcription). Enter starts the second line and is refused
// once there are two; Ctrl+Tab asks for two-line rows and inserts nothing.
#include <QPlainTextEdit>

class PhoneticEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PhoneticEditor(QWidget *parent = nullptr);

    // Lines joined by LF.
    QString text() const { return toPlainText(); }
    void setText(const QString &text);
    // A line break at the start: the cursor stays on the new first line.
    void startSecondLine();

signals:
    void twoLinesWanted();

protected:
    void keyPressEvent(QKeyEvent *e) override;
};
