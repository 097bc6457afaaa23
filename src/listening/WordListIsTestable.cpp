#include "listening/WordListIsTestable.h"

#include "foundation/ApplicationContext.h"
#include "wordlists/WordListDocument.h"

bool WordListIsTestable(const QString &sPath)
{
    WordListDocument list;
    if (!list.Load(sPath))
        return false;
    const QString folder = list.SoundFolder(); // a relative sound path is taken from the list's folder
    int found = 0;
    for (const QString &category : list.CategoryNames()) {
        const std::optional<WordTable> words = list.WordsInCategory(category);
        if (!words)
            continue;
        for (const WordRecord &word : *words) {
            if (word[wfSoundFile].isEmpty())
                continue;
            if (FileExists(JoinPath(folder, word[wfSoundFile])) && ++found == 3)
                return true;
        }
    }
    return false;
}
