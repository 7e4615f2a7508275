// A process killed during the run: what was posted is in the files at the next start, and a
// record cut off in the middle of its write is found and repaired by the start-up check.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>

#include "TablesFixture.h"

namespace {

using namespace tablestest;

// Fixture that writes in a forked child and kills it, so the parent's next start finds the files
// exactly as an abrupt end of the process left them.
class ZabityProces : public TablesTest {
  protected:
    // Posts count documents in a child process, optionally writes the first bytes of one
    // more record behind the table's back, and kills the child without closing anything.
    void ZabijPoZapisu(int count, const std::string& kusZaznamu) {
        // The child has its own copy of the data module with the tables already open.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child never returns into the test: it exits with 1 when a post throws, with 2 when
        // the raw write fails, and otherwise kills itself, so no table is closed and no destructor
        // runs.
        if (pid == 0) {
            try {
                for (int i = 1; i <= count; ++i) {
                    dm_->DBDoklad.Append();
                    dm_->DBDoklad.FieldByName("CisloDokl").SetAsInteger(1000 + i);
                    dm_->DBDoklad.FieldByName("Poradi").SetAsInteger(i);
                    dm_->DBDoklad.FieldByName("Celkem").SetAsFloat(i * 10.5);
                    dm_->DBDoklad.Post();
                }
                if (!kusZaznamu.empty()) {
                    // The bytes are appended behind the posted records without changing the
                    // header's record count, like a write cut off in the middle.
                    const int fd = ::open(PathOf("DBDoklad.dbf").c_str(), O_WRONLY | O_APPEND);
                    if (fd < 0 || ::write(fd, kusZaznamu.data(), kusZaznamu.size()) < 0) ::_exit(2);
                }
            } catch (...) {
                ::_exit(1);
            }
            ::raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // An exit code instead of a signal means the child's own writes failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child failed with " << WEXITSTATUS(status);
    }

    // Runs the check on each of the seven tables, which writes one log line per sound table.
    void ZkontrolujVse() {
        for (dbf::TDbf* t : {&dm_->DBVeskodka, &dm_->DBObalKonto, &dm_->DBAdresy, &dm_->DBDoklad,
                             &dm_->DBDoklDPH, &dm_->DBObaly, &dm_->DBVraceneObaly})
            dm_->KontrolaSouboru(*t);
    }

    std::vector<std::string> Doklady() {
        std::vector<std::string> doklady;
        // With no index, the records are read in file order.
        dm_->DBDoklad.SetIndexName("");
        for (dm_->DBDoklad.First(); !dm_->DBDoklad.Eof(); dm_->DBDoklad.Next())
            doklady.push_back(dm_->DBDoklad.FieldByName("CisloDokl").AsString() + " " +
                              dm_->DBDoklad.FieldByName("Celkem").AsString());
        return doklady;
    }

    // The same numbers and totals the child posted for documents 1..count.
    static std::vector<std::string> Ocekavane(int count) {
        std::vector<std::string> doklady;
        for (int i = 1; i <= count; ++i)
            doklady.push_back(std::to_string(1000 + i) + " " + sysutils::FloatToStr(i * 10.5));
        return doklady;
    }

    size_t PocetChybnych(const std::vector<std::string>& radky) {
        size_t chybnych = 0;
        // Counts the log lines that report a damaged file.
        for (const auto& r : radky) chybnych += r.find("POSKOZEN!") != std::string::npos;
        return chybnych;
    }
};

TEST_F(ZabityProces, EveryPostedRecordIsThereAtTheNextStart) {
    dm_->VytvorSoubory(true);
    ZabijPoZapisu(25, "");

    StartModule();
    dm_->VytvorSoubory(false);
    NewLogLines();
    ZkontrolujVse();
    const auto radky = NewLogLines();
    // Seven sound tables and 25 posted documents, even though nothing was closed.
    EXPECT_EQ(radky.size(), 7u);
    EXPECT_EQ(PocetChybnych(radky), 0u);
    EXPECT_EQ(Doklady(), Ocekavane(25));
}

TEST_F(ZabityProces, ARecordCutOffInItsWriteIsRepairedAtTheNextStart) {
    dm_->VytvorSoubory(true);
    // A partial record of 13 bytes at the end of DBDoklad.dbf.
    ZabijPoZapisu(12, " 17     3  20");

    StartModule();
    dm_->VytvorSoubory(false);
    NewLogLines();
    ZkontrolujVse();
    auto radky = NewLogLines();
    // One damage report, with one box naming DBDoklad.dbf; the table is open again, the 12
    // complete documents remain and the partial record is dropped.
    EXPECT_EQ(PocetChybnych(radky), 1u);
    const auto boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Text.find("DBDoklad.dbf"), std::string::npos);
    EXPECT_TRUE(dm_->DBDoklad.Active());
    EXPECT_EQ(Doklady(), Ocekavane(12));

    // After the repair, a second check finds every file sound.
    ZkontrolujVse();
    EXPECT_EQ(PocetChybnych(NewLogLines()), 0u);
}

}  // namespace
