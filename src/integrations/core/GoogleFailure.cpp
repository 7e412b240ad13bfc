#include "integrations/core/GoogleFailure.h"

// Turns a failure into a short log text, such as "http(404)" or "transport: " followed by its
// detail.
QString GoogleFailure::description() const
{
    switch (kind) {
    case Kind::http:
        return QStringLiteral("http(") + QString::number(status) + QLatin1Char(')');
    case Kind::tokenRevoked:
        return QStringLiteral("tokenRevoked");
    case Kind::badResponse:
        return detail.isEmpty() ? QStringLiteral("badResponse")
                                : QStringLiteral("badResponse: ") + detail;
    case Kind::transport:
        return QStringLiteral("transport: ") + detail;
    case Kind::unreadable:
        return QStringLiteral("unreadable: ") + detail;
    case Kind::paging:
        return QStringLiteral("paging: ") + detail;
    }
    // Reached only for a kind outside the enumerators, since every listed kind returns inside the
    // switch.
    return QString();
}
