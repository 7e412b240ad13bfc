# The timer, pause, tick and burst modes, run as scripts in virtual time.
tav_add_gtest(tav_timer_modes_tests
    SOURCES TimerModesTest.cpp
    LIBS tav_diagnostics Qt6::Test
    GUI
    ENV TZ=Europe/Berlin TAVRINE_LANG=ru)

# The same modes in the program itself, started by their variables on fresh folders. The program
# runs on the wall clock, where a busy machine makes any step late: its pause and timer modes
# wait for what they need (a pause as long as asked, the countdown ended by the notch), so their
# times are never short, and may be long. The exact times are checked above, in virtual time.
set(tav_run_mode ${CMAKE_CURRENT_SOURCE_DIR}/run_mode.sh)
add_test(NAME mode.TIMERTEST COMMAND bash ${tav_run_mode} $<TARGET_FILE:tavrine> TAVRINE_TIMERTEST 1 30
    --line "TIMERTEST running: false duration: 2.00 banner: Тест таймера expanded: true")
add_test(NAME mode.PAUSETEST COMMAND bash ${tav_run_mode} $<TARGET_FILE:tavrine> TAVRINE_PAUSETEST out 40
    --line "PAUSETEST stopwatch: [2-9]\\.[0-9]"
    --line "PAUSETEST saved: [2-9]\\.[0-9]"
    --line "PAUSETEST timer still running at 4s wall/2s net: true"
    --line "PAUSETEST timer finished: true net: 3\\.0 wall: [5-9]\\.[0-9]"
    --png p1-collapsed-paused.png --png p2-expanded-paused.png --png p3-collapsed-locked.png)
add_test(NAME mode.TICKTEST COMMAND bash ${tav_run_mode} $<TARGET_FILE:tavrine> TAVRINE_TICKTEST out 30
    --line "TICKTEST lockFrame: -?[0-9]+…-?[0-9]+ panel width: [0-9]+"
    --pngs tick- 40)
add_test(NAME mode.BURSTTEST COMMAND bash ${tav_run_mode} $<TARGET_FILE:tavrine> TAVRINE_BURSTTEST out 30
    --png 6-burst.png)
# The onboarding window on a first start.
add_test(NAME mode.ONBOARDTEST COMMAND bash ${tav_run_mode} $<TARGET_FILE:tavrine> TAVRINE_ONBOARDTEST out 30
    --png 7-onboarding.png)
set_tests_properties(mode.TIMERTEST mode.PAUSETEST mode.TICKTEST mode.BURSTTEST mode.ONBOARDTEST
    PROPERTIES TIMEOUT 60 LABELS program)
add_test(NAME mode.MENUBARTEST COMMAND bash ${tav_run_mode} $<TARGET_FILE:tavrine> TAVRINE_MENUBARTEST out 30
    --line "MENUBAR нет записи nil/blue"
    --line "MENUBAR секундомер 0 мин 00:00:30/blue"
    --line "MENUBAR секундомер 25 мин 00:25:30/project"
    --line "MENUBAR секундомер 1:25 01:25:00/blue"
    --line "MENUBAR секундомер 10:05 10:05:00/blue"
    --line "MENUBAR таймер, осталось 24:30 00:24:30/blue"
    --line "MENUBAR таймер, осталось 0:30 00:00:30/red"
    --line "MENUBAR пауза 00:12:00/gray/paused"
    --line "MENUBAR mode: (true|false) panel visible collapsed: (true|false)"
    --line "MENUBAR expanded visible: true frame: \\([-0-9., ]+\\) screen: \\([-0-9., ]+\\)"
    --line "MENUBAR collapsed visible: (true|false)"
    --png icons.png --png panel.png)
set_tests_properties(mode.MENUBARTEST PROPERTIES TIMEOUT 60 LABELS program)
