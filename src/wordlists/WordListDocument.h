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
    // had, FileSpec included. Applies no validity test.
    bool Load(const QString &sFileSpec);

    // Builds the skeleton of a new list in memory and sets FileSpec; writes
    // nothing. An empty (trimmed) path shows the missing-path warning of a new
    // list and changes nothing.
    void LoadNew(const QString &sFileSpec);

    // Writes the whole tree to vFileSpec, or to FileSpec when omitted, through
    // a temporary file beside the target that is renamed over it, so the old
    // file survives any failure. Does not change FileSpec.
    // Returns false when nothing was written. An empty (trimmed) path shows
    // the missing-path warning of a save itself and leaves LastError() empty; any other failure leaves the message (path
    // and reason) in LastError() for the caller to show.
    bool Save(const std::optional<QString> &vFileSpec = std::nullopt);

    // What the file held when it was last loaded or saved here (a hash of its
    // bytes); empty before either. FileFingerprint gives the same for a file
    // now, empty when it cannot be read: the two differ when another program
    // or window changed the file meanwhile.
    QByteArray Fingerprint() const { return m_fingerprint; }
    static QByteArray FileFingerprint(const QString &sFileSpec);
    bool ChangedOnDisk() const { return FileFingerprint(m_fileSpec) != m_fingerprint; }

    // The failure text of the last Load or Save, empty after a success.
    QString LastError() const { return m_lastError; }
    // The last Load found XML that it will not read because entities of the
    // file's own would be lost (LastError says which): the list must be
    // neither opened for change nor handed to the converter.
    bool LoadRefused() const { return m_refused; }

    bool IsFileValidWL() const; // root's local name is exactly "IPAWordListDef"
    bool InitFailure() const { return m_initFailure; }
    QString FileSpec() const { return m_fileSpec; }

    // The value of the root's first attribute, whatever its name.
    QString ID() const;
    // Creates the attribute ID when the root has none, else overwrites the
    // root's first attribute.
    void SetID(const QString &sID);

    // Names in document order. A category whose first child is not text has
    // the empty name.
    QStringList CategoryNames() const;
    // Rows of the category's Word elements, fields read by position (missing
    // fields are empty); nullopt when the category is missing or has no Word.
    std::optional<WordTable> WordsInCategory(const QString &sCategoryName) const;
    // Creates the category when missing (before sCategoryFollowing when that
    // names a category, else at the end) and appends the words.
    void AddCategory(const QString &sCategoryName, const std::optional<WordTable> &sWords = std::nullopt,
                     const std::optional<QString> &sCategoryFollowing = std::nullopt);
    bool ChangeCategoryName(const QString &sOldName, const QString &sNewName);
    bool EmptyCategory(const QString &sCategoryName); // keeps the name, removes the words
    bool RemoveCategory(const QString &sCategoryName);

    // The same by position in CategoryNames() (two categories may share a
    // name in a file written elsewhere). InsertCategoryAt puts a new category
    // before position iIndex, at the end when iIndex is the count.
    std::optional<WordTable> WordsInCategoryAt(int iIndex) const;
    bool InsertCategoryAt(int iIndex, const QString &sCategoryName);
    bool AppendWordsAt(int iIndex, const WordTable &words);
    bool ChangeCategoryNameAt(int iIndex, const QString &sNewName);
    bool EmptyCategoryAt(int iIndex);
    bool RemoveCategoryAt(int iIndex);

    // GeneralInfo values. Setters never create a missing element.
    QString SoundPath() const;
    void SetSoundPath(const QString &sPath);
    QString GraphicPath() const;
    void SetGraphicPath(const QString &sPath);
    // The folder the words' sound files are in, as a full path ending with
    // "/": SoundPath when it is absolute, otherwise SoundPath taken relative
    // to the folder of the list file (FileSpec), so a list moves together
    // with its sounds. An empty SoundPath gives the list file's own folder.
    QString SoundFolder() const;

    // Fonts of the four text columns. Name: empty means the built-in font.
    // Size: 10 when missing, empty or not a number. Bold, Italic: false when
    // missing or not a truth value.
    QString PhoneticFontName() const;
    void SetPhoneticFontName(const QString &sName);
    int16_t PhoneticFontSize() const;
    void SetPhoneticFontSize(int16_t iSize);
    bool PhoneticFontBold() const;
    void SetPhoneticFontBold(bool bBold);
    bool PhoneticFontItalic() const;
    void SetPhoneticFontItalic(bool bItalic);

    QString OrthoFontName() const;
    void SetOrthoFontName(const QString &sName);
    int16_t OrthoFontSize() const;
    void SetOrthoFontSize(int16_t iSize);
    bool OrthoFontBold() const;
    void SetOrthoFontBold(bool bBold);
    bool OrthoFontItalic() const;
    void SetOrthoFontItalic(bool bItalic);

    QString GlossFontName() const;
    void SetGlossFontName(const QString &sName);
    int16_t GlossFontSize() const;
    void SetGlossFontSize(int16_t iSize);
    bool GlossFontBold() const;
    void SetGlossFontBold(bool bBold);
    bool GlossFontItalic() const;
    void SetGlossFontItalic(bool bItalic);

    QString DialectFontName() const;
    void SetDialectFontName(const QString &sName);
    int16_t DialectFontSize() const;
    void SetDialectFontSize(int16_t iSize);
    bool DialectFontBold() const;
    void SetDialectFontBold(bool bBold);
    bool DialectFontItalic() const;
    void SetDialectFontItalic(bool bItalic);

    // Shows the document's own warnings (title "XML WordList Class"). The
    // window layer installs a message box; by default they are logged.
    static std::function<void(const QString &sText)> ShowWarning;
    static QString WarningTitle(); // "XML WordList Class"

private:
    struct CategoryIndex;

    pugi::xml_node Root() const;
    pugi::xml_node GeneralInfo() const;
    pugi::xml_node FindCategory(const QString &sName) const;
    pugi::xml_node CategoryAt(int iIndex) const;
    static std::optional<WordTable> Words(const pugi::xml_node &cat);
    bool Rename(pugi::xml_node cat, const QString &sNewName);
    bool Empty(pugi::xml_node cat);
    bool Remove(pugi::xml_node cat);
    const CategoryIndex &Index() const;
    void Invalidate();

    QString FontText(const char *sFont, const char *sItem) const;
    void SetFontText(const char *sFont, const char *sItem, const QString &sText);
    int16_t FontSize(const char *sFont) const;
    bool FontFlag(const char *sFont, const char *sItem) const;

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
};
