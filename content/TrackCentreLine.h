#pragma once
// TrackCentreLine: the closed centre line of a track design as a smooth curve (centripetal Catmull–Rom through
// the control points, with width and height following the same curve), sampled every couple of metres.
// Everything the track builder places is measured along it: distance 0 is the start/finish line.
#include <vector>

#include "content/TrackDesign.h"
#include "content/TrackSample.h"

namespace content {

class TrackCentreLine {
public:
    static constexpr float kDefaultSpacing = 2.0f;

    // Samples the design's curve. Checks nothing beyond what reading the design checked; see Validate.
    static TrackCentreLine FromDesign(const TrackDesign& design, float spacing = kDefaultSpacing);

    const std::vector<TrackSample>& samples() const { return samples_; }
    float length() const { return length_; }
    float spacing() const { return spacing_; }

    // The centre line at any distance (wrapped round the loop), between the two nearest samples.
    TrackSample At(float distance) const;
    // A point offset sideways from the centre (positive to the right) at a distance.
    engine::Vector3 PointAt(float distance, float lateral) const;

    // Stops with a ContentError when a corner is too tight for the barriers or the road comes back too close
    // to itself.
    void Validate(const TrackDesign& design) const;

    // Wraps a distance into 0 .. length.
    float Wrap(float distance) const;

private:
    std::vector<TrackSample> samples_;
    float length_ = 0;
    float spacing_ = kDefaultSpacing;
};

}  // namespace content
