#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

#include "Element/ButtonKell.h"

// Second base of every scene and popup with buttons: binds buttons of its studio scene files by
// name under keys and runs a handler per key behind the application-wide tap guard.
template <class K>
class ButtonKellAdapter {
public:
    using Callback = ButtonKell::Callback;
    static constexpr const char* kPushSE = "b70cfbfe74435d7cc12381ac1994e2bdd50a712f.txt";
    static constexpr float kReleaseInterval = 0.5f;

    virtual ~ButtonKellAdapter() {
        ButtonKell::initBtn();
        for (auto& [key, button] : buttons)
            button->detach();
    }

    void initBtn() { ButtonKell::initBtn(); }

    // A name that matches nothing still binds the key, to a binding without a button.
    void addBtnDefaultInfo(const K& key, engine::Node* root, const std::string& name) {
        auto found = buttons.find(key);
        if (found == buttons.end())
            found = buttons.emplace(key, ButtonKell::create()).first;
        ButtonKell* button = found->second.get();
        button->setBaseProc(root, name);
        button->setPushSE("");
        button->setCallFunc(nullptr, nullptr, nullptr, nullptr);
        button->setReleaseInterval(kReleaseInterval);
    }

    // The handler sees every phase and tests the phase itself.
    void registerBtnFunc(const K& key, const Callback& callback) {
        if (ButtonKell* button = withPushSE(key))
            button->setCallFunc(callback, callback, callback, callback);
    }
    void registerBtnFuncBegan(const K& key, Callback callback) {
        attach(key, ButtonKell::TouchEventType::BEGAN, std::move(callback));
    }
    void registerBtnFuncMoved(const K& key, Callback callback) {
        attach(key, ButtonKell::TouchEventType::MOVED, std::move(callback));
    }
    void registerBtnFuncEnded(const K& key, Callback callback) {
        attach(key, ButtonKell::TouchEventType::ENDED, std::move(callback));
    }
    void registerBtnFuncCanceld(const K& key, Callback callback) {
        attach(key, ButtonKell::TouchEventType::CANCELED, std::move(callback));
    }
    // Binds the button and runs `action` when a touch on it ends.
    void bindEnded(const K& key, engine::Node* root, const std::string& name, std::function<void()> action) {
        addBtnDefaultInfo(key, root, name);
        registerBtnFuncEnded(
            key, [action = std::move(action)](engine::Ref*, ButtonKell::TouchEventType) { action(); });
    }

    bool hasButton(const K& key) const { return buttons.count(key) != 0; }
    ButtonKell* getButtonKell(const K& key) const {
        auto found = buttons.find(key);
        return found == buttons.end() ? nullptr : found->second.get();
    }
    engine::Widget* getButton(const K& key) const {
        ButtonKell* button = getButtonKell(key);
        return button ? button->getButton() : nullptr;
    }

private:
    ButtonKell* withPushSE(const K& key) {
        ButtonKell* button = getButtonKell(key);
        if (button)
            button->setPushSE(kPushSE);
        return button;
    }
    void attach(const K& key, ButtonKell::TouchEventType phase, Callback callback) {
        if (ButtonKell* button = withPushSE(key))
            button->attachCallafunc(phase, std::move(callback));
    }

    std::unordered_map<K, engine::RefPtr<ButtonKell>> buttons;
};
