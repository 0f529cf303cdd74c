#pragma once
// The update's login routines: the Basic authentication text and the login dialog.

#include <string>

// Base64 (RFC 4648 alphabet, '=' filler) of the text's bytes.
std::string Base64Encode(const std::string& Text);
// Asks for a user name and password with the given caption; true and the entered values on OK,
// false with both left as they were otherwise (also when no screen is installed).
bool ShowLoginDialog(const std::string& Caption, std::string& UserID, std::string& Password);
