// A run of log lines synced together: while one lives, each line the data module logs is
// flushed at once (a killed process keeps it) and all are synced to the storage when the last
// one ends, instead of one sync per line. For sequences that log many lines and record nothing
// of the driver's: the start-up and the shut-down.
#pragma once

class TDataModule1;

class TSpolecnySyncLogu {
  public:
    explicit TSpolecnySyncLogu(TDataModule1& modul);
    ~TSpolecnySyncLogu();
    TSpolecnySyncLogu(const TSpolecnySyncLogu&) = delete;
    TSpolecnySyncLogu& operator=(const TSpolecnySyncLogu&) = delete;

  private:
    TDataModule1& modul_;
};
