/*
 * Loads a word list and counts its words whose sound file exists, stopping as soon as the third is
 * found.
 */
#include "listening/WordListIsTestable.h"

#include "foundation/ApplicationContext.h"
#include "wordlists/WordListDocument.h"

bool wordListIsTestable(const QString &path)
{
    WordListDocument list;
    if (!list.load(path))
        return false;
    const QString folder = list.soundFolder(); // a relative sound path is taken from the list's folder
    int found = 0;
    for (const QString &category : list.categoryNames()) {
        const std::optional<WordTable> words = list.wordsInCategory(category);
        // A category whose words cannot be read is skipped rather than failing the list.
        if (!words)
            continue;
        for (const WordRecord &word : *words) {
            if (word[wfSoundFile].isEmpty())
                continue;
            // found is raised only for an existing file, so the third one returns at once.
            if (fileExists(joinPath(folder, word[wfSoundFile])) && ++found == 3)
                return true;
        }
    }
    return false;
}
