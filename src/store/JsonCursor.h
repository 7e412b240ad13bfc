#pragma once

#include <string_view>

// A place in JSON text and the steps of JSON's grammar that data.json's readers share: the direct
// reader of the store's own text (DocumentText) and the check that holds any other text to the
// grammar before Qt's reader takes it (Snapshot). Each step answers whether it found what it
// looks for; what a reader does about a miss is its own.
class JsonCursor {
public:
    JsonCursor(const char* from, const char* end)
        : m_p(from)
        , m_end(end)
    {
    }

    const char* place() const { return m_p; }

protected:
    char peek() const { return m_p == m_end ? '\0' : *m_p; }
    void space()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    bool digits()
    {
        const char* start = m_p;
        while (m_p != m_end && *m_p >= '0' && *m_p <= '9')
            ++m_p;
        return m_p != start;
    }
    bool literal(std::string_view word)
    {
        if (m_end - m_p < static_cast<std::ptrdiff_t>(word.size()) ||
            std::string_view(m_p, word.size()) != word)
            return false;
        m_p += word.size();
        return true;
    }
    // Past a number as JSON writes it ("-0.5e+3", never "01", "1." or ".5"); false at anything
    // else. `whole` tells whether it had neither a fraction nor an exponent.
    bool number(bool* whole = nullptr)
    {
        if (peek() == '-') ++m_p;
        if (peek() == '0')
            ++m_p;
        else if (!digits())
            return false;
        bool integral = true;
        if (peek() == '.') {
            ++m_p;
            integral = false;
            if (!digits()) return false;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_p;
            integral = false;
            if (peek() == '+' || peek() == '-') ++m_p;
            if (!digits()) return false;
        }
        if (whole) *whole = integral;
        return true;
    }

    const char* m_p;
    const char* const m_end;
};
