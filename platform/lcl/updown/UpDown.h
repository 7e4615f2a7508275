// Up-down control: two small arrow buttons that step a whole number shown in an associated
// edit box, within a minimum and a maximum, and report each click.
#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

namespace lcl {

enum class TUDBtnType { btNext, btPrev };

class TUpDown : public QWidget {
    Q_OBJECT

  public:
    explicit TUpDown(QWidget* parent = nullptr);

    // The edit box whose text the arrows step.
    void SetAssociate(QLineEdit* edit);

    int Position() const { return position_; }
    void SetMin(int value);
    // Clamped to the minimum and maximum; the associated edit shows the new position.
    void SetPosition(int value);

    // An arrow: takes the whole number the associated edit shows (when it is one) as the
    // position, steps it by one within the minimum and maximum, shows it, then raises OnClick.
    void Click(TUDBtnType button);

    std::function<void(TUDBtnType button)> OnClick;

    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

  private:
    void ShowPosition();

    QLineEdit* associate_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};

}  // namespace lcl
