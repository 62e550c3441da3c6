/*
 * Copies the global debug, proof and algorithm settings when built and writes them back when
 * destroyed, so a test may change them freely inside the guard's scope.
 */
#ifndef VELKOR_TESTS_SUPPORT_SETTINGS_GUARD_H
#define VELKOR_TESTS_SUPPORT_SETTINGS_GUARD_H

#include "settings.h"

namespace test_support {

// The settings that tests change, put back on destruction.
class SettingsGuard {
public:
    SettingsGuard() : debug_(debug), proof_(proof), algorithm_(algorithm) {}
    ~SettingsGuard() {
        debug = debug_;
        proof = proof_;
        algorithm = algorithm_;
    }
    SettingsGuard(const SettingsGuard&) = delete;
    SettingsGuard& operator=(const SettingsGuard&) = delete;

private:
    bool debug_;
    bool proof_;
    int algorithm_;
};

} // namespace test_support

#endif
