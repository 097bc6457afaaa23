#pragma once
// Another copy of the program, for tests that need a real second process:
// this test binary run again for one disabled test, which the parent steers
// through the child's input and output lines.
#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>
#include <memory>
#include <vector>

// Starts `Suite.DISABLED_Name` of this binary with the extra environment.
inline std::unique_ptr<QProcess> startTestChild(const QString &test, const QProcessEnvironment &extra)
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(extra);
    child->setProcessEnvironment(env);
    child->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + test});
    return child;
}

// Waits until the child says the line (GoogleTest's own lines come first);
// false when it ends or stays silent for a minute.
inline bool waitForChildLine(QProcess &p, const QByteArray &line)
{
    for (;;) {
        while (!p.canReadLine())
            if (!p.waitForReadyRead(60000))
                return false;
        if (p.readLine().trimmed() == line)
            return true;
    }
}

// Tells the children the line at once (QProcess otherwise holds a child's
// input until something waits on that child), so they start together.
inline bool tellChildren(const std::vector<std::unique_ptr<QProcess>> &children, const QByteArray &line)
{
    for (const auto &c : children)
        c->write(line + '\n');
    for (const auto &c : children)
        if (c->bytesToWrite() > 0 && !c->waitForBytesWritten(60000))
            return false;
    return true;
}

// In the child: a line to the parent, at once.
inline void tellParent(const char *line)
{
    QTextStream out(stdout);
    out << line << '\n';
    out.flush();
}

// In the child: waits for the parent's next line.
inline void waitForParent()
{
    QTextStream in(stdin);
    in.readLine();
}
