/*
 * Runs particle systems on a stage and checks when they emit, run dry and leave. Emission starts
 * on entering the stage and ends after its duration, but particles already out live on, so being
 * inactive and being empty are separate moments. Re-adding a finished system begins the cycle
 * again.
 */
#include <engine/CSLoader.h>
#include <engine/ParticleSystem.h>
#include <engine/Scene.h>

#include "AssetFixture.h"

namespace {

using engine::ParticleSystem;
using engine::RefPtr;

// kirakira.plist: 1 s of emission, particles live 0.4–0.6 s.
class ParticleTest : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        scene = runScene();
    }
    engine::Scene* scene = nullptr;
};

TEST_F(ParticleTest, EmitsFromEnteringTheStageForItsDuration) {
    ParticleSystem* particle = ParticleSystem::create("demo/kirakira.plist");
    ASSERT_NE(particle, nullptr);
    EXPECT_FALSE(particle->isActive());
    scene->addChild(particle);
    EXPECT_TRUE(particle->isActive());
    advance(0.5);
    EXPECT_GT(particle->getParticleCount(), 0u);
    EXPECT_LE(particle->getParticleCount(), 24u);
    // That makes 1.1 s, past the 1 s of emission; another second outlives the last particle's 0.6
    // s.
    advance(0.6);
    EXPECT_FALSE(particle->isActive());
    advance(1);
    EXPECT_EQ(particle->getParticleCount(), 0u);
    EXPECT_EQ(particle->getParent(), scene);  // without auto-remove it stays
}

// A retained particle is detached, set to remove itself, and re-added, which starts it again.
TEST_F(ParticleTest, ReAddedParticleStartsAgainAndRemovesItselfWhenDone) {
    engine::Node* room = engine::CSLoader::createNode("demo/demo_room.csb");
    scene->addChild(room);
    // The reference keeps the particle alive between its removal from the room and its return.
    RefPtr<ParticleSystem> particle(dynamic_cast<ParticleSystem*>(room->getChildByName("kirakira04")));
    ASSERT_TRUE(particle);
    // Longer than 1 s of emission plus 0.6 s of life, so the first run is over.
    advance(1.8);
    EXPECT_FALSE(particle->isActive());

    particle->removeFromParent();
    particle->setAutoRemoveOnFinish(true);
    room->addChild(particle.get());
    EXPECT_TRUE(particle->isActive());
    // Still inside the second second of emission; the next advance brings the total to 1.7 s, past
    // 1.6 s, and the particle detaches itself.
    advance(0.9);
    EXPECT_EQ(particle->getParent(), room);
    EXPECT_GT(particle->getParticleCount(), 0u);
    advance(0.8);
    EXPECT_EQ(particle->getParent(), nullptr);
    // The one reference left is the RefPtr above, so the room has let go.
    EXPECT_EQ(particle->getReferenceCount(), 1u);
}

TEST_F(ParticleTest, UnreadableFilesGiveNoParticle) {
    EXPECT_EQ(ParticleSystem::create("demo/none.plist"), nullptr);
    // This file exists but is no property list, so it fails in parsing and leaves the log line
    // checked below.
    EXPECT_EQ(ParticleSystem::create("demo/demo_room.csb"), nullptr);
    EXPECT_TRUE(logged("demo/demo_room.csb is not a valid property list"));
}

}  // namespace
