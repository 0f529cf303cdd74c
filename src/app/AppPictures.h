#pragma once
// Pictures of the main window, kept in the program as image-file bytes.

#include <string>

// The magnifier of the WiFi-module search (28 x 28 PNG).
const std::string& SearchIconPng();
