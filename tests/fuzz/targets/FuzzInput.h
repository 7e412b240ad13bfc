#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns fuzzer bytes into the values the targets need.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool empty() const { return m_pos >= m_size; }

    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }

    double number()
    {
        double v = 0;
        uint8_t raw[sizeof v] = {};
        for (uint8_t& b : raw)
            b = byte();
        std::memcpy(&v, raw, sizeof v);
        return v;
    }

    // The rest of the bytes as text: UTF-8 (invalid sequences become U+FFFD) or raw UTF-16
    // code units, so that unpaired surrogates and any control character reach the parsers.
    QString text(bool utf16)
    {
        const uint8_t* p = m_data + m_pos;
        const size_t n = m_size - m_pos;
        m_pos = m_size;
        if (!utf16) return QString::fromUtf8(reinterpret_cast<const char*>(p), qsizetype(n));
        QString s(qsizetype(n / 2), Qt::Uninitialized);
        std::memcpy(s.data(), p, (n / 2) * 2);
        return s;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// A broken promise of the code under test: report and stop, so the fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);    \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
