#include "platform/math/PortableMath.h"

#include <cmath>
#include <cstdint>
#include <limits>

// The kernels are the classic fdlibm ones (Sun's freely distributable library, as the BSDs ship
// it), in double precision: their error is far below a float's last bit. std::round, std::fmod,
// std::sqrt and std::fabs are exact in every C library, so they keep the results portable.
namespace rs {

namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi/2 in three parts of 33 bits each, so that k * part is exact for every k below 2^20.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624871116645580e-21;
// Beyond this the three parts no longer cancel exactly: the argument is first taken modulo 2 pi.
constexpr double kMaxReducedArgument = 1.0e6;
constexpr double kTwoPi = 6.28318530717958623200e+00;

struct Reduced {
  double r;      // in about [-pi/4, pi/4]
  int quadrant;  // 0..3: which multiple of pi/2 was taken off, modulo 4
};

Reduced Reduce(double x) {
  if (std::fabs(x) > kMaxReducedArgument) x = std::fmod(x, kTwoPi);
  const double k = std::round(x * kTwoOverPi);
  const double r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  return {r, static_cast<int>(static_cast<int64_t>(k) & 3)};
}

// sin and cos on [-pi/4, pi/4].
double SinKernel(double x) {
  constexpr double s1 = -1.66666666666666324348e-01, s2 = 8.33333333332248946124e-03,
                   s3 = -1.98412698298579493134e-04, s4 = 2.75573137070700676789e-06,
                   s5 = -2.50507602534068634195e-08, s6 = 1.58969099521155010221e-10;
  const double z = x * x;
  return x + z * x * (s1 + z * (s2 + z * (s3 + z * (s4 + z * (s5 + z * s6)))));
}

double CosKernel(double x) {
  constexpr double c1 = 4.16666666666666019037e-02, c2 = -1.38888888888741095749e-03,
                   c3 = 2.48015872894767294178e-05, c4 = -2.75573143513906633035e-07,
                   c5 = 2.08757232129817482790e-09, c6 = -1.13596475577881948265e-11;
  const double z = x * x;
  const double half = 0.5 * z;
  const double w = 1.0 - half;
  return w +
         (((1.0 - w) - half) + z * z * (c1 + z * (c2 + z * (c3 + z * (c4 + z * (c5 + z * c6))))));
}

double SinOf(double x) {
  const Reduced a = Reduce(x);
  switch (a.quadrant) {
    case 0:
      return SinKernel(a.r);
    case 1:
      return CosKernel(a.r);
    case 2:
      return -SinKernel(a.r);
    default:
      return -CosKernel(a.r);
  }
}

double CosOf(double x) {
  const Reduced a = Reduce(x);
  switch (a.quadrant) {
    case 0:
      return CosKernel(a.r);
    case 1:
      return -SinKernel(a.r);
    case 2:
      return -CosKernel(a.r);
    default:
      return SinKernel(a.r);
  }
}

// atan on the whole line: the argument is brought below 0.4375 around one of four break points.
double AtanOf(double x) {
  constexpr double hi[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                           9.82793723247329054082e-01, 1.57079632679489655800e+00};
  constexpr double lo[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                           1.39033110312309984516e-17, 6.12323399573676603587e-17};
  constexpr double t[] = {
      3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
      -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
      6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
      -3.65315727442169155270e-02, 1.62858201153657823623e-02};
  const bool negative = x < 0;
  double a = std::fabs(x);
  if (a >= 7.3786976294838206464e19) return negative ? -hi[3] : hi[3];  // 2^66
  int id = -1;
  if (a >= 0.4375) {
    if (a < 1.1875) {
      if (a < 0.6875) {
        id = 0;
        a = (2.0 * a - 1.0) / (2.0 + a);
      } else {
        id = 1;
        a = (a - 1.0) / (a + 1.0);
      }
    } else if (a < 2.4375) {
      id = 2;
      a = (a - 1.5) / (1.0 + 1.5 * a);
    } else {
      id = 3;
      a = -1.0 / a;
    }
  }
  const double z = a * a;
  const double w = z * z;
  const double s1 = z * (t[0] + w * (t[2] + w * (t[4] + w * (t[6] + w * (t[8] + w * t[10])))));
  const double s2 = w * (t[1] + w * (t[3] + w * (t[5] + w * (t[7] + w * t[9]))));
  double result;
  if (id < 0) {
    result = a - a * (s1 + s2);
  } else {
    result = hi[id] - ((a * (s1 + s2) - lo[id]) - a);
  }
  return negative ? -result : result;
}

double Atan2Of(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const double signY = std::signbit(y) ? -1.0 : 1.0;
  if (y == 0) return std::signbit(x) ? signY * kPi : y;
  if (std::isinf(x)) {
    if (std::isinf(y)) return signY * (x > 0 ? kPi / 4 : 3 * kPi / 4);
    return x > 0 ? signY * 0.0 : signY * kPi;
  }
  if (x == 0 || std::isinf(y)) return signY * kHalfPi;
  const double z = AtanOf(std::fabs(y / x));
  return signY * (x > 0 ? z : kPi - z);
}

}  // namespace

float PortableMath::Sin(float radians) {
  if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(SinOf(radians));
}

float PortableMath::Cos(float radians) {
  if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(CosOf(radians));
}

float PortableMath::Tan(float radians) {
  if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
  const Reduced a = Reduce(radians);
  const double s = SinKernel(a.r);
  const double c = CosKernel(a.r);
  return static_cast<float>(a.quadrant & 1 ? -c / s : s / c);
}

float PortableMath::Acos(float x) {
  if (!(std::fabs(x) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
  const double d = x;
  return static_cast<float>(Atan2Of(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

float PortableMath::Atan2(float y, float x) { return static_cast<float>(Atan2Of(y, x)); }

float PortableMath::Hypot(float x, float y) {
  if (std::isinf(x) || std::isinf(y)) return std::numeric_limits<float>::infinity();
  const double dx = x;
  const double dy = y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace rs
