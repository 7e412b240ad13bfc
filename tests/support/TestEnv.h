#pragma once

#include <QString>

// Points XDG_CONFIG_HOME, XDG_DATA_HOME and TAVRINE_DATA_DIR at fresh temporary folders that
// live as long as the test program. Call before the Q*Application is made.
namespace TestEnv {
void isolate();
// The temporary root that holds the three folders.
QString root();
} // namespace TestEnv
