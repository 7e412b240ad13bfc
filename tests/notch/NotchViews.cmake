# The notch's views: outline, collapsed timer, controls, stop burst, today strip, root view.
tav_add_gtest(tav_notchviews_tests
    SOURCES
        NotchViewsFixture.h
        NotchShapeTest.cpp
        CollapsedViewTest.cpp
        NotchControlsTest.cpp
        StopBurstTest.cpp
        TodayStripTest.cpp
        NotchRootViewTest.cpp
        PanelOutlineTest.cpp
    LIBS tav_notch Qt6::Test
    GUI
    ENV TZ=Europe/Berlin TAVRINE_LANG=ru)
