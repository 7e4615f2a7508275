// Splash form shown while the program starts and rebuilds its indexes: picture, version and a
// credit line.
#pragma once

#include <memory>

#include "platform/lcl/Forms.h"

class QLabel;
namespace Ui {
class TfmStartPGM;
}

class TfmStartPGM : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TfmStartPGM(QWidget* parent = nullptr);
    ~TfmStartPGM() override;

    void FormCreate();
    void FormShow();

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;

  private:
    std::unique_ptr<Ui::TfmStartPGM> ui_;
};

extern TfmStartPGM* fmStartPGM;
