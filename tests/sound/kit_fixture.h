// A temporary folder and the sound kit opened offline at TestRate, closed
// again after the test.
#pragma once
#include <gtest/gtest.h>
#include "../support/runner.h"
#include "rendering.h"
#include "sound/kit.h"
#include "sound/render.h"

class OfflineKitTest : public GameFolderTest {
  protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        ASSERT_EQ(SoundOpenOffline(TestRate), 0);
    }
    void TearDown() override {
        SoundDone();
        GameFolderTest::TearDown();
    }
};
