#pragma once
// The login dialog's banner, kept in the program as image-file bytes (320 x 60 PNG).

#include <string>

const std::string& LoginBannerPng();
