/*
 * Answers transfers from a table, renewing the server-time entry just before each request for it
 * so that the reply follows the engine's clock.
 */
#include "OfflineTransport.h"

#include <engine/Clock.h>

#include "ServerTimeSealer.h"
#include "Utils/BuildSettings.h"

void OfflineTransport::start(const engine::HttpTransfer& transfer, Done done) {
    const BuildSettings& settings = BuildSettings::get();
    if (transfer.url == settings.serverTimeUrl) {
        const auto body = ServerTimeSealer::answerBody(engine::Clock::getInstance().wallTime(),
                                                       settings.serverTimeKeyHex, settings.serverTimeIvHex);
        // If sealing yields nothing, the answer is still status 200, with an empty body.
        table.setAnswer(transfer.url, {200, body.value_or(""), 0, false});
    }
    table.start(transfer, std::move(done));
}
