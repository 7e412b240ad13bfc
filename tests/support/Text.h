#pragma once

#include <QString>

// A UTF-8 literal as a QString: interface texts, emoji, any script.
inline QString u8s(const char* s)
{
    return QString::fromUtf8(s);
}

// A Russian interface text as the tests spell it: the key `L()` looks up.
inline QString ru(const char* s)
{
    return u8s(s);
}
