#pragma once

// The native entry points that the game library exports for the host's answers, one integer each.
// The host calls them on the engine's main thread, between ticks.
extern "C" {
void sparvo_cbAd(int code);      // rewarded-video state
void sparvo_cbReview(int code);  // review dialog answer
void sparvo_cbShare(int code);   // share result
}
