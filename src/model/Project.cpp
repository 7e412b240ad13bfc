#include "model/Project.h"

const QStringList& ProjectColor::allCases()
{
    static const QStringList list{
        QStringLiteral("blue"),   QStringLiteral("indigo"), QStringLiteral("purple"),
        QStringLiteral("pink"),   QStringLiteral("red"),    QStringLiteral("orange"),
        QStringLiteral("yellow"), QStringLiteral("green"),  QStringLiteral("mint"),
        QStringLiteral("teal"),   QStringLiteral("brown"),  QStringLiteral("gray")};
    return list;
}

const QStringList& ProjectColor::quick()
{
    static const QStringList list{
        QStringLiteral("red"),  QStringLiteral("orange"), QStringLiteral("yellow"),
        QStringLiteral("green"), QStringLiteral("teal"),  QStringLiteral("blue"),
        QStringLiteral("purple"), QStringLiteral("pink")};
    return list;
}
