#pragma once
// Writes a drawn surface to a file that carries its pixel density, so the game
// shows it at its content size: PNG with a pHYs chunk in pixels per metre,
// JPEG with a JFIF density in dots per inch; 72 dpi is 1x.
#include <cairo.h>

#include <cstdint>
#include <string>

namespace artgen {

// 72 dpi in pixels per metre, rounded as image tools write it (3x is 8504).
std::uint32_t pixelsPerMetre(double density);

bool writePng(const std::string& path, cairo_surface_t* surface, double density, std::string* error);
bool writeJpeg(const std::string& path, cairo_surface_t* surface, double density, int quality, std::string* error);

}  // namespace artgen
