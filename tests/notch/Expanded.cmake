# The expanded panel: its arithmetic without a display, and the panel driven offscreen. The
# pictures of the panel go into the build folder for review.
tav_add_gtest(tav_expanded_core_tests
    SOURCES ExpandedCoreTest.cpp
    LIBS tav_notch
    ENV TZ=Europe/Berlin TAVRINE_LANG=ru)

tav_add_gtest(tav_expanded_tests
    SOURCES
        ExpandedFixture.h
        PanelPicture.h
        ExpandedInputTest.cpp
        ExpandedPanelTest.cpp
        ExpandedSnapshotTest.cpp
    LIBS tav_notch Qt6::Test
    GUI
    ENV TZ=Europe/Berlin TAVRINE_LANG=ru TAVRINE_PNG_DIR=${CMAKE_BINARY_DIR})

# The tasks and notes tabs on the real controller; pictures for review.
tav_add_gtest(tav_tasks_tab_tests
    SOURCES
        PanelPicture.h
        TasksTabFixture.h
        TasksTabTest.cpp
    LIBS tav_notch Qt6::Test
    GUI
    ENV TZ=Europe/Berlin TAVRINE_LANG=ru TAVRINE_PNG_DIR=${CMAKE_BINARY_DIR})
