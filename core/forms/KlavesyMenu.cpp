/*
 * Maps Up and Down to focus moves and Insert to closing the form; any other key is left unchanged
 * and gives false.
 */
#include "core/forms/KlavesyMenu.h"

#include "platform/lcl/Forms.h"
#include "platform/lcl/KeyCodes.h"

bool KlavesaMenu(lcl::TForm& form, int& key) {
    switch (key) {
        case lcl::VK_UP:
            key = 0;
            form.SelectNext(false);
            return true;
        case lcl::VK_DOWN:
            key = 0;
            form.SelectNext(true);
            return true;
        case lcl::VK_INSERT:
            key = 0;
            form.Close();
            return true;
        default:
            return false;
    }
}
