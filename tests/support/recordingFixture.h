#pragma once

// The fixture of tests that draw in the kit's window and record what they
// draw: a scratch folder laid out for the data-path rule, worked in, and a
// frame begun on known drawing state.

#include "scratch.h"

#include <gtest/gtest.h>

#include <string>

class RecordingTest : public ::testing::Test {
  protected:
    // Grey background, filled shapes, one pixel lines, opaque white with no
    // blending: what a fresh program has, whatever the test before left.
    void SetUp() override;

    // Where a recording given a bare name is saved: the scratch data/.
    std::string dataFile(const std::string& name) const { return scratch / ("data/" + name); }

    ScratchDir scratch;
    // The working directory, three levels below the scratch root.
    std::string work = dataLayout(scratch.path());
    WorkingDir cwd{work};
};
