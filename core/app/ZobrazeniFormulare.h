// How the program shows a form over another: minimised, then normal, then shown modeless, which
// brings it to the front.
#pragma once

namespace lcl {
class TForm;
}

void ZobrazFormular(lcl::TForm& formular);
