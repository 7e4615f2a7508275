// A process killed during the upload: the tables are intact at the next start, the note is
// marked as sent only when the server acknowledged a file before the kill, and a later pass
// sends only the companies not acknowledged.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/app/StavVeskodky.h"
#include "tests/exchange/upload/UploadServerFixture.h"

namespace upload_test {
namespace {

using namespace std::chrono_literals;

class ZabitiPriOdesilaniTest : public UploadServerFixture {
  protected:
    // Runs "Start" in a child process that is killed when stop says so.
    void SpustAZabij(const std::function<void(pid_t)>& stop) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::alarm(20);  // a child that hangs ends and fails the test
            lcl::SetMessageBoxHandler([](const lcl::MessageBoxRequest&) -> int { ::_exit(3); });
            try {
                Form().Button1Click();
            } catch (...) {
                ::_exit(1);
            }
            ::raise(SIGKILL);
        }
        stop(pid);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
    }

    // Opens the table files again, as the next start does, and checks each one.
    void OtevriZnovu() {
        for (dbf::TDbf* t : {&Dm().DBVeskodka, &Dm().DBDoklad, &Dm().DBVraceneObaly}) {
            t->Close();
            t->Open();
            NoveRadkyLogu();
            Dm().KontrolaSouboru(*t);
            const auto log = NoveRadkyLogu();
            ASSERT_EQ(log.size(), 1u);
            EXPECT_NE(log[0].find("Soubor je OK."), std::string::npos) << log[0];
        }
    }
};

TEST_F(ZabitiPriOdesilaniTest, KilledWhileWaitingForTheAcknowledgementTheNoteStaysUnsent) {
    PeerScript ceka;
    ceka.file = "";  // the acknowledgement never comes
    UsePeer({ceka});
    Firmy({Firma(1, "XPR")});
    const std::string soubor = TransferFile(Firma(1, "XPR"));
    const size_t vse = std::string("ridic").size() + std::string("heslo").size() +
                       Request("Vesk12.XPR", soubor).size() + soubor.size();

    SpustAZabij([&](pid_t pid) {
        EXPECT_TRUE(peer_->WaitForBytes(vse, 5s));
        ::kill(pid, SIGKILL);
    });

    OtevriZnovu();
    EXPECT_FALSE(Odeslano());
    EXPECT_EQ(Uzavreno(), std::vector<bool>(3, false));
    EXPECT_EQ(Dm().DBVraceneObaly.RecordCount(), 1);
}

TEST_F(ZabitiPriOdesilaniTest, KilledRightAfterAnAcknowledgedUploadEverythingIsInTheFiles) {
    Dm().Konfigurace.PoOdeslaniUzavrit = true;
    UsePeer({PeerScript{}});
    Firmy({Firma(1, "XPR")});

    SpustAZabij([](pid_t) {});

    OtevriZnovu();
    EXPECT_TRUE(Odeslano());
    EXPECT_EQ(Uzavreno(), std::vector<bool>(3, true));
}

// Killed after the first company's file was acknowledged, while the second company waits for
// its request's answer: the note counts as sent, and the upload begun again sends only the
// companies not yet sent.
TEST_F(ZabitiPriOdesilaniTest, KilledBetweenCompaniesTheNextPassSendsOnlyTheOthers) {
    Dm().Konfigurace.PoOdeslaniUzavrit = true;
    PridejDoklad({.IDFirmy = 4, .Poradi = 4, .CisloDokl = 401});
    const std::vector<TAdrInfo> firmy = {Firma(1, "XPR"), Firma(2, "B2"), Firma(4, "D4")};
    Firmy(firmy);
    const std::string soubor1 = TransferFile(firmy[0]);
    const std::string soubor2 = TransferFile(firmy[1]);
    const std::string prihlaseni = "ridic" "heslo";
    const size_t doDruhePozadavky = prihlaseni.size() + Request("Vesk12.XPR", soubor1).size() +
                                    soubor1.size() + prihlaseni.size() +
                                    Request("Vesk12.B2", soubor2).size();
    PeerScript ceka;
    ceka.request = "";  // the second company's request is never answered
    UsePeer({PeerScript{}, ceka});

    SpustAZabij([&](pid_t pid) {
        EXPECT_TRUE(peer_->WaitForBytes(doDruhePozadavky, 5s));
        ::kill(pid, SIGKILL);
    });

    const auto records = peer_->Records(2);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].file, soubor1);
    EXPECT_EQ(records[1].file, "");
    OtevriZnovu();
    EXPECT_TRUE(Odeslano());
    EXPECT_EQ(Uzavreno(), std::vector<bool>(4, true));
    EXPECT_TRUE(ZbyvaOdeslat(CtiStavVeskodky()));

    peer_.reset();
    UseServer();
    TapStart();
    server_->Stop();
    EXPECT_EQ(Pozadavky(), (std::vector<std::string>{"Vesk12.B2", "Vesk12.D4"}));
    EXPECT_EQ(Uploads(), (std::vector<std::string>{"Vesk12.B2", "Vesk12.D4"}));
    EXPECT_EQ(Stav(), "Všechny veskodky byly odeslány.");
    EXPECT_FALSE(ZbyvaOdeslat(CtiStavVeskodky()));
}

}  // namespace
}  // namespace upload_test
