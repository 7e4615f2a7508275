// What the main menu needs of the screens of later subsystems. The program entry fills it with
// the forms it created and the operations of their classes; an unset entry is left out.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lcl {
class TForm;
}

struct MainMenuLinks {
    lcl::TForm* DokladForm = nullptr;  // document list
    // New-document form; its Label1, Label12 and Edit3 are found by object name.
    lcl::TForm* NovyDoklForm = nullptr;
    std::function<void(int typ)> NastavTypNovehoDokladu;  // TNovyDoklForm::TypNovehoDokladu
    // Print preview and its preparation for a run summary: clear Memo1, empty DotazPredTiskem,
    // no print date, the copy count, the summary mark TiskSouhrnu, then append the lines.
    lcl::TForm* TiskForm = nullptr;
    std::function<void(int copies, bool tiskSouhrnu, const std::vector<std::string>& lines)>
        PripravTiskSouhrnu;
    std::function<std::vector<std::string>()> SeznamVracenychObalu;  // returned packaging
    std::function<std::vector<std::string>()> VyberHotovosti;        // cash collected
    lcl::TForm* PrenosForm = nullptr;       // transfers menu; its Button2 is found by name
    lcl::TForm* NactiNastavForm = nullptr;  // connection-settings dialog (shown modally)
};
