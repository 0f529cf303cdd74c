#pragma once
// The forms shown modally now (TForm::ShowModal), for what must reach them all, such as a request
// to end the program.

#include <vector>

namespace plat {

class TForm;

// The innermost last.
std::vector<TForm*> ModalForms();

} // namespace plat
