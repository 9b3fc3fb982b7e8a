#pragma once
// The fixture of the tests that need the Java test host class: a fresh data
// directory and game record, and a local reference frame for the test's own
// Java objects.
#include <gtest/gtest.h>

#include "TestJvm.h"
#include "record/gameData.h"

class HostClassTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(testjvm::hostClass(), nullptr) << "the Java test host is not on $SOLITAIRE_TEST_CLASS_PATH";
        ASSERT_NE(testjvm::useFreshDataDirectory(), "");
        gameData::resetForTests();
        // The test's own local references go when the test ends.
        ASSERT_EQ(testjvm::env()->PushLocalFrame(64), JNI_OK);
    }
    void TearDown() override { testjvm::env()->PopLocalFrame(nullptr); }
};
