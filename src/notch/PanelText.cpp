#include "notch/PanelText.h"

#include "model/Project.h"

QString PanelText::fill(const QString& format, const QStringList& args)
{
    QString out;
    out.reserve(format.size());
    qsizetype next = 0;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format.at(i);
        if (c != u'%' || i + 1 >= n) {
            out.append(c);
            continue;
        }
        if (format.at(i + 1) == u'@') {
            if (next < args.size()) out.append(args.at(next));
            ++next;
            ++i;
            continue;
        }
        // "%N$@": a numbered argument.
        qsizetype j = i + 1;
        qsizetype number = 0;
        while (j < n && format.at(j).isDigit() && format.at(j).unicode() < 128 && number < 1000)
            number = number * 10 + (format.at(j++).unicode() - u'0');
        if (j > i + 1 && j + 1 < n && format.at(j) == u'$' && format.at(j + 1) == u'@') {
            if (number >= 1 && number <= args.size()) out.append(args.at(number - 1));
            i = j + 1;
            continue;
        }
        out.append(c);
    }
    return out;
}

std::optional<double> PanelText::rate(const QString& typed)
{
    const std::optional<double> value = Project::parseRate(typed);
    if (!value || !(*value > 0)) return std::nullopt;
    return value;
}
