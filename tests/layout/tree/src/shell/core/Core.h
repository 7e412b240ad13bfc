/*
 * Declares core, a free function with no parameters returning an int.
 */
#pragma once

int core();
