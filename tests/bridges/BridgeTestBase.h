#pragma once

#include <host/ScriptedHost.h>

#include "GameFixture.h"

// The app's fixture with a scripted host installed for the test's whole run.
class BridgeTestBase : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        host::HostActivity::install(&scripted);
    }

    host::ScriptedHost scripted;
};
