// TDBNavigator: buttons that move the current record of a table (first, previous, next,
// last); a button is disabled where its move would go nowhere.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <initializer_list>

#include "platform/lcl/dbcontrols/FieldLink.h"

class QToolButton;

namespace lcl {

enum TNavigateBtn : int { nbFirst, nbPrior, nbNext, nbLast };

class TDBNavigator : public QWidget {
    Q_OBJECT

  public:
    explicit TDBNavigator(QWidget* parent = nullptr);
    ~TDBNavigator() override;

    dbf::TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(dbf::TDataSource* source);

    // The buttons shown, in the order first, previous, next, last.
    void SetVisibleButtons(std::initializer_list<TNavigateBtn> buttons);
    bool ButtonVisible(TNavigateBtn button) const;
    QToolButton* Button(TNavigateBtn button) const { return buttons_[button]; }

    // The button's move, then OnClick; what a tap on the button does.
    void BtnClick(TNavigateBtn button);
    std::function<void(TNavigateBtn button)> OnClick;

  protected:
    bool event(QEvent* event) override;

  private:
    void UpdateButtons();

    TFieldLink link_;
    std::array<QToolButton*, 4> buttons_{};
    std::array<bool, 4> visible_{true, true, true, true};
    bool iconsSet_ = false;
};

}  // namespace lcl
