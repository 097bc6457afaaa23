/*
 * Plays one file at a chosen speed: a SoundReader is opened and a first piece read to prove there
 * is sound, then StretchPlayer pulls the rest through a source that hands out that piece first.
 * The call blocks until playing ends and reports damage found while reading.
 */
#include "analysis/companion/PlayingActions.h"

#include "analysis/companion/CompanionSignals.h"
#include "analysis/companion/SoundData.h"

#include <memory>
#include <optional>

bool PlayingActions::playFile(const QString &file, double speedPercent, QString *error)
{
    auto reader = std::make_shared<SoundReader>();
    if (!reader->open(file, error))
        return false;
    // The first piece is read here, so a file with no sound in it is said
    // before anything plays; the rest is read while the sound plays.
    auto first = std::make_shared<std::vector<float>>();
    if (reader->read(first.get(), 4096) == 0) {
        if (error)
            *error = QStringLiteral("%1 holds no sound.").arg(file);
        return false;
    }
    // The optional lock lives until this method returns, so it covers the whole playback.
    std::optional<ReplayLock> lock;
    if (m_stopsEarlierReplay)
        lock.emplace();
    if (quitSignal())
        return true;
    // The first call returns the held piece whole, even when it exceeds n.
    auto source = [reader, first](std::vector<float> *out, size_t n) -> size_t {
        if (!first->empty()) {
            const size_t got = first->size();
            out->insert(out->end(), first->begin(), first->end());
            first->clear();
            return got;
        }
        return reader->read(out, n);
    };
    QString why;
    if (!m_player.start(source, reader->rate(), speedPercent, &why)) {
        if (error)
            *error = QStringLiteral("No sound device could be opened to play %1: %2").arg(file, why);
        return false;
    }
    m_player.waitToEnd();
    // Damage counts only once all was read; a quit cuts reading short, so none is reported then.
    if (reader->damaged() && !quitSignal()) {
        if (error)
            *error = reader->damageReport();
        return false;
    }
    return true;
}
