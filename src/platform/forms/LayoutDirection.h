#pragma once
// Which way the host lays a control's window out.

namespace plat {

class TControl;

// True when the host lays the control's window out right to left (the program started with
// -reverse, or in a right-to-left language), as it mirrors its own controls.
bool MirroredLayout(const TControl& Control);

} // namespace plat
