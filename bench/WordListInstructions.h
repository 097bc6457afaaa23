#pragma once
// Instruction counts for the word list benchmarks: the benchmark runs itself
// again under callgrind with --instructions-of=<what> <n>; the child counts
// only what lies between begin() and end(), and the parent reads the total.
// Wall clock on this shared machine moves by tens of percent from run to
// run; instruction counts move by well under one.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>
#include <valgrind/callgrind.h>

namespace wordlist_instructions {

inline void begin()
{
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
}

inline void end() { CALLGRIND_TOGGLE_COLLECT; }

// The child's request, when this run is one: what to count and on how many words.
struct Request {
    QString what;
    int words = 0;
};
inline std::optional<Request> request(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--instructions-of="))
            return Request{QString::fromUtf8(argv[i] + 18), QByteArray(argv[i + 1]).toInt()};
    return std::nullopt;
}

// Instructions the child counted; -1 when valgrind is missing or the run failed.
inline double count(const QString &what, int words, const QStringList &extra = {})
{
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty())
        return -1;
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("callgrind.out"));
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(valgrind, QStringList{QStringLiteral("--tool=callgrind"), QStringLiteral("--collect-atstart=no"),
                                  QStringLiteral("--callgrind-out-file=") + file, QCoreApplication::applicationFilePath(),
                                  QStringLiteral("--instructions-of=") + what, QString::number(words)} +
                          extra);
    p.closeWriteChannel();
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return -1;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The dump's "summary:" (or "totals:") line holds the instructions counted.
    for (QByteArray line; !(line = f.readLine()).isEmpty();)
        if (line.startsWith("summary:") || line.startsWith("totals:"))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
    return -1;
}

// "holds" or "DOES NOT HOLD", as every goal line ends.
inline const char *verdict(bool holds) { return holds ? "holds" : "DOES NOT HOLD"; }

} // namespace wordlist_instructions
