// libFuzzer target: any bytes as a sound file for the analysis program. Run
// with -malloc_limit_mb: what is taken must follow what the file holds, not
// what its header claims; and no sample that comes out may be non-finite.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "analysis/companion/SoundData.h"

namespace {
QTemporaryDir *gDir = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    gDir = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString in = gDir->filePath(QStringLiteral("in.snd"));
    {
        QFile f(in);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    SoundData sound;
    QString error;
    if (!sound.load(in, &error)) {
        if (error.isEmpty() || !sound.isEmpty())
            std::abort();
        return 0;
    }
    if (sound.rate() <= 0 || sound.isEmpty())
        std::abort();
    for (float x : sound.samples())
        if (!std::isfinite(x))
            std::abort();
    return 0;
}
