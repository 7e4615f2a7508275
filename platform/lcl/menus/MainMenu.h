// TMainMenu: a form's menu bar, kept along the form's bottom edge where the device shows its
// soft keys. Its items are the bar's actions; the form's layout leaves room for it.
#pragma once

#include <QMenuBar>
#include <string>

class QAction;

namespace lcl {

class TMainMenu : public QMenuBar {
    Q_OBJECT

  public:
    // Owned by the form and docked to it.
    explicit TMainMenu(QWidget* form);
    ~TMainMenu() override;

    // A new top-level item named name, after the existing ones.
    QAction* AddItem(const std::string& name, const std::string& caption);
    int ItemCount() const;
    QAction* Item(int index) const;  // nullptr past the end

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Dock();
    int reserved_ = 0;
    bool docking_ = false;
};

}  // namespace lcl
