// Test responder for message boxes: answers the boxes a test expects, in order, records every
// box, and fails the test on a box it did not expect or an expected box that never came.
// Including this header also makes every box shown outside a responder fail the test.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/lcl/Dialogs.h"

namespace lcl_test {

// One box the test expects; unset fields match anything.
struct ExpectedBox {
    std::optional<std::string> Caption{};
    std::optional<std::string> Text{};
    std::optional<unsigned> Flags{};
    int Answer = lcl::IDOK;
};

struct ShownBox {
    lcl::MessageBoxRequest Request;
    int Answer = 0;
    bool Expected = false;
};

class MessageBoxResponder {
public:
    MessageBoxResponder() {
        previous_ = lcl::SetMessageBoxHandler(
            [this](const lcl::MessageBoxRequest& request) { return Answer(request); });
    }
    ~MessageBoxResponder() {
        lcl::SetMessageBoxHandler(previous_);
        for (const ExpectedBox& box : expected_) {
            ADD_FAILURE() << "expected message box was not shown: caption \""
                          << box.Caption.value_or("*") << "\", text \"" << box.Text.value_or("*")
                          << "\"";
        }
    }
    MessageBoxResponder(const MessageBoxResponder&) = delete;
    MessageBoxResponder& operator=(const MessageBoxResponder&) = delete;

    MessageBoxResponder& Expect(ExpectedBox box) {
        expected_.push_back(std::move(box));
        return *this;
    }
    // Every box shown so far, expected or not.
    const std::vector<ShownBox>& Shown() const { return shown_; }
    size_t Pending() const { return expected_.size(); }

private:
    int Answer(const lcl::MessageBoxRequest& request) {
        ShownBox shown{request, lcl::DismissAnswer(request.Flags), false};
        if (expected_.empty()) {
            ADD_FAILURE() << "unexpected message box: caption \"" << request.Caption
                          << "\", text \"" << request.Text << "\"";
        } else {
            const ExpectedBox& box = expected_.front();
            bool matches = (!box.Caption || *box.Caption == request.Caption) &&
                           (!box.Text || *box.Text == request.Text) &&
                           (!box.Flags || *box.Flags == request.Flags);
            if (matches) {
                shown.Answer = box.Answer;
                shown.Expected = true;
            } else {
                ADD_FAILURE() << "message box differs from the one expected: caption \""
                              << request.Caption << "\" (expected \""
                              << box.Caption.value_or("*") << "\"), text \"" << request.Text
                              << "\" (expected \"" << box.Text.value_or("*") << "\"), flags 0x"
                              << std::hex << request.Flags << std::dec;
            }
            expected_.pop_front();
        }
        shown_.push_back(shown);
        return shown.Answer;
    }

    lcl::MessageBoxHandler previous_;
    std::deque<ExpectedBox> expected_;
    std::vector<ShownBox> shown_;
};

// Outside a responder every box fails the test and is dismissed.
inline const bool kUnexpectedBoxesFail = [] {
    lcl::SetMessageBoxHandler([](const lcl::MessageBoxRequest& request) {
        ADD_FAILURE() << "message box outside a responder: caption \"" << request.Caption
                      << "\", text \"" << request.Text << "\"";
        return lcl::DismissAnswer(request.Flags);
    });
    return true;
}();

}  // namespace lcl_test
