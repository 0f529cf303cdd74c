#pragma once
// Pictures of the main window, kept in the program as image-file bytes.

#include <string>

// The magnifier of the WiFi-module search (28 x 28 PNG).
const std::string& SearchIconPng();

// The icon of a WiFi module's row in the picker (16 x 16 PNG).
const std::string& WiFiModuleIconPng();
