#include "wordlists/WordListDocument.h"

#include <QByteArrayView>
#include <QDir>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>
#include <cstring>
#include <new>
#include <pugixml.hpp>

#include "foundation/SafeFileWrite.h"
#include "foundation/ApplicationContext.h"
#include "wordlists/XmlEntities.h"

namespace {

const QString kClassTitle = QStringLiteral("XML WordList Class");
const char *const kRootName = "IPAWordListDef";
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
constexpr unsigned kWriteOptions = pugi::format_raw;

QString FromUtf8(const char *s)
{
    return QString::fromUtf8(s);
}

// Nodes that take a position among a Category's or a Word's children.
// Comments and processing instructions are kept but do not count.
bool Counts(const pugi::xml_node &n)
{
    const auto t = n.type();
    return t == pugi::node_element || t == pugi::node_pcdata || t == pugi::node_cdata;
}

bool IsText(const pugi::xml_node &n)
{
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

pugi::xml_node FirstCounted(const pugi::xml_node &parent)
{
    pugi::xml_node c = parent.first_child();
    while (c && !Counts(c))
        c = c.next_sibling();
    return c;
}

pugi::xml_node NextCounted(pugi::xml_node c)
{
    c = c.next_sibling();
    while (c && !Counts(c))
        c = c.next_sibling();
    return c;
}

// The text of a node: its own for text, all descendant text for an element.
// Iterative, so deeply nested input cannot exhaust the stack.
QString NodeText(const pugi::xml_node &node)
{
    if (IsText(node))
        return FromUtf8(node.value());
    if (node.type() != pugi::node_element)
        return QString();
    pugi::xml_node first = node.first_child();
    if (!first)
        return QString();
    if (IsText(first) && !first.next_sibling())
        return FromUtf8(first.value());
    QByteArray acc;
    pugi::xml_node cur = first;
    while (cur) {
        if (IsText(cur))
            acc += cur.value();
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

// The element's text becomes exactly sText: one text child, none when empty.
void SetElementText(pugi::xml_node el, const QString &sText)
{
    while (pugi::xml_node c = el.first_child())
        el.remove_child(c);
    if (sText.isEmpty())
        return;
    const QByteArray u = sText.toUtf8();
    el.append_child(pugi::node_pcdata).set_value(u.constData(), size_t(u.size()));
}

// The category's name node: its first counted child when that is text.
pugi::xml_node NameNode(const pugi::xml_node &category)
{
    pugi::xml_node first = FirstCounted(category);
    return (first && IsText(first)) ? first : pugi::xml_node();
}

QString CategoryName(const pugi::xml_node &category)
{
    const pugi::xml_node n = NameNode(category);
    return n ? FromUtf8(n.value()) : QString();
}

void AppendWord(pugi::xml_node category, const WordRecord &row)
{
    pugi::xml_node word = category.append_child("Word");
    for (int f = 0; f < kWordFieldCount; ++f)
        SetElementText(word.append_child(kWordFieldNames[f]), row[size_t(f)]);
}

struct ByteWriter : pugi::xml_writer {
    QByteArray out;
    void write(const void *data, size_t size) override { out.append(static_cast<const char *>(data), qsizetype(size)); }
};

// The encoding named in the declaration at the start of 8-bit text, if any.
// The parser takes "<?xml" in any letter case for the declaration, so do we.
QString DeclaredEncoding(const QByteArray &bytes)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*<\?xml\s[^>]*?\bencoding\s*=\s*["']([A-Za-z0-9._:\-]+)["'])"),
        QRegularExpression::CaseInsensitiveOption);
    const QString head = QString::fromLatin1(bytes.left(512));
    const auto m = re.match(head);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The declaration exactly as the file spells it, so an unchanged document is
// written back byte for byte.
QByteArray DeclarationText(const char *data, qsizetype size)
{
    QByteArray head = QByteArray::fromRawData(data, qMin<qsizetype>(size, 1024));
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.mid(3);
    qsizetype lead = 0;
    while (lead < head.size() && QChar::isSpace(uchar(head[lead])))
        ++lead;
    head = head.mid(lead);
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
    const QByteArray decl(head.constData(), end + 2);
    return well.match(QString::fromUtf8(decl)).hasMatch() ? decl : QByteArray();
}

bool IsUtf8Name(const QString &s)
{
    return s.isEmpty() || s.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 ||
           s.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
}

// Encodes text in a kept 8-bit encoding; characters it cannot hold become
// character references so nothing is lost.
QByteArray EncodeKeeping(const QString &text, const QString &encoding)
{
    QStringEncoder enc(encoding.toLatin1().constData());
    QByteArray bytes = enc.encode(text);
    QStringDecoder dec(encoding.toLatin1().constData());
    if (!enc.hasError() && QString(dec.decode(bytes)) == text)
        return bytes;
    QByteArray out;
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

struct WordListDocument::CategoryIndex {
    QVector<pugi::xml_node> categories; // document order
    QStringList names;
    QHash<QString, int> firstByName;
    pugi::xml_node generalInfo;
    pugi::xml_node firstCategories;
};

// The window layer puts a message box here; without one the warning goes to the log.
std::function<void(const QString &)> WordListDocument::ShowWarning = [](const QString &sText) {
    qWarning("%s: %s", qPrintable(WordListDocument::WarningTitle()), qPrintable(sText));
};

QString WordListDocument::WarningTitle() { return kClassTitle; }

WordListDocument::WordListDocument()
    : m_doc(new (std::nothrow) pugi::xml_document)
{
    m_initFailure = !m_doc;
}

WordListDocument::~WordListDocument() = default;

void WordListDocument::Invalidate()
{
    m_index.reset();
}

pugi::xml_node WordListDocument::Root() const
{
    return m_doc ? m_doc->document_element() : pugi::xml_node();
}

const WordListDocument::CategoryIndex &WordListDocument::Index() const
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
            if (!ix.generalInfo && std::strcmp(name, "GeneralInfo") == 0)
                ix.generalInfo = cur;
            else if (std::strcmp(name, "Categories") == 0) {
                if (!ix.firstCategories)
                    ix.firstCategories = cur;
            } else if (std::strcmp(name, "Category") == 0 && std::strcmp(cur.parent().name(), "Categories") == 0) {
                ix.categories.append(cur);
                ix.names.append(CategoryName(cur));
            }
        }
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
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

pugi::xml_node WordListDocument::GeneralInfo() const
{
    return Index().generalInfo;
}

pugi::xml_node WordListDocument::FindCategory(const QString &sName) const
{
    const CategoryIndex &ix = Index();
    const auto it = ix.firstByName.constFind(sName);
    return it == ix.firstByName.constEnd() ? pugi::xml_node() : ix.categories[*it];
}

pugi::xml_node WordListDocument::CategoryAt(int iIndex) const
{
    const CategoryIndex &ix = Index();
    return iIndex >= 0 && iIndex < ix.categories.size() ? ix.categories[iIndex] : pugi::xml_node();
}

QByteArray WordListDocument::FileFingerprint(const QString &sFileSpec)
{
    if (sFileSpec.trimmed().isEmpty())
        return QByteArray();
    QFile f(ResolvePathCase(sFileSpec));
    if (!QFileInfo(f.fileName()).isFile() || !f.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f) || f.error() != QFileDevice::NoError)
        return QByteArray();
    return h.result();
}

bool WordListDocument::Load(const QString &sFileSpec)
{
    if (m_initFailure)
        return false;
    m_lastError.clear();
    m_refused = false;
    auto fail = [&](const QString &why) {
        m_lastError = QStringLiteral("Could not read the word list \"%1\": %2").arg(sFileSpec, why);
        return false;
    };
    if (sFileSpec.trimmed().isEmpty())
        return fail(QStringLiteral("no file name."));
    QFile f(ResolvePathCase(sFileSpec));
    if (!QFileInfo(f.fileName()).isFile())
        return fail(QStringLiteral("the file does not exist."));
    if (!f.open(QIODevice::ReadOnly))
        return fail(f.errorString());
    const qint64 size = f.size();
    if (size > kMaxFileBytes)
        return fail(QStringLiteral("the file is too large."));

    auto doc = std::unique_ptr<pugi::xml_document>(new (std::nothrow) pugi::xml_document);
    if (!doc)
        return fail(QStringLiteral("out of memory."));

    // Read straight into a buffer the parser takes over, so the common UTF-8
    // case costs no copy.
    void *buf = pugi::get_memory_allocation_function()(size_t(size) + 1);
    if (!buf)
        return fail(QStringLiteral("out of memory."));
    char *bytes = static_cast<char *>(buf);
    qint64 got = 0;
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
    const QByteArray fingerprint = QCryptographicHash::hash(view, QCryptographicHash::Sha256);
    // A byte order mark, else UTF-16 or UTF-32 recognised by the "<" the
    // document must start with, else 8-bit text in the declared encoding.
    const auto bom = QStringConverter::encodingForData(view);
    const auto wide = bom ? bom : QStringConverter::encodingForData(view, u'<');
    bool utf8 = true;
    if (wide && *wide != QStringConverter::Utf8) {
        encoding = QString::fromLatin1(QStringConverter::nameForEncoding(*wide));
        writeBom = bool(bom);
        utf8 = false;
    } else if (bom) {
        writeBom = true;
    } else {
        const QString declared = DeclaredEncoding(QByteArray::fromRawData(bytes, got));
        if (declared.startsWith(QLatin1String("UTF-16"), Qt::CaseInsensitive) ||
            declared.startsWith(QLatin1String("UTF-32"), Qt::CaseInsensitive) ||
            declared.startsWith(QLatin1String("UCS"), Qt::CaseInsensitive)) {
            pugi::get_memory_deallocation_function()(buf);
            return fail(QStringLiteral("the file declares %1 but is 8-bit text.").arg(declared));
        }
        if (!IsUtf8Name(declared)) {
            encoding = declared;
            utf8 = false;
        }
    }

    pugi::xml_parse_result res;
    QByteArray declText;
    if (utf8) {
        if (!view.isValidUtf8()) {
            pugi::get_memory_deallocation_function()(buf);
            return fail(QStringLiteral("the file is not valid UTF-8 text."));
        }
        if (const QString why = EntityRefusal(view); !why.isEmpty()) {
            pugi::get_memory_deallocation_function()(buf);
            m_refused = true;
            return fail(why);
        }
        declText = DeclarationText(bytes, got);
        res = doc->load_buffer_inplace_own(buf, size_t(got), kParseOptions, pugi::encoding_utf8);
    } else {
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
        if (const QString why = EntityRefusal(u); !why.isEmpty()) {
            m_refused = true;
            return fail(why);
        }
        declText = DeclarationText(u.constData(), u.size());
        res = doc->load_buffer(u.constData(), size_t(u.size()), kParseOptions, pugi::encoding_utf8);
    }
    if (!res)
        return fail(QStringLiteral("%1 at byte %2.").arg(QString::fromLatin1(res.description())).arg(res.offset));
    if (!doc->document_element())
        return fail(QStringLiteral("no root element."));
    // A declaration anywhere but at the start, a second one or a malformed
    // one would be written back in a form that no longer reads the same.
    for (pugi::xml_node n = doc->first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_declaration && (declText.isEmpty() || n != doc->first_child()))
            return fail(QStringLiteral("the XML declaration is malformed or not at the start of the file."));

    m_doc = std::move(doc);
    m_encoding = encoding;
    m_writeBom = writeBom;
    m_declText = declText;
    m_fileSpec = sFileSpec;
    m_fingerprint = fingerprint;
    Invalidate();
    return true;
}

void WordListDocument::LoadNew(const QString &sFileSpec)
{
    if (m_initFailure)
        return;
    if (sFileSpec.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("No file specification for new XML file."));
        return;
    }
    m_fileSpec = sFileSpec;
    m_doc->reset();
    m_encoding.clear();
    m_writeBom = false;
    m_declText.clear();
    Invalidate();
    pugi::xml_node decl = m_doc->append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    pugi::xml_node root = m_doc->append_child(kRootName);
    pugi::xml_node info = root.append_child("GeneralInfo");
    for (const char *font : {"PhoneticFont", "OrthoFont", "GlossFont", "DialectFont"}) {
        pugi::xml_node f = info.append_child(font);
        f.append_child("Name");
        f.append_child("Size");
        SetElementText(f.append_child("Bold"), QStringLiteral("False"));
        SetElementText(f.append_child("Italic"), QStringLiteral("False"));
    }
    info.append_child("SoundPath");
    info.append_child("GraphicPath");
    root.append_child("Categories");
}

bool WordListDocument::Save(const std::optional<QString> &vFileSpec)
{
    m_lastError.clear();
    if (m_initFailure)
        return false;
    const QString path = vFileSpec ? *vFileSpec : m_fileSpec;
    if (path.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("No file specification for XML file save."));
        return false;
    }
    auto fail = [&](const QString &why) {
        m_lastError = QStringLiteral("The word list could not be saved to \"%1\": %2").arg(path, why);
        return false;
    };

    // The declaration is written as the program has always written it, the
    // rest of the tree on one line after it.
    ByteWriter w;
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
        if (n.type() != pugi::node_element || n.next_sibling())
            w.out += '\n';
    }
    if (!w.out.endsWith('\n'))
        w.out += '\n';

    QByteArray bytes;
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
        bytes = EncodeKeeping(QString::fromUtf8(w.out), m_encoding);
    }

    // Write beside the target and rename over it: a failure leaves the old
    // file whole. An existing file is found without regard to letter case.
    QString target = ResolvePathCase(path);
    if (!QFileInfo::exists(target)) {
        const QFileInfo fi(path);
        target = WithTrailingSlash(ResolvePathCase(fi.path())) + fi.fileName();
    }
    if (QFileInfo(target).isDir())
        return fail(QStringLiteral("it is a folder."));
    QString why;
    if (!ReplaceFileContents(target, bytes, &why))
        return fail(why);
    if (!vFileSpec || *vFileSpec == m_fileSpec)
        m_fingerprint = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return true;
}

bool WordListDocument::IsFileValidWL() const
{
    const pugi::xml_node root = Root();
    if (!root)
        return false;
    const char *name = root.name();
    const char *colon = std::strrchr(name, ':');
    return std::strcmp(colon ? colon + 1 : name, kRootName) == 0;
}

QString WordListDocument::ID() const
{
    const pugi::xml_node root = Root();
    return root && root.first_attribute() ? FromUtf8(root.first_attribute().value()) : QString();
}

void WordListDocument::SetID(const QString &sID)
{
    pugi::xml_node root = Root();
    if (!root)
        return;
    pugi::xml_attribute a = root.first_attribute();
    if (!a)
        a = root.append_attribute("ID");
    const QByteArray u = sID.toUtf8();
    a.set_value(u.constData(), size_t(u.size()));
}

QStringList WordListDocument::CategoryNames() const
{
    return Index().names;
}

std::optional<WordTable> WordListDocument::Words(const pugi::xml_node &cat)
{
    if (!cat)
        return std::nullopt;
    WordTable table;
    for (pugi::xml_node word = cat.child("Word"); word; word = word.next_sibling("Word")) {
        WordRecord row;
        int f = 0;
        for (pugi::xml_node c = FirstCounted(word); c && f < kWordFieldCount; c = NextCounted(c), ++f)
            row[size_t(f)] = NodeText(c);
        table.append(std::move(row));
    }
    if (table.isEmpty())
        return std::nullopt;
    return table;
}

std::optional<WordTable> WordListDocument::WordsInCategory(const QString &sCategoryName) const
{
    return Words(FindCategory(sCategoryName));
}

std::optional<WordTable> WordListDocument::WordsInCategoryAt(int iIndex) const { return Words(CategoryAt(iIndex)); }

void WordListDocument::AddCategory(const QString &sCategoryName, const std::optional<WordTable> &sWords,
                                 const std::optional<QString> &sCategoryFollowing)
{
    if (!Root())
        return;
    pugi::xml_node cat = FindCategory(sCategoryName);
    if (!cat) {
        pugi::xml_node following = sCategoryFollowing ? FindCategory(*sCategoryFollowing) : pugi::xml_node();
        if (following) {
            cat = following.parent().insert_child_before("Category", following);
        } else {
            pugi::xml_node categories = Index().firstCategories;
            if (!categories)
                return; // nowhere to put it
            cat = categories.append_child("Category");
        }
        SetElementText(cat, sCategoryName);
    }
    if (sWords)
        for (const WordRecord &row : *sWords)
            AppendWord(cat, row);
    Invalidate();
}

bool WordListDocument::InsertCategoryAt(int iIndex, const QString &sCategoryName)
{
    if (!Root() || iIndex < 0 || iIndex > Index().categories.size())
        return false;
    pugi::xml_node cat;
    if (pugi::xml_node following = CategoryAt(iIndex)) {
        cat = following.parent().insert_child_before("Category", following);
    } else if (!Index().categories.isEmpty()) {
        const pugi::xml_node last = Index().categories.last();
        cat = last.parent().insert_child_after("Category", last);
    } else {
        pugi::xml_node categories = Index().firstCategories;
        if (!categories)
            return false; // nowhere to put it
        cat = categories.append_child("Category");
    }
    SetElementText(cat, sCategoryName);
    Invalidate();
    return true;
}

bool WordListDocument::AppendWordsAt(int iIndex, const WordTable &words)
{
    pugi::xml_node cat = CategoryAt(iIndex);
    if (!cat)
        return false;
    for (const WordRecord &row : words)
        AppendWord(cat, row);
    Invalidate();
    return true;
}

bool WordListDocument::Rename(pugi::xml_node cat, const QString &sNewName)
{
    if (!cat)
        return false;
    pugi::xml_node name = NameNode(cat);
    const QByteArray u = sNewName.toUtf8();
    if (!name && !u.isEmpty())
        name = cat.prepend_child(pugi::node_pcdata); // give a nameless category its name
    if (name) {
        if (u.isEmpty())
            cat.remove_child(name);
        else
            name.set_value(u.constData(), size_t(u.size()));
    }
    Invalidate();
    return true;
}

bool WordListDocument::ChangeCategoryName(const QString &sOldName, const QString &sNewName)
{
    return Rename(FindCategory(sOldName), sNewName);
}

bool WordListDocument::ChangeCategoryNameAt(int iIndex, const QString &sNewName)
{
    return Rename(CategoryAt(iIndex), sNewName);
}

bool WordListDocument::Empty(pugi::xml_node cat)
{
    if (!cat || !cat.first_child())
        return false;
    const pugi::xml_node keep = NameNode(cat);
    Invalidate();
    pugi::xml_node c = cat.first_child();
    while (c) {
        pugi::xml_node next = c.next_sibling();
        if (c != keep)
            cat.remove_child(c);
        c = next;
    }
    return true;
}

bool WordListDocument::EmptyCategory(const QString &sCategoryName) { return Empty(FindCategory(sCategoryName)); }

bool WordListDocument::EmptyCategoryAt(int iIndex) { return Empty(CategoryAt(iIndex)); }

bool WordListDocument::Remove(pugi::xml_node cat)
{
    if (!cat)
        return false;
    Invalidate();
    cat.parent().remove_child(cat);
    return true;
}

bool WordListDocument::RemoveCategory(const QString &sCategoryName) { return Remove(FindCategory(sCategoryName)); }

bool WordListDocument::RemoveCategoryAt(int iIndex) { return Remove(CategoryAt(iIndex)); }

QString WordListDocument::SoundPath() const
{
    return NodeText(GeneralInfo().child("SoundPath"));
}

void WordListDocument::SetSoundPath(const QString &sPath)
{
    if (pugi::xml_node el = GeneralInfo().child("SoundPath")) {
        Invalidate();
        SetElementText(el, sPath);
    }
}

QString WordListDocument::SoundFolder() const
{
    const QString sound = SoundPath();
    if (QDir::isAbsolutePath(sound))
        return WithTrailingSlash(sound);
    const QString base = QFileInfo(m_fileSpec).absolutePath();
    return WithTrailingSlash(QDir::cleanPath(QDir(base).filePath(sound)));
}

QString WordListDocument::GraphicPath() const
{
    return NodeText(GeneralInfo().child("GraphicPath"));
}

void WordListDocument::SetGraphicPath(const QString &sPath)
{
    if (pugi::xml_node el = GeneralInfo().child("GraphicPath")) {
        Invalidate();
        SetElementText(el, sPath);
    }
}

// ---- fonts

QString WordListDocument::FontText(const char *sFont, const char *sItem) const
{
    return NodeText(GeneralInfo().child(sFont).child(sItem));
}

void WordListDocument::SetFontText(const char *sFont, const char *sItem, const QString &sText)
{
    if (pugi::xml_node el = GeneralInfo().child(sFont).child(sItem)) {
        Invalidate();
        SetElementText(el, sText);
    }
}

int16_t WordListDocument::FontSize(const char *sFont) const
{
    bool ok = false;
    const double d = FontText(sFont, "Size").trimmed().toDouble(&ok);
    // "nan" and "inf" read as numbers, but no size can come of them.
    if (!ok || !std::isfinite(d))
        return 10;
    const double r = RoundHalfEven(d);
    if (r < -32768.0 || r > 32767.0)
        return 10;
    return int16_t(r);
}

bool WordListDocument::FontFlag(const char *sFont, const char *sItem) const
{
    const QString t = FontText(sFont, sItem).trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok && d != 0.0;
}

#define QUILLET_FONT_PROPERTIES(Prefix, Element)                                                                     \
    QString WordListDocument::Prefix##FontName() const { return FontText(Element, "Name"); }                           \
    void WordListDocument::Set##Prefix##FontName(const QString &sName) { SetFontText(Element, "Name", sName.trimmed()); } \
    int16_t WordListDocument::Prefix##FontSize() const { return FontSize(Element); }                                   \
    void WordListDocument::Set##Prefix##FontSize(int16_t iSize) { SetFontText(Element, "Size", QString::number(iSize)); } \
    bool WordListDocument::Prefix##FontBold() const { return FontFlag(Element, "Bold"); }                              \
    void WordListDocument::Set##Prefix##FontBold(bool bBold)                                                           \
    {                                                                                                                \
        SetFontText(Element, "Bold", bBold ? QStringLiteral("True") : QStringLiteral("False"));                      \
    }                                                                                                                \
    bool WordListDocument::Prefix##FontItalic() const { return FontFlag(Element, "Italic"); }                          \
    void WordListDocument::Set##Prefix##FontItalic(bool bItalic)                                                       \
    {                                                                                                                \
        SetFontText(Element, "Italic", bItalic ? QStringLiteral("True") : QStringLiteral("False"));                  \
    }

QUILLET_FONT_PROPERTIES(Phonetic, "PhoneticFont")
QUILLET_FONT_PROPERTIES(Ortho, "OrthoFont")
QUILLET_FONT_PROPERTIES(Gloss, "GlossFont")
QUILLET_FONT_PROPERTIES(Dialect, "DialectFont")

#undef QUILLET_FONT_PROPERTIES
