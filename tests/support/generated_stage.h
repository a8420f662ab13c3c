// A kit that is up for the length of one test that plays on the generated
// stage maps: the angle tables built, the build's run folder (with its
// generated data) one call away, and after the test the stage unloaded, the
// pools, effects, enemy bullets and boss cleared and the working folder the
// test started in restored.
#pragma once

#include <filesystem>

#include "image_fixtures.h"

namespace fixtures {

class GeneratedStageTest : public KitTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the build's run folder the working folder; false (and the folder
    // left as it was) when it holds no generated stage maps.
    static bool enter_run_folder();

private:
    std::filesystem::path old_;
};

}  // namespace fixtures
