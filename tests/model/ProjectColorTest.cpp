/*
 * Checks the palette: twelve named colours from "blue" to "gray", eight quick colours that are all
 * in it, and a hex string counting as custom while a plain name does not.
 */
#include "model/Project.h"

#include <gtest/gtest.h>

TEST(ProjectColor, PaletteOrders)
{
    EXPECT_EQ(ProjectColor::allCases().size(), 12);
    EXPECT_EQ(ProjectColor::allCases().first(), QStringLiteral("blue"));
    EXPECT_EQ(ProjectColor::allCases().last(), QStringLiteral("gray"));
    EXPECT_EQ(ProjectColor::quick().size(), 8);
    for (const QString& name : ProjectColor::quick())
        EXPECT_TRUE(ProjectColor::allCases().contains(name)) << name.toStdString();
    EXPECT_TRUE(ProjectColor(QStringLiteral("#12345")).isCustom());
    EXPECT_FALSE(ProjectColor(QStringLiteral("navy")).isCustom());
}
