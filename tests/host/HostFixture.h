#pragma once
// A headless engine with a fresh game data record and a scripted host, put
// back to no host afterwards.
#include "record/gameData.h"
#include "host/Host.h"
#include "host/scripted/ScriptedHost.h"
#include "tests/support/EngineTest.h"

class HostTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gameData::resetForTests();
        scripted = &host::installScriptedHost();
    }
    void TearDown() override {
        host::installHost(nullptr);
        gameData::resetForTests();
        EngineTest::TearDown();
    }

    host::ScriptedHost* scripted = nullptr;
};
