/*
 * Steps the form through the minimised and normal states before Show, whatever state it was in.
 */
#include "core/app/ZobrazeniFormulare.h"

#include "platform/lcl/Forms.h"

void ZobrazFormular(lcl::TForm& formular) {
    formular.SetWindowState(lcl::TWindowState::wsMinimized);
    formular.SetWindowState(lcl::TWindowState::wsNormal);
    formular.Show();
}
