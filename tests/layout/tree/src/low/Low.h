/*
 * Declares low, a free function with no parameters returning an int.
 */
#pragma once

int low();
