#include "analysis/companion/PlayingActions.h"

#include "analysis/companion/CompanionSignals.h"
#include "analysis/companion/SoundData.h"

#include <memory>
#include <optional>

bool PlayingActions::PlayFile(const QString &sFile, double dSpeedPercent, QString *psError)
{
    auto reader = std::make_shared<SoundReader>();
    if (!reader->Open(sFile, psError))
        return false;
    // The first piece is read here, so a file with no sound in it is said
    // before anything plays; the rest is read while the sound plays.
    auto first = std::make_shared<std::vector<float>>();
    if (reader->Read(first.get(), 4096) == 0) {
        if (psError)
            *psError = QStringLiteral("%1 holds no sound.").arg(sFile);
        return false;
    }
    std::optional<ReplayLock> lock;
    if (m_stopsEarlierReplay)
        lock.emplace();
    if (QuitSignal())
        return true;
    auto source = [reader, first](std::vector<float> *pOut, size_t n) -> size_t {
        if (!first->empty()) {
            const size_t got = first->size();
            pOut->insert(pOut->end(), first->begin(), first->end());
            first->clear();
            return got;
        }
        return reader->Read(pOut, n);
    };
    QString why;
    if (!m_player.Start(source, reader->Rate(), dSpeedPercent, &why)) {
        if (psError)
            *psError = QStringLiteral("No sound device could be opened to play %1: %2").arg(sFile, why);
        return false;
    }
    m_player.WaitToEnd();
    if (reader->Damaged() && !QuitSignal()) {
        if (psError)
            *psError = reader->DamageReport();
        return false;
    }
    return true;
}
