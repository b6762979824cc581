#pragma once

#include <gtest/gtest.h>

#include <engine/Director.h>
#include <engine/Geometry.h>
#include <engine/HttpTableTransport.h>
#include <engine/Log.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"

// Starts the engine headless on a virtual clock with a fresh writable folder and captures the log
// and every address handed to the URL opener.
// HTTP answers come from a table (every URL answers 404 until a test sets its answer), so no
// test reaches the network unless it puts the network transport back.
// Tear-down forgets every process-wide singleton, as a new process would.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr double kStartTime = 1798761600;  // 2027-01-01T00:00:00Z

    void SetUp() override;
    void TearDown() override;

    engine::Director* director() const { return engine::Director::getInstance(); }
    // A plain running scene for tests that need no application.
    engine::Scene* runEmptyScene();

    void tick() { director()->tick(director()->getTickStep()); }
    void advance(double seconds) { director()->advance(seconds); }
    // Ticks until the condition holds; false if it did not within maxTicks.
    bool runUntil(const std::function<bool()>& condition, int maxTicks = 600);

    // Node lookup from the running scene: "a/b/c" walks direct children, "//name" searches the subtree.
    engine::Node* find(const std::string& path) const;
    void touch(engine::TouchPhase phase, const engine::Vec2& location, int id = 0);
    void tapAt(const engine::Vec2& location);
    void tap(const engine::Node* node);  // began and ended at its centre

    bool logged(const std::string& fragment) const { return countLogged(fragment) > 0; }
    int countLogged(const std::string& fragment) const;
    void clearLog() { logLines.clear(); }

    // Forgets every singleton and starts afresh on the same writable folder.
    void restartProcess();

    std::string writableDir;
    engine::HttpTableTransport* http = nullptr;  // owned by the HTTP client
    std::vector<std::pair<engine::LogLevel, std::string>> logLines;
    std::vector<std::string> openedUrls;

private:
    void startEngine();

    std::unique_ptr<TempFolder> folder;
};
