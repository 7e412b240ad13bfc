#pragma once

#include <array>

// The icon drawings carried in the program: (name, SVG text) in table order. Generated at build
// time from resources/icons (see EmbedIcons.cmake); names that share a drawing point at the same
// text.
namespace AppIconTable {
struct Row {
    const char* name;
    const char* svg;
};
const std::array<Row, 64>& rows();
} // namespace AppIconTable
