#pragma once
// Qel3DViewpointMotion: moving a viewpoint as a person's drag or wheel moves a 3D view:
// turning it about the point it looks at, and bringing it nearer to or farther from that
// point. Plain operations on a viewpoint the caller holds; nothing is kept between calls.
#include "Qel3DViewpoint.h"

namespace Qel3DViewpointMotion {
// The point the viewpoint turns about: its target, or a point ahead of the eye when the
// target does not lie in front of it (a viewpoint whose target sits at its eye).
QelMathPoint Pivot(const Qel3DViewpoint& viewpoint);

// Turns the viewpoint about its pivot as a drag of `rightDegrees` to the right and
// `downDegrees` downwards turns the model with it; the eye keeps its distance.
void Orbit(Qel3DViewpoint& viewpoint, double rightDegrees, double downDegrees);

// Brings the eye `factor` (above zero) times nearer to the pivot; below 1 moves it away.
void Zoom(Qel3DViewpoint& viewpoint, double factor);
}  // namespace Qel3DViewpointMotion
