/*
 * Keeps a plain-text editor to one or two lines: text set from outside has CRLF turned into LF,
 * and a second line is started either by Enter or by startSecondLine. Each of these emits
 * twoLinesWanted only when it actually creates the second line.
 */
#include "wordlists/ui/PhoneticEditor.h"

#include <QKeyEvent>
#include <QTextCursor>

PhoneticEditor::PhoneticEditor(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("PhoneticEditor"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(1);
}

void PhoneticEditor::setText(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(t);
    // The cursor ends after the last character, so typing continues the text that was set.
    moveCursor(QTextCursor::End);
}

void PhoneticEditor::startSecondLine()
{
    // With two lines already there, nothing is inserted and no signal is sent.
    if (toPlainText().contains(QLatin1Char('\n')))
        return;
    // The break goes before the existing text, which becomes the second line, and the cursor is
    // put back on the new empty first line.
    QTextCursor c = textCursor();
    c.movePosition(QTextCursor::Start);
    c.insertText(QStringLiteral("\n"));
    c.movePosition(QTextCursor::Start);
    setTextCursor(c);
    emit twoLinesWanted();
}

void PhoneticEditor::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter is always consumed: with one line it inserts the break at the cursor and signals,
        // and with two it does nothing.
        if (!toPlainText().contains(QLatin1Char('\n'))) {
            textCursor().insertText(QStringLiteral("\n"));
            emit twoLinesWanted();
        }
        e->accept(); // a third line is refused
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}
