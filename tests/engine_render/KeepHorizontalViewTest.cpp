// A camera keeps its side-to-side view on a screen held upright: the horizontal angle of the reference 16:9
// picture is kept by widening the vertical one, within its limit; wide screens keep the authored angle.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/KeepHorizontalView.h"

namespace {

float Horizontal(float verticalDegrees, float aspect) {
    constexpr float kDegrees = 57.2957795f;
    return 2.0f * std::atan(std::tan(verticalDegrees * 0.5f / kDegrees) * aspect) * kDegrees;
}

TEST(KeepHorizontalView, NarrowScreensKeepTheReferenceWidthOfView) {
    engine::KeepHorizontalView view;
    view.fieldOfView = 42.0f;
    EXPECT_FLOAT_EQ(view.FieldOfViewFor(16.0f / 9.0f), 42.0f);
    EXPECT_FLOAT_EQ(view.FieldOfViewFor(21.0f / 9.0f), 42.0f);
    const float reference = Horizontal(42.0f, 16.0f / 9.0f);
    for (float aspect : {4.0f / 3.0f, 1.0f, 9.0f / 16.0f})
        EXPECT_NEAR(Horizontal(view.FieldOfViewFor(aspect), aspect), reference, 0.01f) << aspect;
    view.maxFieldOfView = 80.0f;
    EXPECT_FLOAT_EQ(view.FieldOfViewFor(9.0f / 20.0f), 80.0f);
}

}  // namespace
