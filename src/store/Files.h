#pragma once

// The file helpers moved beneath the store, to the platform, where the settings read them too.
#include "platform/Files.h"
