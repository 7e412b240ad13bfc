#pragma once

// Whether the desktop blends windows with their background. Without a compositor an X11
// window's see-through parts show black, so the program's shaped windows (the notch panel, the
// pop-ups) then cut themselves to what they draw. True wherever the question does not arise
// (no X11).
bool desktopComposites();
