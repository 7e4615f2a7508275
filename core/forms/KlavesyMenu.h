// The keys of the button menus: Up and Down move the focus one control back or on, Insert
// closes the form. A handled key is consumed (set to 0).
#pragma once

namespace lcl {
class TForm;
}

// True when the key was one of the three and has been handled.
bool KlavesaMenu(lcl::TForm& form, int& key);
