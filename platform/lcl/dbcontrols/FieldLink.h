// A data link that calls one function whenever the table's current values may have changed
// (opened or closed, moved, edited, reloaded), except while a display move is under way. An
// error of the function is reported after the current event.
#pragma once

#include <functional>

#include "platform/dbf/DataSource.h"

namespace lcl {

class TFieldLink : public dbf::TDataLink {
  public:
    explicit TFieldLink(std::function<void()> changed) : changed_(std::move(changed)) {}

    void ActiveChanged() override { Notify(); }
    void DataSetChanged() override { Notify(); }
    void DataSetScrolled() override { Notify(); }
    void RecordChanged(dbf::TField*) override { Notify(); }
    void StateChanged() override { Notify(); }

  private:
    void Notify();
    std::function<void()> changed_;
};

}  // namespace lcl
