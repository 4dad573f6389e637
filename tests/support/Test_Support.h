// What every test program shares: the error sink and the engine fixture.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

// Thrown by the test error sink in place of ending the process.
struct FatalError : std::runtime_error {
    int exitStatus;
    FatalError(const std::string& text, int status) : std::runtime_error(text), exitStatus(status) {}
};

// Texts of every fatal error since the last Test_ClearErrors, in order.
const std::vector<std::string>& Test_Errors();
void Test_ClearErrors();
// While set (the default), a fatal error throws FatalError after it is recorded.
void Test_SetThrowOnFatal(bool enabled);

// The fatal text a call raises, or "" when it raises none.
template <typename F>
std::string Test_FatalText(F&& call)
{
    try {
        call();
    } catch (const FatalError& e) {
        return e.what();
    }
    return "";
}
