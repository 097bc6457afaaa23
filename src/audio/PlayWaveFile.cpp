#include "audio/WaveDevice.h"

#include "foundation/ApplicationContext.h"

void PlayWaveFile(const QString &sWavFile)
{
    WaveDevice *dev = gWaveDevice;
    if (!dev)
        return;
    // 1. Whatever the device held is stopped and closed.
    dev->Close();
    // 2. A relative name lives in the sound folder; an absolute path is used as it is.
    const QString file = sWavFile.startsWith(QLatin1Char('/')) ? sWavFile : WithTrailingSlash(gsSoundPath) + sWavFile;
    // 3.
    dev->FileName = ResolvePathCase(file);
    dev->Open();
    // 4. The flags hold for one command only; the caller's wait choice is for the play.
    dev->Wait = bool(dev->Wait);
    // 5., 6.
    dev->Notify = true;
    dev->Play();
}
