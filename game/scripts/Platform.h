// Platform tests and logging: expanded wherever they are used. The tests answer for the configured
// platform (global.os_fake); OSReal runs one of them against the real operating system instead.
#pragma once

#include "game/api/Game_Api.h"

#include <initializer_list>

namespace game {
namespace platform_tests {

QXS_VAR(os_fake);
QXS_VAR(os_real);
QXS_VAR(inputP1);
QXS_VAR(switchGamepadMode);

// Whether the platform is one of the codes: the real one while no platform is configured.
inline Value OnAnyOf(std::initializer_list<double> codes)
{
    Value fake = global[os_fake];
    if (fake == -1) {
        Value real = global[os_real];
        for (double c : codes)
            if (real == c)
                return 1;
    }
    for (double c : codes)
        if (fake == c)
            return 1;
    return 0;
}

inline Value OnComputer() { return OnAnyOf({1, 0}); }
inline Value OnWindows() { return OnAnyOf({0}); }
inline Value OnMobile() { return OnAnyOf({3, 4}); }
inline Value OnIOS() { return OnAnyOf({3}); }
inline Value OnTvOS() { return OnAnyOf({20}); }
inline Value OnConsole() { return OnAnyOf({14, 15, 21}); }
inline Value OnPS4() { return OnAnyOf({14}); }
inline Value OnXbox() { return OnAnyOf({15}); }
inline Value OnSwitch() { return OnAnyOf({21}); }

inline Value OnSwitchUsingJoyCon()
{
    if (!OnSwitch())
        return 0;
    Value mode = of(global[inputP1])[switchGamepadMode];
    return (mode == 3 || mode == 4) ? 1 : 0;
}

// Runs a test against the real operating system; nests, each level restoring what it found.
template <typename Test>
inline Value OSReal(Test test)
{
    Value saved = global[os_fake];
    global[os_fake] = -1;
    Value result = test();
    global[os_fake] = saved;
    return result;
}

// The diagnostic sinks: this build keeps none of what it is handed.
template <typename... A>
inline Value Log(const A&...) { return 0; }
template <typename... A>
inline Value LogOpt(const A&...) { return 0; }
template <typename... A>
inline Value LogFS(const A&...) { return 0; }
template <typename... A>
inline Value Logg(const A&...) { return 0; }

} // namespace platform_tests

using platform_tests::Log;
using platform_tests::LogFS;
using platform_tests::Logg;
using platform_tests::LogOpt;
using platform_tests::OnComputer;
using platform_tests::OnConsole;
using platform_tests::OnIOS;
using platform_tests::OnMobile;
using platform_tests::OnPS4;
using platform_tests::OnSwitch;
using platform_tests::OnSwitchUsingJoyCon;
using platform_tests::OnTvOS;
using platform_tests::OnWindows;
using platform_tests::OnXbox;
using platform_tests::OSReal;

} // namespace game
