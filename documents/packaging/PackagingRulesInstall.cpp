/*
 * Gives the data module a hook that binds the events of its returned-packaging, document, VAT and
 * account tables to its own handlers. Each lambda holds the module's address, so the bindings are
 * only good while that module exists.
 */
#include "documents/packaging/PackagingRulesInstall.h"

#include "core/datamodule/DataModule1.h"

void InstallPackagingRules() {
    TDataModule1::PripojUdalostiTabulek = [](TDataModule1& modul) {
        TDataModule1* m = &modul;
        // AfterInsert and BeforeEdit provide the insert guard and the old quantity that BeforePost
        // uses.
        m->DBVraceneObaly.AfterInsert = [m](dbf::TDbf& t) { m->DBVraceneObalyAfterInsert(t); };
        m->DBVraceneObaly.BeforeEdit = [m](dbf::TDbf& t) { m->DBVraceneObalyBeforeEdit(t); };
        m->DBVraceneObaly.BeforePost = [m](dbf::TDbf& t) { m->DBVraceneObalyBeforePost(t); };
        m->DBVraceneObaly.AfterPost = [m](dbf::TDbf& t) { m->DBVraceneObalyAfterPost(t); };
        m->DBDoklad.AfterPost = [m](dbf::TDbf& t) { m->DBDokladAfterPost(t); };
        m->DBDoklDPH.AfterPost = [m](dbf::TDbf& t) { m->DBDoklDPHAfterPost(t); };
        m->DBObalKonto.AfterPost = [m](dbf::TDbf& t) { m->DBObalKontoAfterPost(t); };
    };
}
