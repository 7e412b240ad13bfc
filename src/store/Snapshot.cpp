/*
 * Reads and writes the store document. encode() hands the snapshot to DocumentText's direct
 * writer. decode() tries DocumentText's direct reader first and turns to decodeGeneral() only when
 * that reader returns nothing. decodeGeneral() first runs StrictJson over the bytes, then parses
 * them with Qt and decodes the object through Json's record coding. StrictJson builds no values:
 * it walks the text by recursive descent and throws at the first byte that breaks the grammar.
 */
#include "store/Snapshot.h"

#include "model/JsonRecord.h"
#include "store/DocumentText.h"
#include "store/JsonCursor.h"
#include "store/SnapshotFields.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cctype>
#include <cstring>
#include <string>

QByteArray Snapshot::encode() const
{
    return DocumentText::write(*this);
}

void Snapshot::encode(const std::function<void(const char*, qsizetype)>& out) const
{
    DocumentText::write(*this, out);
}

Snapshot Snapshot::decode(const QByteArray& bytes, Moment now)
{
    // A document the direct reader gives no snapshot for is read by the general reader, which
    // throws on any fault.
    if (std::optional<Snapshot> s = DocumentText::read(bytes, now)) return std::move(*s);
    return decodeGeneral(bytes, now);
}

QByteArray Snapshot::encodeGeneral() const
{
    const Json::Coder coder{Json::DateForm::Iso8601, Moment()};
    return QJsonDocument(Json::encodeRecord(*this, coder)).toJson(QJsonDocument::Indented);
}

namespace {

// Qt's JSON reader takes some text that is not JSON: an unknown escape ("\\x41" reads as
// "x41"), a control character inside a string, a number ending in a point. Such a file is damaged
// as any other, so the text is held to the grammar of JSON first. Throws Json::DecodeError.
class StrictJson : JsonCursor {
public:
    explicit StrictJson(const QByteArray& text)
        : JsonCursor(text.constData(), text.constData() + text.size())
        , m_begin(text.constData())
    {
        // A byte-order mark, which JSON's readers may pass by, is.
        if (text.startsWith("\xef\xbb\xbf")) m_p += 3;
        space();
        // The top-level value is at depth 0, so nesting up to 1025 levels is accepted.
        value(0);
        space();
        // Anything left after the value, as in "{} x", is refused.
        if (m_p != m_end) fail();
    }

private:
    [[noreturn]] void fail() const
    {
        throw Json::DecodeError("not JSON at byte " + std::to_string(m_p - m_begin));
    }
    void expect(char c)
    {
        if (peek() != c) fail();
        ++m_p;
    }
    void value(int depth)
    {
        // Qt's own reader refuses deeper nesting too.
        if (depth > 1024) fail();
        switch (peek()) {
        case '{':
            container('}', depth, true);
            return;
        case '[':
            container(']', depth, false);
            return;
        case '"':
            string();
            return;
        default:
            // Each literal is tried in turn, then a number; if none matches, the text is refused.
            if (!literal("true") && !literal("false") && !literal("null") && !number()) fail();
        }
    }
    void container(char close, int depth, bool object)
    {
        ++m_p;
        space();
        // An empty container closes at once, but "[1,]" fails: after a comma the loop needs a
        // value, or a key in an object.
        if (peek() == close) {
            ++m_p;
            return;
        }
        for (;;) {
            space();
            if (object) {
                string();
                space();
                expect(':');
                space();
            }
            value(depth + 1);
            space();
            if (peek() == close) {
                ++m_p;
                return;
            }
            expect(',');
        }
    }
    void string()
    {
        expect('"');
        for (;;) {
            if (m_p == m_end) fail();
            const auto c = static_cast<unsigned char>(*m_p);
            // A raw newline or tab inside a string fails here; bytes from 0x80 up pass unchecked.
            if (c < 0x20) fail();
            ++m_p;
            if (c == '"') return;
            if (c != '\\') continue;
            if (m_p == m_end) fail();
            // The '\0' test below is needed because strchr also finds the string's terminator,
            // which would let a backslash before a NUL byte pass.
            const char e = *m_p;
            if (e == 'u') {
                ++m_p;
                for (int i = 0; i < 4; ++i, ++m_p)
                    if (!std::isxdigit(static_cast<unsigned char>(peek()))) fail();
            } else if (e != '\0' && std::strchr("\"\\/bfnrt", e)) {
                ++m_p;
            } else {
                fail();
            }
        }
    }

    // Used only to give the byte offset in fail(); the offset counts a skipped byte-order mark.
    const char* const m_begin;
};

} // namespace

Snapshot Snapshot::decodeGeneral(const QByteArray& bytes, Moment now)
{
    // The check only throws; the temporary is dropped and Qt parses the same bytes afterwards.
    StrictJson{bytes};
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw Json::DecodeError(error.errorString().toStdString());
    // Valid JSON whose top level is an array or a scalar is refused.
    if (!json.isObject()) throw Json::DecodeError("the document is not an object");
    // `now` goes into the coder so that defaulted moments take the moment of reading.
    return Json::decodeRecord<Snapshot>(json.object(), Json::Coder{Json::DateForm::Iso8601, now});
}
