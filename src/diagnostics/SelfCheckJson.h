#pragma once

#include "model/Json.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <optional>

// The record coding the self-check round-trips through: the settings' date form (seconds since
// 2001 as numbers), the form of records kept outside data.json.
namespace SelfCheck::JsonForm {

inline Json::Coder coder()
{
    return Json::Coder{Json::DateForm::ReferenceSeconds, Moment()};
}

// The record as JSON text; empty when it cannot be encoded.
template <typename T> QByteArray encoded(const T& value)
{
    try {
        return QJsonDocument(Json::encode(value, coder())).toJson(QJsonDocument::Compact);
    } catch (const Json::EncodeError&) {
        return {};
    }
}

// The record read from JSON text; absent when the text is no JSON object or does not decode.
template <typename T> std::optional<T> decoded(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    try {
        return Json::decode<T>(doc.object(), coder());
    } catch (const Json::DecodeError&) {
        return std::nullopt;
    }
}

} // namespace SelfCheck::JsonForm
