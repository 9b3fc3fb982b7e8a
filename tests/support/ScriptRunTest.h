#pragma once
// Headless runs of the scripted runner: the script and the files it writes live in
// the test's data directory, and what the run printed is kept for the checks.
// Only for test programs that link the runner.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <string>

#include "tests/support/EngineTest.h"
#include "tests/support/TempDirectory.h"
#include "tools/runner/HeadlessRun.h"

class ScriptRunTest : public EngineTest {
protected:
    std::string path(const std::string& name) const { return dataDirectory() + "/" + name; }

    // Runs `lines` as the script (the demo scene unless `options` name another); the exit status.
    int run(const std::string& lines, runner::RunOptions options = {}) {
        options.scriptFile = path("script.jsonl");
        options.dataDirectory = dataDirectory();
        std::ofstream(options.scriptFile) << lines;
        testing::internal::CaptureStderr();
        const int status = runner::runHeadless(options);
        messages = testing::internal::GetCapturedStderr();
        return status;
    }

    std::string readFile(const std::string& name) const { return TempDirectory::read(path(name)); }

    // A dump the script wrote; a missing or damaged one fails the test.
    rapidjson::Document readDump(const std::string& name) const {
        const std::string text = readFile(name);
        rapidjson::Document dump;
        dump.Parse(text.c_str());
        EXPECT_FALSE(dump.HasParseError()) << messages << text;
        return dump;
    }

    std::string messages;  // stderr of the last run
};
