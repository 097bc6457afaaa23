#pragma once
// The word list document: one XML word list file held as a tree, read and
// changed through the operations below, written back only by Save.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

// One word as seven strings in fixed order.
enum WordField : int {
    wfPitch = 0,
    wfPhonetic = 1,
    wfOrthographic = 2,
    wfGloss = 3,
    wfDialect = 4,
    wfSoundFile = 5,
    wfGraphicFile = 6,
};
constexpr int kWordFieldCount = 7;
using WordRecord = std::array<QString, kWordFieldCount>;
// Rows in document order, indexed from 0.
using WordTable = QVector<WordRecord>;

class WordListDocument {
public:
    WordListDocument();
    ~WordListDocument();
    WordListDocument(const WordListDocument &) = delete;
    WordListDocument &operator=(const WordListDocument &) = delete;

    // Reads and parses the whole file. On failure (missing, unreadable, not
    // well-formed, undecodable) returns false and the document keeps what it
    // had, fileSpec included. Applies no validity test.
    bool load(const QString &fileSpec);

    // Builds the skeleton of a new list in memory and sets fileSpec; writes
    // nothing. An empty (trimmed) path shows the missing-path warning of a new
    // list and changes nothing.
    void loadNew(const QString &fileSpec);

    // Writes the whole tree to fileSpec, or to fileSpec when omitted, through
    // a temporary file beside the target that is renamed over it, so the old
    // file survives any failure. Does not change fileSpec.
    // Returns false when nothing was written. An empty (trimmed) path shows
    // the missing-path warning of a save itself and leaves lastError() empty; any other failure leaves the message (path
    // and reason) in lastError() for the caller to show.
    bool save(const std::optional<QString> &fileSpec = std::nullopt);

    // What the file held when it was last loaded or saved here (a hash of its
    // bytes); empty before either. fileFingerprint gives the same for a file
    // now, empty when it cannot be read: the two differ when another program
    // or window changed the file meanwhile.
    QByteArray fingerprint() const { return m_fingerprint; }
    static QByteArray fileFingerprint(const QString &fileSpec);
    bool changedOnDisk() const { return fileFingerprint(m_fileSpec) != m_fingerprint; }

    // The failure text of the last Load or Save, empty after a success.
    QString lastError() const { return m_lastError; }
    // The last Load found XML that it will not read because entities of the
    // file's own would be lost (lastError says which): the list must be
    // neither opened for change nor handed to the converter.
    bool loadRefused() const { return m_refused; }

    bool isFileValidWL() const; // root's local name is exactly "IPAWordListDef"
    bool initFailure() const { return m_initFailure; }
    QString fileSpec() const { return m_fileSpec; }

    // The value of the root's first attribute, whatever its name.
    QString id() const;
    // Creates the attribute ID when the root has none, else overwrites the
    // root's first attribute.
    void setID(const QString &id);

    // Names in document order. A category whose first child is not text has
    // the empty name.
    QStringList categoryNames() const;
    // Rows of the category's Word elements, fields read by position (missing
    // fields are empty); nullopt when the category is missing or has no Word.
    std::optional<WordTable> wordsInCategory(const QString &categoryName) const;
    // Creates the category when missing (before categoryFollowing when that
    // names a category, else at the end) and appends the words.
    void addCategory(const QString &categoryName, const std::optional<WordTable> &words = std::nullopt,
                     const std::optional<QString> &categoryFollowing = std::nullopt);
    bool changeCategoryName(const QString &oldName, const QString &newName);
    bool emptyCategory(const QString &categoryName); // keeps the name, removes the words
    bool removeCategory(const QString &categoryName);

    // The same by position in categoryNames() (two categories may share a
    // name in a file written elsewhere). insertCategoryAt puts a new category
    // before position iIndex, at the end when iIndex is the count.
    std::optional<WordTable> wordsInCategoryAt(int index) const;
    bool insertCategoryAt(int index, const QString &categoryName);
    bool appendWordsAt(int index, const WordTable &words);
    bool changeCategoryNameAt(int index, const QString &newName);
    bool emptyCategoryAt(int index);
    bool removeCategoryAt(int index);

    // The category's Word elements as handles, read one word at a time with
    // wordAt, so that showing a category converts only the words on show.
    // Handles stay good while the document holds the same word nodes: until
    // words are removed or the file is read again, when the count behind
    // wordsRevision() moves on (the count outlives the document).
    using WordRef = const void *;
    struct CategoryWords {
        QVector<WordRef> words;
        bool lineBreak = false; // some word shows two lines: a pitch line, or CR LF in its transcription
    };
    CategoryWords wordRefsAt(int index) const;
    // fieldCount: only the first fields are read (the others stay empty).
    static WordRecord wordAt(WordRef word, int fieldCount = kWordFieldCount);
    std::shared_ptr<const quint64> wordsRevision() const { return m_wordsRevision; }

    // generalInfo values. Setters never create a missing element.
    QString soundPath() const;
    void setSoundPath(const QString &path);
    QString graphicPath() const;
    void setGraphicPath(const QString &path);
    // The folder the words' sound files are in, as a full path ending with
    // "/": soundPath when it is absolute, otherwise soundPath taken relative
    // to the folder of the list file (fileSpec), so a list moves together
    // with its sounds. An empty soundPath gives the list file's own folder.
    QString soundFolder() const;

    // Fonts of the four text columns. Name: empty means the built-in font.
    // Size: 10 when missing, empty or not a number. Bold, Italic: false when
    // missing or not a truth value.
    QString phoneticFontName() const;
    void setPhoneticFontName(const QString &name);
    int16_t phoneticFontSize() const;
    void setPhoneticFontSize(int16_t size);
    bool phoneticFontBold() const;
    void setPhoneticFontBold(bool bold);
    bool phoneticFontItalic() const;
    void setPhoneticFontItalic(bool italic);

    QString orthoFontName() const;
    void setOrthoFontName(const QString &name);
    int16_t orthoFontSize() const;
    void setOrthoFontSize(int16_t size);
    bool orthoFontBold() const;
    void setOrthoFontBold(bool bold);
    bool orthoFontItalic() const;
    void setOrthoFontItalic(bool italic);

    QString glossFontName() const;
    void setGlossFontName(const QString &name);
    int16_t glossFontSize() const;
    void setGlossFontSize(int16_t size);
    bool glossFontBold() const;
    void setGlossFontBold(bool bold);
    bool glossFontItalic() const;
    void setGlossFontItalic(bool italic);

    QString dialectFontName() const;
    void setDialectFontName(const QString &name);
    int16_t dialectFontSize() const;
    void setDialectFontSize(int16_t size);
    bool dialectFontBold() const;
    void setDialectFontBold(bool bold);
    bool dialectFontItalic() const;
    void setDialectFontItalic(bool italic);

    // Shows the document's own warnings (title "XML WordList Class"). The
    // window layer installs a message box; by default they are logged.
    static std::function<void(const QString &text)> showWarning;
    static QString warningTitle(); // "XML WordList Class"

private:
    struct CategoryIndex;

    pugi::xml_node root() const;
    pugi::xml_node generalInfo() const;
    pugi::xml_node findCategory(const QString &name) const;
    pugi::xml_node categoryAt(int index) const;
    static std::optional<WordTable> words(const pugi::xml_node &cat);
    bool rename(pugi::xml_node cat, const QString &newName);
    bool empty(pugi::xml_node cat);
    bool remove(pugi::xml_node cat);
    const CategoryIndex &index() const;
    void invalidate();
    void wordsGone() { ++*m_wordsRevision; }

    QString fontText(const char *font, const char *item) const;
    void setFontText(const char *font, const char *item, const QString &text);
    int16_t fontSize(const char *font) const;
    bool fontFlag(const char *font, const char *item) const;

    std::unique_ptr<pugi::xml_document> m_doc;
    QString m_fileSpec;
    QString m_lastError;
    QByteArray m_fingerprint;
    QString m_encoding; // encoding kept for writing, empty for UTF-8
    bool m_writeBom = false;
    QByteArray m_declText; // the loaded file's declaration as spelled
    bool m_initFailure = false;
    bool m_refused = false;
    mutable std::unique_ptr<CategoryIndex> m_index;
    std::shared_ptr<quint64> m_wordsRevision = std::make_shared<quint64>(0);
};
