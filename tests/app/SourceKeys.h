#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Finds the interface texts of the program's sources: the keys of the translation tables.
//
// A key is a string literal passed to L() or formatL() (anywhere, in any form), or a plain
// narrow literal holding Cyrillic letters outside the diagnostics (the program builds with
// QT_NO_CAST_FROM_ASCII, so such a literal only ever reaches the functions that take a key:
// LocalizedLine, SettingLabel, the titles of themes and priorities and the like). Cyrillic
// text in QStringLiteral(), u"…" and the like, and in log lines, is not interface text.
namespace SourceKeys {

struct Literal {
    QString text;
    bool plain = true;   // no encoding prefix
    QStringList callers; // the calls it is an argument of, innermost last
    int line = 0;
};

// The literals of one C++ source text, adjacent literals joined, escapes undone.
QList<Literal> literals(const QByteArray& source);
// Whether a literal of a file is a key.
bool isKey(const Literal& literal, bool inDiagnostics);
// Every key of the sources under a folder, with the first place it occurs ("file:line").
QMap<QString, QString> keys(const QString& sourceRoot);

} // namespace SourceKeys
