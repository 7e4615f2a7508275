// Keeps the current record of a table while a routine walks it, and goes back to it however
// the walk ends; the table's controls hear nothing of the walk.
#pragma once

#include <exception>

#include "platform/dbf/Dbf.h"

class ZachovanyZaznam {
  public:
    explicit ZachovanyZaznam(dbf::TDbf& tabulka)
        : tabulka_(tabulka), zalozka_(tabulka.GetBookmark()) {
        tabulka_.DisableControls();
    }
    ~ZachovanyZaznam() {
        try {
            if (tabulka_.BookmarkValid(zalozka_)) tabulka_.GotoBookmark(zalozka_);
        } catch (const std::exception&) {
            // The record is gone; the table stays where the walk left it.
        }
        tabulka_.FreeBookmark(zalozka_);
        tabulka_.EnableControls();
    }
    ZachovanyZaznam(const ZachovanyZaznam&) = delete;
    ZachovanyZaznam& operator=(const ZachovanyZaznam&) = delete;

  private:
    dbf::TDbf& tabulka_;
    dbf::TBookmark zalozka_;
};
