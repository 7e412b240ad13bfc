/*
 * Tests the identities of derived model values and the feature, extra and priority settings read
 * through Defaults. Recent, ProjectTotal, DayPoint and DayGroup are checked for the id strings or
 * moments that tell them apart, DayPoint::secondsText for the number text inside its id, and
 * Feature and Extra for their raw values, keys and how they read the standard defaults.
 * SettingsTest records every key it writes and removes them in TearDown, because
 * Defaults::standard is shared by all tests in the process.
 */
#include "model/DayGroup.h"
#include "model/DayPoint.h"
#include "model/Extra.h"
#include "model/Feature.h"
#include "model/Priority.h"
#include "model/ProjectTotal.h"
#include "model/Recent.h"

#include "platform/Defaults.h"

#include <QJsonArray>
#include <QSet>
#include <gtest/gtest.h>

namespace {
// kProjectText is the upper-case form the ids are expected to hold for kProject.
const QUuid kProject = *tav::Uuid::parse(QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff"));
const QString kProjectText = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
} // namespace

TEST(Derived, Identities)
{
    const Recent plain{tav::Uuid::make(), QStringLiteral("Созвон"), std::nullopt, QString(),
                       std::nullopt};
    // A Recent with no project puts none before the bar, then the title.
    EXPECT_EQ(plain.id(), QStringLiteral("none|Созвон"));
    Recent other = plain;
    other.entryID = tav::Uuid::make();
    other.note = QStringLiteral("n");
    other.emoji = QStringLiteral("☕");
    // Entry id, note and emoji do not enter the id, so two Recents that differ only there share
    // one id.
    EXPECT_EQ(other.id(), plain.id());
    other.projectID = kProject;
    EXPECT_EQ(other.id(), kProjectText + QStringLiteral("|Созвон"));

    const ProjectTotal none{std::nullopt, 10, {}};
    EXPECT_EQ(none.id(), QStringLiteral("none"));
    const ProjectTotal project{kProject, 10, {{QStringLiteral("a"), 4}, {QStringLiteral("b"), 6}}};
    EXPECT_EQ(project.id(), kProjectText);
    EXPECT_EQ(project.tasks[1].id(), QStringLiteral("b"));

    // A point's id joins the seconds text and the key with a bar; the key of a point without a
    // project equals ProjectTotal's none id.
    const DayPoint point{Moment(1733875200.0), QStringLiteral("none"), 1.5};
    EXPECT_EQ(point.id(), QStringLiteral("1733875200.0|none"));
    EXPECT_EQ(point.key, none.id());

    DayGroup group(Moment(1733875200.0));
    group.entries.append(Entry());
    // A DayGroup's id is the day moment it was built with, whatever entries it holds.
    EXPECT_EQ(group.id(), Moment(1733875200.0));
    EXPECT_EQ(group.day(), group.id());
}

TEST(Derived, SecondsTextIsShortestWithAFraction)
{
    struct Case {
        double secs;
        const char* text;
    };
    // Whole seconds in the ordinary range keep a trailing .0, very large and very small values
    // switch to exponent form, and every text parses back to the exact same double.
    const Case cases[] = {
        {1733875200.0, "1733875200.0"},
        {1733875200.5, "1733875200.5"},
        {0.0, "0.0"},
        {-3600.0, "-3600.0"},
        {0.1, "0.1"},
        {1e16, "1e+16"},
        {1.5e-5, "1.5e-05"},
        {1733875199.999, "1733875199.999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DayPoint::secondsText(c.secs).toStdString(), c.text);
        EXPECT_EQ(DayPoint::secondsText(c.secs).toDouble(), c.secs);
    }
}

namespace {

// Restores the standard settings' keys a test touched.
class SettingsTest : public ::testing::Test {
protected:
    void set(const QString& key, const QJsonValue& v)
    {
        m_keys.insert(key);
        ASSERT_TRUE(Defaults::standard().set(key, v));
    }
    void TearDown() override
    {
        for (const QString& key : m_keys)
            Defaults::standard().remove(key);
    }

private:
    QSet<QString> m_keys;
};

using FeatureSettings = SettingsTest;
using ExtraSettings = SettingsTest;

} // namespace

TEST_F(FeatureSettings, OnUnlessTheKeyHoldsFalse)
{
    // Seven features, and with no stored keys all of them are on.
    ASSERT_EQ(Feature::allCases().size(), 7);
    for (const Feature f : Feature::allCases())
        EXPECT_TRUE(f.isOn(Defaults::standard())) << f.key().toStdString();

    const Feature countdown = Feature::countdown;
    EXPECT_EQ(countdown.key(), QStringLiteral("feature.countdown"));
    set(countdown.key(), false);
    EXPECT_FALSE(countdown.isOn(Defaults::standard()));
    EXPECT_TRUE(Feature(Feature::tasks).isOn(Defaults::standard()));
    set(countdown.key(), true);
    EXPECT_TRUE(countdown.isOn(Defaults::standard()));

    // Only the JSON boolean false turns a feature off; the string false, a zero and an array leave
    // it on.
    for (const QJsonValue& other :
         {QJsonValue(QStringLiteral("false")), QJsonValue(0), QJsonValue(QJsonArray())}) {
        set(countdown.key(), other);
        EXPECT_TRUE(countdown.isOn(Defaults::standard()));
    }
}

TEST(Feature, RawValuesAndOrder)
{
    QStringList raws;
    for (const Feature f : Feature::allCases())
        raws.append(f.rawValue());
    // allCases has a fixed order, and fromRawValue is case sensitive, so Recent matches nothing.
    EXPECT_EQ(raws.join(QLatin1Char(',')),
              QStringLiteral("recent,tasks,notes,events,today,comments,countdown"));
    EXPECT_EQ(Feature::fromRawValue(QStringLiteral("notes")), Feature(Feature::notes));
    EXPECT_EQ(Feature::fromRawValue(QStringLiteral("Recent")), std::nullopt);
    EXPECT_EQ(Feature(Feature::today).id(), QStringLiteral("today"));
    // Feature compares and hashes by value, so a duplicate collapses in a QSet.
    EXPECT_EQ((QSet<Feature>{Feature::recent, Feature::recent, Feature::notes}).size(), 2);
}

TEST_F(ExtraSettings, OffUnlessSwitchedOn)
{
    QStringList keys;
    for (const Extra e : Extra::allCases()) {
        keys.append(e.key());
        EXPECT_FALSE(e.isOn(Defaults::standard())) << e.key().toStdString();
    }
    // Each key is the raw value behind an extra. prefix; fromRawValue takes only the bare raw
    // value, so the full key matches nothing.
    EXPECT_EQ(keys.join(QLatin1Char(',')),
              QStringLiteral("extra.smartInput,extra.goal,extra.dueDates,extra.rates,"
                             "extra.clientReport,extra.autoReport,extra.closeMonths,"
                             "extra.yearReview"));
    const Extra rates = Extra::rates;
    set(rates.key(), true);
    EXPECT_TRUE(rates.isOn(Defaults::standard())); // read at every call, never cached
    EXPECT_FALSE(Extra(Extra::goal).isOn(Defaults::standard()));
    set(rates.key(), false);
    EXPECT_FALSE(rates.isOn(Defaults::standard()));
    EXPECT_EQ(Extra::fromRawValue(QStringLiteral("closeMonths")), Extra(Extra::closeMonths));
    EXPECT_EQ(Extra::fromRawValue(QStringLiteral("extra.goal")), std::nullopt);
}

TEST(Priority, TitlesAndDots)
{
    // titles covers priorities 0 to 3 only.
    EXPECT_EQ(Priority::titles().value(3), QStringLiteral("Высокий"));
    EXPECT_EQ(Priority::titles().value(2), QStringLiteral("Средний"));
    EXPECT_EQ(Priority::titles().value(1), QStringLiteral("Низкий"));
    EXPECT_EQ(Priority::titles().value(0), QStringLiteral("Без приоритета"));
    EXPECT_FALSE(Priority::titles().contains(4));
    EXPECT_FALSE(Priority::titles().contains(-1));

    using Priority::Tint;
    struct Case {
        int priority;
        Tint tint;
        bool filled;
    };
    // Priority 5, above the titled range, tints yellow like 1, while 0 and -1 get the unfilled
    // secondary label.
    const Case cases[] = {{3, Tint::Red, true},
                          {2, Tint::Orange, true},
                          {1, Tint::Yellow, true},
                          {5, Tint::Yellow, true},
                          {0, Tint::SecondaryLabel, false},
                          {-1, Tint::SecondaryLabel, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priority);
        EXPECT_EQ(Priority::tint(c.priority), c.tint);
        EXPECT_EQ(Priority::isFilled(c.priority), c.filled);
    }
}
