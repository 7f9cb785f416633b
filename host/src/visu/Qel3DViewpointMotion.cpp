#include "Qel3DViewpointMotion.h"

#include <cmath>

namespace Qel3DViewpointMotion {
namespace {
constexpr double kPi = 3.14159265358979323846;

// `v` turned by `degrees` about the unit `axis` (Rodrigues).
QelMathVector Turn(const QelMathVector& v, const QelMathVector& axis, double degrees) {
  const double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
  return v * c + axis.Cross(v) * s + axis * (axis.Dot(v) * (1.0 - c));
}
}  // namespace

QelMathPoint Pivot(const Qel3DViewpoint& viewpoint) {
  const QelMathPoint eye = viewpoint.GetOrigin();
  const QelMathVector sight = viewpoint.GetSightDirection().ToDouble();
  const QelMathPoint target = viewpoint.GetTarget().ToDouble();
  return (target - eye).Dot(sight) <= 1e-9 ? eye + sight * 100.0 : target;
}

void Orbit(Qel3DViewpoint& viewpoint, double rightDegrees, double downDegrees) {
  const QelMathPoint target = Pivot(viewpoint);
  const QelMathVector sight = viewpoint.GetSightDirection().ToDouble();
  // Up made square to the sight; a sight along up borrows a direction across it.
  QelMathVector up = viewpoint.GetUpDirection().ToDouble();
  up = up - sight * up.Dot(sight);
  up = QelMathDirection(up.SquareNorm() > 1e-12 ? up : QelMathVector{sight.z, sight.x, sight.y});
  // The model turns with the drag: the eye goes the other way about the target.
  QelMathVector offset = Turn(viewpoint.GetOrigin() - target, up, -rightDegrees);
  const QelMathVector right = QelMathDirection(up.Cross(offset));
  offset = Turn(offset, right, -downDegrees);
  up = Turn(up, right, -downDegrees);
  viewpoint.SetOrigin(target + offset);
  viewpoint.SetOrientation(QelMathDirectionf(offset * -1.0), QelMathDirectionf(up));
  viewpoint.SetTarget(QelMathPointf(target));
}

void Zoom(Qel3DViewpoint& viewpoint, double factor) {
  const QelMathPoint target = Pivot(viewpoint);
  viewpoint.SetOrigin(target + (viewpoint.GetOrigin() - target) * (1.0 / factor));
  viewpoint.SetTarget(QelMathPointf(target));
}
}  // namespace Qel3DViewpointMotion
