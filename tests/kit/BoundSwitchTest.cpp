// The switches of the settings forms: a setting's switch on two forms at once, and the calendar
// mirror's switch, which shows the mirror's answer whenever it comes.
#include "kit/BoundSwitch.h"
#include "KitStore.h"
#include "kit/Shell.h"
#include "kit/SwitchControl.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(BoundSwitch, TwoFormsOfTheSameSettingFollowEachOther)
{
    KitStore s;
    const std::unique_ptr<SwitchControl> page(boundSwitch(s.defaults, Settings::glass));
    const std::unique_ptr<SwitchControl> onboarding(boundSwitch(s.defaults, Settings::glass));
    EXPECT_FALSE(page->isChecked());
    page->click();
    EXPECT_TRUE(Settings::get(s.defaults, Settings::glass));
    EXPECT_TRUE(onboarding->isChecked());
    onboarding->click();
    EXPECT_FALSE(Settings::get(s.defaults, Settings::glass));
    EXPECT_FALSE(page->isChecked());
    // Another setting leaves them alone.
    Settings::set(s.defaults, Settings::aurora, true);
    EXPECT_FALSE(page->isChecked());
}

// Access is asked for first: the switch shows the click until the answer, then the answer.
TEST(CalendarSwitch, ShowsTheMirrorsAnswerWhenItComes)
{
    struct Case {
        bool startsOn;
        bool answer;
    } const cases[] = {{false, true}, {false, false}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startsOn << " → " << c.answer);
        bool on = c.startsOn;
        QList<bool> asked;
        std::function<void(bool)> answer;
        Shell shell;
        shell.calendarMirrorOn = [&] { return on; };
        shell.setCalendarMirror = [&](bool wish, std::function<void(bool)> done) {
            asked << wish;
            answer = std::move(done);
        };
        const std::unique_ptr<SwitchControl> toggle(calendarSwitch(&shell));
        EXPECT_EQ(toggle->isChecked(), c.startsOn);
        toggle->click();
        EXPECT_EQ(asked, QList<bool>{!c.startsOn});
        EXPECT_EQ(toggle->isChecked(), !c.startsOn);
        ASSERT_TRUE(answer);
        answer(c.answer);
        EXPECT_EQ(toggle->isChecked(), c.answer);
        EXPECT_EQ(asked.size(), 1);
    }
}

TEST(CalendarSwitch, AnAnswerAfterTheSwitchIsGoneIsDropped)
{
    Shell shell;
    std::function<void(bool)> answer;
    shell.setCalendarMirror = [&](bool, std::function<void(bool)> done) {
        answer = std::move(done);
    };
    auto* toggle = calendarSwitch(&shell);
    toggle->click();
    delete toggle;
    ASSERT_TRUE(answer);
    answer(true);
}

TEST(CalendarSwitch, WithoutAShellReadsAsOff)
{
    const std::unique_ptr<SwitchControl> toggle(calendarSwitch(nullptr));
    EXPECT_FALSE(toggle->isChecked());
    toggle->click();
    EXPECT_FALSE(toggle->isChecked());
}

} // namespace
