#include "audio/WaveDevice.h"

#include "foundation/ApplicationContext.h"

void playWaveFile(const QString &wavFile)
{
    WaveDevice *dev = programWaveDevice();
    if (!dev)
        return;
    // 1. Whatever the device held is stopped and closed.
    dev->close();
    // 2. A relative name lives in the sound folder; an absolute path is used as it is.
    const QString file = wavFile.startsWith(QLatin1Char('/')) ? wavFile : withTrailingSlash(appContext().soundFolder) + wavFile;
    // 3.
    dev->fileName = resolvePathCase(file);
    dev->open();
    // 4. The flags hold for one command only; the caller's wait choice is for the play.
    dev->wait = bool(dev->wait);
    // 5., 6.
    dev->notify = true;
    dev->play();
}
