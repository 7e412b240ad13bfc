#pragma once

#include "model/Json.h"
#include "model/RecordFields.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QSet>
#include <QString>
#include <QUuid>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// The general JSON coding of any described record (RecordFields.h), through Qt's JSON values:
// the records of Json.h, and records described outside the model (the store's document).
namespace Json {

template <RecordFields::Record R> QJsonObject encodeRecord(const R& record, const Coder& c);
template <RecordFields::Record R> R decodeRecord(const QJsonValue& v, const Coder& c);

namespace detail {

// The upper-case hyphenated text of a UUID, as tav::Uuid::text gives it, without the general case
// mapping (the save writes tens of thousands of them).
QString uuidText(const QUuid& id);
// Reads the strict 8-4-4-4-12 hexadecimal form in either case, as tav::Uuid::parse does, in one
// pass (the load reads tens of thousands of them).
std::optional<QUuid> parseUuid(const QString& s);
// The kind of a JSON value, for messages.
const char* typeName(QJsonValue::Type t);

[[noreturn]] inline void fail(QLatin1String key, const char* what)
{
    throw DecodeError(std::string(key.data(), size_t(key.size())) + ": " + what);
}

// Re-throws an error of a nested value with the key in front of its path.
template <typename F> auto nested(QLatin1String key, F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const DecodeError& e) {
        throw DecodeError(std::string(key.data(), size_t(key.size())) + "." + e.what());
    }
}

inline QLatin1String keyOf(std::string_view name)
{
    return QLatin1String(name.data(), qsizetype(name.size()));
}

// Reads the keys of one JSON object. Required readers refuse missing and null values; the
// optional and defaulted ones take missing and null alike as absent; every reader refuses a
// value of the wrong JSON type.
class Reader {
public:
    Reader(const QJsonValue& v, const Coder& c)
        : m_coder(c)
    {
        if (!v.isObject())
            throw DecodeError(std::string("expected an object, found ") + typeName(v.type()));
        m_object = v.toObject();
    }

    // The value of a field of a described record, by the member's type.
    template <typename V> V get(QLatin1String key) const
    {
        const QJsonValue v = m_object.value(key);
        if (v.isUndefined()) fail(key, "missing");
        if (v.isNull()) fail(key, "null");
        return as<V>(key, v);
    }
    // Unset for a missing or null value.
    template <typename V> std::optional<V> getOptional(QLatin1String key) const
    {
        const QJsonValue v = m_object.value(key);
        if (v.isUndefined() || v.isNull()) return std::nullopt;
        return as<V>(key, v);
    }

private:
    template <typename V> V as(QLatin1String key, const QJsonValue& v) const
    {
        if constexpr (std::is_same_v<V, QString>)
            return asText(key, v);
        else if constexpr (std::is_same_v<V, QUuid>)
            return asUuid(key, v);
        else if constexpr (std::is_same_v<V, Moment>)
            return nested(key, [&] { return Json::decodeMoment(v, m_coder.dates); });
        else if constexpr (std::is_same_v<V, double>)
            return asNumber(key, v);
        else if constexpr (std::is_same_v<V, int>)
            return asInteger(key, v);
        else if constexpr (std::is_same_v<V, qint64>)
            return asLongInteger(key, v);
        else if constexpr (std::is_same_v<V, bool>)
            return asFlag(key, v);
        else if constexpr (std::is_same_v<V, ProjectColor>)
            return ProjectColor(asText(key, v));
        else if constexpr (std::is_same_v<V, QSet<QUuid>>)
            return asUuidSet(key, v);
        else if constexpr (RecordFields::isList<V>)
            return nested(key,
                          [&] { return Json::decodeList<typename V::value_type>(v, m_coder); });
        else
            return nested(key, [&] { return Json::decode<V>(v, m_coder); });
    }
    static bool asFlag(QLatin1String key, const QJsonValue& v)
    {
        if (!v.isBool()) fail(key, "expected a flag");
        return v.toBool();
    }
    static QSet<QUuid> asUuidSet(QLatin1String key, const QJsonValue& v)
    {
        if (!v.isArray()) fail(key, "expected an array");
        const QJsonArray array = v.toArray();
        QSet<QUuid> out;
        out.reserve(array.size());
        for (const QJsonValue& item : array)
            out.insert(asUuid(key, item));
        return out;
    }
    static QString asText(QLatin1String key, const QJsonValue& v)
    {
        if (!v.isString()) fail(key, "expected a text");
        return v.toString();
    }
    static QUuid asUuid(QLatin1String key, const QJsonValue& v)
    {
        if (!v.isString()) fail(key, "expected a UUID text");
        const std::optional<QUuid> id = parseUuid(v.toString());
        if (!id) fail(key, "not a UUID");
        return *id;
    }
    static double asNumber(QLatin1String key, const QJsonValue& v)
    {
        if (!v.isDouble()) fail(key, "expected a number");
        const double d = v.toDouble();
        if (!std::isfinite(d)) fail(key, "not a finite number");
        return d;
    }
    // A whole number that fits an int; 2.0 reads as 2, 2.5 and 1e10 are refused.
    static int asInteger(QLatin1String key, const QJsonValue& v)
    {
        if (!v.isDouble()) fail(key, "expected a whole number");
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::trunc(d) != d) fail(key, "expected a whole number");
        if (d < double(std::numeric_limits<int>::min()) ||
            d > double(std::numeric_limits<int>::max()))
            fail(key, "whole number out of range");
        return int(d);
    }
    // A whole number of 64 bits, read as the JSON values hold it: through a double.
    static qint64 asLongInteger(QLatin1String key, const QJsonValue& v)
    {
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || !std::isfinite(d) || std::trunc(d) != d || std::fabs(d) >= 9.2e18)
            fail(key, "expected a whole number");
        return qint64(d);
    }

    QJsonObject m_object;
    const Coder& m_coder;
};

// Builds one JSON object; an unset optional is left out.
class Writer {
public:
    explicit Writer(const Coder& c)
        : m_coder(c)
    {
    }

    QJsonObject take() { return std::move(m_object); }

    // The value of a field of a described record, by the member's type.
    template <typename V> void put(QLatin1String key, const V& v)
    {
        if constexpr (RecordFields::isOptional<V>) {
            if (v) put(key, *v);
        } else if constexpr (std::is_same_v<V, QString>)
            m_object.insert(key, v);
        else if constexpr (std::is_same_v<V, QUuid>)
            m_object.insert(key, uuidText(v));
        else if constexpr (std::is_same_v<V, Moment>)
            moment(key, v);
        else if constexpr (std::is_same_v<V, double>)
            number(key, v);
        else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, qint64> ||
                           std::is_same_v<V, bool>)
            m_object.insert(key, v);
        else if constexpr (std::is_same_v<V, ProjectColor>)
            m_object.insert(key, Json::encode(v));
        else if constexpr (std::is_same_v<V, QSet<QUuid>>)
            uuidSet(key, v);
        else if constexpr (RecordFields::isList<V>)
            m_object.insert(key, Json::encodeList(v, m_coder));
        else
            m_object.insert(key, Json::encode(v, m_coder));
    }

private:
    void moment(QLatin1String key, Moment v)
    {
        try {
            m_object.insert(key, Json::encodeMoment(v, m_coder.dates));
        } catch (const EncodeError& e) {
            throw EncodeError(std::string(key.data(), size_t(key.size())) + ": " + e.what());
        }
    }
    void number(QLatin1String key, double v)
    {
        if (!std::isfinite(v))
            throw EncodeError(std::string(key.data(), size_t(key.size())) +
                              ": not a finite number");
        m_object.insert(key, v);
    }
    // A set of UUIDs, written in sorted order so that equal sets give equal text.
    void uuidSet(QLatin1String key, const QSet<QUuid>& ids)
    {
        QStringList texts;
        texts.reserve(ids.size());
        for (const QUuid& id : ids)
            texts.append(uuidText(id));
        texts.sort();
        m_object.insert(key, QJsonArray::fromStringList(texts));
    }

    QJsonObject m_object;
    const Coder& m_coder;
};

} // namespace detail

// A described record as a JSON object: every field under its key, an unset optional left out,
// a fixed field as the blank record has it.
template <RecordFields::Record R> QJsonObject encodeRecord(const R& record, const Coder& c)
{
    detail::Writer w(c);
    RecordFields::forEachField<R>([&](const auto& f) {
        if (f.presence == RecordFields::Presence::Fixed)
            w.put(detail::keyOf(f.name), RecordFields::Described<R>::blank().*(f.member));
        else
            w.put(detail::keyOf(f.name), record.*(f.member));
    });
    return w.take();
}

// A described record from a JSON object, the fields checked in the order of the description.
template <RecordFields::Record R> R decodeRecord(const QJsonValue& v, const Coder& c)
{
    using RecordFields::Presence;
    const detail::Reader r(v, c);
    R out = RecordFields::Described<R>::blank();
    RecordFields::forEachField<R>([&](const auto& f) {
        using M = typename std::decay_t<decltype(f)>::Member;
        const QLatin1String key = detail::keyOf(f.name);
        M& member = out.*(f.member);
        if constexpr (RecordFields::isOptional<M>) {
            member = r.getOptional<typename M::value_type>(key);
        } else if (f.presence == Presence::Required || f.presence == Presence::Fixed) {
            member = r.get<M>(key);
        } else if (std::optional<M> value = r.getOptional<M>(key)) {
            member = std::move(*value);
        } else if constexpr (std::is_same_v<M, Moment>) {
            if (f.presence == Presence::Reading) member = c.now;
        }
    });
    return out;
}

} // namespace Json
