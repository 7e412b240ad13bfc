message(STATUS "no timer mode tests yet")
