#pragma once
// Entities that a word list may not use. The XML reader expands only the five
// predefined ones (&amp; &lt; &gt; &quot; &apos;) and character references;
// any other reference would be read as literal text and a later save would
// write it back escaped, changing the list for good. Such lists are refused.
#include <QByteArrayView>
#include <QString>

// What the UTF-8 text does that cannot be read faithfully: an entity
// declaration in its document type declaration, or a reference to an entity
// other than the predefined ones outside comments, CDATA sections and
// processing instructions. Empty when there is nothing of the kind.
QString entityRefusal(QByteArrayView utf8);

// The text without the C0 control characters that XML 1.0 cannot hold (all
// but tab, line feed and carriage return): typed or pasted into a name, a
// cell or a title, they would make the saved list unreadable to other tools.
QString withoutControlChars(const QString &text);
