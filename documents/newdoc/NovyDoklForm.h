// New document made on the device (Nový doklad); a shell with its caption until its screen is
// built.
#pragma once

#include "platform/lcl/Forms.h"

class QLabel;
class QLineEdit;

class TNovyDoklForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TNovyDoklForm(QWidget* parent = nullptr);

    void FormShow();

    int TypNovehoDokladu = 0;  // 997, 998 or 999
    QLabel* Label1;
    QLabel* Label12;   // amount caption
    QLineEdit* Edit3;  // amount entry
};

extern TNovyDoklForm* NovyDoklForm;
