/*
 * Checks Project::parseRate on a table of inputs and the archived flag. Surrounding space is
 * trimmed, including a no-break space and a line break. A single comma stands for the decimal
 * point, and exponents and a leading plus are read. Negatives, empty text, inner spaces, currency
 * signs, hex, infinity, NaN, overflow and non-ASCII digits all give no value.
 */
#include "model/Project.h"

#include <gtest/gtest.h>

TEST(ProjectParseRate, ReadsPlainDecimalsOnly)
{
    struct Case {
        const char* text;
        std::optional<double> result;
    };
    const Case cases[] = {
        {"  12,5  ", 12.5},
        {"\u00a012.5\n", 12.5},
        {"0", 0.0},
        {"-0", 0.0},
        {"1e2", 100.0},
        {"1E+2", 100.0},
        {"2.5e-1", 0.25},
        {".5", 0.5},
        {"5.", 5.0},
        {"+7", 7.0},
        {"12,5.1", std::nullopt}, // a comma and a point
        {"1,2,3", std::nullopt},  // two commas
        {"-1", std::nullopt},
        {"-0.01", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12 5", std::nullopt},
        {"12$", std::nullopt},
        {"$12", std::nullopt},
        {"1e", std::nullopt},
        {"e2", std::nullopt},
        {".", std::nullopt},
        {"inf", std::nullopt},
        {"infinity", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"1e999", std::nullopt}, // overflows to infinity
        {"١٢", std::nullopt},    // digits of another script
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> r = Project::parseRate(QString::fromUtf8(c.text));
        // ASSERT stops this row before the dereference below when only one side holds a value.
        ASSERT_EQ(r.has_value(), c.result.has_value());
        if (r) {
            EXPECT_DOUBLE_EQ(*r, *c.result);
            // "-0" must come back as plain zero; EXPECT_DOUBLE_EQ treats -0.0 and 0.0 as equal, so
            // only signbit catches a negative zero.
            EXPECT_FALSE(std::signbit(*r));
        }
    }
}

TEST(Project, ArchivedWhileArchivedAtIsPresent)
{
    Project p;
    EXPECT_FALSE(p.isArchived());
    // Zero seconds still counts: the presence of a value marks the project archived, not a nonzero
    // one.
    p.archivedAt = Moment(0.0);
    EXPECT_TRUE(p.isArchived());
}
