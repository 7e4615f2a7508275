// Marks a run of a form's action in a flag for the life of the object, so that a second press
// while the run lets window messages through sees the flag and does not start another.
#pragma once

class TZamekBehu {
  public:
    explicit TZamekBehu(bool& bezi) : bezi_(bezi) { bezi_ = true; }
    ~TZamekBehu() { bezi_ = false; }
    TZamekBehu(const TZamekBehu&) = delete;
    TZamekBehu& operator=(const TZamekBehu&) = delete;

  private:
    bool& bezi_;
};
