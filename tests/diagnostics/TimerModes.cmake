# The timer, pause, tick and burst modes, run as scripts in virtual time.
tav_add_gtest(tav_timer_modes_tests
    SOURCES TimerModesTest.cpp
    LIBS tav_ui Qt6::Test
    GUI
    ENV TZ=Europe/Berlin TAVRINE_LANG=ru)
