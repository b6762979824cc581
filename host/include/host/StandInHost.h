#pragma once

#include <string>
#include <vector>

#include "host/HostActivity.h"
#include "host/HostState.h"

namespace host {

// A host activity that serves every method the game's bridges and the ad kit's module call: it keeps
// the state, records each call in order and leaves the services' answers to its subclasses.
class StandInHost : public HostActivity {
public:
    struct Call {
        std::string name;
        std::string signature;
        HostArgs args;
    };

    StandInHost();

    HostState state;
    const std::vector<Call>& calls() const { return callLog; }
    void clearCalls() { callLog.clear(); }

    // The player typing into the text field.
    void typeText(const std::string& text) {
        state.textField.keyboardOpen = true;
        state.textField.text = text;
    }

    // The host's answers, through the game's entry points.
    void answerAd(int code);
    void answerReview(int code);
    void answerShare(int code);

protected:
    virtual void onVideoLoadRequested() {}
    virtual void onVideoShowRequested() {}
    virtual void onMessageBox(const std::string&) {}
    virtual void onReviewDialog(const std::vector<std::string>&) {}  // title, message, three buttons
    virtual void onShare(const std::string&, const std::string&, const std::string&) {
    }  // target, text, image
    virtual void onSaveImage(const std::string&) {}
    virtual void onUrlOpened(const std::string&) {}
    virtual void onAnalytics(const Call&) {}
    virtual void onTextFieldChanged() {}  // created, shown or hidden, or its text replaced
    virtual void onNativeAdChanged() {}
    virtual void onAdSpotShown(const std::string&, const HostState::AdSpot&) {}  // also when hidden
    virtual void onNotificationsCancelled() {}                                   // before they go

private:
    // Defines a method that records its call, then runs `body`.
    void serve(const std::string& name, const std::string& signature, HostMethod body);
    void defineAdMethods();
    void defineCommonMethods();
    void defineNotificationMethods();
    void defineShareMethods();
    void defineAdKitMethods();

    std::vector<Call> callLog;
};

// Argument access for method bodies; the lookup has already checked the types against the signature.
inline const std::string& textArg(const HostArgs& args, size_t i) {
    return std::get<std::string>(args.at(i));
}
inline float floatArg(const HostArgs& args, size_t i) {
    return std::get<float>(args.at(i));
}
inline int intArg(const HostArgs& args, size_t i) {
    return std::get<int>(args.at(i));
}
inline bool boolArg(const HostArgs& args, size_t i) {
    return std::get<bool>(args.at(i));
}

}  // namespace host
