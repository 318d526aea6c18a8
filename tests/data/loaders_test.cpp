// The game's own loaders take every module and sample the generator makes.
#include <gtest/gtest.h>
#include "game_files.h"
#include "config/config.h"
#include "sound/kit.h"
#include "sound/module.h"
#include "sound/sample.h"

namespace {

class OpenKit : public ::testing::Test {
  protected:
    void SetUp() override {
        // The empty braces set every field to zero, so no real card is described. If SoundInit
        // fails, the assertion keeps GoogleTest from running the test body, but TearDown still
        // runs.
        SoundCardInfo silent{};
        ASSERT_EQ(SoundInit(silent), 0);
    }
    void TearDown() override { SoundDone(); }
};

}  // namespace

TEST_F(OpenKit, LoadsEveryModule) {
    for (const char* name : {"ST.AFM", "MENU.AFM", "ABOUT.AFM", "DEAD.AFM"}) {
        ModuleRecord* module = LoadModule(GameFile(name).c_str(), 0);
        // Stops before the null pointer is used below; LoadError tells the loader's reason in the
        // failure message.
        ASSERT_NE(module, nullptr) << name << " error " << LoadError;
        EXPECT_NE(module->InstrumentTable[0], nullptr) << name;
        EXPECT_NE(module->PatternTable[0], nullptr) << name;
        EXPECT_GT(ModuleAmplification(module), 0) << name;
        // Each module is freed before the next is loaded, and all of them before TearDown closes
        // the sound kit.
        FreeModule(module);
    }
}

TEST_F(OpenKit, LoadsEverySample) {
    for (const std::string& name : SampleNames()) {
        SampleRecord* sample = LoadSample(GameFile(name + ".AFS").c_str(), 0);
        ASSERT_NE(sample, nullptr) << name << " error " << LoadError;
        // The loader must arrive at 22050 for each sample, whatever its name.
        EXPECT_EQ(sample->C2Rate, 22050) << name;
        FreeSample(sample);
    }
}
