#pragma once

// Shows the selected campaigns as native dialogs, one after another, the one ending soonest first.
class BKPopupCrosslane {
public:
    // Queues every selected campaign again and shows the first; false when there is none.
    static bool showIfNeeded();
    // Shows the next queued campaign, if any. Its link answer opens the campaign's address; the link
    // and the close answer both go on to the next campaign, any other answer ends the sequence.
    static void show();

    static constexpr const char* kCloseButtonText = "閉じる";
    static constexpr int kAnswerClose = 0;
    static constexpr int kAnswerLink = 1;
};
