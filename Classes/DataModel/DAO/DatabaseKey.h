#pragma once

#include <string>

// The database key, derived from the settings' pass phrase and salt once per process: SQLCipher's
// own pass-phrase form would run its key derivation again at every open, and every table
// operation opens its own connection.
class DatabaseKey {
public:
    // The key in SQLCipher's raw form, "x'<64 hex digits>'"; empty when the settings carry no
    // pass phrase or salt. Never logged.
    static const std::string& sqlcipherKey();

    static constexpr int kIterations = 100000;
};
