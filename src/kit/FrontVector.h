#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

// A sequence read from its front whose front end is cheap to change: kept reversed in a vector,
// so that what is inserted or removed near the top of a long list moves only the items above
// it, however many lie below. Index 0 is the front.
template <typename T> class FrontVector {
public:
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }
    void reserve(std::size_t n) { m_items.reserve(n); }

    T& operator[](std::size_t i) { return m_items[m_items.size() - 1 - i]; }
    const T& operator[](std::size_t i) const { return m_items[m_items.size() - 1 - i]; }

    // From a range in front order. Room is kept for the items to come at the front, so that
    // they are not all moved for one more soon after.
    template <typename It> void assign(It first, It last)
    {
        m_items.clear();
        m_items.reserve(withRoom(std::size_t(std::distance(first, last))));
        m_items.insert(m_items.end(), first, last);
        std::reverse(m_items.begin(), m_items.end());
    }
    // From a vector in front order, taken over rather than copied. A vector made with
    // capacity(size()) keeps that room for the items to come at the front.
    void assign(std::vector<T>&& items)
    {
        m_items = std::move(items);
        std::reverse(m_items.begin(), m_items.end());
    }
    void assign(std::size_t n, const T& value)
    {
        m_items.clear();
        m_items.reserve(withRoom(n));
        m_items.insert(m_items.end(), n, value);
    }
    // Replaces the `count` items from index `at` with a range given in front order.
    template <typename It> void replace(std::size_t at, std::size_t count, It first, It last)
    {
        const std::size_t end = m_items.size() - at;
        m_items.erase(m_items.begin() + std::ptrdiff_t(end - count),
                      m_items.begin() + std::ptrdiff_t(end));
        m_items.insert(m_items.begin() + std::ptrdiff_t(end - count),
                       std::make_reverse_iterator(last), std::make_reverse_iterator(first));
    }
    void insert(std::size_t at, std::size_t count, const T& value)
    {
        const std::size_t end = m_items.size() - at;
        m_items.insert(m_items.begin() + std::ptrdiff_t(end), count, value);
    }
    void erase(std::size_t at, std::size_t count)
    {
        const std::size_t end = m_items.size() - at;
        m_items.erase(m_items.begin() + std::ptrdiff_t(end - count),
                      m_items.begin() + std::ptrdiff_t(end));
    }

    // The storage, back to front: item k of it is item size() - 1 - k of the sequence.
    const std::vector<T>& reversed() const { return m_items; }
    std::vector<T>& reversed() { return m_items; }

    // The room kept for `n` items: some more for those to come at the front.
    static std::size_t capacity(std::size_t n) { return withRoom(n); }

private:
    static std::size_t withRoom(std::size_t n) { return n + n / 8 + 64; }

    std::vector<T> m_items;
};
