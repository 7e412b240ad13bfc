#pragma once

#include <optional>
#include <utility>

// An argument with three states: left out, given as none, or given with a value. A timer
// start left without a countdown length takes the draft one, while one given as none is a
// stopwatch; a totals filter left out takes every entry, while one given as none takes the
// entries without a project.
//
//   Given<double>()             left out
//   Given<double>::none()       given as none
//   Given<double>(1500.0)       given as 1500
template <typename T> class Given {
public:
    Given() = default;
    Given(T value)
        : m_given(true)
        , m_value(std::move(value))
    {
    }
    Given(std::optional<T> value)
        : m_given(true)
        , m_value(std::move(value))
    {
    }

    static Given none() { return Given(std::optional<T>()); }

    bool isGiven() const { return m_given; }
    // The given value (none when given as none); only meaningful when isGiven().
    const std::optional<T>& value() const { return m_value; }

private:
    bool m_given = false;
    std::optional<T> m_value;
};
