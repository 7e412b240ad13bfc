#include "model/Extra.h"

#include "platform/Defaults.h"

namespace {
constexpr const char16_t* kRaw[] = {u"smartInput",   u"goal",       u"dueDates",    u"rates",
                                    u"clientReport", u"autoReport", u"closeMonths", u"yearReview"};
} // namespace

const QList<Extra>& Extra::allCases() {
    static const QList<Extra> list{smartInput,   goal,       dueDates,    rates,
                                   clientReport, autoReport, closeMonths, yearReview};
    return list;
}

std::optional<Extra> Extra::fromRawValue(const QString& raw) {
    for (const Extra e : allCases())
        if (e.rawValue() == raw) return e;
    return std::nullopt;
}

QString Extra::rawValue() const {
    return QString::fromUtf16(kRaw[m_case]);
}

QString Extra::key() const {
    return QLatin1String("extra.") + rawValue();
}

bool Extra::isOn() const {
    return Defaults::standard().boolValue(key());
}
