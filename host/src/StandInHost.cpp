/*
 * Stands in for the Java side of the phone app: it defines the methods the game calls by name and
 * signature. Each call is logged, most then update the shared state or return a value from it, and
 * many pass on to an on... hook where a derived host reacts. Answers travel the other way, through
 * answerAd, answerReview and answerShare into the game's entry points. The state is written before
 * the hook runs, because hooks read it; cancelling notifications is the exception.
 */
#include "host/StandInHost.h"

#include <engine/Clock.h>
#include <engine/Log.h>

#include "host/GameEntryPoints.h"
#include "host/ImobileModule.h"

namespace host {
namespace {

// Signatures in JNI notation: the parameter types in parentheses, then the result, where V is
// void.
constexpr const char* kVoid = "()V";
constexpr const char* kText = "(Ljava/lang/String;)V";
constexpr const char* kTextText = "(Ljava/lang/String;Ljava/lang/String;)V";

}  // namespace

// The hooks are called from the stored lambdas and not from here, so a derived class's versions
// are in place by the time a method is called.
StandInHost::StandInHost() {
    defineAdMethods();
    defineCommonMethods();
    defineNotificationMethods();
    defineShareMethods();
    defineAdKitMethods();
}

// Wraps the body so that the call is logged before it runs. The analytics methods depend on this
// order: they take their own call from callLog.back().
void StandInHost::serve(const std::string& name, const std::string& signature, HostMethod body) {
    defineMethod(name, signature, [this, name, signature, body = std::move(body)](const HostArgs& args) {
        callLog.push_back(Call{name, signature, args});
        return body(args);
    });
}

void StandInHost::defineAdMethods() {
    serve("loadAdstirVideo", kVoid, [this](const HostArgs&) {
        onVideoLoadRequested();
        return HostValue();
    });
    serve("showAdstirVideo", kVoid, [this](const HostArgs&) {
        onVideoShowRequested();
        return HostValue();
    });
    serve("showImobileNative", kVoid, [this](const HostArgs&) {
        state.nativeAdVisible = true;
        onNativeAdChanged();
        return HostValue();
    });
    serve("hideImobileNative", kVoid, [this](const HostArgs&) {
        state.nativeAdVisible = false;
        onNativeAdChanged();
        return HostValue();
    });
}

void StandInHost::defineCommonMethods() {
    serve("onLaunchBrowser", kText, [this](const HostArgs& args) {
        state.openedUrls.push_back(textArg(args, 0));
        onUrlOpened(textArg(args, 0));
        return HostValue();
    });
    // The first text also becomes the placeholder, so a field emptied later shows it in grey.
    // Visibility is not changed here; setTextFieldVisible does that.
    serve("initTextField", "(FFFFLjava/lang/String;)V", [this](const HostArgs& args) {
        auto& field = state.textField;
        field.created = true;
        field.x = floatArg(args, 0);
        field.y = floatArg(args, 1);
        field.width = floatArg(args, 2);
        field.height = floatArg(args, 3);
        field.text = textArg(args, 4);
        field.placeholder = field.text;
        onTextFieldChanged();
        return HostValue();
    });
    serve("setTextFieldVisible", "(Z)V", [this](const HostArgs& args) {
        state.textField.visible = boolArg(args, 0);
        onTextFieldChanged();
        return HostValue();
    });
    serve("setTextFieldString", kText, [this](const HostArgs& args) {
        state.textField.text = textArg(args, 0);
        onTextFieldChanged();
        return HostValue();
    });
    // Returns what the user has typed too, as the text field surface edits this same string.
    serve("getTextFieldString", "()Ljava/lang/String;",
          [this](const HostArgs&) { return HostValue(state.textField.text); });
    // Clears just the flag, which typing sets again; the field is not redrawn.
    serve("deleteKeyboard", kVoid, [this](const HostArgs&) {
        state.textField.keyboardOpen = false;
        return HostValue();
    });
    serve("isInstalledApp", "(Ljava/lang/String;)Z", [this](const HostArgs& args) {
        return HostValue(state.installedPackages.count(textArg(args, 0)) != 0);
    });
    for (const char* name : {"sendScreen", "sendAdbrixScreen"}) {
        serve(name, kText, [this](const HostArgs&) {
            onAnalytics(callLog.back());
            return HostValue();
        });
    }
    serve("sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", [this](const HostArgs&) {
        onAnalytics(callLog.back());
        return HostValue();
    });
    serve("sendAdbrixEvent", "(Ljava/lang/String;I)V", [this](const HostArgs&) {
        onAnalytics(callLog.back());
        return HostValue();
    });
    serve("showMsg", kText, [this](const HostArgs& args) {
        onMessageBox(textArg(args, 0));
        return HostValue();
    });
    // The signature carries five strings, which is the number of texts the review dialog reads.
    serve("showMsgReview",
          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
          [this](const HostArgs& args) {
              std::vector<std::string> texts;
              for (size_t i = 0; i < args.size(); ++i)
                  texts.push_back(textArg(args, i));
              onReviewDialog(texts);
              return HostValue();
          });
    serve("getVerString", "()Ljava/lang/String;",
          [this](const HostArgs&) { return HostValue(state.appVersion); });
}

void StandInHost::defineNotificationMethods() {
    serve("onInitNotification", kVoid, [this](const HostArgs&) {
        state.notificationsReady = true;
        return HostValue();
    });
    // An id that is already registered is overwritten, so each id has one pending notification.
    // The due time is fixed as wall time plus delay, and the delay itself is kept for listing.
    serve("onRegisterNotificationOnce", "(FLjava/lang/String;I)V", [this](const HostArgs& args) {
        const float delay = floatArg(args, 0);
        state.notifications[intArg(args, 2)] =
            HostState::Notification{delay, textArg(args, 1), engine::Clock::getInstance().wallTime() + delay};
        return HostValue();
    });
    // The hook runs before the clear so that notifications already due can still be delivered. The
    // integer argument is not read.
    serve("onCancelAll", "(I)V", [this](const HostArgs&) {
        onNotificationsCancelled();
        state.notifications.clear();
        return HostValue();
    });
}

void StandInHost::defineShareMethods() {
    for (auto [name, target] : {std::pair{"onShareFacebook", "facebook"},
                                std::pair{"onShareTwitter", "twitter"}, std::pair{"onShareLine", "line"}}) {
        // The init-capture gives each lambda its own copy of the target; C++17 does not allow a
        // structured binding to be captured by name.
        serve(name, kTextText, [this, target = std::string(target)](const HostArgs& args) {
            onShare(target, textArg(args, 0), textArg(args, 1));
            return HostValue();
        });
    }
    serve("onSaveImageToPhotos", kText, [this](const HostArgs& args) {
        onSaveImage(textArg(args, 0));
        return HostValue();
    });
}

void StandInHost::defineAdKitMethods() {
    // Makes the method body for both kinds of spot, which differ in the fullScreen flag.
    // Registering an id again updates its ids and kind but keeps its alignment, shown flag and
    // show count.
    auto registerSpot = [this](bool fullScreen) {
        return [this, fullScreen](const HostArgs& args) {
            HostState::AdSpot& spot = state.adSpots[textArg(args, 2)];
            spot.publisherId = textArg(args, 0);
            spot.mediaId = textArg(args, 1);
            spot.fullScreen = fullScreen;
            return HostValue();
        };
    };
    serve(ImobileModule::kRegisterInline, ImobileModule::kRegisterSignature, registerSpot(false));
    serve(ImobileModule::kRegisterFullScreen, ImobileModule::kRegisterSignature, registerSpot(true));
    // Shared by both show methods. It looks the spot up with find, so an unknown id is logged and
    // no entry is created for it. The count goes up with each request to show, even if the spot
    // was already shown.
    auto show = [this](const HostArgs& args, bool visible) {
        auto spot = state.adSpots.find(textArg(args, 0));
        if (spot == state.adSpots.end()) {
            engine::logError("host: ad spot %s shown before it was registered", textArg(args, 0).c_str());
            return HostValue();
        }
        spot->second.shown = visible;
        if (visible)
            ++spot->second.showCount;
        onAdSpotShown(spot->first, spot->second);
        return HostValue();
    };
    serve(ImobileModule::kShowInline, ImobileModule::kShowInlineSignature,
          [this, show](const HostArgs& args) {
              // The alignment must be stored before show runs, since the hook places the banner by
              // it. An unknown spot falls through to show, which logs the error.
              if (auto spot = state.adSpots.find(textArg(args, 0)); spot != state.adSpots.end()) {
                  spot->second.horizontalAlign = intArg(args, 2);
                  spot->second.verticalAlign = intArg(args, 3);
              }
              return show(args, boolArg(args, 4));
          });
    serve(ImobileModule::kShowFullScreen, ImobileModule::kShowFullScreenSignature,
          [show](const HostArgs& args) { return show(args, true); });
}

// This and the two below call straight into the game, so its code runs before they return. Callers
// should have their own state in order first.
void StandInHost::answerAd(int code) {
    sparvo_cbAd(code);
}
void StandInHost::answerReview(int code) {
    sparvo_cbReview(code);
}
void StandInHost::answerShare(int code) {
    sparvo_cbShare(code);
}

}  // namespace host
