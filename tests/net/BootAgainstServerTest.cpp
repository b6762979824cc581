// The boot against a real sparvo-server on loopback serving what the packer built from the sample
// game, through the network transport.
#include <engine/HttpClient.h>
#include <engine/HttpNetworkTransport.h>
#include <host/ScriptedHost.h>

#include <chrono>
#include <memory>

#include "ContentServer.h"
#include "Data/GameData.h"
#include "GameFixture.h"
#include "Packer.h"
#include "SceneKell.h"
#include "Utils/BuildSettings.h"

namespace {

// The package tree must be complete before the server starts, because the server gets that folder
// as its root.
class BootAgainstServerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        PackerOptions options;
        options.sourceDir = SPARVO_CONTENT_DIR;
        options.outDir = writableDir + "served";
        // The packer gets the mask, campaign path and app id that the game's own settings hold, so
        // that what the boot asks for matches what is served.
        options.mask = BuildSettings::get().packageMask;
        options.campaignPath = Packer::urlPath(BuildSettings::get().campaignUrl);
        options.ownAppId = BuildSettings::get().crosslaneAppId;
        ASSERT_TRUE(Packer::run(options));
        server = std::make_unique<ContentServer>();
        server->start(SPARVO_SERVER_PATH, std::vector<std::string>{"--root", options.outDir});
        ASSERT_FALSE(server->baseUrl().empty()) << "sparvo-server did not start";
    }
    void TearDown() override {
        EXPECT_EQ(server->stop(), 0);
        GameFixture::TearDown();
    }

    // One launch against the server, until the boot hands over.
    bool boot() {
        host::HostActivity::install(&scripted);
        // The address and the transport are set before launch(), so that the boot's requests go to
        // the server.
        BuildSettings::useServer(server->baseUrl());
        engine::HttpClient::getInstance()->setTransport(std::make_unique<engine::HttpNetworkTransport>());
        launch();
        // Bounded at 400 rounds of up to 100 ms waiting each, about 40 s plus the ticks, so a
        // stuck boot fails the test.
        for (int i = 0; i < 400 && !handedOver(); ++i) {
            engine::HttpClient::getInstance()->waitForTransfers(std::chrono::milliseconds(100));
            tick();
        }
        return handedOver();
    }
    // False while no such scene runs, and while the logo scene does.
    static bool handedOver() {
        SceneKell* scene = SceneKell::getRunningSceneKell();
        return scene && scene->getSceneType() != SceneKell::kSceneLogo;
    }

    std::unique_ptr<ContentServer> server;
    host::ScriptedHost scripted;
};

TEST_F(BootAgainstServerTest, AFreshInstallImportsTheSampleGameAndTheNextLaunchOnlyTheMasterPackage) {
    ASSERT_TRUE(boot());
    EXPECT_EQ(SceneKell::getRunningSceneKell()->getSceneType(), SceneKell::kScenePrologue);
    EXPECT_EQ(countLogged("onParse["), 6);
    EXPECT_EQ(countLogged("error: "), 0);
    EXPECT_FALSE(GameData::getInstance()->serverTimeFailed);
    EXPECT_FALSE(GameData::getInstance()->getCharaInfo().folder_name.empty());

    app.reset();
    restartProcess();
    // Cleared so that the count below covers the second launch alone: one parse instead of six,
    // from the same server.
    clearLog();
    ASSERT_TRUE(boot());
    EXPECT_EQ(countLogged("onParse["), 1);
    EXPECT_EQ(scripted.countCalls("showMsg"), 0);
}

}  // namespace
