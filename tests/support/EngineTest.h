#pragma once
// The fixture of every headless test: a fresh director, store, search paths and
// random source per test, and helpers that drive the scene as a player would.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Engine.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs frames of the animation interval (1/60 s) until `seconds` have passed.
    void advance(double seconds);
    // Runs frames until `done` holds, giving other threads (the solver's) real
    // time between them; false when it still does not after ten minutes.
    bool advanceUntil(const std::function<bool()>& done);

    // Points are top-left design coordinates, as a person sees the screen.
    void tapAt(float x, float y);
    void touchBegan(float x, float y);
    void touchMoved(float x, float y);
    void touchEnded(float x, float y);
    void pressBack();

    // Wraps the layer in a scene, runs it and steps one frame.
    eng::Scene* runScene(eng::Layer* layer);

    // A fresh directory for this test's store and user files.
    const std::string& dataDirectory() const { return dataDirectory_; }

private:
    void touch(eng::TouchPhase phase, float x, float y);
    std::string dataDirectory_;
};
