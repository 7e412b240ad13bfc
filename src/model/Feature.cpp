#include "model/Feature.h"

#include "platform/Defaults.h"

namespace {
constexpr const char16_t* kRaw[] = {u"recent", u"tasks",    u"notes",    u"events",
                                    u"today",  u"comments", u"countdown"};
} // namespace

const QList<Feature>& Feature::allCases() {
    static const QList<Feature> list{recent, tasks, notes, events, today, comments, countdown};
    return list;
}

std::optional<Feature> Feature::fromRawValue(const QString& raw) {
    for (const Feature f : allCases())
        if (f.rawValue() == raw) return f;
    return std::nullopt;
}

QString Feature::rawValue() const {
    return QString::fromUtf16(kRaw[m_case]);
}

QString Feature::key() const {
    return QLatin1String("feature.") + rawValue();
}

bool Feature::isOn() const {
    const QJsonValue v = Defaults::standard().object(key());
    return v.isBool() ? v.toBool() : true;
}
