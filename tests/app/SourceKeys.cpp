/*
 * Finds the interface texts in the program's sources that serve as translation keys. literals
 * reads a file's bytes with a small C++ scanner that skips comments and preprocessor lines. It
 * tracks the stack of open calls through the name just before each '(' and joins adjacent string
 * literals into one. isKey then judges each literal by its enclosing calls, its prefix and its
 * text. keys walks the source tree in sorted order and records each key text with the first
 * file:line where it appears. Character literals are read past but never returned.
 */
#include "SourceKeys.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace SourceKeys {

namespace {

bool isIdent(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Undoes the escapes of an ordinary literal's body (UTF-8 bytes in, text out).
QString unescape(const QByteArray& body)
{
    QByteArray bytes;
    QString out;
    const auto flush = [&] {
        out += QString::fromUtf8(bytes);
        bytes.clear();
    };
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body[i];
        // A backslash at the very end of the body is kept as it stands.
        if (c != '\\' || i + 1 >= body.size()) {
            bytes.append(c);
            continue;
        }
        const char n = body[++i];
        switch (n) {
        case 'n':
            bytes.append('\n');
            break;
        case 't':
            bytes.append('\t');
            break;
        case 'r':
            bytes.append('\r');
            break;
        case '0':
            bytes.append('\0');
            break;
        case 'u':
        case 'U': {
            const int len = n == 'u' ? 4 : 8;
            bool ok = false;
            // Exactly len characters after the u are skipped even when they are not valid hex; in
            // that case nothing is added.
            const uint code = body.mid(i + 1, len).toUInt(&ok, 16);
            flush();
            if (ok) out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            i += len;
            break;
        }
        case 'x': {
            qsizetype j = i + 1;
            // Every following hex digit belongs to the escape, and the value is cut down to one
            // byte; "\x41" gives 'A'.
            while (j < body.size() && isxdigit(static_cast<unsigned char>(body[j])))
                ++j;
            bytes.append(char(body.mid(i + 1, j - i - 1).toUInt(nullptr, 16)));
            i = j - 1;
            break;
        }
        default:
            bytes.append(n); // \\ \" \' \?
        }
    }
    flush();
    return out;
}

bool hasCyrillic(const QString& s)
{
    // True for any character in the Cyrillic block U+0400..U+04FF.
    for (QChar c : s)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) return true;
    return false;
}

} // namespace

QList<Literal> literals(const QByteArray& src)
{
    QList<Literal> out;
    QStringList stack;     // the calls open at this point
    QByteArray identifier; // the last name, with its qualification
    QByteArray current;    // the name being read
    bool lastWasLiteral = false;
    bool lineStart = true;
    int line = 1;
    const qsizetype n = src.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
            ++i;
            lineStart = true;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            while (i < n && src[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(src[i] == '*' && src[i + 1] == '/')) {
                if (src[i] == '\n') ++line;
                ++i;
            }
            i += 2;
            continue;
        }
        if (c == '#' && lineStart) {
            // A preprocessor line (with its continuations) holds no interface text.
            while (i < n && !(src[i] == '\n' && src[i - 1] != '\\')) {
                if (src[i] == '\n') ++line;
                ++i;
            }
            continue;
        }
        lineStart = false;
        // A literal, possibly with an encoding prefix read as part of a name just before it.
        if (c == '"' || c == '\'') {
            QByteArray prefix;
            // The name read just before the quote is an encoding prefix here; in u8"x", current
            // holds "u8".
            if (!current.isEmpty() && (current == "u8" || current == "u" || current == "U" ||
                                       current == "L" || current == "R" || current == "u8R" ||
                                       current == "uR" || current == "UR" || current == "LR")) {
                prefix = current;
                current.clear();
            } else if (c == '\'' && !current.isEmpty() && isIdent(src[i - 1]) &&
                       current[0] >= '0' && current[0] <= '9') {
                // A digit separator inside a number.
                ++i;
                continue;
            }
            if (!current.isEmpty()) {
                identifier = current;
                current.clear();
            }
            const int startLine = line;
            QByteArray body;
            if (prefix.endsWith('R') && c == '"') {
                const qsizetype open = src.indexOf('(', i);
                // The delimiter sits between the quote and '(': R"d(text)d" ends at )d" and gives
                // the body text.
                const QByteArray delim = ")" + src.mid(i + 1, open - i - 1) + "\"";
                const qsizetype close = src.indexOf(delim, open);
                body = src.mid(open + 1, close - open - 1);
                line += int(body.count('\n'));
                i = close + delim.size();
            } else {
                qsizetype j = i + 1;
                while (j < n && src[j] != c) {
                    // An escaped character is stepped over, so \" does not end the literal.
                    if (src[j] == '\\') ++j;
                    ++j;
                }
                body = src.mid(i + 1, j - i - 1);
                i = j + 1;
            }
            // Character literals are dropped, and they also stop the next string from joining the
            // previous one.
            if (c == '\'') {
                lastWasLiteral = false;
                continue;
            }
            const QString text = prefix.endsWith('R') ? QString::fromUtf8(body) : unescape(body);
            if (lastWasLiteral && !out.isEmpty()) {
                // A joined literal keeps the first piece's line, callers and plain flag.
                out.last().text += text;
            } else {
                Literal lit;
                lit.text = text;
                lit.plain = prefix.isEmpty();
                lit.callers = stack;
                lit.line = startLine;
                out.append(lit);
            }
            lastWasLiteral = true;
            continue;
        }
        lastWasLiteral = false;
        if (isIdent(c)) {
            current.append(c);
            ++i;
            continue;
        }
        if (c == ':' && i + 1 < n && src[i + 1] == ':') {
            // Qualification is kept in the name, so a call to tav::Log::line lands on the stack
            // whole.
            current.append("::");
            i += 2;
            continue;
        }
        if (!current.isEmpty()) {
            identifier = current;
            current.clear();
        }
        // A bare parenthesis, as in a cast or a grouping, pushes an empty name. The innermost call
        // is always last on the stack.
        if (c == '(') {
            stack.append(QString::fromLatin1(identifier));
        } else if (c == ')') {
            if (!stack.isEmpty()) stack.removeLast();
        }
        identifier.clear();
        ++i;
    }
    return out;
}

bool isKey(const Literal& literal, bool inDiagnostics)
{
    // A caller matches by its full name or by a qualified ending, so tav::L counts as L but myL
    // does not.
    const auto calledBy = [&](const QString& name) {
        for (const QString& caller : literal.callers)
            if (caller == name || caller.endsWith(QStringLiteral("::") + name)) return true;
        return false;
    };
    // Texts passed to L or formatL at any depth are keys, even in diagnostics and with a prefix.
    if (calledBy(QStringLiteral("L")) || calledBy(QStringLiteral("formatL"))) return true;
    if (inDiagnostics || !literal.plain || calledBy(QStringLiteral("tav::Log::line"))) return false;
    static const QStringList wrappers = {
        QStringLiteral("QStringLiteral"),    QStringLiteral("QLatin1String"),
        QStringLiteral("QLatin1StringView"), QStringLiteral("QByteArrayLiteral"),
        QStringLiteral("fromUtf8"),          QStringLiteral("fromLatin1"),
        QStringLiteral("QByteArray"),        QStringLiteral("QLatin1Char")};
    if (!literal.callers.isEmpty()) {
        // Only the last segment is compared, so QByteArray::fromUtf8 counts as the wrapper
        // fromUtf8.
        const QString inner = literal.callers.last().section(QStringLiteral("::"), -1);
        if (wrappers.contains(inner) || wrappers.contains(literal.callers.last())) return false;
    }
    // Any other plain literal is a key only if it holds Cyrillic.
    return hasCyrillic(literal.text);
}

QMap<QString, QString> keys(const QString& sourceRoot)
{
    QMap<QString, QString> found;
    QDirIterator it(sourceRoot, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files.append(it.next());
    // Sorting fixes the order, so the location kept for a text repeated in several files is the
    // same on every run.
    files.sort();
    const QDir root(sourceRoot);
    for (const QString& path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString rel = root.relativeFilePath(path);
        // Files under diagnostics/ contribute only texts wrapped in L or formatL.
        const bool diagnostics = rel.startsWith(QStringLiteral("diagnostics/"));
        for (const Literal& lit : literals(f.readAll()))
            if (isKey(lit, diagnostics) && !found.contains(lit.text))
                found.insert(lit.text, rel + QLatin1Char(':') + QString::number(lit.line));
    }
    return found;
}

} // namespace SourceKeys
