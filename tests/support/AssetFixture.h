#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "EngineFixture.h"

// The engine reading the built, scrambled asset folder through the masked reader, as the game
// reads its packaged assets.
class AssetFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A running scene of the design size with a view, for trees loaded from files.
    engine::Scene* runScene();
    // Writes a file into the writable folder as a packaged asset is stored (scrambled), so that
    // it reads back plain; returns its absolute path.
    std::string writeAsset(const std::string& name, const std::string& contents) const;
    std::string writeAsset(const std::string& name, std::vector<std::uint8_t> contents) const;
};
