#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathFields.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace rs {

/// One live particle, in world space, as a renderer draws it.
struct Particle {
  /// Where it is.
  Vector3 position{0, 0, 0};
  /// Units per second.
  Vector3 velocity{0, 0, 0};
  /// Size along x, y and z.
  Vector3 size{1, 1, 1};
  /// Its colour.
  Color color = Color::White();
  /// Seconds since it was emitted.
  float age = 0;
  /// Seconds it lives.
  float lifetime = 1;
};

/// A burst effect: when it becomes active (OnEnable) it emits `burstCount` particles from its
/// object's position in directions drawn from its own seeded generator, so a run is
/// reproducible whatever else draws random numbers. Particles fly straight at `startSpeed`
/// and die after `startLifetime`; the per-frame step allocates nothing.
class ParticleSystem : public Component {
 public:
  /// The most particles one burst may ask for; a scene giving more is refused.
  static constexpr int kMaxBurstCount = 10000;

  /// A system with no particles and a generator of its own.
  ParticleSystem();

  float StartLifetime() const { return startLifetime; }
  void SetStartLifetime(float seconds) { startLifetime = seconds; }
  float StartSpeed() const { return startSpeed; }
  void SetStartSpeed(float speed) { startSpeed = speed; }
  /// Start size along x and y.
  float StartSize() const { return startSize; }
  void SetStartSize(float size) { startSize = size; }
  /// Start size along z; the next burst uses it.
  float StartSizeZ() const { return startSizeZ; }
  void SetStartSizeZ(float size) { startSizeZ = size; }
  Color StartColor() const { return startColor; }
  void SetStartColor(Color color) { startColor = color; }
  int BurstCount() const { return burstCount; }
  /// Sets the particles per burst; negative values are taken as 0.
  void SetBurstCount(int count) { burstCount = count < 0 ? 0 : count; }

  /// Emits `count` particles now (none for a count below 1 or a lifetime that is not positive).
  void Emit(int count);
  /// Removes every particle.
  void Clear() { particles_.clear(); }
  /// The live particles.
  std::span<const Particle> Particles() const { return particles_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  /// True while any particle lives.
  bool IsAlive() const { return !particles_.empty(); }
  /// Restarts the generator the directions are drawn from.
  void SetRandomSeed(uint32_t seed) { random_ = seed; }

  /// Bursts.
  void OnEnable() override;
  /// Removes the particles: a hidden effect shows nothing when shown again until it bursts.
  void OnDisable() override;
  /// Ages and moves the particles and removes the dead.
  void Update() override;

  /// Editor fields: startLifetime, startSpeed, startSize, startSizeZ, startColor, burstCount.
  static void Reflect(FieldList<ParticleSystem>& f);

 private:
  float NextUnit();
  Vector3 NextDirection();

  float startLifetime = 1;
  float startSpeed = 5;
  float startSize = 1;
  float startSizeZ = 1;
  Color startColor = Color::White();
  int burstCount = 10;

  std::vector<Particle> particles_;
  uint32_t random_;
};

}  // namespace rs
