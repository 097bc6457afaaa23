#pragma once
// Answers the modal dialogs and message boxes a test opens: whenever events
// run, a new modal widget goes to the next queued handler. Message boxes
// nobody expected are written down and closed with their escape button.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QList>
#include <QPointer>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

class ModalDriver {
public:
    using Handler = std::function<void(QWidget *)>;

    ModalDriver()
    {
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    void then(Handler h) { m_queue.push_back(std::move(h)); }
    // A message box answered with this button (by its standard role or text).
    void answer(QMessageBox::StandardButton b)
    {
        then([b](QWidget *w) {
            if (auto *box = qobject_cast<QMessageBox *>(w))
                if (QAbstractButton *btn = box->button(b))
                    btn->click();
        });
    }
    void answerText(const QString &buttonText)
    {
        then([buttonText](QWidget *w) {
            if (auto *box = qobject_cast<QMessageBox *>(w))
                for (QAbstractButton *btn : box->buttons())
                    if (btn->text() == buttonText)
                        btn->click();
        });
    }
    bool idle() const { return m_queue.empty(); }
    // Runs events until every queued handler has been used. The deadline only
    // catches a dialog that never comes; a loaded machine is never too slow.
    bool waitUntilIdle(int realMs = 60000)
    {
        QDeadlineTimer deadline(realMs);
        while (!idle() && !deadline.hasExpired())
            QTest::qWait(5);
        return idle();
    }

    QStringList texts;      // every message box's text, in order
    QStringList unexpected; // message boxes no handler was queued for

private:
    // Each time a modal widget becomes the active one anew it takes the next
    // handler, which runs once the poll has returned (it may open more modals).
    // Between one box closing and the next opening, the dialog under them can
    // be the active one for an instant; a handler whose widget is no longer
    // the active one when it comes to run goes back to the front of the queue
    // for whatever is active by then.
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == m_last.data())
            return;
        m_last = w;
        auto *box = qobject_cast<QMessageBox *>(w);
        if (box && !m_recorded.contains(w)) {
            m_recorded << w;
            texts << box->text();
        }
        Handler h;
        bool queued = false;
        if (!m_queue.empty()) {
            h = std::move(m_queue.front());
            m_queue.pop_front();
            queued = true;
        } else if (box) {
            h = [this](QWidget *m) {
                auto *b = static_cast<QMessageBox *>(m);
                unexpected << b->text();
                if (QAbstractButton *esc = b->escapeButton())
                    esc->click();
                else
                    b->reject();
            };
        } else {
            return;
        }
        QPointer<QWidget> target(w);
        QTimer::singleShot(0, &m_timer, [this, target, h, queued] {
            if (!target)
                return;
            if (QApplication::activeModalWidget() != target.data()) {
                if (queued)
                    m_queue.push_front(h);
                m_last = nullptr;
                return;
            }
            h(target);
        });
    }

    QTimer m_timer;
    std::deque<Handler> m_queue;
    QPointer<QWidget> m_last;
    QList<QPointer<QWidget>> m_recorded; // boxes whose text is in texts
};
