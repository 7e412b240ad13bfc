/*
 * Tests NotchModel against the process-wide Defaults store. They cover four things: the lock flag
 * persisted under "notchLocked", the collapsed height chosen from running state, notch presence
 * and the "style.aurora" setting, which setters count as inline editing, and the
 * aboutToChange/changed signal pair. Every test builds its models from Defaults::standard(), so
 * settings written by one model are what the next model reads.
 */
#include "notch/NotchModel.h"
#include "platform/Defaults.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class NotchModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Defaults::standard() outlives each test, so these keys are cleared first; otherwise "a
        // fresh install starts unlocked" would depend on which test ran before.
        Defaults::standard().remove(QStringLiteral("notchLocked"));
        Defaults::standard().remove(QStringLiteral("style.aurora"));
    }
};

TEST_F(NotchModelTest, LockStartsFromTheSettingAndEveryAssignmentWritesItBack)
{
    NotchModel fresh(Defaults::standard());
    EXPECT_FALSE(fresh.locked()) << "a fresh install starts unlocked";
    // Building a model only reads the key; no default value is written into the store.
    EXPECT_FALSE(Defaults::standard().has(QStringLiteral("notchLocked")));

    fresh.setLocked(true);
    EXPECT_TRUE(Defaults::standard().boolValue(QStringLiteral("notchLocked")));
    // A second model on the same store reads the value back, as a new process would.
    NotchModel restarted(Defaults::standard());
    EXPECT_TRUE(restarted.locked()) << "the lock outlives the process";

    // Writing the value it already holds still writes the setting.
    Defaults::standard().remove(QStringLiteral("notchLocked"));
    // The key was just removed while the model still holds true, so this proves setLocked writes
    // even when the value does not change.
    restarted.setLocked(true);
    EXPECT_TRUE(Defaults::standard().has(QStringLiteral("notchLocked")));
    restarted.setLocked(false);
    // A new model is read so that false is checked through the stored setting rather than the
    // object's own copy.
    EXPECT_FALSE(NotchModel(Defaults::standard()).locked());
}

TEST_F(NotchModelTest, CollapsedHeightGrowsOnlyWhileRunningOnARealNotchWithAurora)
{
    struct Case {
        bool running;
        bool hasNotch;
        std::optional<bool> aurora; // none = setting missing
        double height;
    };
    // Only the fifth row (running, real notch, aurora true) yields 36. Every other row drops one
    // of those inputs and stays at 32, so each condition is shown to be required, and a missing
    // aurora setting acts like false.
    const Case cases[] = {
        {false, true, true, 32},        {true, false, true, 32}, {true, true, false, 32},
        {true, true, std::nullopt, 32}, {true, true, true, 36},  {false, false, false, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "running " << c.running << " notch " << c.hasNotch
                                        << " aurora " << c.aurora.value_or(false));
        // The setting is written or removed before the model is built, so each case starts from
        // its own value.
        if (c.aurora)
            Defaults::standard().set(QStringLiteral("style.aurora"), *c.aurora);
        else
            Defaults::standard().remove(QStringLiteral("style.aurora"));
        NotchModel m(Defaults::standard());
        // The notch size is 185 x 32 in every case, so the height difference comes from
        // collapsedHeight alone.
        EXPECT_EQ(m.notchSize(), QSizeF(185, 32));
        m.setHasNotch(c.hasNotch);
        EXPECT_DOUBLE_EQ(m.collapsedHeight(c.running), c.height);
    }
}

TEST_F(NotchModelTest, EveryInlineEditorCountsAsEditingAndNothingElseDoes)
{
    // Each entry pairs a trace name with a setter that opens exactly one editor; the id-valued
    // editors get a fresh UUID so the field is no longer empty.
    const std::pair<const char*, std::function<void(NotchModel&)>> editors[] = {
        {"creatingProject", [](NotchModel& m) { m.setCreatingProject(true); }},
        {"commentingEntryID", [](NotchModel& m) { m.setCommentingEntryID(QUuid::createUuid()); }},
        {"editingNoteID", [](NotchModel& m) { m.setEditingNoteID(QUuid::createUuid()); }},
        {"customTimer", [](NotchModel& m) { m.setCustomTimer(true); }},
        {"pickingEmoji", [](NotchModel& m) { m.setPickingEmoji(true); }},
        {"dueFor", [](NotchModel& m) { m.setDueFor(QUuid::createUuid()); }},
        {"pickingNewDue", [](NotchModel& m) { m.setPickingNewDue(true); }},
        {"pickingNewEmoji", [](NotchModel& m) { m.setPickingNewEmoji(true); }},
    };
    EXPECT_FALSE(NotchModel(Defaults::standard()).isEditingInline());
    for (const auto& [name, open] : editors) {
        SCOPED_TRACE(name);
        // A fresh model per editor guarantees only that one editor is open when isEditingInline is
        // checked.
        NotchModel m(Defaults::standard());
        open(m);
        EXPECT_TRUE(m.isEditingInline());
    }
    NotchModel m(Defaults::standard());
    m.setExpanded(true);
    m.setTimeUp(Entry{});
    m.setDueTask(TodoTask{});
    m.setLocked(false);
    EXPECT_FALSE(m.isEditingInline()) << "banners, the expansion and the lock are no editors";
}

TEST_F(NotchModelTest, ChangesAreAnnouncedBeforeAndAfterAndOnlyWhenTheyChangeSomething)
{
    NotchModel m(Defaults::standard());
    QList<bool> seenBefore;
    QList<bool> seenAfter;
    // Both lambdas read expanded() when the signal fires, so seenBefore records the old value and
    // seenAfter the new one.
    QObject::connect(&m, &NotchModel::aboutToChange, [&] { seenBefore << m.expanded(); });
    QObject::connect(&m, &NotchModel::changed, [&] { seenAfter << m.expanded(); });
    m.setExpanded(true);
    // Setting the same value again must emit nothing, which is why each list holds a single entry.
    m.setExpanded(true);
    EXPECT_EQ(seenBefore, QList<bool>{false}) << "the old value is readable before the change";
    EXPECT_EQ(seenAfter, QList<bool>{true});
}

} // namespace
