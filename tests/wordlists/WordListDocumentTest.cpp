// The word list document: reading rules, changes, writing and bad input.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QDir>

#include "support/FullDisk.h"
#include "support/TempProgramFolder.h"
#include "wordlists/WordListDocument.h"

namespace {

// Builds a fixture path by placing the name after the compile-time source folder; QStringLiteral
// accepts this only because the macro expands to a string literal that joins the adjacent one.
QString fixture(const char *name)
{
    return QStringLiteral(QUILLET_SOURCE_DIR "/tests/wordlists/fixtures/") + QLatin1String(name);
}

// Reads a whole file as raw bytes so checks can compare exact output, encoding and BOM included.
// The open result is not checked, and in Qt reading an unopened file gives an empty array, so a
// missing file compares as empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Builds a word with its seven fields in brace order: pitch, phonetic, orthographic, gloss,
// dialect, sound file, graphic file. The last four default to empty, so rec("", "bit", "bit")
// matches a Word whose later children are missing or empty.
WordRecord rec(const QString &pitch, const QString &phon, const QString &ortho, const QString &gloss = QString(),
               const QString &dialect = QString(), const QString &sound = QString(),
               const QString &graphic = QString())
{
    return {pitch, phon, ortho, gloss, dialect, sound, graphic};
}

// The declaration every expected output starts with; both new and loaded lists are written back
// with it, single quotes and all.
const QByteArray kDecl = "<?xml version='1.0'?>\n";

// A list with the given Categories content and an otherwise complete head.
QByteArray listWith(const QByteArray &categories, const QByteArray &generalInfo = QByteArray())
{
    // The root gets ID "T", and the generalInfo text goes before the empty SoundPath and
    // GraphicPath, so callers can add font elements while the path elements stay present.
    return kDecl + "<IPAWordListDef ID=\"T\"><GeneralInfo>" + generalInfo + "<SoundPath/><GraphicPath/></GeneralInfo>" +
           "<Categories>" + categories + "</Categories></IPAWordListDef>\n";
}

// Each test gets a fresh temp folder and a list of the warnings the document would otherwise show
// the user.
class WordListDocumentTest : public ::testing::Test {
protected:
    // Replaces the document's static warning hook with one that records the text, so tests can
    // check exactly which warnings appeared and that quiet paths raised none.
    void SetUp() override
    {
        m_saved = WordListDocument::showWarning;
        WordListDocument::showWarning = [this](const QString &s) { warnings << s; };
    }
    // Puts the earlier hook back. The recording lambda captures this fixture, so leaving it
    // installed after the fixture is destroyed would leave it pointing at freed memory.
    void TearDown() override { WordListDocument::showWarning = m_saved; }

    // Writes bytes under the temp folder and returns the full path. Reusing a name overwrites the
    // file, which the looping tests rely on to get a fresh file each round.
    QString write(const QString &name, const QByteArray &bytes)
    {
        tmp.write(name, bytes);
        return tmp.path(name);
    }

    TempProgramFolder tmp;
    // Filled by the hook installed in SetUp, in the order the warnings are shown.
    QStringList warnings;
    std::function<void(const QString &)> m_saved;
};

// Loads the checked-in sample list and checks every group of getters against its known contents.
TEST_F(WordListDocumentTest, ReadsTheExampleList)
{
    WordListDocument doc;
    // A freshly built document reports no setup failure before anything is loaded.
    EXPECT_FALSE(doc.initFailure());
    ASSERT_TRUE(doc.load(fixture("sample.xml")));
    EXPECT_TRUE(doc.isFileValidWL());
    // fileSpec is the path exactly as passed in, not a canonical form of it.
    EXPECT_EQ(doc.fileSpec(), fixture("sample.xml"));
    EXPECT_EQ(doc.id(), "Sample Minimal Pairs");
    EXPECT_EQ(doc.categoryNames(), QStringList({"Stops", "Tones"}));
    // The Windows-style sound path comes back with its backslashes untouched.
    EXPECT_EQ(doc.soundPath(), "C:\\Word Lists\\Sample\\Sounds");
    EXPECT_EQ(doc.graphicPath(), "");

    const auto stops = doc.wordsInCategory("Stops");
    ASSERT_TRUE(stops);
    ASSERT_EQ(stops->size(), 2);
    EXPECT_EQ((*stops)[0], rec("", "pat", "pat", "tap lightly", "", "pat.wav", ""));
    EXPECT_EQ((*stops)[1], rec("", "bat", "bat", "club", "", "bat.wav", ""));
    const auto tones = doc.wordsInCategory("Tones");
    ASSERT_TRUE(tones);
    ASSERT_EQ(tones->size(), 1);
    EXPECT_EQ((*tones)[0], rec(QString::fromUtf8("˥˩"), "ma", QString::fromUtf8("mà"), "scold", "northern", "Ma4.WAV"));
    EXPECT_FALSE(doc.wordsInCategory("stops")) << "lookup is case-sensitive";

    // Gathers each font's four getters into rows so one loop can compare them, with SCOPED_TRACE
    // naming the column that failed.
    struct FontCase {
        const char *column;
        QString name;
        int size;
        bool bold, italic;
    };
    const FontCase fonts[] = {
        {"phonetic", doc.phoneticFontName(), doc.phoneticFontSize(), doc.phoneticFontBold(), doc.phoneticFontItalic()},
        {"ortho", doc.orthoFontName(), doc.orthoFontSize(), doc.orthoFontBold(), doc.orthoFontItalic()},
        {"gloss", doc.glossFontName(), doc.glossFontSize(), doc.glossFontBold(), doc.glossFontItalic()},
        {"dialect", doc.dialectFontName(), doc.dialectFontSize(), doc.dialectFontBold(), doc.dialectFontItalic()},
    };
    // Ortho and dialect expect what an absent font gives elsewhere in these tests: an empty name,
    // size 10 and both flags false.
    const FontCase expected[] = {
        {"phonetic", "BrenlowTarnbyIPA", 12, false, false},
        {"ortho", "", 10, false, false},
        {"gloss", "Arial", 10, false, true},
        {"dialect", "", 10, false, false},
    };
    // The bound of 4 must match the row count of both arrays.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(fonts[i].column);
        EXPECT_EQ(fonts[i].name, expected[i].name);
        EXPECT_EQ(fonts[i].size, expected[i].size);
        EXPECT_EQ(fonts[i].bold, expected[i].bold);
        EXPECT_EQ(fonts[i].italic, expected[i].italic);
    }
}

// Fields are taken by position. The root's first attribute is the identifier, a Word's children
// fill the seven fields in order, and anything past the seventh child is dropped.
TEST_F(WordListDocumentTest, ReadsAHandIndentedListByPosition)
{
    WordListDocument doc;
    ASSERT_TRUE(doc.load(fixture("handmade.xml")));
    EXPECT_EQ(doc.id(), "en") << "the root's first attribute, whatever its name";
    EXPECT_EQ(doc.phoneticFontName(), "  Noto Serif  ") << "names are read as stored";
    EXPECT_EQ(doc.phoneticFontSize(), 14);
    EXPECT_TRUE(doc.phoneticFontBold());
    EXPECT_FALSE(doc.phoneticFontItalic());
    EXPECT_EQ(doc.glossFontSize(), 12);
    EXPECT_TRUE(doc.glossFontBold());
    EXPECT_FALSE(doc.glossFontItalic());
    EXPECT_EQ(doc.dialectFontSize(), 10);
    EXPECT_TRUE(doc.dialectFontBold());
    EXPECT_TRUE(doc.dialectFontItalic());
    // OrthoFont and graphicPath are missing.
    EXPECT_EQ(doc.orthoFontName(), "");
    // An absent OrthoFont reads as size 10, the same default an unreadable Size text gives.
    EXPECT_EQ(doc.orthoFontSize(), 10);
    EXPECT_FALSE(doc.orthoFontBold());
    EXPECT_EQ(doc.graphicPath(), "");
    EXPECT_EQ(doc.soundPath(), " sounds ") << "SoundPath is not trimmed";

    // The nameless category is listed with an empty name; the duplicate name
    // is listed but lookups find the first.
    EXPECT_EQ(doc.categoryNames(), QStringList({"Vowels", "", "Vowels"}));
    // With two categories named Vowels, the lookup returns the words of the first one.
    const auto vowels = doc.wordsInCategory("Vowels");
    ASSERT_TRUE(vowels);
    ASSERT_EQ(vowels->size(), 2);
    EXPECT_EQ((*vowels)[0], rec("", QString::fromUtf8("biːt"), "beat", "to strike", "", "beat.wav", ""))
        << "the eighth child is ignored";
    EXPECT_EQ((*vowels)[1], rec("", QString::fromUtf8("bɪt"), "bit")) << "missing fields read empty";
    // The empty string is a usable key: it finds the category whose name text is missing.
    const auto nameless = doc.wordsInCategory("");
    ASSERT_TRUE(nameless);
    EXPECT_EQ((*nameless)[0], rec("", "bet", "bet", "wager", "", "bet.wav", ""));
}

// Size text is trimmed of blanks, read as a number and rounded to the nearest integer, with halves
// going to the even neighbour (12.5 gives 12, 13.5 gives 14, -0.5 gives 0). Exponent forms, words,
// empty text, 99999 and non-finite values fall back to 10. A flag is true for any casing of True
// or any nonzero number (-1, 2.5), and false for 0, False, yes or empty text.
TEST_F(WordListDocumentTest, FontValuesFollowTheReadingRules)
{
    struct Case {
        const char *size;
        int expectedSize;
        const char *flag;
        bool expectedFlag;
    };
    const Case cases[] = {
        {"12", 12, "True", true},      {"12.5", 12, "true", true},   {"13.5", 14, "TRUE", true},
        {" 9 ", 9, "1", true},         {"abc", 10, "-1", true},      {"", 10, "0", false},
        {"99999", 10, "yes", false},   {"11.49", 11, "False", false}, {"1e1", 10, "", false},
        {"-0.5", 0, "2.5", true},
        // Not finite: no size, whatever the reader makes of the text.
        {"nan", 10, "True", true},     {"NaN", 10, "True", true},    {"inf", 10, "True", true},
        {"-inf", 10, "True", true},    {"1e400", 10, "True", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.size) + " / " + c.flag);
        // The same flag text goes into both Bold and Italic, so both getters are checked against
        // one expectation.
        const QByteArray font = QByteArray("<GlossFont><Name>X</Name><Size>") + c.size + "</Size><Bold>" + c.flag +
                                "</Bold><Italic>" + c.flag + "</Italic></GlossFont>";
        WordListDocument doc;
        // Every case writes f.xml afresh and reads it into a new document, so no value carries
        // over from the case before.
        ASSERT_TRUE(doc.load(write("f.xml", listWith("", font))));
        EXPECT_EQ(doc.glossFontSize(), c.expectedSize);
        EXPECT_EQ(doc.glossFontBold(), c.expectedFlag);
        EXPECT_EQ(doc.glossFontItalic(), c.expectedFlag);
    }
}

// loadNew builds a new list in memory, and it reaches disk only on save. The written skeleton has
// no ID attribute, four fonts with empty Name and Size and False flags, and empty elements in
// their short form.
TEST_F(WordListDocumentTest, NewListSkeletonAndThePreferencesFlow)
{
    WordListDocument doc;
    const QString path = tmp.path("new.xml");
    doc.loadNew(path);
    EXPECT_EQ(doc.fileSpec(), path);
    EXPECT_TRUE(doc.isFileValidWL());
    EXPECT_EQ(doc.id(), "");
    EXPECT_TRUE(doc.categoryNames().isEmpty());
    ASSERT_TRUE(doc.save());
    // A save leaves no file named path plus .tmp beside the list.
    EXPECT_FALSE(QFileInfo::exists(path + ".tmp"));
    const QByteArray font = "<Name/><Size/><Bold>False</Bold><Italic>False</Italic>";
    EXPECT_EQ(readAll(path), kDecl + "<IPAWordListDef><GeneralInfo><PhoneticFont>" + font + "</PhoneticFont><OrthoFont>" +
                                 font + "</OrthoFont><GlossFont>" + font + "</GlossFont><DialectFont>" + font +
                                 "</DialectFont><SoundPath/><GraphicPath/></GeneralInfo><Categories/></IPAWordListDef>\n");

    // setID on a root with no attributes adds an ID attribute, as the later check on the saved
    // bytes shows.
    doc.setID("My List");
    // A name set with blanks around it reads back trimmed, unlike a name stored by hand, which is
    // read as is.
    doc.setPhoneticFontName(" Noto Serif ");
    // Filling the empty Size element works because the element already exists in the skeleton.
    doc.setPhoneticFontSize(12);
    doc.addCategory("New Category");
    ASSERT_TRUE(doc.save());

    WordListDocument back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.id(), "My List");
    EXPECT_EQ(back.phoneticFontName(), "Noto Serif");
    EXPECT_EQ(back.phoneticFontSize(), 12);
    // The untouched OrthoFont still has an empty Size, so it reads as the default 10.
    EXPECT_EQ(back.orthoFontSize(), 10);
    EXPECT_EQ(back.glossFontName(), "");
    EXPECT_EQ(back.categoryNames(), QStringList({"New Category"}));
    EXPECT_FALSE(back.wordsInCategory("New Category")) << "a category without words gives null";
    EXPECT_TRUE(readAll(path).contains("<IPAWordListDef ID=\"My List\">"));
    EXPECT_TRUE(warnings.isEmpty());
}

// A path of only blanks counts as no path. Both loadNew and save then warn through the hook
// instead of setting lastError.
TEST_F(WordListDocumentTest, EmptyPathsShowTheClassWarnings)
{
    WordListDocument doc;
    doc.loadNew("   ");
    EXPECT_EQ(warnings, QStringList({"No file specification for new XML file."}));
    // After the warned loadNew no tree exists, so the document is not a valid list.
    EXPECT_FALSE(doc.isFileValidWL()) << "nothing was built";
    EXPECT_FALSE(doc.save());
    EXPECT_EQ(warnings.last(), "No file specification for XML file save.");
    EXPECT_EQ(doc.lastError(), "") << "the document already told the user";

    // A failed Load keeps the path of the earlier loadNew for Save.
    const QString path = tmp.path("kept.xml");
    // loadNew sets the save path before the failed load, and the failed load does not replace it.
    doc.loadNew(path);
    EXPECT_FALSE(doc.load(tmp.path("missing.xml")));
    EXPECT_EQ(doc.fileSpec(), path);
    EXPECT_TRUE(doc.save());
    EXPECT_TRUE(QFileInfo::exists(path));
    // A blank explicit target also warns, which makes the third warning.
    EXPECT_FALSE(doc.save(QString(" ")));
    EXPECT_EQ(warnings.size(), 3);
}

// Each case first builds a list at before.xml and then loads bad.xml. A failed load must keep the
// earlier tree and path, and a load that succeeds on something other than a proper list must give
// defaults everywhere.
TEST_F(WordListDocumentTest, BadInputFailsOrGivesDefaults)
{
    // 131 is odd, so each run of 256 indices hits every byte value once; the 4096 bytes hold every
    // value, NUL included, sixteen times.
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 131 + 7) & 0xFF);
    // 200000 unclosed levels fail as not well-formed. The closed copy loads, so depth alone does
    // not make a file fail.
    QByteArray deep = "<IPAWordListDef>";
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    QByteArray deepClosed = deep;
    for (int i = 0; i < 200000; ++i)
        deepClosed += "</a>";
    deepClosed += "</IPAWordListDef>";

    struct Case {
        const char *what;
        QByteArray bytes;
        bool loads;
        bool valid;
    };
    // Root matching is case-sensitive but ignores a namespace prefix. Bytes that are not valid in
    // the encoding in force, an unknown encoding, or a declaration that is not the first thing in
    // the file all make the load fail.
    const Case cases[] = {
        {"empty file", "", false, false},
        {"blanks only", "  \n\t ", false, false},
        {"binary", binary, false, false},
        {"not well-formed", kDecl + "<IPAWordListDef><GeneralInfo></IPAWordListDef>", false, false},
        {"unclosed deep nesting", deep, false, false},
        {"closed deep nesting", deepClosed, true, true},
        {"root in other case", kDecl + "<ipawordlistdef ID=\"x\"/>", true, false},
        {"other root", kDecl + "<WordList/>", true, false},
        {"prefixed root", "<w:IPAWordListDef xmlns:w=\"urn:x\"/>", true, true},
        {"no GeneralInfo", kDecl + "<IPAWordListDef><Categories><Category>A</Category></Categories></IPAWordListDef>",
         true, true},
        {"Latin-1 bytes undeclared", kDecl + "<IPAWordListDef ID=\"caf\xE9\"/>", false, false},
        {"unknown encoding", "<?xml version='1.0' encoding='x-no-such'?><IPAWordListDef/>", false, false},
        {"declaration in other case, unknown encoding", "<?xmL version=\"1.0\" encoding=\"wi2dows-1252\"?><e/>", false,
         false},
        {"declaration after text", "y<?xml version=\"1.0\" encoding=\"UTFm8\"?><IPAWordListDef/>", false, false},
        {"two declarations", "<?xml version='1.0'/>!<?xml veron='2.0'?><IPAWordListDef/><?xml version='1.0'?>", false,
         false},
        {"declares UTF-16, is 8-bit", "<?xml version='1.0' encoding='UTF-16'?><IPAWordListDef/>", false, false},
        {"truncated UTF-8", "<IPAWordListDef ID=\"\xC3\"/>", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WordListDocument doc;
        // Gives the document a valid tree and path that a failed load must leave alone.
        doc.loadNew(tmp.path("before.xml"));
        const QString path = write("bad.xml", c.bytes);
        EXPECT_EQ(doc.load(path), c.loads);
        // A failed load leaves the valid before.xml skeleton in place; a load that succeeds
        // reports the file's own validity.
        EXPECT_EQ(doc.isFileValidWL(), c.loads ? c.valid : true) << "a failed load keeps the earlier tree";
        if (!c.loads) {
            EXPECT_EQ(doc.fileSpec(), tmp.path("before.xml"));
            // The error names the bad file, not the kept path.
            EXPECT_TRUE(doc.lastError().contains(path)) << doc.lastError().toStdString();
            continue;
        }
        // Every read gives its default and changes stay harmless.
        EXPECT_EQ(doc.phoneticFontSize(), 10);
        EXPECT_FALSE(doc.dialectFontItalic());
        EXPECT_EQ(doc.soundPath(), "");
        EXPECT_FALSE(doc.wordsInCategory("A"));
        // With no SoundPath element, the setter changes nothing.
        doc.setSoundPath("x");
        EXPECT_EQ(doc.soundPath(), "");
        // Saving and reloading must also work for these lists and keep their category names.
        EXPECT_TRUE(doc.save(tmp.path("out.xml")));
        WordListDocument again;
        EXPECT_TRUE(again.load(tmp.path("out.xml")));
        EXPECT_EQ(again.categoryNames(), doc.categoryNames());
    }

    WordListDocument doc;
    // tmp.path() with no name is the folder itself, which cannot be loaded. With nothing loaded,
    // addCategory has nowhere to put the new category.
    EXPECT_FALSE(doc.load(tmp.path()));
    EXPECT_FALSE(doc.isFileValidWL()) << "nothing loaded";
    EXPECT_TRUE(doc.categoryNames().isEmpty());
    EXPECT_EQ(doc.id(), "");
    doc.addCategory("A");
    EXPECT_TRUE(doc.categoryNames().isEmpty());
}

// Builds a list just over 50 MiB and checks that every category is read, along with the last word
// of the last category.
TEST_F(WordListDocumentTest, FiftyMegabyteListLoads)
{
    // Phonetic holds non-ASCII UTF-8 bytes, which the final check expects back decoded.
    const QByteArray word = "<Word><Pitch/><Phonetic>\xCA\x83\xC9\xAA\x70</Phonetic><Orthographic>ship</Orthographic>"
                            "<Gloss>a sea vessel</Gloss><Dialect/><SoundFile>ship.wav</SoundFile><GraphicFile/></Word>";
    const int perCategory = 1000;
    // Each word is 162 bytes, so a 1000-word category is 162000 bytes. 52428800 / 162000 truncates
    // to 323, and the +1 gives 324 categories, or 52488000 bytes of words, which keeps the file at
    // or above 50 MiB.
    const int categories = int((50 << 20) / (word.size() * perCategory)) + 1;
    QByteArray body;
    // Reserves the words plus 40 bytes per category for its tags and name, so the appends do not
    // keep reallocating a 50 MiB buffer.
    body.reserve(qsizetype(categories) * perCategory * word.size() + categories * 40);
    const QByteArray words = word.repeated(perCategory);
    for (int c = 0; c < categories; ++c)
        body += "<Category>C" + QByteArray::number(c) + words + "</Category>";
    const QString path = write("big.xml", listWith(body));
    ASSERT_GE(QFileInfo(path).size(), 50 << 20);
    // Frees the source bytes before the load, so the two copies are not held in memory together.
    body.clear();

    WordListDocument doc;
    ASSERT_TRUE(doc.load(path));
    const QStringList names = doc.categoryNames();
    ASSERT_EQ(names.size(), categories);
    const auto last = doc.wordsInCategory(names.last());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->size(), perCategory);
    EXPECT_EQ((*last)[perCategory - 1][wfPhonetic], QString::fromUtf8("ʃɪp"));
}

// Entities the reader would keep as literal text (and a save would then write
// escaped, changing the list for good) make the list refused, with the file
// named; nothing external is fetched.
TEST_F(WordListDocumentTest, ListsWithEntitiesOfTheirOwnAreRefused)
{
    // The secret file exists so the external entity has a real file to point at.
    const QString secret = write("secret.txt", "SECRET");
    const struct {
        const char *name;
        QByteArray doctype, id, body;
        bool refused;
    } cases[] = {
        {"internal entity", "<!DOCTYPE IPAWordListDef [<!ENTITY x \"XX\">]>", "&x;", "", true},
        {"declared but unused", "<!DOCTYPE IPAWordListDef [<!ENTITY x \"XX\">]>", "T", "", true},
        {"external entity", "<!DOCTYPE IPAWordListDef [<!ENTITY xxe SYSTEM \"file://" + secret.toUtf8() + "\">]>", "T",
         "<Category>&xxe;</Category>", true},
        {"nested entities", "<!DOCTYPE IPAWordListDef [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;\">]>", "&lol2;",
         "", true},
        {"undeclared reference", "", "T", "<Category>A &nbsp; B</Category>", true},
        {"reference under an outside DTD", "<!DOCTYPE IPAWordListDef SYSTEM \"wl.dtd\">", "&ver;", "", true},
        {"predefined and character references", "", "a &amp; b &lt;&gt;&quot;&apos; &#x259;&#601;",
         "<Category>x &amp;y;</Category>", false},
        {"ampersands where they are literal", "<!DOCTYPE IPAWordListDef [<!-- &c; -->]>", "T",
         "<Category>A<![CDATA[&x;]]><!-- &y; --><?pi &z;?> salt & pepper &x </Category>", false},
        // '!' and '?' outside markup, and markup ending before a reference, do
        // not hide what follows.
        {"reference after a '!' and a '?' in text", "", "Wow!", "<Category>what? &x;</Category>", true},
        {"reference after a comment, CDATA and instruction", "<!DOCTYPE IPAWordListDef>", "T",
         "<Category>A<!-- ! --><![CDATA[?]]><?pi ! ?>&x;</Category>", true},
        {"declaration after a comment holding '>'", "<!DOCTYPE IPAWordListDef [<!-- ]> --><!ENTITY x \"XX\">]>", "T",
         "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The id goes into the root's attribute, so references inside attribute values are checked
        // as well as those in text.
        const QByteArray xml = "<?xml version='1.0'?>\n" + c.doctype + "\n<IPAWordListDef ID=\"" + c.id +
                               "\"><GeneralInfo><SoundPath/></GeneralInfo><Categories>" + c.body +
                               "</Categories></IPAWordListDef>\n";
        const QString path = write("ent.xml", xml);
        WordListDocument doc;
        EXPECT_EQ(doc.load(path), !c.refused);
        // loadRefused tells a refusal apart from other kinds of failed load.
        EXPECT_EQ(doc.loadRefused(), c.refused);
        if (c.refused) {
            EXPECT_TRUE(doc.lastError().contains(path)) << doc.lastError().toStdString();
            // "entit" matches both "entity" and "entities", whichever word the message uses.
            EXPECT_TRUE(doc.lastError().contains("entit")) << doc.lastError().toStdString();
            // No declared entity text reached the identifier.
            EXPECT_FALSE(doc.id().contains("XX"));
        } else {
            // What is read is what a save writes back: the text does not change.
            const QString id = doc.id();
            const QStringList cats = doc.categoryNames();
            ASSERT_TRUE(doc.save());
            WordListDocument back;
            ASSERT_TRUE(back.load(path));
            EXPECT_EQ(back.id(), id);
            EXPECT_EQ(back.categoryNames(), cats);
        }
    }
    WordListDocument ok;
    EXPECT_TRUE(ok.load(write("plain.xml", listWith("<Category>A</Category>"))));
    EXPECT_FALSE(ok.loadRefused()) << "a later good load clears the refusal";
}

// The root's first attribute is the identifier, whatever its name. setID rewrites that attribute,
// or adds ID when the root has no attributes.
TEST_F(WordListDocumentTest, IdentifierIsTheRootsFirstAttribute)
{
    struct Case {
        const char *root;
        const char *read;
        const char *written;
    };
    const Case cases[] = {
        {"<IPAWordListDef/>", "", "<IPAWordListDef ID=\"New\"/>"},
        {"<IPAWordListDef ID=\"Old\"/>", "Old", "<IPAWordListDef ID=\"New\"/>"},
        {"<IPAWordListDef lang=\"en\" ID=\"Old\"/>", "en", "<IPAWordListDef lang=\"New\" ID=\"Old\"/>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.root);
        const QString path = write("id.xml", kDecl + c.root);
        WordListDocument doc;
        ASSERT_TRUE(doc.load(path));
        EXPECT_EQ(doc.id(), c.read);
        doc.setID("New");
        EXPECT_EQ(doc.id(), "New");
        ASSERT_TRUE(doc.save());
        // The save keeps the single-quoted declaration and ends the file with a newline that the
        // input lacked.
        EXPECT_EQ(readAll(path), kDecl + c.written + "\n");
    }
}

// addCategory inserts a new category before the named following one, and appends it when following
// is absent or unknown. For an existing name it appends the words to that category without moving
// it.
TEST_F(WordListDocumentTest, AddCategoryPlacesAndAppends)
{
    const QByteArray base = "<Category>A<Word><Pitch/><Phonetic>a1</Phonetic><Orthographic/><Gloss/><Dialect/>"
                            "<SoundFile/><GraphicFile/></Word></Category><Category>B</Category><Category>C</Category>";
    const WordTable two = {rec("", "x", "X", "g", "d", "x.wav", "x.png"), rec("˥", "y", "Y")};
    struct Case {
        const char *what;
        QString name;
        std::optional<QString> following;
        QStringList order;
    };
    const Case cases[] = {
        {"new, no following", "N", std::nullopt, {"A", "B", "C", "N"}},
        {"new before B", "N", QString("B"), {"A", "N", "B", "C"}},
        {"new before the first", "N", QString("A"), {"N", "A", "B", "C"}},
        {"following missing", "N", QString("Z"), {"A", "B", "C", "N"}},
        {"existing stays in place", "A", QString("C"), {"A", "B", "C"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WordListDocument doc;
        ASSERT_TRUE(doc.load(write("add.xml", listWith(base))));
        ASSERT_EQ(doc.categoryNames().size(), 3); // builds the lookup before the change
        // categoryNames has already built its lookup, so the change must keep that lookup current
        // or the checks below fail.
        doc.addCategory(c.name, two, c.following);
        EXPECT_EQ(doc.categoryNames(), c.order);
        const auto words = doc.wordsInCategory(c.name);
        ASSERT_TRUE(words);
        // For A, the stored word comes first, with only its phonetic field set, followed by the
        // two added words.
        const WordTable expected = c.name == "A" ? WordTable{rec("", "a1", ""), two[0], two[1]} : two;
        EXPECT_EQ(*words, expected);
        // And the same after a save and a fresh load.
        ASSERT_TRUE(doc.save());
        WordListDocument back;
        ASSERT_TRUE(back.load(tmp.path("add.xml")));
        EXPECT_EQ(back.categoryNames(), c.order);
        // The reload shows that the saved file, not just the in-memory lookup, holds the change.
        EXPECT_EQ(*back.wordsInCategory(c.name), expected);
    }
}

// Renaming has no duplicate check, removal takes the first match, and emptying drops the words but
// keeps the category and its name.
TEST_F(WordListDocumentTest, RenameEmptyAndRemove)
{
    const QByteArray words = "<Word><Pitch/><Phonetic>w</Phonetic></Word>";
    WordListDocument doc;
    ASSERT_TRUE(doc.load(write("c.xml", listWith("<Category>A" + words + "</Category><Category>B" + words +
                                                 "</Category><Category></Category>"))));
    EXPECT_EQ(doc.categoryNames(), QStringList({"A", "B", ""}));

    // An unknown name leaves the list alone and returns false.
    EXPECT_FALSE(doc.changeCategoryName("Z", "Y"));
    EXPECT_TRUE(doc.changeCategoryName("B", "A")) << "no duplicate check";
    EXPECT_EQ(doc.categoryNames(), QStringList({"A", "A", ""}));
    EXPECT_TRUE(doc.removeCategory("A"));
    EXPECT_EQ(doc.categoryNames(), QStringList({"A", ""})) << "the first of the two went";

    // The third category has no child node at all, so there is nothing to empty and the call
    // returns false.
    EXPECT_FALSE(doc.emptyCategory("")) << "a category with no child node";
    EXPECT_TRUE(doc.emptyCategory("A"));
    EXPECT_EQ(doc.categoryNames(), QStringList({"A", ""}));
    // An emptied category has no words, so the lookup gives null, as it does for a new empty
    // category.
    EXPECT_FALSE(doc.wordsInCategory("A"));
    EXPECT_FALSE(doc.emptyCategory("Z"));
    EXPECT_FALSE(doc.removeCategory("Z"));

    // A nameless category can be given a name.
    EXPECT_TRUE(doc.changeCategoryName("", "Named"));
    // Renaming the childless category gives it name text.
    EXPECT_EQ(doc.categoryNames(), QStringList({"A", "Named"}));
    ASSERT_TRUE(doc.save());
    // The saved file shows the emptied A holding only its name, followed by the renamed category.
    EXPECT_TRUE(readAll(tmp.path("c.xml")).contains("<Category>A</Category><Category>Named</Category>"));
}

TEST_F(WordListDocumentTest, NamelessCategoryKeepsItsWordsThroughAnEditStore)
{
    // Words first, no name text: edit mode's store (empty, then add the shown
    // words) must not lose anything, and renaming fixes the file.
    WordListDocument doc;
    // The nameless category's first child is a Word, so there is no name text before the words.
    ASSERT_TRUE(doc.load(write("n.xml", listWith("<Category><Word><Pitch/><Phonetic>p</Phonetic><Orthographic>o"
                                                 "</Orthographic></Word></Category><Category>B</Category>"))));
    ASSERT_EQ(doc.categoryNames(), QStringList({"", "B"}));
    // shown holds the words as read now, and the checks after the emptying rely on it still
    // holding them.
    const auto shown = doc.wordsInCategory("");
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, WordTable{rec("", "p", "o")});
    // Here emptying returns true, because this category has children.
    EXPECT_TRUE(doc.emptyCategory(""));
    // Re-adding under the empty name finds the same nameless category, so it stays first and no
    // second one appears.
    doc.addCategory("", shown);
    EXPECT_EQ(doc.categoryNames(), QStringList({"", "B"}));
    EXPECT_EQ(*doc.wordsInCategory(""), *shown);
    // Renaming adds name text that a fresh load reads as the name, with the words still after it.
    EXPECT_TRUE(doc.changeCategoryName("", "Fixed"));
    ASSERT_TRUE(doc.save());
    WordListDocument back;
    ASSERT_TRUE(back.load(tmp.path("n.xml")));
    EXPECT_EQ(back.categoryNames(), QStringList({"Fixed", "B"}));
    EXPECT_EQ(*back.wordsInCategory("Fixed"), *shown);
}

// Setters write only into elements that already exist. On an absent font they change neither the
// values read nor the saved bytes.
TEST_F(WordListDocumentTest, SettersNeverCreateElements)
{
    WordListDocument doc;
    const QString path = write("s.xml", listWith("", "<PhoneticFont><Name>A</Name><Size>9</Size><Bold>False</Bold>"
                                                     "<Italic>False</Italic></PhoneticFont>"));
    ASSERT_TRUE(doc.load(path));
    ASSERT_TRUE(doc.save()); // empty elements are written in their short form
    const QByteArray before = readAll(path);
    doc.setOrthoFontName("Noto Sans");
    doc.setOrthoFontSize(20);
    doc.setOrthoFontBold(true);
    doc.setDialectFontItalic(true);
    // The ortho getters still give their defaults after the setters ran.
    EXPECT_EQ(doc.orthoFontName(), "");
    EXPECT_EQ(doc.orthoFontSize(), 10);
    EXPECT_FALSE(doc.orthoFontBold());
    ASSERT_TRUE(doc.save());
    EXPECT_EQ(readAll(path).toStdString(), before.toStdString()) << "nothing was added";

    // The PhoneticFont element exists, so these setters take effect.
    doc.setPhoneticFontBold(true);
    doc.setPhoneticFontItalic(true);
    // A negative size is stored and written as given.
    doc.setPhoneticFontSize(-3);
    // The sound path keeps its blanks, unlike a font name set through its setter.
    doc.setSoundPath(" s p ");
    doc.setGraphicPath("g");
    EXPECT_TRUE(doc.phoneticFontBold());
    EXPECT_EQ(doc.phoneticFontSize(), -3);
    EXPECT_EQ(doc.soundPath(), " s p ");
    EXPECT_EQ(doc.graphicPath(), "g");
    ASSERT_TRUE(doc.save());
    EXPECT_TRUE(readAll(path).contains("<Size>-3</Size><Bold>True</Bold><Italic>True</Italic>"));
    EXPECT_TRUE(readAll(path).contains("<SoundPath> s p </SoundPath><GraphicPath>g</GraphicPath>"));
}

TEST_F(WordListDocumentTest, RoundTripKeepsEverythingUnrelated)
{
    // Comments, unknown elements and attributes, an eighth field, CDATA, a
    // two-line transcription with CR LF, escaped characters and non-ASCII text.
    const QByteArray original =
        kDecl + "<!-- made by hand -->\n<IPAWordListDef ID=\"R &amp; D\" extra=\"1\"><GeneralInfo><PhoneticFont>"
                "<Name>Noto Serif</Name><Size>12</Size><Bold>False</Bold><Italic>False</Italic></PhoneticFont>"
                "<Note kind=\"x\">keep me</Note><SoundPath>snd</SoundPath><GraphicPath/></GeneralInfo><Categories>"
                "<Category>One<Word><Pitch/><Phonetic>a\r\nb</Phonetic><Orthographic>&lt;x&gt; &amp; y</Orthographic>"
                "<Gloss><![CDATA[raw <text>]]></Gloss><Dialect/><SoundFile>A.WAV</SoundFile><GraphicFile/>"
                "<Eighth>kept</Eighth></Word><!-- note --></Category>"
                "<Category>Two<Word><Pitch>\xCB\xA5</Pitch><Phonetic>\xCA\x83</Phonetic><Orthographic/><Gloss/>"
                "<Dialect/><SoundFile/><GraphicFile/></Word></Category></Categories><Tail/></IPAWordListDef>\n";
    // Only the category rename may change the saved bytes. Everything else, including comments,
    // unknown elements and attributes, CDATA and the CR LF, must come back byte for byte.
    const QString path = write("r.xml", original);
    WordListDocument doc;
    ASSERT_TRUE(doc.load(path));
    const auto one = doc.wordsInCategory("One");
    ASSERT_TRUE(one);
    EXPECT_EQ((*one)[0][wfPhonetic], "a\r\nb") << "a stored CR LF comes back as CR LF";
    // Escapes are decoded on read.
    EXPECT_EQ((*one)[0][wfOrthographic], "<x> & y");
    // CDATA content is read as plain text.
    EXPECT_EQ((*one)[0][wfGloss], "raw <text>");

    ASSERT_TRUE(doc.changeCategoryName("Two", "Deux"));
    ASSERT_TRUE(doc.save());
    QByteArray expected = original;
    // The expected file is the original with just that one name replaced, so any other byte
    // written differently fails the comparison.
    expected.replace("<Category>Two", "<Category>Deux");
    EXPECT_EQ(readAll(path), expected);

    WordListDocument back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(*back.wordsInCategory("One"), *one);
    // The escaped ampersand in the identifier reads back decoded.
    EXPECT_EQ(back.id(), "R & D");
}

// A list is written back in the encoding it was read in, BOM included, and an unchanged list is
// written back exactly.
TEST_F(WordListDocumentTest, KeepsTheDeclaredEncoding)
{
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    // Body bytes in an 8-bit encoding, with an ID that starts with café in that encoding.
    const QByteArray body1252 = "<IPAWordListDef ID=\"caf\xE9 \x80\"><Categories><Category>C</Category>"
                                "</Categories></IPAWordListDef>\n";
    const Case cases[] = {
        {"windows-1252", "<?xml version='1.0' encoding='windows-1252'?>\n" + body1252},
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<IPAWordListDef ID=\"caf\xE9\"/>\n"},
        {"UTF-16 with BOM", QByteArray()},
        {"UTF-16 without BOM", QByteArray()},
        {"UTF-8 with BOM", "\xEF\xBB\xBF<?xml version='1.0'?>\n<IPAWordListDef ID=\"caf\xC3\xA9\"/>\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = c.bytes;
        // An empty entry marks the two UTF-16 cases, which are built at run time from a QString.
        if (bytes.isEmpty()) {
            const QString text = QStringLiteral("<?xml version='1.0' encoding='UTF-16'?>\n<IPAWordListDef ID=\"café\"/>\n");
            // utf16() gives code units in host order, so these bytes are little-endian on a
            // little-endian host, matching the FF FE BOM added in the BOM case.
            bytes = QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
            if (std::string(c.what) == "UTF-16 with BOM")
                bytes.prepend(QByteArray("\xFF\xFE", 2));
        }
        const QString path = write("enc.xml", bytes);
        WordListDocument doc;
        ASSERT_TRUE(doc.load(path));
        EXPECT_TRUE(doc.id().startsWith(QString::fromUtf8("café")));
        ASSERT_TRUE(doc.save());
        EXPECT_EQ(readAll(path), bytes) << "an unchanged document is written back byte for byte";

        // A character the encoding cannot hold survives as a reference.
        doc.setID(QString::fromUtf8("café ʃ"));
        ASSERT_TRUE(doc.save());
        WordListDocument back;
        ASSERT_TRUE(back.load(path));
        // The reloaded identifier equals the text that was set, so the character the encoding
        // cannot hold was written in a form that reads back.
        EXPECT_EQ(back.id(), QString::fromUtf8("café ʃ"));
    }
    // After the loop, enc.xml holds the UTF-8 BOM case, saved after its identifier change.
    EXPECT_TRUE(readAll(tmp.path("enc.xml")).startsWith("\xEF\xBB\xBF")) << "the BOM stays";
}

// A save to a target that cannot be written fails, naming the target and giving a reason. It
// leaves other files alone and keeps the document's own path.
TEST_F(WordListDocumentTest, FailedSaveLeavesTheFileAndSaysWhy)
{
    WordListDocument doc;
    const QString path = write("keep.xml", listWith("<Category>A</Category>"));
    ASSERT_TRUE(doc.load(path));
    doc.addCategory("B");

    // blocker is a plain file, so a path that uses it as a folder cannot be created.
    tmp.write("blocker", "a file, not a folder");
    struct Case {
        const char *what;
        QString target;
    };
    const Case cases[] = {
        {"folder is a file", tmp.path("blocker/list.xml")},
        {"target is a folder", tmp.path("tmp")},
        {"missing folder", tmp.path("no/such/folder/list.xml")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(doc.save(c.target));
        EXPECT_TRUE(doc.lastError().contains(c.target)) << doc.lastError().toStdString();
        // The message is at least 40 characters longer than the path, so it says more than the
        // name.
        EXPECT_GT(doc.lastError().size(), c.target.size() + 40) << "a reason is given";
    }
    EXPECT_EQ(readAll(tmp.path("blocker")), "a file, not a folder");
    EXPECT_EQ(doc.fileSpec(), path) << "Save never moves the document";
    EXPECT_TRUE(warnings.isEmpty());
    // A save to the document's own path still works and clears the earlier error.
    EXPECT_TRUE(doc.save());
    EXPECT_EQ(doc.lastError(), "");
    // Hidden is included so that a leftover dot-file would show up in the listing.
    const QStringList left = QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList({"blocker", "keep.xml"})) << "no temporary file is left behind";
}

// A save that runs out of room (a nearly full disk, a size limit) fails with
// a reason and leaves the old list whole, with no temporary file.
TEST_F(WordListDocumentTest, SaveOnAFullDiskKeepsTheOldList)
{
    // Sixty words push the list past 7000 bytes, above the 4096 bytes of room that both parts of
    // this test allow.
    QByteArray words;
    for (int i = 0; i < 60; ++i)
        words += "<Word><Pitch/><Phonetic>w" + QByteArray::number(i) + "</Phonetic><Orthographic/><Gloss>gloss " +
                 QByteArray::number(i) + "</Gloss><Dialect/><SoundFile>w.wav</SoundFile><GraphicFile/></Word>";
    const QByteArray original = listWith("<Category>A" + words + "</Category>");
    ASSERT_GT(original.size(), 7000);
    // Loads the list, adds a category so the save has more to write, and expects the save to fail
    // with the path and a reason; saved passes the result back to the caller.
    auto changeAndSave = [&](const QString &path, bool *saved) {
        WordListDocument doc;
        ASSERT_TRUE(doc.load(path));
        doc.addCategory("B");
        *saved = doc.save();
        EXPECT_FALSE(*saved);
        EXPECT_TRUE(doc.lastError().contains(path)) << doc.lastError().toStdString();
        EXPECT_GT(doc.lastError().size(), path.size() + 40) << "a reason is given";
    };
    {
        SCOPED_TRACE("file size limit");
        const QString path = write("list.xml", original);
        bool saved = true;
        {
            // The limit holds only while this object lives, so the read that follows is not
            // limited.
            FileSizeLimit limit(4096);
            ASSERT_TRUE(limit.active());
            changeAndSave(path, &saved);
        }
        EXPECT_EQ(readAll(path), original);
    }
    // The second part needs a small file system of its own, and is skipped when one cannot be
    // mounted.
    SmallFileSystem fs;
    if (!fs.mounted())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    // Runs once with 4096 bytes free, less than the list needs, and once with no room at all.
    for (const qint64 room : {qint64(4096), qint64(0)}) {
        SCOPED_TRACE(room);
        // Removes .filler before the original is put back, so the previous round's fill does not
        // take the space putFile needs.
        QFile::remove(fs.path(".filler"));
        putFile(fs.path("list.xml"), original);
        ASSERT_TRUE(fs.leaveFree(room));
        bool saved = true;
        changeAndSave(fs.path("list.xml"), &saved);
        EXPECT_EQ(readAll(fs.path("list.xml")), original);
        // Only the list remains, so the failed save left no temporary file behind.
        EXPECT_EQ(fs.names(), QStringList{"list.xml"});
        WordListDocument back;
        EXPECT_TRUE(back.load(fs.path("list.xml"))) << "the list still loads";
    }
}

// A path that differs only in case finds the existing file. Saving replaces that file rather than
// creating a second one with the requested case.
TEST_F(WordListDocumentTest, FilesAreFoundWithoutRegardToCase)
{
    tmp.write("Lists/MyList.XML", listWith("<Category>A</Category>"));
    WordListDocument doc;
    // Both the folder and the file name are given here in a different case.
    ASSERT_TRUE(doc.load(tmp.path("lists/mylist.xml")));
    doc.addCategory("B");
    ASSERT_TRUE(doc.save());
    EXPECT_EQ(QDir(tmp.path("Lists")).entryList(QDir::Files), QStringList({"MyList.XML"}))
        << "the existing file is replaced, not joined by a second one";
    WordListDocument back;
    ASSERT_TRUE(back.load(tmp.path("Lists/MyList.XML")));
    EXPECT_EQ(back.categoryNames(), QStringList({"A", "B"}));
}

// soundFolder resolves SoundPath against the list file's folder, collapses "..", ends the result
// with a slash, uses the list's own folder when SoundPath is empty, and keeps an absolute path as
// it is.
TEST_F(WordListDocumentTest, SoundFolderIsRelativeToTheListFile)
{
    struct Case {
        const char *soundPath;
        QString expected;
    };
    const Case cases[] = {
        {"sounds", tmp.path("lists/sounds/")},
        {"../shared/snd/", tmp.path("shared/snd/")},
        {"", tmp.path("lists/")},
        {"/abs/snd", "/abs/snd/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.soundPath);
        WordListDocument doc;
        // Every case writes lists/l.xml, so relative paths are resolved from the lists folder.
        ASSERT_TRUE(doc.load(write("lists/l.xml", kDecl + "<IPAWordListDef><GeneralInfo><SoundPath>" + c.soundPath +
                                                      "</SoundPath></GeneralInfo></IPAWordListDef>")));
        EXPECT_EQ(doc.soundFolder(), c.expected);
    }
}

TEST_F(WordListDocumentTest, CategoriesAreFoundWhereverTheirParentIs)
{
    // generalInfo after Categories, and a second Categories element nested
    // elsewhere: both count, in document order; a Category outside any
    // Categories element does not.
    const QByteArray xml = kDecl + "<IPAWordListDef><Categories><Category>A</Category></Categories>"
                                   "<Other><Categories><Category>B</Category></Categories><Category>X</Category></Other>"
                                   "<GeneralInfo><SoundPath>s</SoundPath></GeneralInfo></IPAWordListDef>";
    WordListDocument doc;
    ASSERT_TRUE(doc.load(write("odd.xml", xml)));
    // B counts because its parent is a Categories element; X does not.
    EXPECT_EQ(doc.categoryNames(), QStringList({"A", "B"}));
    // A GeneralInfo placed after Categories is still found.
    EXPECT_EQ(doc.soundPath(), "s");
    doc.addCategory("C");
    EXPECT_EQ(doc.categoryNames(), QStringList({"A", "C", "B"})) << "new categories go to the first Categories";
    // With a following name, the new category goes into that category's own parent, just before
    // it.
    doc.addCategory("D", std::nullopt, QString("B"));
    EXPECT_EQ(doc.categoryNames(), QStringList({"A", "C", "D", "B"}));
}

} // namespace

// Any change another program makes to the file shows, whatever its place or
// size; a file written back unchanged does not.
TEST_F(WordListDocumentTest, AChangeToTheFileOnDiskShowsWhereverItIs)
{
    // Forty categories make a file long enough for the blocks at 32, 40 and 64 and a middle byte
    // apart from them.
    QByteArray cats;
    for (int i = 0; i < 40; ++i)
        cats += "<Category>Category " + QByteArray::number(i) + "</Category>";
    const QByteArray original = listWith(cats);
    const qsizetype mid = original.size() / 2;
    // Changes one byte: an 'a' becomes 'b' and any other byte becomes 'a', so the byte always
    // differs.
    auto flipped = [&](qsizetype at) {
        QByteArray b = original;
        b[at] = b[at] == 'a' ? 'b' : 'a';
        return b;
    };
    // Swaps n bytes at a with n bytes at b. (32, 64, 16) exchanges bytes 32–47 with 64–79, and
    // (32, 40, 8) swaps the two halves of 32–47, so size and content stay the same while the order
    // changes.
    auto swapped = [&](qsizetype a, qsizetype b, qsizetype n) {
        QByteArray s = original;
        for (qsizetype i = 0; i < n; ++i)
            std::swap(s[a + i], s[b + i]);
        return s;
    };
    const struct {
        const char *name;
        QByteArray bytes;
        bool changed;
    } cases[] = {
        {"written back as it was", original, false},
        {"first byte", flipped(0), true},
        {"a byte in the middle", flipped(mid), true},
        {"last byte", flipped(original.size() - 1), true},
        {"two 16-byte blocks swapped", swapped(32, 64, 16), true},
        {"the halves of a block swapped", swapped(32, 40, 8), true},
        {"a byte added", original + ' ', true},
        {"a byte taken away", original.chopped(1), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Checks that each case really differs from the original, or really matches it, before
        // trusting its expectation.
        ASSERT_EQ(c.bytes != original, c.changed);
        // Each round starts from the original file, so the document loads known content.
        const QString path = write("changed.xml", original);
        WordListDocument doc;
        ASSERT_TRUE(doc.load(path));
        EXPECT_FALSE(doc.changedOnDisk());
        // The answer depends on the bytes: an identical rewrite reads as unchanged, and same-size
        // edits read as changed.
        write("changed.xml", c.bytes);
        EXPECT_EQ(doc.changedOnDisk(), c.changed);
    }
}
