#pragma once
// The class library's colour names: the 52 identifiers of its colour table (fixed colours,
// system colours, clNone and clDefault) and the text form of any colour.

#include "platform/canvas/Colors.h"

#include <optional>
#include <string>

namespace plat {

// The identifier of a colour of the table, looked up in the table's order.
std::optional<std::string> ColorToIdent(TColor Color);
// The colour of an identifier, letter case ignored.
std::optional<TColor> IdentToColor(const std::string& Ident);
// The identifier, or "$" and 8 upper-case hexadecimal digits for any other value.
std::string ColorToString(TColor Color);
// An identifier or an integer (decimal, or hexadecimal after "$"); anything else, the empty
// text included, raises EConvertError.
TColor StringToColor(const std::string& Text);

} // namespace plat
