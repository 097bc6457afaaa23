/*
 * Reads a word list file into a pugixml tree, serves its categories and words to the rest of the
 * program, applies edits to the tree and writes it back. load works on a local tree and swaps it
 * in only after every check passes, remembering the encoding, byte order mark, declaration text
 * and a fingerprint of the bytes so that save can write the same form back. Lookups go through a
 * category index that index() builds in one pass on first use and that invalidate drops after
 * edits to categories, words or GeneralInfo. wordsGone is called before nodes behind handed-out
 * word handles are freed. The font accessors at the end are generated by one macro per font
 * element.
 */
#include "wordlists/WordListDocument.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>
#include <cstring>
#include <bit>
#include <new>
#include <pugixml.hpp>

#include "foundation/SafeFileWrite.h"
#include "foundation/ApplicationContext.h"
#include "wordlists/XmlEntities.h"

namespace {

// Title of every warning: warningTitle returns it and the default showWarning puts it before the
// logged text.
const QString kClassTitle = QStringLiteral("XML WordList Class");
// loadNew creates a root of this name; isFileValidWL compares it with the root's name after any
// namespace prefix.
const char *const kRootName = "IPAWordListDef";
// The fields of a Word in order. appendWord writes them in this order, but wordAt reads a word's
// children by position, not by name, so a Word whose children are named otherwise still reads
// field by field.
const char *const kWordFieldNames[kWordFieldCount] = {"Pitch",     "Phonetic",  "Orthographic", "Gloss",
                                                      "Dialect",   "SoundFile", "GraphicFile"};
// Anything larger is not a word list; refusing it keeps memory bounded.
constexpr qint64 kMaxFileBytes = qint64(1) << 30;

// No entity of a DOCTYPE is ever expanded (pugixml has no such feature), so a
// list that declares or uses one is refused; nothing external is fetched. Line ends are kept as stored, so a CR LF
// inside a transcription survives a round trip.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute |
                                   pugi::parse_declaration | pugi::parse_doctype | pugi::parse_pi |
                                   pugi::parse_comments;
// Raw output adds no indentation and no line breaks, so save writes everything after the top-level
// nodes' own line ends on one line.
constexpr unsigned kWriteOptions = pugi::format_raw;

QString fromUtf8(const char *s)
{
    return QString::fromUtf8(s);
}

// Nodes that take a position among a Category's or a Word's children.
// Comments and processing instructions are kept but do not count.
bool counts(const pugi::xml_node &n)
{
    const auto t = n.type();
    return t == pugi::node_element || t == pugi::node_pcdata || t == pugi::node_cdata;
}

bool isText(const pugi::xml_node &n)
{
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

// A null node when the parent has no element or text child.
pugi::xml_node firstCounted(const pugi::xml_node &parent)
{
    pugi::xml_node c = parent.first_child();
    while (c && !counts(c))
        c = c.next_sibling();
    return c;
}

// Starts from the node after c, so calling it on the last counted child gives a null node.
pugi::xml_node nextCounted(pugi::xml_node c)
{
    c = c.next_sibling();
    while (c && !counts(c))
        c = c.next_sibling();
    return c;
}

// The text of a node: its own for text, all descendant text for an element.
// Iterative, so deeply nested input cannot exhaust the stack.
QString nodeText(const pugi::xml_node &node)
{
    if (isText(node))
        return fromUtf8(node.value());
    if (node.type() != pugi::node_element)
        return QString();
    pugi::xml_node first = node.first_child();
    if (!first)
        return QString();
    // The common case of a single text child is returned without gathering.
    if (isText(first) && !first.next_sibling())
        return fromUtf8(first.value());
    // Text is gathered as UTF-8 bytes and decoded once at the end; for <a>x<b>y</b>z</a> the walk
    // meets x, then y inside b, then z, giving "xyz".
    QByteArray acc;
    pugi::xml_node cur = first;
    while (cur) {
        if (isText(cur))
            acc += cur.value();
        // Depth first: go down when there are children, else climb until a parent has a next
        // sibling, stopping on reaching the starting node so its own siblings are never read.
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        while (cur && cur != node && !cur.next_sibling())
            cur = cur.parent();
        if (!cur || cur == node)
            break;
        cur = cur.next_sibling();
    }
    return QString::fromUtf8(acc);
}

// The element's text becomes exactly text: one text child, none when empty.
void setElementText(pugi::xml_node el, const QString &text)
{
    // Every child goes, elements and comments included, not only text.
    while (pugi::xml_node c = el.first_child())
        el.remove_child(c);
    // With no child the element is written as an empty element such as <Gloss/>.
    if (text.isEmpty())
        return;
    const QByteArray u = text.toUtf8();
    el.append_child(pugi::node_pcdata).set_value(u.constData(), size_t(u.size()));
}

// The category's name node: its first counted child when that is text.
pugi::xml_node nameNode(const pugi::xml_node &category)
{
    // When the first counted child is an element (a Word, say) the category has no name.
    pugi::xml_node first = firstCounted(category);
    return (first && isText(first)) ? first : pugi::xml_node();
}

QString categoryName(const pugi::xml_node &category)
{
    const pugi::xml_node n = nameNode(category);
    return n ? fromUtf8(n.value()) : QString();
}

// Every field is written, an empty one as an empty element, so each new Word has exactly seven
// children.
void appendWord(pugi::xml_node category, const WordRecord &row)
{
    pugi::xml_node word = category.append_child("Word");
    for (int f = 0; f < kWordFieldCount; ++f)
        setElementText(word.append_child(kWordFieldNames[f]), row[size_t(f)]);
}

// A fingerprint of a file's bytes that tells whether another program changed
// it: the size and two 64-bit lanes, each step of which is a bijection of the
// lane for a given input word, so a change confined to one word always shows.
// Read at every load, so it must cost far less than parsing (a cryptographic
// hash cost several times the parse).
QByteArray contentFingerprint(QByteArrayView bytes)
{
    // The lanes start from fixed values and mix in two 8-byte words per 16-byte block; the words
    // are read with memcpy, so the data need not be aligned.
    constexpr quint64 k1 = 0x9E3779B97F4A7C15ull, k2 = 0xC2B2AE3D27D4EB4Full;
    quint64 a = 0x243F6A8885A308D3ull, b = 0x13198A2E03707344ull;
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    for (; left >= 16; p += 16, left -= 16) {
        quint64 w0, w1;
        std::memcpy(&w0, p, 8);
        std::memcpy(&w1, p + 8, 8);
        a = std::rotl((a ^ w0) * k1, 29);
        b = std::rotl((b ^ w1) * k2, 31);
    }
    // The last 0 to 15 bytes are zero-padded into two words: 20 bytes give one full block and 4
    // tail bytes in tail[0], with tail[1] zero. Without the size, trailing zero bytes would give
    // the same lanes.
    quint64 tail[2] = {0, 0};
    std::memcpy(tail, p, size_t(left));
    a = std::rotl((a ^ tail[0]) * k1, 29);
    b = std::rotl((b ^ tail[1]) * k2, 31);
    // The result is the raw bytes of size, a and b in the machine's byte order: 24 bytes.
    const quint64 parts[3] = {quint64(bytes.size()), a, b};
    return QByteArray(reinterpret_cast<const char *>(parts), sizeof parts);
}

// Collects pugixml's output in memory so it can be re-encoded before it is written.
struct ByteWriter : pugi::xml_writer {
    QByteArray out;
    void write(const void *data, size_t size) override { out.append(static_cast<const char *>(data), qsizetype(size)); }
};

// The encoding named in the declaration at the start of 8-bit text, if any.
// The parser takes "<?xml" in any letter case for the declaration, so do we.
QString declaredEncoding(const QByteArray &bytes)
{
    // Only the first 512 bytes are searched. They are read as Latin-1, so every byte is one
    // character whatever the real encoding; the captured group is the encoding name.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*<\?xml\s[^>]*?\bencoding\s*=\s*["']([A-Za-z0-9._:\-]+)["'])"),
        QRegularExpression::CaseInsensitiveOption);
    const QString head = QString::fromLatin1(bytes.left(512));
    const auto m = re.match(head);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The declaration exactly as the file spells it, so an unchanged document is
// written back byte for byte.
QByteArray declarationText(const char *data, qsizetype size)
{
    // Only the first 1024 bytes are looked at; a UTF-8 byte order mark and leading white space are
    // skipped before the "<?xml" is looked for.
    QByteArray head = QByteArray::fromRawData(data, qMin<qsizetype>(size, 1024));
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.mid(3);
    qsizetype lead = 0;
    while (lead < head.size() && QChar::isSpace(uchar(head[lead])))
        ++lead;
    head = head.mid(lead);
    // "<?xml version='1.0'?>" passes: it starts with "<?", "xml" in any case follows, and then a
    // space. "<?xml-stylesheet ...?>" fails on the "-".
    if (head.size() < 6 || !head.startsWith("<?") || head.mid(2, 3).toLower() != "xml" ||
        !QChar::isSpace(uchar(head[5])))
        return QByteArray();
    const qsizetype end = head.indexOf("?>");
    if (end < 0)
        return QByteArray();
    // Only a declaration of well-formed attributes is kept as spelled.
    static const QRegularExpression well(
        QStringLiteral(R"(^<\?xml(\s+[A-Za-z_][A-Za-z0-9._-]*\s*=\s*("[^"<&]*"|'[^'<&]*'))*\s*\?>$)"),
        QRegularExpression::CaseInsensitiveOption);
    // The kept text runs up to and including "?>".
    const QByteArray decl(head.constData(), end + 2);
    return well.match(QString::fromUtf8(decl)).hasMatch() ? decl : QByteArray();
}

bool isUtf8Name(const QString &s)
{
    // No declared encoding means UTF-8.
    return s.isEmpty() || s.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 ||
           s.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
}

// Encodes text in a kept 8-bit encoding; characters it cannot hold become
// character references so nothing is lost.
QByteArray encodeKeeping(const QString &text, const QString &encoding)
{
    // First the whole text is encoded and decoded again; only when that gives back exactly the
    // text are the bytes used as they are.
    QStringEncoder enc(encoding.toLatin1().constData());
    QByteArray bytes = enc.encode(text);
    QStringDecoder dec(encoding.toLatin1().constData());
    if (!enc.hasError() && QString(dec.decode(bytes)) == text)
        return bytes;
    QByteArray out;
    // Else one code point at a time. In ISO-8859-1, "aǝ" gives the byte for "a" and then
    // "&#x1DD;". The text is already serialised XML, so each reference reads back as its
    // character.
    for (const uint cp : text.toUcs4()) {
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t *>(&cp), 1);
        QStringEncoder e1(encoding.toLatin1().constData());
        QStringDecoder d1(encoding.toLatin1().constData());
        const QByteArray b = e1.encode(one);
        if (!e1.hasError() && QString(d1.decode(b)) == one)
            out += b;
        else
            out += "&#x" + QByteArray::number(cp, 16).toUpper() + ';';
    }
    return out;
}

} // namespace

// Built by index() and dropped by invalidate. It holds node handles into m_doc, so it must not
// outlive a change that removes nodes.
struct WordListDocument::CategoryIndex {
    QVector<pugi::xml_node> categories; // document order
    QStringList names;
    // Name to position of the first category with that name.
    QHash<QString, int> firstByName;
    pugi::xml_node generalInfo;
    // Where a new category goes when there is no category to put it before or after.
    pugi::xml_node firstCategories;
    // Word handles per category position, filled by wordRefsAt. They go with the index, so any
    // edit that drops the index drops these too.
    mutable QHash<int, CategoryWords> words; // by position, collected when first shown
};

// The window layer puts a message box here; without one the warning goes to the log.
std::function<void(const QString &)> WordListDocument::showWarning = [](const QString &text) {
    // Shown for an empty file name in loadNew and save.
    qWarning("%s: %s", qPrintable(WordListDocument::warningTitle()), qPrintable(text));
};

QString WordListDocument::warningTitle() { return kClassTitle; }

// The tree is allocated without throwing; on failure m_initFailure makes load, loadNew and save
// return at once.
WordListDocument::WordListDocument()
    : m_doc(new (std::nothrow) pugi::xml_document)
{
    m_initFailure = !m_doc;
}

WordListDocument::~WordListDocument() { wordsGone(); }

// Only the index is dropped; it is rebuilt on the next lookup.
void WordListDocument::invalidate()
{
    m_index.reset();
}

pugi::xml_node WordListDocument::root() const
{
    return m_doc ? m_doc->document_element() : pugi::xml_node();
}

// Built lazily by a const method through mutable state: the first call after an edit pays for one
// walk over the whole tree.
const WordListDocument::CategoryIndex &WordListDocument::index() const
{
    if (m_index)
        return *m_index;
    m_index = std::make_unique<CategoryIndex>();
    CategoryIndex &ix = *m_index;
    if (!m_doc)
        return ix;
    // One pass over the whole tree in document order.
    pugi::xml_node cur = m_doc->first_child();
    while (cur) {
        if (cur.type() == pugi::node_element) {
            const char *name = cur.name();
            // Only the first GeneralInfo anywhere in the tree counts.
            if (!ix.generalInfo && std::strcmp(name, "GeneralInfo") == 0)
                ix.generalInfo = cur;
            else if (std::strcmp(name, "Categories") == 0) {
                if (!ix.firstCategories)
                    ix.firstCategories = cur;
            } else if (std::strcmp(name, "Category") == 0 && std::strcmp(cur.parent().name(), "Categories") == 0) {
                ix.categories.append(cur);
                ix.names.append(categoryName(cur));
            }
        }
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        // Climbing past the document node gives a null node, which ends the walk.
        while (cur && !cur.next_sibling())
            cur = cur.parent();
        if (cur)
            cur = cur.next_sibling();
    }
    // Lookups find the first of equal names.
    for (int i = ix.names.size() - 1; i >= 0; --i)
        ix.firstByName.insert(ix.names[i], i);
    return ix;
}

pugi::xml_node WordListDocument::generalInfo() const
{
    return index().generalInfo;
}

// A null node when no category has the name.
pugi::xml_node WordListDocument::findCategory(const QString &name) const
{
    const CategoryIndex &ix = index();
    const auto it = ix.firstByName.constFind(name);
    return it == ix.firstByName.constEnd() ? pugi::xml_node() : ix.categories[*it];
}

// A null node for a position out of range, negative ones included.
pugi::xml_node WordListDocument::categoryAt(int indexValue) const
{
    const CategoryIndex &ix = index();
    return indexValue >= 0 && indexValue < ix.categories.size() ? ix.categories[indexValue] : pugi::xml_node();
}

// The same fingerprint load keeps for the file, computed fresh from disk; empty when the name is
// blank or the file cannot be read whole.
QByteArray WordListDocument::fileFingerprint(const QString &fileSpec)
{
    if (fileSpec.trimmed().isEmpty())
        return QByteArray();
    QFile f(resolvePathCase(fileSpec));
    if (!QFileInfo(f.fileName()).isFile() || !f.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return QByteArray();
    return contentFingerprint(bytes);
}

// On any failure the loaded document and its remembered state stay as they were: everything is
// built on a local tree and swapped in at the end. fail only records the reason in m_lastError.
bool WordListDocument::load(const QString &fileSpec)
{
    if (m_initFailure)
        return false;
    m_lastError.clear();
    // Set again only for a file refused for its entities.
    m_refused = false;
    auto fail = [&](const QString &why) {
        m_lastError = QStringLiteral("Could not read the word list \"%1\": %2").arg(fileSpec, why);
        return false;
    };
    if (fileSpec.trimmed().isEmpty())
        return fail(QStringLiteral("no file name."));
    QFile f(resolvePathCase(fileSpec));
    if (!QFileInfo(f.fileName()).isFile())
        return fail(QStringLiteral("the file does not exist."));
    if (!f.open(QIODevice::ReadOnly))
        return fail(f.errorString());
    const qint64 size = f.size();
    // Files over 1 GiB are refused before anything is allocated.
    if (size > kMaxFileBytes)
        return fail(QStringLiteral("the file is too large."));

    auto doc = std::unique_ptr<pugi::xml_document>(new (std::nothrow) pugi::xml_document);
    if (!doc)
        return fail(QStringLiteral("out of memory."));

    // Read straight into a buffer the parser takes over, so the common UTF-8
    // case costs no copy.
    void *buf = pugi::get_memory_allocation_function()(size_t(size) + 1);
    // The buffer comes from pugixml's allocator because load_buffer_inplace_own takes it over;
    // every path that does not hand it over frees it with the matching function.
    if (!buf)
        return fail(QStringLiteral("out of memory."));
    char *bytes = static_cast<char *>(buf);
    qint64 got = 0;
    // A short read, such as a file shrinking while it is read, ends the loop and fails below.
    while (got < size) {
        const qint64 n = f.read(bytes + got, size - got);
        if (n <= 0)
            break;
        got += n;
    }
    if (got != size) {
        pugi::get_memory_deallocation_function()(buf);
        return fail(f.errorString());
    }

    QString encoding;
    bool writeBom = false;
    const QByteArrayView view(bytes, got);
    // Taken from the bytes as they are on disk, before any decoding, so fileFingerprint compares
    // like with like.
    const QByteArray fingerprint = contentFingerprint(view);
    // A byte order mark, else UTF-16 or UTF-32 recognised by the "<" the
    // document must start with, else 8-bit text in the declared encoding.
    const auto bom = QStringConverter::encodingForData(view);
    // Without a byte order mark, UTF-16 or UTF-32 shows in the zero bytes around the expected "<":
    // bytes 3C 00 3F 00 read as UTF-16LE.
    const auto wide = bom ? bom : QStringConverter::encodingForData(view, u'<');
    bool utf8 = true;
    // The wide encoding's name is kept so save writes it again, and a byte order mark only when
    // the file had one.
    if (wide && *wide != QStringConverter::Utf8) {
        encoding = QString::fromLatin1(QStringConverter::nameForEncoding(*wide));
        writeBom = bool(bom);
        utf8 = false;
    } else if (bom) {
        writeBom = true;
    } else {
        const QString declared = declaredEncoding(QByteArray::fromRawData(bytes, got));
        // A declaration naming a wide encoding on 8-bit data cannot be decoded as declared, so it
        // is refused rather than guessed.
        if (declared.startsWith(QLatin1String("UTF-16"), Qt::CaseInsensitive) ||
            declared.startsWith(QLatin1String("UTF-32"), Qt::CaseInsensitive) ||
            declared.startsWith(QLatin1String("UCS"), Qt::CaseInsensitive)) {
            pugi::get_memory_deallocation_function()(buf);
            return fail(QStringLiteral("the file declares %1 but is 8-bit text.").arg(declared));
        }
        // Another 8-bit encoding, say ISO-8859-1, is decoded here and re-encoded by save.
        if (!isUtf8Name(declared)) {
            encoding = declared;
            utf8 = false;
        }
    }

    pugi::xml_parse_result res;
    QByteArray declText;
    if (utf8) {
        // Checked first because the in-place parse takes the bytes as UTF-8 without checking.
        if (!view.isValidUtf8()) {
            pugi::get_memory_deallocation_function()(buf);
            return fail(QStringLiteral("the file is not valid UTF-8 text."));
        }
        // A non-empty reason from entityRefusal refuses the file.
        if (const QString why = entityRefusal(view); !why.isEmpty()) {
            pugi::get_memory_deallocation_function()(buf);
            m_refused = true;
            return fail(why);
        }
        declText = declarationText(bytes, got);
        // No copy: the parser uses the read buffer as its own storage.
        res = doc->load_buffer_inplace_own(buf, size_t(got), kParseOptions, pugi::encoding_utf8);
    } else {
        // The buffer is freed once decoded; parsing then copies from the UTF-8 text. The
        // declaration is read from that UTF-8 copy, so it keeps its own encoding attribute as
        // spelled.
        QStringDecoder dec(encoding.toLatin1().constData());
        if (!dec.isValid()) {
            pugi::get_memory_deallocation_function()(buf);
            return fail(QStringLiteral("the encoding \"%1\" is not supported.").arg(encoding));
        }
        const QString text = dec.decode(view);
        pugi::get_memory_deallocation_function()(buf);
        if (dec.hasError())
            return fail(QStringLiteral("the file is not valid %1 text.").arg(encoding));
        const QByteArray u = text.toUtf8();
        if (const QString why = entityRefusal(u); !why.isEmpty()) {
            m_refused = true;
            return fail(why);
        }
        declText = declarationText(u.constData(), u.size());
        res = doc->load_buffer(u.constData(), size_t(u.size()), kParseOptions, pugi::encoding_utf8);
    }
    // The parser's offset is into the bytes it parsed, which for a decoded file are the UTF-8
    // copy.
    if (!res)
        return fail(QStringLiteral("%1 at byte %2.").arg(QString::fromLatin1(res.description())).arg(res.offset));
    if (!doc->document_element())
        return fail(QStringLiteral("no root element."));
    // A declaration anywhere but at the start, a second one or a malformed
    // one would be written back in a form that no longer reads the same.
    for (pugi::xml_node n = doc->first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_declaration && (declText.isEmpty() || n != doc->first_child()))
            return fail(QStringLiteral("the XML declaration is malformed or not at the start of the file."));

    // Only now, with every check passed, does the new tree replace the old.
    wordsGone();
    m_doc = std::move(doc);
    m_encoding = encoding;
    m_writeBom = writeBom;
    m_declText = declText;
    m_fileSpec = fileSpec;
    m_fingerprint = fingerprint;
    invalidate();
    return true;
}

// Builds an empty list in memory only; nothing is written until save. m_fingerprint and
// m_lastError keep their old values.
void WordListDocument::loadNew(const QString &fileSpec)
{
    if (m_initFailure)
        return;
    if (fileSpec.trimmed().isEmpty()) {
        showWarning(QStringLiteral("No file specification for new XML file."));
        return;
    }
    m_fileSpec = fileSpec;
    wordsGone();
    // m_doc is not null here: m_initFailure, checked above, is false only when the constructor
    // allocated it.
    m_doc->reset();
    m_encoding.clear();
    m_writeBom = false;
    m_declText.clear();
    invalidate();
    pugi::xml_node decl = m_doc->append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    // The new root has no attribute; setID adds one named ID.
    pugi::xml_node root = m_doc->append_child(kRootName);
    pugi::xml_node info = root.append_child("GeneralInfo");
    // Each font gets empty Name and Size and False flags, so fontSize reads 10 and the flags read
    // false until set.
    for (const char *font : {"PhoneticFont", "OrthoFont", "GlossFont", "DialectFont"}) {
        pugi::xml_node f = info.append_child(font);
        f.append_child("Name");
        f.append_child("Size");
        setElementText(f.append_child("Bold"), QStringLiteral("False"));
        setElementText(f.append_child("Italic"), QStringLiteral("False"));
    }
    info.append_child("SoundPath");
    info.append_child("GraphicPath");
    root.append_child("Categories");
}

// With no fileSpec the file loaded or named by loadNew is written. m_lastError holds the reason
// for a false result, except for an empty path, which goes to showWarning.
bool WordListDocument::save(const std::optional<QString> &fileSpec)
{
    m_lastError.clear();
    if (m_initFailure)
        return false;
    const QString path = fileSpec ? *fileSpec : m_fileSpec;
    if (path.trimmed().isEmpty()) {
        showWarning(QStringLiteral("No file specification for XML file save."));
        return false;
    }
    auto fail = [&](const QString &why) {
        m_lastError = QStringLiteral("The word list could not be saved to \"%1\": %2").arg(path, why);
        return false;
    };

    // The declaration is written as the program has always written it, the
    // rest of the tree on one line after it.
    ByteWriter w;
    // Top-level nodes are written one by one: the kept declaration text unchanged, or, for a
    // declaration with no kept text, one rebuilt with single-quoted attributes; other nodes in raw
    // form.
    for (pugi::xml_node n = m_doc->first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_declaration && !m_declText.isEmpty()) {
            w.out += m_declText;
        } else if (n.type() == pugi::node_declaration) {
            w.out += "<?xml";
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                w.out += ' ';
                w.out += a.name();
                w.out += "='";
                w.out += a.value();
                w.out += '\'';
            }
            w.out += "?>";
        } else {
            n.print(w, "", kWriteOptions, pugi::encoding_utf8);
        }
        // A line end follows every top-level node except an element that is the last node.
        if (n.type() != pugi::node_element || n.next_sibling())
            w.out += '\n';
    }
    // The file always ends with a line end.
    if (!w.out.endsWith('\n'))
        w.out += '\n';

    QByteArray bytes;
    // An empty encoding means UTF-8, the tree's own output.
    if (m_encoding.isEmpty()) {
        if (m_writeBom)
            bytes = "\xEF\xBB\xBF";
        bytes += w.out;
    } else if (const auto known = QStringConverter::encodingForName(m_encoding.toLatin1().constData());
               known && *known != QStringConverter::Latin1 && *known != QStringConverter::System) {
        // UTF-16 and UTF-32 hold every character.
        QStringEncoder enc(*known, m_writeBom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        bytes = enc.encode(QString::fromUtf8(w.out));
    } else {
        bytes = encodeKeeping(QString::fromUtf8(w.out), m_encoding);
    }

    // Write beside the target and rename over it: a failure leaves the old
    // file whole. An existing file is found without regard to letter case.
    QString target = resolvePathCase(path);
    // A file that does not exist yet keeps its name, but its folder is found without regard to
    // letter case.
    if (!QFileInfo::exists(target)) {
        const QFileInfo fi(path);
        target = withTrailingSlash(resolvePathCase(fi.path())) + fi.fileName();
    }
    if (QFileInfo(target).isDir())
        return fail(QStringLiteral("it is a folder."));
    QString why;
    if (!replaceFileContents(target, bytes, &why))
        return fail(why);
    // The fingerprint follows the file only when it was written to its own path: saving a copy
    // elsewhere leaves it unchanged.
    if (!fileSpec || *fileSpec == m_fileSpec)
        m_fingerprint = contentFingerprint(bytes);
    return true;
}

bool WordListDocument::isFileValidWL() const
{
    const pugi::xml_node rootItem = root();
    if (!rootItem)
        return false;
    const char *name = rootItem.name();
    const char *colon = std::strrchr(name, ':');
    // The local name after the last colon is compared, so "wl:IPAWordListDef" is valid too.
    return std::strcmp(colon ? colon + 1 : name, kRootName) == 0;
}

QString WordListDocument::id() const
{
    const pugi::xml_node rootItem = root();
    // The root's first attribute, whatever its name.
    return rootItem && rootItem.first_attribute() ? fromUtf8(rootItem.first_attribute().value()) : QString();
}

void WordListDocument::setID(const QString &id)
{
    pugi::xml_node rootItem = root();
    if (!rootItem)
        return;
    // The first attribute is overwritten whatever its name; one named ID is added only when the
    // root has none. The index holds no attributes, so it is kept.
    pugi::xml_attribute a = rootItem.first_attribute();
    if (!a)
        a = rootItem.append_attribute("ID");
    const QByteArray u = id.toUtf8();
    a.set_value(u.constData(), size_t(u.size()));
}

QStringList WordListDocument::categoryNames() const
{
    return index().names;
}

std::optional<WordTable> WordListDocument::words(const pugi::xml_node &cat)
{
    if (!cat)
        return std::nullopt;
    WordTable table;
    // Only the category's direct Word children, in document order.
    for (pugi::xml_node word = cat.child("Word"); word; word = word.next_sibling("Word"))
        table.append(wordAt(word.internal_object()));
    // A category with no words reads the same as a missing one.
    if (table.isEmpty())
        return std::nullopt;
    return table;
}

namespace {

// Whether the word's Phonetic cell has two lines: a pitch line above it, or
// a CR LF of its own. Runs for every word of a category shown, so it reads
// the bytes in place and gathers text only for fields spread over several
// nodes.
bool wordHasLineBreak(const pugi::xml_node &word)
{
    const pugi::xml_node pitch = firstCounted(word);
    if (!pitch)
        return false;
    // The usual form: <Pitch>text</Pitch> or <Pitch/>; else the text is gathered.
    auto plain = [](const pugi::xml_node &field) -> const char * {
        if (isText(field))
            return field.value();
        const pugi::xml_node first = field.first_child();
        if (!first)
            return "";
        return isText(first) && !first.next_sibling() ? first.value() : nullptr;
    };
    if (const char *p = plain(pitch); p ? *p != 0 : !nodeText(pitch).isEmpty())
        return true;
    const pugi::xml_node phonetic = nextCounted(pitch);
    if (!phonetic)
        return false;
    const char *p = plain(phonetic);
    if (!p)
        return nodeText(phonetic).contains(QLatin1String("\r\n"));
    while ((p = std::strchr(p, '\r')))
        if (*++p == '\n')
            return true;
    return false;
}

} // namespace

// The handles are raw node pointers: they stay usable only while the nodes exist, which the cache
// keeps for as long as the index lives.
WordListDocument::CategoryWords WordListDocument::wordRefsAt(int indexValue) const
{
    // Kept with the category index, which any change drops: showing a
    // category again costs nothing however many words it has.
    const CategoryIndex &ix = index();
    if (const auto it = ix.words.constFind(indexValue); it != ix.words.constEnd())
        return *it;
    CategoryWords out;
    const pugi::xml_node cat = categoryAt(indexValue);
    qsizetype n = 0;
    WordRef *at = nullptr;
    for (pugi::xml_node c = cat.first_child(); c; c = c.next_sibling()) {
        // Text and comments have the empty name.
        if (std::strcmp(c.name(), "Word") != 0)
            continue;
        // Capacity doubles from 64: 100 words grow it to 64 and then 128, and it is cut to 100 at
        // the end.
        if (n == out.words.size()) {
            out.words.resize(std::max<qsizetype>(64, n * 2));
            at = out.words.data();
        }
        at[n++] = c.internal_object();
        // Each word is checked only until one has a line break.
        if (!out.lineBreak)
            out.lineBreak = wordHasLineBreak(c);
    }
    out.words.resize(n);
    ix.words.insert(indexValue, out);
    return out;
}

// Reads up to min(fieldCount, 7) counted children by position; fields past the word's last child
// stay empty.
WordRecord WordListDocument::wordAt(WordRef ref, int fieldCount)
{
    WordRecord row;
    // A WordRef is a node's internal pointer; it is turned back into a node here without any check
    // that the node is still there.
    const pugi::xml_node word(static_cast<pugi::xml_node_struct *>(const_cast<void *>(ref)));
    int f = 0;
    for (pugi::xml_node c = firstCounted(word); c && f < std::min(fieldCount, kWordFieldCount); c = nextCounted(c), ++f)
        row[size_t(f)] = nodeText(c);
    return row;
}

std::optional<WordTable> WordListDocument::wordsInCategory(const QString &categoryName) const
{
    return words(findCategory(categoryName));
}

std::optional<WordTable> WordListDocument::wordsInCategoryAt(int index) const { return words(categoryAt(index)); }

// An existing category of that name, the first if several, only gets the words appended. A new one
// goes before the first category named categoryFollowing, else at the end of the first Categories
// element, else nowhere.
void WordListDocument::addCategory(const QString &categoryName, const std::optional<WordTable> &words,
                                 const std::optional<QString> &categoryFollowing)
{
    if (!root())
        return;
    pugi::xml_node cat = findCategory(categoryName);
    if (!cat) {
        pugi::xml_node following = categoryFollowing ? findCategory(*categoryFollowing) : pugi::xml_node();
        if (following) {
            cat = following.parent().insert_child_before("Category", following);
        } else {
            pugi::xml_node categories = index().firstCategories;
            if (!categories)
                return; // nowhere to put it
            cat = categories.append_child("Category");
        }
        setElementText(cat, categoryName);
    }
    if (words)
        for (const WordRecord &row : *words)
            appendWord(cat, row);
    invalidate();
}

bool WordListDocument::insertCategoryAt(int indexValue, const QString &categoryName)
{
    // A position equal to the number of categories means after the last one.
    if (!root() || indexValue < 0 || indexValue > index().categories.size())
        return false;
    pugi::xml_node cat;
    if (pugi::xml_node following = categoryAt(indexValue)) {
        cat = following.parent().insert_child_before("Category", following);
    } else if (!index().categories.isEmpty()) {
        const pugi::xml_node last = index().categories.last();
        // The new category goes right after the last one, in that category's own parent, which
        // need not be the first Categories element.
        cat = last.parent().insert_child_after("Category", last);
    } else {
        pugi::xml_node categories = index().firstCategories;
        if (!categories)
            return false; // nowhere to put it
        cat = categories.append_child("Category");
    }
    setElementText(cat, categoryName);
    invalidate();
    return true;
}

// The words go after the category's existing children.
bool WordListDocument::appendWordsAt(int index, const WordTable &words)
{
    pugi::xml_node cat = categoryAt(index);
    if (!cat)
        return false;
    for (const WordRecord &row : words)
        appendWord(cat, row);
    invalidate();
    return true;
}

// An empty name removes the name node; a nameless category gets one put before its first child.
// True for any category, even when nothing changed.
bool WordListDocument::rename(pugi::xml_node cat, const QString &newName)
{
    if (!cat)
        return false;
    pugi::xml_node name = nameNode(cat);
    const QByteArray u = newName.toUtf8();
    if (!name && !u.isEmpty())
        name = cat.prepend_child(pugi::node_pcdata); // give a nameless category its name
    if (name) {
        if (u.isEmpty())
            cat.remove_child(name);
        else
            name.set_value(u.constData(), size_t(u.size()));
    }
    invalidate();
    return true;
}

bool WordListDocument::changeCategoryName(const QString &oldName, const QString &newName)
{
    return rename(findCategory(oldName), newName);
}

bool WordListDocument::changeCategoryNameAt(int index, const QString &newName)
{
    return rename(categoryAt(index), newName);
}

// False for a missing category or one with no children; otherwise every child but the name goes,
// comments included.
bool WordListDocument::empty(pugi::xml_node cat)
{
    if (!cat || !cat.first_child())
        return false;
    const pugi::xml_node keep = nameNode(cat);
    invalidate();
    // Word handles into this category are about to point at freed nodes.
    wordsGone();
    pugi::xml_node c = cat.first_child();
    while (c) {
        pugi::xml_node next = c.next_sibling();
        if (c != keep)
            cat.remove_child(c);
        c = next;
    }
    return true;
}

bool WordListDocument::emptyCategory(const QString &categoryName) { return empty(findCategory(categoryName)); }

bool WordListDocument::emptyCategoryAt(int index) { return empty(categoryAt(index)); }

// The category and everything under it go, so every word handle into it is announced gone first.
bool WordListDocument::remove(pugi::xml_node cat)
{
    if (!cat)
        return false;
    invalidate();
    wordsGone();
    cat.parent().remove_child(cat);
    return true;
}

bool WordListDocument::removeCategory(const QString &categoryName) { return remove(findCategory(categoryName)); }

bool WordListDocument::removeCategoryAt(int index) { return remove(categoryAt(index)); }

QString WordListDocument::soundPath() const
{
    // Empty when GeneralInfo or SoundPath is missing: nodeText of a null node is empty.
    return nodeText(generalInfo().child("SoundPath"));
}

void WordListDocument::setSoundPath(const QString &path)
{
    // Nothing is created when the element is missing, so the path is then not stored.
    if (pugi::xml_node el = generalInfo().child("SoundPath")) {
        invalidate();
        setElementText(el, path);
    }
}

// A relative sound path is taken from the list file's folder: for a list in /data, "snd" gives
// "/data/snd/" and an empty path gives "/data/".
QString WordListDocument::soundFolder() const
{
    const QString sound = soundPath();
    if (QDir::isAbsolutePath(sound))
        return withTrailingSlash(sound);
    const QString base = QFileInfo(m_fileSpec).absolutePath();
    return withTrailingSlash(QDir::cleanPath(QDir(base).filePath(sound)));
}

QString WordListDocument::graphicPath() const
{
    return nodeText(generalInfo().child("GraphicPath"));
}

void WordListDocument::setGraphicPath(const QString &path)
{
    if (pugi::xml_node el = generalInfo().child("GraphicPath")) {
        invalidate();
        setElementText(el, path);
    }
}

// ---- fonts

QString WordListDocument::fontText(const char *font, const char *item) const
{
    // Empty when the font element or its item is missing.
    return nodeText(generalInfo().child(font).child(item));
}

void WordListDocument::setFontText(const char *font, const char *item, const QString &text)
{
    // Only an existing item is changed.
    if (pugi::xml_node el = generalInfo().child(font).child(item)) {
        invalidate();
        setElementText(el, text);
    }
}

// Unreadable, infinite or NaN text and values outside the 16-bit range all give 10; "12.5" gives
// 12.
int16_t WordListDocument::fontSize(const char *font) const
{
    bool ok = false;
    const double d = fontText(font, "Size").trimmed().toDouble(&ok);
    // "nan" and "inf" read as numbers, but no size can come of them.
    if (!ok || !std::isfinite(d))
        return 10;
    const double r = roundHalfEven(d);
    if (r < -32768.0 || r > 32767.0)
        return 10;
    return int16_t(r);
}

// "True" and "False" in any letter case, else any number: "-1" is true, "0" false, and text like
// "yes" false.
bool WordListDocument::fontFlag(const char *font, const char *item) const
{
    const QString t = fontText(font, item).trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok && d != 0.0;
}

// Per font element: name, size, bold and italic getters and setters. Names are trimmed when set,
// sizes are stored as whole numbers, and flags as True or False.
#define QUILLET_FONT_PROPERTIES(prefix, Prefix, Element)                                                                     \
    QString WordListDocument::prefix##FontName() const { return fontText(Element, "Name"); }                           \
    void WordListDocument::set##Prefix##FontName(const QString &name) { setFontText(Element, "Name", name.trimmed()); } \
    int16_t WordListDocument::prefix##FontSize() const { return fontSize(Element); }                                   \
    void WordListDocument::set##Prefix##FontSize(int16_t size) { setFontText(Element, "Size", QString::number(size)); } \
    bool WordListDocument::prefix##FontBold() const { return fontFlag(Element, "Bold"); }                              \
    void WordListDocument::set##Prefix##FontBold(bool bold)                                                           \
    {                                                                                                                \
        setFontText(Element, "Bold", bold ? QStringLiteral("True") : QStringLiteral("False"));                      \
    }                                                                                                                \
    bool WordListDocument::prefix##FontItalic() const { return fontFlag(Element, "Italic"); }                          \
    void WordListDocument::set##Prefix##FontItalic(bool italic)                                                       \
    {                                                                                                                \
        setFontText(Element, "Italic", italic ? QStringLiteral("True") : QStringLiteral("False"));                  \
    }

// The four font elements loadNew creates.
QUILLET_FONT_PROPERTIES(phonetic, Phonetic, "PhoneticFont")
QUILLET_FONT_PROPERTIES(ortho, Ortho, "OrthoFont")
QUILLET_FONT_PROPERTIES(gloss, Gloss, "GlossFont")
QUILLET_FONT_PROPERTIES(dialect, Dialect, "DialectFont")

#undef QUILLET_FONT_PROPERTIES
