#pragma once

#include <engine/HttpTransport.h>

#include <memory>
#include <string>

// The game booted inside this process with no network, as the benchmarks and the simulator run
// it: the engine on the virtual clock, the boot scene's downloads answered 404 so that it stays
// where it is, the server time answered from the engine's clock, and the packages built from a
// content folder imported as a download imports them.
class OfflineBoot {
public:
    // Before the application object is made: its constructor already reads the clock. `transport`
    // answers the game's transfers; null: the offline one above.
    static void prepareEngine(const std::string& writableFolder, const std::string& assetDir, double start,
                              std::unique_ptr<engine::HttpTransport> transport = nullptr);
    // After the application has launched. False when a package does not build or import.
    static bool importContent(const std::string& contentDir);
};
