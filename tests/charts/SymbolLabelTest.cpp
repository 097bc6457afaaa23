// Filling a cell from its settings value, its status text, the sample names
// and the in-context sample of the active window.
#include "foundation/QuilletChild.h"
#include "foundation/ApplicationContext.h"
#include "charts/ChartSymbols.h"

#include <gtest/gtest.h>

namespace {

// The value is the settings text; the caption holds the expected code bytes, and status is what
// showSymbolStatus should give for the tag.
struct LabelCase {
    const char *value;
    QByteArray caption; // expected codes
    const char *tag;
    const char *status;
};

// Casts each int to one byte, so 255 becomes the byte 0xFF and 0 an embedded zero byte.
QByteArray codes(std::initializer_list<int> codesValue)
{
    QByteArray b;
    for (int c : codesValue)
        b.append(static_cast<char>(c));
    return b;
}

} // namespace

TEST(SetSymbolLabel, FillsCaptionTagAndStatusText)
{
    // A caption set before each call: cases whose value has no ";" expect it unchanged. By
    // contrast "12;x" replaces it with an empty caption.
    const QByteArray own = codes({33});
    // The codes before the first ";" are comma-separated three-digit numbers, and the rest is the
    // tag. The status splits the tag at its first ";", so "a;b;c" gives "a - (b;c)", and a tag
    // without ";" gives an empty status.
    const LabelCase cases[] = {
        {"112;Voiceless bilabial plosive;as in pie", codes({112}), "Voiceless bilabial plosive;as in pie",
         "Voiceless bilabial plosive - (as in pie)"},
        {"116,115;Affricate", codes({116, 115}), "Affricate", ""},
        {"065,066;a;b;c", codes({65, 66}), "a;b;c", "a - (b;c)"},
        {"12;x", QByteArray(), "x", ""},                       // two digits: no code
        {"112, 098;x", codes({112, 98}), "x", ""},             // blank after the comma ignored
        {"1234;x", codes({234}), "x", ""},                     // only the last three digits
        {"256,065;x", codes({65}), "x", ""},                   // above 255: dropped, rest kept
        {"abc,065;x", codes({65}), "x", ""},                   // not a number: dropped
        {"000,255;edge;codes", codes({0, 255}), "edge;codes", "edge - (codes)"},
        {"065;", codes({65}), "", ""},                         // empty tag
        {";only tag;detail", QByteArray(), "only tag;detail", "only tag - (detail)"},
        {"065,066", own, "", ""},                              // no ";": the cell stays as built
        {"", own, "", ""},
        {"065,066;a=b;c", codes({65, 66}), "a=b;c", "a=b - (c)"},
    };
    for (const LabelCase &c : cases) {
        SCOPED_TRACE(c.value);
        SymbolLabel lbl;
        lbl.caption = own;
        setSymbolLabel(QString::fromUtf8(c.value), lbl);
        EXPECT_EQ(lbl.caption, c.caption);
        EXPECT_EQ(lbl.tag, QString::fromUtf8(c.tag));
        EXPECT_EQ(showSymbolStatus(lbl.tag), QString::fromUtf8(c.status));
    }
}

TEST(SetSymbolLabel, ValueWithoutSemicolonKeepsAnEarlierTag)
{
    SymbolLabel lbl;
    setSymbolLabel(QStringLiteral("112;first;tag"), lbl);
    // "098" has no ";", so neither the caption 112 nor the tag from the first call changes.
    setSymbolLabel(QStringLiteral("098"), lbl);
    EXPECT_EQ(lbl.caption, codes({112}));
    EXPECT_EQ(lbl.tag, QStringLiteral("first;tag"));
}

TEST(SampleNames, PerChartAndButton)
{
    struct Case {
        const char *part;
        int index;
        int button;
        const char *name;
    };
    // Con and Dia use ending 'a' for button 0 and 'b' for any other button; Vow always ends in 'W'
    // and Sseg in 'A'. The index is padded to two characters, so 7 gives "07", 100 gives "100" and
    // -1 gives "-01".
    const Case cases[] = {
        {"Con", 7, 0, "Con-07a.wav"},  {"Con", 7, 1, "Con-07b.wav"},  {"Con", 83, 0, "Con-83a.wav"},
        {"Con", 5, 2, "Con-05b.wav"},  // any other button is in context
        {"Vow", 12, 0, "Vow-12W.wav"}, {"Vow", 12, 1, "Vow-12W.wav"},
        {"Dia", 0, 0, "Dia-00a.wav"},  {"Dia", 45, 1, "Dia-45b.wav"},
        {"Sseg", 5, 0, "Sseg-05A.wav"}, {"Sseg", 14, 1, "Sseg-14A.wav"},
        {"Con", 100, 0, "Con-100a.wav"}, {"Con", -1, 0, "Con--01a.wav"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sampleFileName(QString::fromLatin1(c.part), c.index, c.button), QString::fromLatin1(c.name));
    }
    // This overload takes the ending as a string and uses it as given.
    EXPECT_EQ(sampleFileName(QStringLiteral("Con"), 7, QStringLiteral("A")), QStringLiteral("Con-07A.wav"));
}

namespace {

// Gives fixed answers for name, current index, sample name part and sound file, and has no widget.
class StubChild : public QuilletChild {
public:
    StubChild(QString name, QString part, int index, QString sound = QString())
        : m_name(std::move(name)), m_part(std::move(part)), m_index(index), m_sound(std::move(sound))
    {
    }
    QString name() const override { return m_name; }
    QWidget *widget() override { return nullptr; }
    int currIndex() const override { return m_index; }
    QString wavNamePart1() const override { return m_part; }
    QString soundFile() const override { return m_sound; }

private:
    QString m_name, m_part;
    int m_index;
    QString m_sound;
};

} // namespace

TEST(ActiveSoundFile, InContextSampleOfChartsAndWordListSound)
{
    ScopedApplicationContext context;
    // The expected path is this folder followed directly by the sample name, e.g. "/snd/" +
    // "Con-07b.wav", so the trailing slash matters.
    appContext().soundFolder = QStringLiteral("/snd/");
    const StubChild con(QStringLiteral("frmDispCon"), QStringLiteral("Con"), 7);
    const StubChild dia(QStringLiteral("frmDispDia"), QStringLiteral("Dia"), 3);
    const StubChild vow(QStringLiteral("frmDispVow"), QStringLiteral("Vow"), 12);
    const StubChild list(QStringLiteral("frmWordList"), QString(), -1, QStringLiteral("/lists/w.wav"));
    const StubChild menu(QStringLiteral("frmMenu"), QString(), -1, QStringLiteral("/not/this.wav"));
    // Charts give the in-context sample with ending 'b', even Vow, whose button samples end in
    // 'W'.
    EXPECT_EQ(activeSoundFileOf(&con), QStringLiteral("/snd/Con-07b.wav"));
    EXPECT_EQ(activeSoundFileOf(&dia), QStringLiteral("/snd/Dia-03b.wav"));
    EXPECT_EQ(activeSoundFileOf(&vow), QStringLiteral("/snd/Vow-12b.wav"));
    // The word list and the menu differ only in name, yet only the word list's soundFile is
    // returned, so the name decides.
    EXPECT_EQ(activeSoundFileOf(&list), QStringLiteral("/lists/w.wav"));
    EXPECT_EQ(activeSoundFileOf(&menu), QString());
    EXPECT_EQ(activeSoundFileOf(nullptr), QString());
}
