#include "store/Snapshot.h"

#include "model/JsonRecord.h"
#include "store/DocumentText.h"
#include "store/SnapshotFields.h"

#include <QJsonDocument>
#include <QJsonParseError>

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
    if (std::optional<Snapshot> s = DocumentText::read(bytes, now)) return std::move(*s);
    return decodeGeneral(bytes, now);
}

QByteArray Snapshot::encodeGeneral() const
{
    const Json::Coder coder{Json::DateForm::Iso8601, Moment()};
    return QJsonDocument(Json::encodeRecord(*this, coder)).toJson(QJsonDocument::Indented);
}

Snapshot Snapshot::decodeGeneral(const QByteArray& bytes, Moment now)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw Json::DecodeError(error.errorString().toStdString());
    if (!json.isObject()) throw Json::DecodeError("the document is not an object");
    return Json::decodeRecord<Snapshot>(json.object(), Json::Coder{Json::DateForm::Iso8601, now});
}
